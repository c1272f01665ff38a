#include "cli/Batch.h"

#include "cli/Arguments.h"
#include "cli/Check.h"
#include "cli/FdStreams.h"
#include "cli/PlainNumbers.h"
#include "cli/Report.h"
#include "cli/Solve.h"
#include "cli/StopSignals.h"
#include "ui/model/CalibrationStatus.h"
#include "ui/model/Messages.h"
#include "ui/model/NumberText.h"
#include "ui/model/PointingReport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kNoColumn = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kFlushBytes = std::size_t{64} << 10;

// The columns that batch adds after the input's own, in this order. An input
// that already has one of them (such as batch's own output) is refused: the
// output would hold it twice.
constexpr std::array<std::string_view, 5> kResultColumns = {"scale_factor", "offset", "constant",
                                                            "status", "message"};
// With a sat3_lon column (and optionally sat3_count), the check's columns
// follow those.
constexpr std::string_view kSat3LonColumn = "sat3_lon";
constexpr std::string_view kSat3CountColumn = "sat3_count";
constexpr std::array<std::string_view, 3> kCheckColumns = {"predicted_count", "difference_counts",
                                                           "difference_degrees"};

std::string HeaderKey(std::string_view name)
{
    std::string key(TrimBlanks(name));
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

// The case's columns, in kBatchColumnNames's order: where each one's value
// goes, and for an angle its kind.
struct CaseColumn {
    AngleKind kind;
    double AzimuthCalibrationInput::*angle;
    std::int32_t AzimuthCalibrationInput::*count;
};
constexpr std::array<CaseColumn, kBatchColumnNames.size()> kCaseColumns = {{
    {AngleKind::Latitude, &AzimuthCalibrationInput::dSiteLatitude, nullptr},
    {AngleKind::Longitude, &AzimuthCalibrationInput::dSiteLongitude, nullptr},
    {AngleKind::Longitude, &AzimuthCalibrationInput::dSat1Longitude, nullptr},
    {AngleKind::Longitude, nullptr, &AzimuthCalibrationInput::nSat1AzCount},
    {AngleKind::Longitude, &AzimuthCalibrationInput::dSat2Longitude, nullptr},
    {AngleKind::Longitude, nullptr, &AzimuthCalibrationInput::nSat2AzCount},
}};

std::string LineNumber(std::uint64_t line)
{
    return FillMessage(kMsgCliLine, std::to_string(line));
}

class BatchRun {
  public:
    BatchRun(std::string_view inputName, std::ostream& out, std::ostream& err)
        : m_inputName(inputName), m_out(out), m_err(err)
    {
    }

    // Finds the input columns; false, with the reason reported, when the
    // header cannot serve.
    bool TakeHeader(const CsvRecord& header)
    {
        if (header.bBareCr) {
            return Refuse(FillMessage(kMsgCliNamed, LineNumber(header.nLine), kMsgCliHeaderBareCr));
        }
        if (header.nProblem != CsvProblem::None) {
            return Refuse(FillMessage(
                kMsgCliNamed, LineNumber(header.nLine),
                FillMessage(kMsgCliHeaderMalformed, DescribeCsvProblem(header.nProblem))));
        }
        m_columns.fill(kNoColumn);
        m_sat3Lon = kNoColumn;
        m_sat3Count = kNoColumn;
        for (std::size_t i = 0; i < header.nFieldCount; ++i) {
            const std::string key = HeaderKey(header.Field(i));
            for (auto [name, column] : {std::pair{kSat3LonColumn, &m_sat3Lon},
                                        std::pair{kSat3CountColumn, &m_sat3Count}}) {
                if (key != name) {
                    continue;
                }
                if (*column != kNoColumn) {
                    return Refuse(FillMessage(kMsgCliColumnTwice, name));
                }
                *column = i;
            }
            for (const std::string_view result : kCheckColumns) {
                if (key == result) {
                    return Refuse(FillMessage(kMsgCliColumnOfBatch, result));
                }
            }
            for (std::size_t c = 0; c < kBatchColumnNames.size(); ++c) {
                if (key != kBatchColumnNames[c]) {
                    continue;
                }
                if (m_columns[c] != kNoColumn) {
                    return Refuse(FillMessage(kMsgCliColumnTwice, kBatchColumnNames[c]));
                }
                m_columns[c] = i;
            }
            for (const std::string_view result : kResultColumns) {
                if (key == result) {
                    return Refuse(FillMessage(kMsgCliColumnOfBatch, result));
                }
            }
        }
        std::string missing;
        for (std::size_t c = 0; c < kBatchColumnNames.size(); ++c) {
            if (m_columns[c] == kNoColumn) {
                missing += (missing.empty() ? "" : kMsgCliListComma);
                missing += kBatchColumnNames[c];
            }
        }
        if (!missing.empty()) {
            return Refuse(FillMessage(kMsgCliColumnsMissing, missing));
        }
        if (m_sat3Count != kNoColumn && m_sat3Lon == kNoColumn) {
            return Refuse(kMsgCliSat3CountAlone);
        }

        m_headerNames.assign(header.views.begin(),
                             header.views.begin() +
                                 static_cast<std::ptrdiff_t>(header.nFieldCount));
        // Without a third satellite a plain line can be read in place:
        // field i is the case's column m_lineColumns[i], or kNoColumn for a
        // column of the file's own, which is only passed over.
        m_bLinesInPlace = m_sat3Lon == kNoColumn;
        m_lineColumns.assign(m_headerNames.size(), kNoColumn);
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            m_lineColumns[m_columns[c]] = c;
        }
        m_lineEnd = header.bCrlf ? "\r\n" : "\n";
        for (const std::string& name : m_headerNames) {
            AppendCsvField(m_text, name);
            m_text.push_back(',');
        }
        for (std::size_t i = 0; i < kResultColumns.size(); ++i) {
            m_text.append(kResultColumns[i]);
            m_text.append(i + 1 < kResultColumns.size() ? std::string_view(",")
                                                        : std::string_view());
        }
        if (m_sat3Lon != kNoColumn) {
            for (const std::string_view column : kCheckColumns) {
                m_text.push_back(',');
                m_text.append(column);
            }
        }
        m_text.append(m_lineEnd);
        return true;
    }

    // A line that PeekLine gave, when its six case fields are plain
    // numbers and it has as many fields as the header, none of them with a
    // quote or a CR: read in place, without splitting it first, and written
    // out as TakeRow would write it. False, with nothing written, for any
    // other line, which the caller then reads as a record. The line's CR or
    // LF follows it in the reader's buffer, where the scans stop.
    bool TakeLineInPlace(std::string_view line)
    {
        if (!m_bLinesInPlace) {
            return false;
        }
        const char* at = line.data();
        const char* const end = at + line.size();
        for (std::size_t i = 0; i < m_lineColumns.size(); ++i) {
            const std::size_t c = m_lineColumns[i];
            if (c == kNoColumn) {
                // The file's own column, echoed as it stands: what would
                // need quotes or the full scan sends the line there.
                while (at != end && *at != ',') {
                    if (*at == '"' || *at == '\r') {
                        return false;
                    }
                    ++at;
                }
            } else if (const CaseColumn& column = kCaseColumns[c]; column.count != nullptr) {
                at = ScanPlainCount(at, m_input.*column.count);
            } else {
                at = ScanPlainAngle(at, column.kind, m_input.*column.angle);
            }
            if (at == nullptr) {
                return false;
            }
            if (i + 1 < m_lineColumns.size()) {
                if (at == end || *at != ',') {
                    return false;
                }
                ++at;
            } else if (at != end) {
                return false;
            }
        }
        m_bSat3Given = false;
        m_bSat3CountGiven = false;
        m_sat3Problem.clear();
        m_message.clear();
        m_text.append(line);
        FinishRow(true, true);
        return true;
    }

    void TakeRow(const CsvRecord& row)
    {
        // The row's own columns, as many as the header has: those it lacks
        // are empty, and those beyond go into the message.
        const std::size_t columns = m_headerNames.size();
        const bool plainRow =
            row.bPlain && row.nProblem == CsvProblem::None && row.nFieldCount == columns;
        if (plainRow) {
            m_text.append(row.rawText); // what writing each field would give; its comma follows
        } else {
            for (std::size_t i = 0; i < columns; ++i) {
                if (i < row.nFieldCount) {
                    AppendCsvField(m_text, row.Field(i));
                }
                m_text.push_back(',');
            }
        }
        m_message.clear();
        FinishRow(ReadRow(row), plainRow);
    }

    // The rest of a row after its own columns: the case in m_input when
    // read, else m_message says why not.
    void FinishRow(bool read, bool plainRow)
    {
        AzimuthCalibrationResult result{};
        CalibrationVerdict verdict = read ? SolveAndJudge(m_input, result)
                                          : CalibrationVerdict{CalibrationStatus::Ok, "ok", {}};
        std::string_view status = "invalid";
        if (read) {
            status = verdict.svName;
            if (!verdict.strMessage.empty()) {
                m_message.swap(verdict.strMessage); // no copy; each keeps a buffer
            }
        }
        bool ok = read && verdict.IsUsable();
        if (m_sat3Lon != kNoColumn) {
            JudgeThirdSatellite(read, status, ok);
        }
        m_bAllUsable = m_bAllUsable && ok;

        // The three values and the status, made in one buffer and appended
        // at once: a batch writes millions of them.
        // Room for the comma after a plain row's fields, three numbers of at
        // most 11 characters, their commas, the longest status and a line end.
        char values[80];
        char* put = values;
        if (plainRow) {
            *put++ = ',';
        }
        const auto putInt = [&put](std::int32_t value) { put = WritePlainInt(put, value); };
        if (read && verdict.HasValues()) {
            putInt(result.nScaleFactor);
            *put++ = ',';
            if (!result.bOffsetOutOfRange) {
                putInt(result.nOffset);
            }
            *put++ = ',';
            putInt(result.nConstant);
            *put++ = ',';
        } else {
            put = std::copy_n(",,,", 3, put);
        }
        put = std::copy(status.begin(), status.end(), put);
        *put++ = ',';
        if (m_message.empty() && m_sat3Lon == kNoColumn) {
            // The row ends here, in CRLF or LF.
            if (m_lineEnd.size() == 2) {
                *put++ = '\r';
            }
            *put++ = '\n';
            m_text.append(values, static_cast<std::size_t>(put - values));
        } else {
            m_text.append(values, static_cast<std::size_t>(put - values));
            AppendCsvField(m_text, m_message);
            if (m_sat3Lon != kNoColumn) {
                m_text.append(m_checkColumns);
            }
            m_text.append(m_lineEnd);
        }
        if (m_text.size() >= kFlushBytes) {
            Flush();
        }
    }

    // Writes out the rows made so far and pushes them on to the output.
    void Flush()
    {
        if (!m_text.empty() && m_out) {
            m_out.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
        }
        m_text.clear();
        m_out.flush();
    }

    bool OutputFailed() const { return !m_out; }
    bool AllUsable() const { return m_bAllUsable; }

    bool Refuse(const std::string& reason)
    {
        ReportError(m_err, FillMessage(kMsgCliNamed, m_inputName, reason));
        return false;
    }

  private:
    // The check on a third satellite: its own refusal or verdict takes the
    // row's status only when the calibration itself is ok, and never
    // empties the calibration's columns. Its three columns go into
    // m_checkColumns, with the comma before them: empty without a check,
    // and each empty where the check gives no figure, as for a calibration
    // that the controller cannot take, which has no check. Out of line, since a
    // report is a dozen strings, which rows without a third satellite
    // should not pay for.
    [[gnu::noinline]] void JudgeThirdSatellite(bool read, std::string_view& status, bool& ok)
    {
        std::optional<CheckReport> check;
        if (read && m_bSat3Given && m_sat3Problem.empty()) {
            check = MakeCheckReport(m_input, m_dSat3Lon,
                                    m_bSat3CountGiven ? std::optional<std::int32_t>(m_nSat3Count)
                                                      : std::nullopt);
        }
        if (ok) {
            if (!m_sat3Problem.empty()) {
                status = "invalid";
                m_message = m_sat3Problem;
                ok = false;
            } else if (check && !check->IsOk()) {
                status = check->svName;
                m_message = check->strMessage;
                ok = false;
            }
        } else if (read && !m_sat3Problem.empty()) {
            m_message += "; " + m_sat3Problem;
        }
        m_checkColumns.clear();
        m_checkColumns.push_back(',');
        if (!check) {
            m_checkColumns.append(",,");
            return;
        }
        m_checkColumns.append(check->predictedCount.strNumber);
        m_checkColumns.push_back(',');
        m_checkColumns.append(check->differenceCounts.strNumber);
        m_checkColumns.push_back(',');
        m_checkColumns.append(check->differenceDegrees.strNumber);
    }

    // Reads the row's case into m_input; false, with m_message saying why,
    // when the row is invalid.
    bool ReadRow(const CsvRecord& row)
    {
        if (row.nProblem != CsvProblem::None) {
            m_message =
                FillMessage(kMsgCliNamed, LineNumber(row.nLine), DescribeCsvProblem(row.nProblem));
            if (row.nProblem != CsvProblem::RecordTooLong &&
                row.nProblem != CsvProblem::QuoteNeverClosed &&
                row.nProblemField < m_headerNames.size()) {
                m_message += FillMessage(kMsgCliInColumn, m_headerNames[row.nProblemField]);
            }
            AppendCutFields(row);
            return false;
        }
        if (row.nFieldCount != m_headerNames.size()) {
            m_message = FillMessageList(kMsgCliFieldCount,
                                        {LineNumber(row.nLine), std::to_string(row.nFieldCount),
                                         std::to_string(m_headerNames.size())});
            AppendCutFields(row);
            return false;
        }
        // The plain shapes in one pass each; anything else, and every
        // refusal, by the full readers.
        const auto field = [&](std::size_t c) { return row.Field(m_columns[c]); };
        bool plain = true;
        for (std::size_t c = 0; plain && c < kCaseColumns.size(); ++c) {
            const CaseColumn& column = kCaseColumns[c];
            plain = column.count != nullptr
                        ? ReadPlainCount(field(c), m_input.*column.count)
                        : ReadPlainAngle(field(c), column.kind, m_input.*column.angle);
        }
        if (!plain) {
            CaseTexts texts;
            for (std::size_t c = 0; c < texts.size(); ++c) {
                texts[c] = field(c);
            }
            if (!ReadCase(texts, kBatchColumnNames, m_input, m_message)) {
                return false;
            }
        }
        // The third satellite, when the row gives one, read as the case is.
        // A refused one does not refuse the case: m_sat3Problem says why.
        m_bSat3Given = false;
        m_bSat3CountGiven = false;
        m_sat3Problem.clear();
        if (m_sat3Lon == kNoColumn || TrimBlanks(row.Field(m_sat3Lon)).empty()) {
            return true;
        }
        if (!ReadAngle(row.Field(m_sat3Lon), AngleKind::Longitude, kSat3LonColumn, m_dSat3Lon,
                       m_sat3Problem)) {
            return true;
        }
        m_bSat3Given = true;
        if (m_sat3Count == kNoColumn || TrimBlanks(row.Field(m_sat3Count)).empty()) {
            return true;
        }
        m_bSat3CountGiven =
            ReadCount(row.Field(m_sat3Count), kSat3CountColumn, m_nSat3Count, m_sat3Problem);
        return true;
    }

    // The fields beyond the header's, which its columns cannot hold, quoted
    // in the message as CSV, so that nothing of the row is lost.
    void AppendCutFields(const CsvRecord& row)
    {
        if (row.nFieldCount <= m_headerNames.size()) {
            return;
        }
        m_message += kMsgCliBeyondHeader;
        for (std::size_t i = m_headerNames.size(); i < row.nFieldCount; ++i) {
            if (i > m_headerNames.size()) {
                m_message.push_back(',');
            }
            AppendCsvField(m_message, row.Field(i));
        }
    }

    std::string_view m_inputName;
    std::ostream& m_out;
    std::ostream& m_err;
    std::array<std::size_t, kBatchColumnNames.size()> m_columns{};
    bool m_bLinesInPlace = false;
    std::vector<std::size_t> m_lineColumns;
    std::vector<std::string> m_headerNames;
    std::string_view m_lineEnd = "\n";
    std::string m_text;
    std::string m_message;
    AzimuthCalibrationInput m_input{};
    bool m_bAllUsable = true;
    std::size_t m_sat3Lon = kNoColumn;
    std::size_t m_sat3Count = kNoColumn;
    bool m_bSat3Given = false;
    bool m_bSat3CountGiven = false;
    std::string m_sat3Problem;
    std::string m_checkColumns;
    double m_dSat3Lon = 0.0;
    std::int32_t m_nSat3Count = 0;
};

