#include "cli/Batch.h"

#include "cli/Report.h"
#include "cli/Solve.h"
#include "ui/Messages.h"
#include "ui/NumberText.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace {

constexpr std::size_t kNoColumn = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kFlushBytes = std::size_t{64} << 10;
constexpr std::array<std::string_view, 5> kResultColumns = {"scale_factor", "offset", "constant",
                                                            "status", "message"};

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

std::string LineNumber(std::uint64_t line)
{
    return "line " + std::to_string(line);
}

// The results of one row, as they go into its last five columns.
struct RowOutcome {
    bool bSolved = false; ///< the row was read and result holds its calibration
    AzimuthCalibrationResult result{};
    std::string message;
};

class BatchRun {
  public:
    BatchRun(std::string_view inputName, std::ostream& out, std::ostream& err)
        : m_inputName(inputName), m_out(out), m_err(err)
    {
    }

    // Finds the six columns; false, with the reason reported, when the
    // header cannot serve.
    bool TakeHeader(const CsvRecord& header)
    {
        if (header.nProblem != CsvProblem::None) {
            return Refuse(LineNumber(header.nLine) +
                          ": the header row is malformed: " + DescribeCsvProblem(header.nProblem));
        }
        m_columns.fill(kNoColumn);
        for (std::size_t i = 0; i < header.nFieldCount; ++i) {
            const std::string key = HeaderKey(header.Field(i));
            for (std::size_t c = 0; c < kBatchColumnNames.size(); ++c) {
                if (key != kBatchColumnNames[c]) {
                    continue;
                }
                if (m_columns[c] != kNoColumn) {
                    return Refuse("the header names the column " +
                                  std::string(kBatchColumnNames[c]) + " twice");
                }
                m_columns[c] = i;
            }
        }
        std::string missing;
        for (std::size_t c = 0; c < kBatchColumnNames.size(); ++c) {
            if (m_columns[c] == kNoColumn) {
                missing += (missing.empty() ? "" : ", ");
                missing += kBatchColumnNames[c];
            }
        }
        if (!missing.empty()) {
            return Refuse("the header row has no column " + missing);
        }

        m_headerNames.assign(header.fields.begin(),
                             header.fields.begin() +
                                 static_cast<std::ptrdiff_t>(header.nFieldCount));
        m_lineEnd = header.bCrlf ? "\r\n" : "\n";
        for (const std::string& name : m_headerNames) {
            AppendCsvField(m_text, name);
            m_text.push_back(',');
        }
        for (std::size_t i = 0; i < kResultColumns.size(); ++i) {
            m_text.append(kResultColumns[i]);
            m_text.append(i + 1 < kResultColumns.size() ? std::string_view(",") : m_lineEnd);
        }
        return true;
    }

    void TakeRow(const CsvRecord& row)
    {
        Evaluate(row, m_outcome);
        const bool solved = m_outcome.bSolved;
        const AzimuthCalibrationResult& result = m_outcome.result;
        m_bAllUsable = m_bAllUsable && solved && IsUsableCalibration(result);

        const std::size_t columns = m_headerNames.size();
        for (std::size_t i = 0; i < columns; ++i) {
            if (i < row.nFieldCount) {
                AppendCsvField(m_text, row.Field(i));
            }
            m_text.push_back(',');
        }
        if (solved && result.nStatus == AzCalOk) {
            m_text += FormatIntText(result.nScaleFactor);
            m_text.push_back(',');
            if (!result.bOffsetOutOfRange) {
                m_text += FormatIntText(result.nOffset);
            }
            m_text.push_back(',');
            m_text += FormatIntText(result.nConstant);
            m_text.push_back(',');
        } else {
            m_text.append(",,,");
        }
        m_text.append(solved ? CalibrationStatusName(result) : "invalid");
        m_text.push_back(',');
        AppendCsvField(m_text, m_outcome.message);
        m_text.append(m_lineEnd);
        if (m_text.size() >= kFlushBytes) {
            Flush();
        }
    }

