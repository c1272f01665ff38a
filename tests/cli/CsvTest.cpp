#include "cli/Csv.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace {

struct Record {
    std::vector<std::string> fields;
    CsvProblem problem = CsvProblem::None;
    std::size_t problemField = 0;
    std::uint64_t line = 0;
    bool crlf = false;

    bool operator==(const Record&) const = default;
};

void PrintTo(const Record& r, std::ostream* os)
{
    *os << "line " << r.line << (r.crlf ? " crlf" : "") << " problem "
        << static_cast<int>(r.problem) << "@" << r.problemField << " [";
    for (const std::string& f : r.fields) {
        *os << ::testing::PrintToString(f) << ' ';
    }
    *os << ']';
}

Record Good(std::uint64_t line, std::vector<std::string> fields, bool crlf = false)
{
    return {std::move(fields), CsvProblem::None, 0, line, crlf};
}

Record Bad(std::uint64_t line, std::vector<std::string> fields, CsvProblem problem,
           std::size_t field, bool crlf = false)
{
    return {std::move(fields), problem, field, line, crlf};
}

std::vector<Record> ReadAll(std::istream& in, const CsvLimits& limits, bool* failed = nullptr)
{
    CsvReader reader(in, limits);
    CsvRecord record;
    std::vector<Record> records;
    while (reader.Next(record)) {
        Record copy;
        for (std::size_t i = 0; i < record.nFieldCount; ++i) {
            copy.fields.emplace_back(record.Field(i));
        }
        copy.problem = record.nProblem;
        copy.problemField = record.nProblem == CsvProblem::None ? 0 : record.nProblemField;
        copy.line = record.nLine;
        copy.crlf = record.bCrlf;
        records.push_back(std::move(copy));
    }
    if (failed != nullptr) {
        *failed = reader.ReadFailed();
    }
    return records;
}

std::vector<Record> ReadAll(const std::string& text, CsvLimits limits)
{
    std::istringstream in(text);
    return ReadAll(in, limits);
}

struct CsvCase {
    const char* name;
    std::string input;
    std::vector<Record> expected;
    std::size_t maxRecordBytes = std::size_t{1} << 20;
    std::size_t maxFields = 10000;
};

void PrintTo(const CsvCase& c, std::ostream* os)
{
    *os << c.name;
}

