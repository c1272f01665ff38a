/*
 * Runs the batch command end to end through RunCliOn, feeding CSV on standard input or from a
 * named file, and compares stdout, stderr and exit status exactly. Each input row comes back with
 * its fields as read, quoted again where CSV needs it, followed by scale_factor, offset, constant,
 * status and message. A bad row becomes one invalid row and the run goes on. A bad header or an
 * unreadable file ends the run with kExitBadInput before any output. The last test feeds the same
 * random rows both plain and with a quoted first field, so that the in-place and full CSV readings
 * must give byte-identical output.
 */
#include "CliRun.h"
#include "support/ScratchDir.h"

#include "cli/Batch.h"
#include "cli/Report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Starts with a comma so it joins straight onto the echoed input header.
const char* const kHeaderOut = ",scale_factor,offset,constant,status,message";

// Good rows, out-of-range and malformed ones, too-close and offset-error
// cases, quoted fields with commas, quotes and a line break: every row must
// come back, in order, with its input columns as they were.
TEST(BatchTest, AccountsForEveryRowOfAMixedFile)
{
    const std::string input =
        "name,sat2_count,site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,note\n"
        "north,34000,40N,90W,101W,30000,72W,first\n"
        "south,34000,33:30S,151E,156E,30000,140E,\"quoted, with comma\"\n"
        "range,34000,91,90W,101W,30000,72W,out of range\n"
        "close,34000,40,-90,-101,30000,-101,same longitude\n"
        "offset,40000,40,-90,-100,1000,-101,offset out of range\n"
        "\"multi\nline\",34000,40,-90,-80,30000,-100,\"say \"\"hi\"\"\"\n"
        "short,34000,40\n"
        "stray,34000,40,-90,-100,1\"00,-120,quote in a count\n"
        "negative,34000,40,-90,-101,30000,-101.00005,calculation error\n"
        "count,39,40,-90,-100,100,-120,low count\n"
        "open,\"34000,40,-90,-100,100,-120,never closed\n"
        "last,5000,40,-90,-100,100,-120,final";

    // A malformed field comes back quoted as CSV requires, with 1"00 becoming "1""00". A short row
    // is padded with empty fields up to the header's width. offset_error rows keep scale and
    // constant but leave the offset empty.
    const std::string expected =
        std::string("name,sat2_count,site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,note") +
        kHeaderOut + "\n" +
        "north,34000,40N,90W,101W,30000,72W,first,1230,31519,7047,ok,\n"
        "south,34000,33:30S,151E,156E,30000,140E,\"quoted, with comma\",2197,31251,12589,ok,\n"
        "range,34000,91,90W,101W,30000,72W,out of range,,,,invalid,"
        "site_lat: Please enter a number between 0 and 90.\n"
        "close,34000,40,-90,-101,30000,-101,same longitude,,,,too_close,"
        "Please choose two satellites with more seperation!\n"
        "offset,40000,40,-90,-100,1000,-101,offset out of range,348002,,1993902,offset_error,"
        "the Azimuth Offset is out of range (ERROR)\n"
        "\"multi\nline\",34000,40,-90,-80,30000,-100,\"say \"\"hi\"\"\",1781,32000,10204,ok,\n"
        "short,34000,40,,,,,,,,,invalid,\"line 9: the row has 3 fields, the header 8\"\n"
        "stray,34000,40,-90,-100,\"1\"\"00\",-120,quote in a count,,,,invalid,"
        "\"line 10: a quote inside a field that does not start with one, in the column "
        "sat1_count\"\n"
        // Both faults: the negative value decides the status, and the
        // message names the two.
        "negative,34000,40,-90,-101,30000,-101.00005,calculation error,714050495,,-203759776,"
        "negative_value,\"Negative values signify calculation errors. Also, the Azimuth Offset "
        "is out of range (ERROR).\"\n"
        "count,39,40,-90,-100,100,-120,low count,,,,invalid,"
        "sat2_count: Please enter an integer between 40 and 65000.\n"
        // The open quote's row keeps what its own line holds, as it stood,
        // and the row after it is read as a row of its own.
        "open,\"\"\"34000,40,-90,-100,100,-120,never closed\",,,,,,,,,,invalid,"
        "\"line 13: a quoted field that is not closed properly, in the column sat2_count\"\n"
        "last,5000,40,-90,-100,100,-120,final,2205,63160,12631,ok,\n";

    // Faults in single rows go into the output only: stderr stays empty and the exit status is
    // kExitNoCalibration, not a failure of the run.
    const CliRun run = RunCliOn({"batch"}, input);
    EXPECT_EQ(run.status, kExitNoCalibration);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, expected);
}