// Status and device of an open descriptor, or false.
bool StatOf(int fd, struct stat& status)
{
    return fd >= 0 && fstat(fd, &status) == 0;
}

int DescriptorOf(const std::streambuf* buffer)
{
    if (const auto* in = dynamic_cast<const FdInputBuffer*>(buffer)) {
        return in->Fd();
    }
    if (const auto* out = dynamic_cast<const FdOutputBuffer*>(buffer)) {
        return out->Fd();
    }
    return -1;
}

// As cat does: reading a file that is also the output, a regular file,
// would read the results back in, without end when the output appends.
bool IsAlsoTheOutput(int inFd, const std::ostream& out)
{
    struct stat input {};
    struct stat output {};
    return StatOf(inFd, input) && StatOf(DescriptorOf(out.rdbuf()), output) &&
           S_ISREG(output.st_mode) && input.st_dev == output.st_dev &&
           input.st_ino == output.st_ino;
}

} // namespace

int RunBatch(std::istream& in, std::string_view inputName, std::ostream& out, std::ostream& err,
             const CsvLimits& limits)
{
    BatchRun run(inputName, out, err);
    // Whenever the input has nothing more at once, the rows made so far go
    // out: one who types rows into a pipe sees each answer at once, while a
    // file still streams in large blocks.
    CsvReader reader(in, limits, [&run] { run.Flush(); });
    CsvRecord record;
    if (!reader.Next(record)) {
        if (StopSignal() != 0) {
            return 128 + StopSignal();
        }
        if (reader.ReadFailed()) {
            run.Refuse(FillMessage(kMsgCliCannotRead, DescribeReadFailure(in.rdbuf())));
        } else {
            run.Refuse(kMsgCliNoHeader);
        }
        return kExitBadInput;
    }
    if (!run.TakeHeader(record)) {
        return kExitBadInput;
    }
    // A stop signal ends the run between rows; a failed write ends it at
    // once, and the caller reports it.
    std::string_view line;
    while (!run.OutputFailed() && StopSignal() == 0) {
        if (reader.PeekLine(line) && run.TakeLineInPlace(line)) {
            reader.SkipLine();
        } else if (reader.Next(record)) {
            run.TakeRow(record);
        } else {
            break;
        }
    }
    run.Flush();
    if (run.OutputFailed()) {
        return kExitBadInput;
    }
    if (StopSignal() != 0) {
        return 128 + StopSignal();
    }
    if (reader.ReadFailed()) {
        std::string reason = FillMessage(kMsgCliReadFailedPartway, DescribeReadFailure(in.rdbuf()));
        if (reader.Unfinished()) {
            reason += FillMessage(kMsgCliRecordLeftOut, LineNumber(reader.UnfinishedLine()));
        }
        run.Refuse(reason);
        return kExitBadInput;
    }
    return run.AllUsable() ? kExitOk : kExitNoCalibration;
}