const CsvCase kCases[] = {
    {"Empty", "", {}},
    {"OnlyEmptyLines", "\n\r\n\n", {}},
    {"Lf", "a,b\nc,d\n", {Good(1, {"a", "b"}), Good(2, {"c", "d"})}},
    {"Crlf", "a,b\r\nc,d\r\n", {Good(1, {"a", "b"}, true), Good(2, {"c", "d"}, true)}},
    {"NoFinalLineEnd", "a,b\nc,d", {Good(1, {"a", "b"}), Good(2, {"c", "d"})}},
    {"CrAtTheVeryEnd", "a,b\r", {Good(1, {"a", "b"})}},
    {"EmptyFields", ",,\n", {Good(1, {"", "", ""})}},
    {"QuotedComma", "\"a,b\",c\n", {Good(1, {"a,b", "c"})}},
    {"QuotedLineBreaks",
     "\"one\ntwo\",x\ny,\"3\r\n4\"\r\nz\n",
     {Good(1, {"one\ntwo", "x"}), Good(3, {"y", "3\r\n4"}, true), Good(5, {"z"})}},
    {"DoubledQuotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", {Good(1, {"say \"hi\"", "\""})}},
    {"EmptyQuoted", "\"\",a\n", {Good(1, {"", "a"})}},
    {"EmptyLinesSkipped", "\n\na\r\n\r\nb\n\n", {Good(3, {"a"}, true), Good(5, {"b"})}},
    {"ByteOrderMark",
     "\xEF\xBB\xBFsite_lat,x\n1,2\n",
     {Good(1, {"site_lat", "x"}), Good(2, {"1", "2"})}},
    {"BareCrIsData", "a\rb,c\n", {Good(1, {"a\rb", "c"})}},
    {"BlanksKept", " a , b \n", {Good(1, {" a ", " b "})}},
    {"QuoteInUnquotedField",
     "ab\"c\",d\ne\n",
     {Bad(1, {"ab\"c\"", "d"}, CsvProblem::QuoteInUnquotedField, 0), Good(2, {"e"})}},
    // A stray quote is data: it opens nothing that could run over the next line.
    {"StrayQuoteSwallowsNothing",
     "1\"00,x\nnext,\"q\"\n",
     {Bad(1, {"1\"00", "x"}, CsvProblem::QuoteInUnquotedField, 0), Good(2, {"next", "q"})}},
    {"MalformedRecordOverTwoLinesIsSplit",
     "a,\"b\nc\"d,e\nf,g\n",
     {Bad(1, {"a", "\"b"}, CsvProblem::UnterminatedQuote, 1),
      Bad(2, {"c\"d", "e"}, CsvProblem::QuoteInUnquotedField, 0), Good(3, {"f", "g"})}},
    {"TextAfterClosingQuote",
     "x,\"a\"b,c\n",
     {Bad(1, {"x", "\"a\"b", "c"}, CsvProblem::TextAfterClosingQuote, 1)}},
    {"UnterminatedQuoteKeepsLaterRows",
     "a,\"b\nc,d\ne,f\n",
     {Bad(1, {"a", "\"b"}, CsvProblem::UnterminatedQuote, 1), Good(2, {"c", "d"}),
      Good(3, {"e", "f"})}},
    {"UnterminatedQuoteWithCrlf",
     "x,\"y\r\nz,w\r\n",
     {Bad(1, {"x", "\"y"}, CsvProblem::UnterminatedQuote, 1, true), Good(2, {"z", "w"}, true)}},
    {"UnterminatedOnTheLastLine",
     "a,b\nc,\"d",
     {Good(1, {"a", "b"}), Bad(2, {"c", "\"d"}, CsvProblem::UnterminatedQuote, 1)}},
    // The later rows' quotes pair up again once the bad line is set aside.
    {"UnterminatedBeforeQuotedRows",
     "1,\"open\n\"q,1\",2\n3,4\n",
     {Bad(1, {"1", "\"open"}, CsvProblem::UnterminatedQuote, 1), Good(2, {"q,1", "2"}),
      Good(3, {"3", "4"})}},
    {"RecordTooLong",
     "abcdefghijkl,m\nn,o\n",
     {Bad(1, {}, CsvProblem::RecordTooLong, 0), Good(2, {"n", "o"})},
     8},
    // A quoted record beyond the limit is one record, however many lines
    // its quotes cover, a doubled quote at the limit included.
    {"QuotedRecordTooLong",
     "\"ab\ncdefghijk\"\nx\n",
     {Bad(1, {}, CsvProblem::RecordTooLong, 0), Good(3, {"x"})},
     8},
    {"QuotedRecordTooLongOverManyLines",
     "a,\"b\n\n\n,\"\"\nc,d\",e\r\nx\n",
     {Bad(1, {}, CsvProblem::RecordTooLong, 0), Good(6, {"x"})},
     8},
    {"DoubledQuoteAtTheLimit",
     "\"abcdef\"\"\n\",g\nx\n",
     {Bad(1, {}, CsvProblem::RecordTooLong, 0), Good(3, {"x"})},
     8},
    {"QuoteOpenPastTheLimitToTheEnd",
     "\"ab\ncdefghijk\nx\n",
     {Bad(1, {}, CsvProblem::QuoteNeverClosed, 0)},
     8},
    {"RecordAtTheLimit", "abcdefgh\nx\n", {Good(1, {"abcdefgh"}), Good(2, {"x"})}, 8},
    {"TooManyFields",
     "a,b,c,d\ne\n",
     {Bad(1, {"a", "b", "c"}, CsvProblem::RecordTooLong, 2), Good(2, {"e"})},
     1 << 20,
     3},
};