TEST(BatchTest, AllGoodRowsExitZeroAndKeepCrlf)
{
    // "-" names standard input, like giving no file. The CRLF line ends carry through to the
    // output, and the blank line in between yields no row.
    const CliRun run =
        RunCliOn({"batch", "-"}, "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count\r\n"
                                 "40,-90,-101,30000,-72,34000\r\n"
                                 "\r\n"
                                 "40N,90W,80W,30000,100W,34000\r\n");
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, std::string("site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count") +
                           kHeaderOut +
                           "\r\n"
                           "40,-90,-101,30000,-72,34000,1230,31519,7047,ok,\r\n"
                           "40N,90W,80W,30000,100W,34000,1781,32000,10204,ok,\r\n");
}

TEST(BatchTest, HeaderNamesMatchWhateverTheirCaseAndBlanks)
{
    // The three leading bytes are dropped from the echoed header. Blanks and case are ignored when
    // the columns are matched, but the header is echoed as written.
    const CliRun run = RunCliOn(
        {"batch"}, "\xEF\xBB\xBF Site_Lat ,SITE_LON,sat1_lon,Sat1_Count,sat2_lon,sat2_count\n"
                   "40,-90,-101,30000,-72,34000\n");
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.out, std::string(" Site_Lat ,SITE_LON,sat1_lon,Sat1_Count,sat2_lon,sat2_count") +
                           kHeaderOut + "\n40,-90,-101,30000,-72,34000,1230,31519,7047,ok,\n");
}

TEST(BatchTest, AHeaderWithoutRowsIsNoFailure)
{
    // A header with no line end and no rows still exits kExitOk, and the echoed header gains a
    // newline.
    const CliRun run =
        RunCliOn({"batch"}, "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count");
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.out, std::string("site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count") +
                           kHeaderOut + "\n");
}

// A header that cannot serve stops the run before any output.
TEST(BatchTest, RefusesABadHeaderBeforeAnyOutput)
{
    const struct {
        const char* name;
        const char* input;
        const char* err;
    } rows[] = {
        {"Empty", "", "ostraven-cli: standard input: there is no header row\n"},
        {"OnlyBlankLines", "\n\n", "ostraven-cli: standard input: there is no header row\n"},
        {"MissingColumns",
         "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon\n40,-90,-101,30000,-72\n",
         "ostraven-cli: standard input: the header row has no column sat2_count\n"},
        {"SeveralMissing", "site_lat,site_lon,sat1_lon,sat1_count\n",
         "ostraven-cli: standard input: the header row has no column sat2_lon, sat2_count\n"},
        {"Duplicate", "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count,SITE_LAT\n",
         "ostraven-cli: standard input: the header names the column site_lat twice\n"},
        {"Malformed", "site_lat,\"site_lon\"x,sat1_lon,sat1_count,sat2_lon,sat2_count\n",
         "ostraven-cli: standard input: line 1: the header row is malformed: text after the "
         "closing quote of a field\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun run = RunCliOn({"batch"}, row.input);
        EXPECT_EQ(run.status, kExitBadInput);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, row.err);
    }
}

// What the header's columns cannot hold, and what was malformed, still
// comes back: extra fields quoted in the message, a bad field as it stood.
TEST(BatchTest, ABadRowLosesNothingOfItsText)
{
    // Fields beyond the header's width are kept in the message, with CSV's doubled quotes. The
    // field "30"000 is echoed again as """30""000".
    const CliRun run =
        RunCliOn({"batch"}, "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count\n"
                            "40,-90,-101,30000,-72,34000,x,\"y,z\"\n"
                            "40,-90,-101,\"30\"000,-72,34000\n");
    EXPECT_EQ(run.status, kExitNoCalibration);
    EXPECT_EQ(run.out,
              std::string("site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count") +
                  kHeaderOut +
                  "\n40,-90,-101,30000,-72,34000,,,,invalid,\"line 2: the row has 8 fields, the "
                  "header 6; beyond the header: x,\"\"y,z\"\"\"\n"
                  "40,-90,-101,\"\"\"30\"\"000\",-72,34000,,,,invalid,\"line 3: text after the "
                  "closing quote of a field, in the column sat1_count\"\n");
}