int RunBatchFile(std::string_view path, std::istream& standardInput, std::ostream& out,
                 std::ostream& err)
{
    if (path == "-") {
        if (IsAlsoTheOutput(DescriptorOf(standardInput.rdbuf()), out)) {
            ReportError(err, FillMessage(kMsgCliNamed, kMsgCliStandardInput, kMsgCliIsAlsoOutput));
            return kExitBadInput;
        }
        return RunBatch(standardInput, kMsgCliStandardInput, out, err);
    }
    const std::string name(path);
    int fd = -1;
    // Opening a FIFO waits for its writer; a stop signal ends that wait.
    while ((fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)) < 0 && errno == EINTR) {
        if (StopSignal() != 0) {
            return 128 + StopSignal();
        }
    }
    if (fd < 0) {
        ReportError(err, FillMessage(kMsgCliNamed, name,
                                     FillMessage(kMsgCliCannotOpen, std::strerror(errno))));
        return kExitBadInput;
    }
    struct stat status {};
    int exit = kExitBadInput;
    if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ReportError(err, FillMessage(kMsgCliNamed, name, kMsgCliIsDirectory));
    } else if (IsAlsoTheOutput(fd, out)) {
        ReportError(err, FillMessage(kMsgCliNamed, name, kMsgCliIsAlsoOutput));
    } else {
        FdInputBuffer buffer(fd);
        std::istream file(&buffer);
        exit = RunBatch(file, name, out, err);
    }
    close(fd);
    return exit;
}