class CsvReadTest : public ::testing::TestWithParam<CsvCase> {};

// Every chunk size, down to one byte, so that no record, quote or line end
// depends on where the stream's reads happen to split the text.
TEST_P(CsvReadTest, ReadsTheRecords)
{
    const CsvCase& c = GetParam();
    for (const std::size_t chunk : {1, 2, 3, 5, 64 * 1024}) {
        SCOPED_TRACE(::testing::Message() << "chunk " << chunk);
        CsvLimits limits;
        limits.nChunkBytes = chunk;
        limits.nMaxRecordBytes = c.maxRecordBytes;
        limits.nMaxFields = c.maxFields;
        EXPECT_EQ(ReadAll(c.input, limits), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Csv, CsvReadTest, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CsvWriteTest, QuotesOnlyWhatNeedsIt)
{
    const struct {
        const char* field;
        const char* written;
    } rows[] = {
        {"plain", "plain"},
        {"", ""},
        {" blanks ", " blanks "},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        std::string out = "x,";
        AppendCsvField(out, row.field);
        EXPECT_EQ(out, std::string("x,") + row.written);
    }
}

TEST(CsvWriteTest, WrittenRecordsReadBack)
{
    const std::vector<std::vector<std::string>> records = {
        {"a", "", "b,c", "\"", "line\r\nbreak", " ", "\"\"x\"\""},
        {"", ""},
        {"\xEF\xBB\xBF not at the start"},
    };
    std::string text;
    for (const auto& fields : records) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0) {
                text.push_back(',');
            }
            AppendCsvField(text, fields[i]);
        }
        text.append("\r\n");
    }
    const std::vector<Record> read = ReadAll(text, CsvLimits{});
    ASSERT_EQ(read.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(read[i].fields, records[i]);
        EXPECT_EQ(read[i].problem, CsvProblem::None);
    }
}

// A stream that hands out its text and then fails, as a disk can.
class FailingBuffer : public std::streambuf {
  public:
    explicit FailingBuffer(std::string text) : m_text(std::move(text))
    {
        setg(m_text.data(), m_text.data(), m_text.data() + m_text.size());
    }

  protected:
    int_type underflow() override { throw std::runtime_error("device error"); }

  private:
    std::string m_text;
};

TEST(CsvReadFailureTest, ReportsAFailingStreamApartFromItsEnd)
{
    FailingBuffer buffer("a,b\nc,d\n");
    std::istream in(&buffer);
    bool failed = false;
    CsvLimits limits;
    limits.nChunkBytes = 4; // each read is served whole before the failing one
    const std::vector<Record> read = ReadAll(in, limits, &failed);
    EXPECT_TRUE(failed);
    EXPECT_EQ(read, (std::vector<Record>{Good(1, {"a", "b"}), Good(2, {"c", "d"})}));

    std::istringstream fine("a\n");
    ReadAll(fine, CsvLimits{}, &failed);
    EXPECT_FALSE(failed);
}

// The bytes before a failing read are records as far as they are whole; a
// record that the failure cut, on one line or over several, is none.
TEST(CsvReadFailureTest, ACutRecordIsNoRecord)
{
    for (const char* text : {"a,b\nc,d\n40,340", "a,b\nc,d\n\"40\n,3", "a,b\nc,d\n40\r"}) {
        SCOPED_TRACE(text);
        FailingBuffer buffer(text);
        std::istream in(&buffer);
        CsvReader reader(in);
        CsvRecord record;
        ASSERT_TRUE(reader.Next(record));
        ASSERT_TRUE(reader.Next(record));
        EXPECT_EQ(record.Field(1), "d");
        EXPECT_FALSE(reader.Next(record));
        EXPECT_TRUE(reader.ReadFailed());
        EXPECT_TRUE(reader.Unfinished());
        EXPECT_EQ(reader.UnfinishedLine(), 3U);
    }
}

} // namespace
