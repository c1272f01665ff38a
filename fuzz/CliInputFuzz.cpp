// Fuzz target for what ostraven-cli reads from outside: any bytes taken as
// an angle, a count and a height argument, as a CSV file, and as the rows of
// a batch run. A broken rule aborts with the input.
//
// Checks, beyond the sanitizers' own:
// - the batch's one-pass readers of plain angles and counts take only what
//   the full readers take, with the same values, and change nothing else;
// - an accepted angle holds the form's entries within their ranges, and its
//   value is the form's composition of them; a refused one is one line that
//   starts with the argument's name and leaves the entry untouched;
// - CSV records come in order of their lines, within the reader's limits,
//   and a well-formed record written out again reads back the same;
// - a batch run on the bytes as rows answers every row: its output is well-
//   formed CSV with exactly one row per input record, each with its columns
//   and with the record's own fields as they were read.
// The first byte also picks the reader's chunk size and record limit, so
// that records meet the ends of reads and the limit anywhere.

#include "cli/Arguments.h"
#include "cli/Batch.h"
#include "cli/Csv.h"
#include "cli/PlainNumbers.h"
#include "cli/Report.h"
#include "fuzz/FuzzCheck.h"
#include "ui/model/SignedAngle.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text)
{
    FuzzFail("cli input", what, text);
}

void Check(bool holds, const char* what, std::string_view text)
{
    if (!holds)
        Fail(what, text);
}

bool IsOneLineFor(const std::string& error, std::string_view name)
{
    return error.starts_with(name) && error.find('\n') == std::string::npos &&
           error.size() > name.size();
}

// The in-place readers of a batch line take a field (one without a comma,
// CR or LF), followed by the line's end, exactly when the one-pass readers
// take it alone, and with the same value.
bool HasNoLineBytes(std::string_view text)
{
    return text.find_first_of(",\r\n") == std::string_view::npos;
}

template <typename Scan> bool ScannedInLine(std::string_view text, Scan scan)
{
    const std::string line = std::string(text) + "\n";
    return scan(line.data()) == line.data() + text.size();
}

// The batch's one-pass reader takes only what the full reader takes, with
// the same bits, and leaves the rest untouched.
void CheckPlainAngle(std::string_view text, AngleKind kind)
{
    double plain = -7.0;
    const bool plainRead = ReadPlainAngle(text, kind, plain);
    if (HasNoLineBytes(text)) {
        double scanned = -7.0;
        const bool inLine =
            ScannedInLine(text, [&](const char* at) { return ScanPlainAngle(at, kind, scanned); });
        Check(inLine == plainRead && (!inLine || std::memcmp(&plain, &scanned, sizeof plain) == 0),
              "in-place angle reader differs from the one-pass reader", text);
    }
    if (!plainRead) {
        Check(plain == -7.0, "plain angle reader changed a value it left", text);
        return;
    }
    double full = 0.0;
    std::string error;
    Check(ReadAngle(text, kind, "ANGLE", full, error), "plain angle reader took a refused text",
          text);
    Check(std::memcmp(&plain, &full, sizeof plain) == 0,
          "plain angle reader differs from the full reader", text);
}

void CheckAngle(std::string_view text, AngleKind kind)
{
    CheckPlainAngle(text, kind);
    const double maximum = kind == AngleKind::Latitude ? 90.0 : 180.0;
    const AngleEntry untouched{-7.0, -8, -9};
    AngleEntry entry = untouched;
    std::string error;
    if (!ReadAngleEntry(text, kind, "ANGLE", entry, error)) {
        Check(IsOneLineFor(error, "ANGLE"), "refused angle without its one line", text);
        Check(entry.dDegrees == untouched.dDegrees && entry.nMinutes == untouched.nMinutes &&
                  entry.nChoice == untouched.nChoice,
              "refused angle changed the entry", text);
        return;
    }
    Check(error.empty(), "accepted angle with an error", text);
    Check(entry.dDegrees >= 0.0 && entry.dDegrees <= maximum, "degrees out of range", text);
    Check(entry.nMinutes >= 0 && entry.nMinutes <= 59, "minutes out of range", text);
    Check(entry.nChoice == 0 || entry.nChoice == 1, "choice neither 0 nor 1", text);
    double degrees = 0.0;
    Check(ReadAngle(text, kind, "ANGLE", degrees, error), "angle read twice differs", text);
    const double composed = SignedDegrees(entry.dDegrees, entry.nMinutes, entry.nChoice);
    Check(std::memcmp(&degrees, &composed, sizeof degrees) == 0,
          "angle is not the form's composition of its entries", text);
}