    void Flush()
    {
        m_out.write(m_text.data(), static_cast<std::streamsize>(m_text.size()));
        m_text.clear();
    }

    bool AllUsable() const { return m_bAllUsable; }

    bool Refuse(const std::string& reason)
    {
        ReportError(m_err, std::string(m_inputName) + ": " + reason);
        return false;
    }

  private:
    void Evaluate(const CsvRecord& row, RowOutcome& outcome)
    {
        outcome.bSolved = false;
        outcome.message.clear();

        if (row.nProblem != CsvProblem::None) {
            outcome.message = LineNumber(row.nLine) + ": " + DescribeCsvProblem(row.nProblem);
            if (row.nProblem != CsvProblem::RecordTooLong &&
                row.nProblemField < m_headerNames.size()) {
                outcome.message += ", in the column " + m_headerNames[row.nProblemField];
            }
            return;
        }
        if (row.nFieldCount != m_headerNames.size()) {
            outcome.message = LineNumber(row.nLine) + ": the row has " +
                              std::to_string(row.nFieldCount) + " fields, the header " +
                              std::to_string(m_headerNames.size());
            return;
        }
        CaseTexts texts;
        for (std::size_t c = 0; c < texts.size(); ++c) {
            texts[c] = row.Field(m_columns[c]);
        }
        AzimuthCalibrationInput input{};
        if (!ReadCase(texts, kBatchColumnNames, input, outcome.message)) {
            return;
        }
        outcome.result = SolveAzimuthCalibration(input);
        outcome.bSolved = true;
        if (outcome.result.nStatus == AzCalSatellitesTooClose) {
            outcome.message = kMsgSatellitesTooClose;
        } else if (outcome.result.bOffsetOutOfRange) {
            outcome.message = "the Azimuth Offset is out of range (ERROR)";
        } else if (!IsUsableCalibration(outcome.result)) {
            outcome.message = kMsgNegativeValues;
        }
    }

    std::string_view m_inputName;
    std::ostream& m_out;
    std::ostream& m_err;
    std::array<std::size_t, 6> m_columns{};
    std::vector<std::string> m_headerNames;
    std::string_view m_lineEnd = "\n";
    std::string m_text;
    RowOutcome m_outcome;
    bool m_bAllUsable = true;
};

} // namespace

int RunBatch(std::istream& in, std::string_view inputName, std::ostream& out, std::ostream& err,
             const CsvLimits& limits)
{
    CsvReader reader(in, limits);
    BatchRun run(inputName, out, err);
    CsvRecord record;
    if (!reader.Next(record)) {
        run.Refuse(reader.ReadFailed() ? "cannot be read" : "there is no header row");
        return kExitBadInput;
    }
    if (!run.TakeHeader(record)) {
        return kExitBadInput;
    }
    while (reader.Next(record)) {
        run.TakeRow(record);
    }
    run.Flush();
    out.flush();
    if (reader.ReadFailed()) {
        run.Refuse("reading failed part of the way through");
        return kExitBadInput;
    }
    if (!out) {
        ReportError(err, "the results could not be written");
        return kExitBadInput;
    }
    return run.AllUsable() ? kExitOk : kExitNoCalibration;
}

int RunBatchFile(std::string_view path, std::istream& standardInput, std::ostream& out,
                 std::ostream& err)
{
    if (path == "-") {
        return RunBatch(standardInput, "standard input", out, err);
    }
    const std::string name(path);
    std::error_code ignored;
    if (std::filesystem::is_directory(name, ignored)) {
        ReportError(err, name + ": is a directory");
        return kExitBadInput;
    }
    errno = 0;
    std::ifstream file(name, std::ios::binary);
    if (!file.is_open()) {
        const int cause = errno;
        ReportError(err,
                    name + ": cannot be opened" +
                        (cause != 0 ? std::string(": ") + std::strerror(cause) : std::string()));
        return kExitBadInput;
    }
    return RunBatch(file, name, out, err);
}