// batch's own output, or any file that has a result column already, would
// come out with the column twice.
TEST(BatchTest, RefusesAnInputThatHasTheResultColumns)
{
    // Batch's own output already carries the result columns. The second input shows that " Status
    // " is matched with blanks and case ignored, as header names are. Only the prefix is checked,
    // so the error may name any column starting with s.
    const CliRun first =
        RunCliOn({"batch"}, "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count\n"
                            "40,-90,-101,30000,-72,34000\n");
    ASSERT_EQ(first.status, kExitOk);
    for (const std::string& input :
         {first.out, std::string("site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count,"
                                 " Status \n")}) {
        const CliRun again = RunCliOn({"batch"}, input);
        EXPECT_EQ(again.status, kExitBadInput);
        EXPECT_EQ(again.out, "");
        EXPECT_TRUE(again.err.starts_with("ostraven-cli: standard input: the header already has "
                                          "the column s"))
            << again.err;
    }
}

// Each test gets its own scratch directory. m_dir is declared after m_scratch, so it binds to a
// path that has already been made.
class BatchFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_scratch.Made()); }
    ScratchDir m_scratch{"batch"};
    const std::filesystem::path& m_dir = m_scratch.Path();
};

TEST_F(BatchFileTest, ReadsANamedFile)
{
    const std::filesystem::path file = m_dir / "cases.csv";
    // The temporary ofstream is closed at the end of the statement, so the file is complete before
    // the run reads it.
    std::ofstream(file) << "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count\n"
                           "40,-90,-101,30000,-101,34000\n";
    const CliRun run = RunCliOn({"batch", file.string()});
    EXPECT_EQ(run.status, kExitNoCalibration);
    // Equal satellite longitudes leave the result columns empty with too_close.
    EXPECT_NE(run.out.find(",,,too_close,"), std::string::npos) << run.out;
}

TEST_F(BatchFileTest, AFileThatCannotBeReadIsAnErrorBeforeAnyOutput)
{
    const std::string missing = (m_dir / "missing.csv").string();
    CliRun run = RunCliOn({"batch", missing});
    EXPECT_EQ(run.status, kExitBadInput);
    EXPECT_EQ(run.out, "");
    // The reason after "cannot be opened:" is the system's text for the open failure.
    EXPECT_EQ(run.err,
              "ostraven-cli: " + missing + ": cannot be opened: No such file or directory\n");

    // A name with a line break still makes one line.
    run = RunCliOn({"batch", (m_dir / "two\nlines.csv").string()});
    // The line break in the file name is printed as a backslash and n, so the error stays on one
    // line.
    EXPECT_EQ(run.err, "ostraven-cli: " + m_dir.string() +
                           "/two\\nlines.csv: cannot be opened: No such file or directory\n");

    run = RunCliOn({"batch", m_dir.string()});
    EXPECT_EQ(run.status, kExitBadInput);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "ostraven-cli: " + m_dir.string() + ": is a directory\n");
}

// The reader's byte limit, made small: a runaway row is one invalid row,
// and the rows after it still come through.
TEST(BatchTest, ARunawayRowIsOneInvalidRow)
{
    // RunBatch is called directly because only it takes CsvLimits. The 100-digit line is longer
    // than the 64-byte limit, so its text is not echoed: every input column comes back empty.
    CsvLimits limits;
    limits.nMaxRecordBytes = 64;
    std::istringstream in("site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count\n" +
                          std::string(100, '9') + "\n40,-90,-101,30000,-72,34000\n");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunBatch(in, "cases", out, err, limits), kExitNoCalibration);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str(),
              std::string("site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count") +
                  kHeaderOut +
                  "\n,,,,,,,,,invalid,line 2: the record is too long (is a quote left open?)\n"
                  "40,-90,-101,30000,-72,34000,1230,31519,7047,ok,\n");
}