void CheckCountAndHeight(std::string_view text)
{
    std::int32_t count = -1;
    std::string error;
    std::int32_t plain = -1;
    const bool plainRead = ReadPlainCount(text, plain);
    if (HasNoLineBytes(text)) {
        std::int32_t scanned = -1;
        const bool inLine =
            ScannedInLine(text, [&](const char* at) { return ScanPlainCount(at, scanned); });
        Check(inLine == plainRead && (!inLine || scanned == plain),
              "in-place count reader differs from the one-pass reader", text);
    }
    if (ReadCount(text, "COUNT", count, error)) {
        Check(count >= kMinAzimuthCount && count <= kMaxAzimuthCount, "count out of range", text);
        Check(!plainRead || plain == count, "plain count reader differs from the full reader",
              text);
    } else {
        Check(count == -1 && IsOneLineFor(error, "COUNT"), "bad count refusal", text);
        Check(!plainRead && plain == -1, "plain count reader took a refused text", text);
    }
    double metres = 12345.0;
    error.clear();
    if (ReadHeight(text, "HEIGHT", metres, error)) {
        Check(metres >= kMinPointingHeightM && metres <= kMaxPointingHeightM, "height out of range",
              text);
    } else {
        Check(metres == 12345.0 && IsOneLineFor(error, "HEIGHT"), "bad height refusal", text);
    }
}

std::vector<std::vector<std::string>> ReadRecords(std::istream& in, const CsvLimits& limits,
                                                  std::string_view origin,
                                                  std::vector<CsvProblem>* problems = nullptr)
{
    CsvReader reader(in, limits);
    CsvRecord record;
    std::vector<std::vector<std::string>> records;
    std::uint64_t lastLine = 0;
    while (reader.Next(record)) {
        Check(record.nLine > lastLine, "records out of line order", origin);
        lastLine = record.nLine;
        Check(record.nFieldCount <= limits.nMaxFields, "more fields than the limit", origin);
        Check(record.nFieldCount >= 1 || record.nProblem == CsvProblem::RecordTooLong ||
                  record.nProblem == CsvProblem::QuoteNeverClosed,
              "a record without fields", origin);
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < record.nFieldCount; ++i) {
            bytes += record.Field(i).size();
        }
        Check(bytes <= limits.nMaxRecordBytes, "fields longer than the record limit", origin);
        std::vector<std::string>& fields = records.emplace_back();
        for (std::size_t i = 0; i < record.nFieldCount; ++i) {
            fields.emplace_back(record.Field(i));
        }
        if (problems != nullptr) {
            problems->push_back(record.nProblem);
        }
    }
    Check(!reader.ReadFailed(), "a string stream failed", origin);
    return records;
}

void CheckCsv(std::string_view text, const CsvLimits& limits)
{
    std::istringstream in{std::string(text)};
    std::vector<CsvProblem> problems;
    const auto records = ReadRecords(in, limits, text, &problems);

    for (std::size_t r = 0; r < records.size(); ++r) {
        const auto& fields = records[r];
        // One empty field is written as an empty line, which carries no record.
        if (problems[r] != CsvProblem::None || (fields.size() == 1 && fields[0].empty())) {
            continue;
        }
        std::string written = "x\n"; // so that a byte-order mark is not at the start
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) {
                written.push_back(',');
            }
            AppendCsvField(written, fields[i]);
        }
        std::istringstream again(written);
        CsvLimits roomy;
        roomy.nMaxRecordBytes = written.size() * 2 + 16;
        roomy.nChunkBytes = 4096;
        const auto back = ReadRecords(again, roomy, text);
        Check(back.size() == 2 && back[1] == fields, "written record reads back otherwise", text);
    }
}

void CheckBatch(std::string_view text, const CsvLimits& limits)
{
    const std::string header = "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count\n";
    const std::string input = header + std::string(text);

    std::istringstream countIn(input);
    const auto records = ReadRecords(countIn, limits, text);
    const std::size_t rows = records.size() - 1;

    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunBatch(in, "fuzz", out, err, limits);
    Check(status == kExitOk || status == kExitNoCalibration, "batch refused its own header", text);
    Check(err.str().empty(), "batch complained on standard error", text);

    std::istringstream outIn(out.str());
    std::vector<CsvProblem> problems;
    CsvLimits roomy;
    roomy.nMaxRecordBytes = out.str().size() + 16;
    roomy.nChunkBytes = 4096;
    const auto written = ReadRecords(outIn, roomy, text, &problems);
    Check(written.size() == rows + 1, "batch lost or added a row", text);
    for (std::size_t r = 0; r < written.size(); ++r) {
        Check(problems[r] == CsvProblem::None, "batch wrote a malformed record", text);
        Check(written[r].size() == 11, "batch row without its columns", text);
        // A row's own fields come back as the reader gave them, malformed
        // ones as they stood; any beyond the header's go into the message.
        const auto& fields = records[r];
        for (std::size_t i = 0; i < 6; ++i) {
            Check(written[r][i] == (i < fields.size() ? fields[i] : std::string()),
                  "batch changed a field of a row", text);
        }
    }
    Check(status == kExitOk || rows > 0, "no rows, yet not ok", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    CheckAngle(text, AngleKind::Latitude);
    CheckAngle(text, AngleKind::Longitude);
    CheckCountAndHeight(text);

    const unsigned knob = size > 0 ? data[0] : 0U;
    CsvLimits limits;
    limits.nChunkBytes = (knob & 0x0F) == 0 ? 4096 : (knob & 0x0F);
    limits.nMaxRecordBytes = 16 + ((knob >> 4) & 0x0F) * 8;
    limits.nMaxFields = 3 + (knob & 0x07);
    CheckCsv(text, limits);
    // The batch needs its six columns and the results' five in a record.
    limits.nMaxFields = 64;
    limits.nMaxRecordBytes = 256;
    CheckBatch(text, limits);
    return 0;
}