// A line of plain fields is read in place, without being split first; a
// line with a quoted field goes through the full CSV reader. Quoting a
// field that needs no quotes changes nothing of the output, so the two
// readings of the same rows must come back byte for byte alike: texts
// that either reading takes, refuses or reads differently are mixed in.
TEST(BatchTest, ALineReadInPlaceComesBackAsTheFullReaderGivesIt)
{
    // A mix of texts that both readers accept, refuse, or might read differently: blanks,
    // exponents, signs with letters, and minutes with no letter.
    const std::vector<std::string> angles = {"40",
                                             "-90",
                                             "33:30S",
                                             "151E",
                                             "0:7W",
                                             "-46.625",
                                             "+12.5",
                                             "40n",
                                             "91",
                                             "181",
                                             "-0",
                                             "12:60N",
                                             "1.",
                                             ".5",
                                             "40E",
                                             "4 0",
                                             "",
                                             "x",
                                             "1e2",
                                             "90W",
                                             "40:30",
                                             "-40N",
                                             "180.0000000000001",
                                             "00000000000000040",
                                             "51:28N",
                                             "0:0W",
                                             "28:12e"};
    const std::vector<std::string> counts = {"30000",     "39",      "65000", "65001",
                                             "0030000",   "30000.0", "",      "40",
                                             "123456789", "3e4",     " 300",  "34000"};
    // A column of the file's own, passed over and echoed, in the second run.
    const std::vector<std::string> names = {"north",      "",          "a b",   "x\"y",
                                            "semi;colon", "tab\there", "cr\rin"};
    // A fixed seed makes every run build the same rows, so a failure repeats.
    std::mt19937_64 random(20261217);
    const auto pick = [&random](const std::vector<std::string>& from) {
        return from[random() % from.size()];
    };
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "with a column of the file's own" : "the six columns alone");
        // The columns are in an unusual order, so they must be found by name, not by position.
        std::string plain = named
                                ? "site_lat,sat1_count,site_lon,name,sat1_lon,sat2_lon,sat2_count\n"
                                : "site_lat,sat1_count,site_lon,sat1_lon,sat2_lon,sat2_count\n";
        std::string quoted = plain;
        // One pointer per field after the first, in header order. In the named run the names go in
        // at index 2 so they line up with "name".
        std::vector<const std::vector<std::string>*> columns = {&counts, &angles, &angles, &angles,
                                                                &counts};
        if (named) {
            columns.insert(columns.begin() + 2, &names);
        }
        for (int row = 0; row < 4000; ++row) {
            const std::string first = pick(angles);
            std::string rest;
            for (const std::vector<std::string>* column : columns) {
                rest.push_back(',');
                rest.append(pick(*column));
            }
            // Now and then a byte changed (the commas kept), a line that
            // ends in CRLF, or an empty line.
            if (const std::size_t at = random() % rest.size();
                random() % 8 == 0 && rest[at] != ',') {
                // The replacement is drawn from the 20 characters of the literal, so the index
                // runs from 0 to 19.
                rest[at] = "0123456789.:-+NSEW x"[random() % 20];
            }
            // CRLF about one row in ten; otherwise about one in twenty gets a doubled newline,
            // which is an empty line.
            const std::string end = random() % 10 == 0   ? "\r\n"
                                    : random() % 20 == 0 ? "\n\n"
                                                         : "\n";
            plain += first + rest + end;
            // Only the first field is quoted. No angle text holds a quote, so the quoted copy
            // carries the same field values.
            quoted += "\"" + first + "\"" + rest + end;
        }
        const CliRun inPlace = RunCliOn({"batch"}, plain);
        const CliRun scanned = RunCliOn({"batch"}, quoted);
        EXPECT_EQ(inPlace.status, scanned.status);
        EXPECT_EQ(inPlace.err, scanned.err);
        // The first line that differs, rather than two files of output.
        std::istringstream a(inPlace.out);
        std::istringstream b(scanned.out);
        std::string lineA;
        std::string lineB;
        // The loop stops at the shorter output; the size check after it catches any extra lines.
        for (int line = 1; std::getline(a, lineA) && std::getline(b, lineB); ++line) {
            ASSERT_EQ(lineA, lineB) << "output line " << line;
        }
        EXPECT_EQ(inPlace.out.size(), scanned.out.size());
        // Both kinds of row were there.
        EXPECT_NE(inPlace.out.find(",ok,"), std::string::npos);
        // Needs at least one refused row in 4000, which the mix of texts ensures in practice.
        EXPECT_NE(inPlace.out.find(",invalid,"), std::string::npos);
    }
}

} // namespace
