#pragma once
// CSV as RFC 4180 has it, read one record at a time and written one field
// at a time, so that a file of any length streams through in constant
// memory.
//
// Reading:
// - Fields are separated by commas; a record ends at LF or CRLF outside
//   quotes, or at the end of the input. A CR not followed by LF is data.
// - A field that starts with a double quote runs to the matching closing
//   quote; inside it commas, CR and LF are data and "" is one quote. A
//   quote anywhere else is kept as data, and the record marked.
// - Empty lines are skipped, and so is a UTF-8 byte-order mark at the very
//   start.
// - A malformed record is still returned, marked with its problem, and
//   never swallows the records after it. When a record that spans several
//   lines is malformed (a quote left open to the end of the input, or any
//   other problem), its first line is returned as the bad record and each
//   later line it covered is read as a record of its own.
// - A record beyond the size limits is one bad record: the reader follows
//   its quotes to its end without keeping it. Only when the input ends
//   inside those quotes is the rest of the input part of it, and the record
//   says so (QuoteNeverClosed).
// - A malformed field holds its text exactly as it stood in the input,
//   quotes and all, so that writing it out again loses nothing.
// - A record that the input did not finish, because a read failed or a
//   stop signal (StopSignal) ended the input, is never returned.
//
// The reader takes from the stream only what it has at once (in_avail), so
// that a row typed into a pipe is read when it arrives. Before a read that
// may wait, it calls the stall hook, so that a writer can flush what it
// has.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

enum class CsvProblem {
    None,
    QuoteInUnquotedField,  ///< a quote inside a field that does not start with one
    TextAfterClosingQuote, ///< text between a closing quote and the next comma or line end
    UnterminatedQuote,     ///< a quoted field that its line does not close, in a malformed record
    RecordTooLong,         ///< more bytes or fields than the reader's limits allow
    QuoteNeverClosed,      ///< beyond the limits, and inside quotes to the end of the input
};

/// One record, its fields read by Field(). A plain line's fields are seen
/// where they stand in the reader's buffer; the others are built in
/// fields, whose strings are kept from record to record, so that reading
/// allocates only when a record is longer than any before it.
struct CsvRecord {
    std::vector<std::string> fields;     ///< the fields the reader had to build
    std::vector<std::string_view> views; ///< the first nFieldCount are this record's
    std::size_t nFieldCount = 0;
    CsvProblem nProblem = CsvProblem::None;
    std::size_t nProblemField = 0; ///< index of the field with the problem
    std::uint64_t nLine = 0;       ///< physical line (from 1) where the record starts
    bool bCrlf = false;            ///< the record ended with CRLF
    bool bBareCr = false;          ///< a CR outside quotes without an LF after it
    /// No field was quoted, malformed or held a CR: rawText, the record as
    /// it stood without its line end, is then its fields joined by commas,
    /// exactly as AppendCsvField would write them. Valid until the next
    /// read.
    bool bPlain = false;
    std::string_view rawText;

    /// A field's text, valid until the next read.
    std::string_view Field(std::size_t index) const { return views[index]; }
};

struct CsvLimits {
    std::size_t nMaxRecordBytes = std::size_t{1}
                                  << 20;             ///< bytes of one record, without its line end
    std::size_t nMaxFields = 10000;                  ///< fields of one record
    std::size_t nChunkBytes = std::size_t{64} << 10; ///< bytes asked of the stream at a time
};

class CsvReader {
  public:
    explicit CsvReader(std::istream& in, CsvLimits limits = {}, std::function<void()> onStall = {});

    /// Reads the next record into record. Returns false at the end of the
    /// input, and when reading fails (ReadFailed tells which).
    bool Next(CsvRecord& record);

    /// The next record when it is a whole line already read, on a line of
    /// its own, that Next would split without its full scan if it holds
    /// no quote and no CR but the one before its LF: content is the line
    /// without its line end. Reads nothing from the stream. A caller that
    /// can take the line as it stands passes it on with SkipLine, and
    /// otherwise calls Next, which reads it as usual.
    bool PeekLine(std::string_view& content);
    void SkipLine();

    /// True once the stream has reported an error rather than its end.
    bool ReadFailed() const { return m_bReadFailed; }

    /// True when the input ended inside a record, by a failed read or a
    /// stop signal; that record was not returned. UnfinishedLine() is the
    /// line where it starts.
    bool Unfinished() const { return m_bUnfinished; }
    std::uint64_t UnfinishedLine() const { return m_nUnfinishedLine; }

  private:
    enum class Scan { Complete, EndOfInput, Unterminated, TooLong };
    /// Where in a field a scan stopped at the limits, for SkipRecord.
    enum class Place { FieldStart, Unquoted, InQuotes, AfterQuote };

    bool Fill();
    std::size_t Extent(std::size_t pos);
    Scan ScanFields(CsvRecord& record, std::size_t& pos);
    Scan SkipRecord(std::size_t pos, Place place);
    bool PlainLineMayStartAt(std::size_t pos) const;
    bool FindLine(std::size_t start, std::size_t& end, std::size_t& next) const;
    bool ReadPlainLine(CsvRecord& record, std::size_t start);
    bool ReadRecord(CsvRecord& record);
    bool ReadLine(CsvRecord& record, std::size_t lineStart);
    bool InputCut() const;
    void DiscardRestOfLine();

    std::istream& m_in;
    CsvLimits m_limits;
    std::function<void()> m_onStall;
    std::string m_buffer; ///< bytes read from the stream; m_pos onward not yet used
    std::size_t m_pos = 0;
    std::size_t m_peekedNext = 0;    ///< where the line that PeekLine gave ends
    std::uint64_t m_nOffset = 0;     ///< offset in the stream of m_buffer[0]
    std::uint64_t m_nLinesUntil = 0; ///< records starting before this offset are single lines
    std::size_t m_windowEnd = 0;     ///< the scan may not look at this index or beyond
    bool m_bLineMode = false;        ///< the window ends a line, not the record limit
    bool m_bViewed = false;          ///< the record's views are set (a plain line)
    Place m_tooLongPlace = Place::FieldStart; ///< where the last TooLong scan stopped
    bool m_bTooManyFields = false;            ///< it stopped at the field limit
    std::uint64_t m_nLine = 1;
    bool m_bAtStart = true;
    bool m_bEnd = false;
    bool m_bReadFailed = false;
    bool m_bUnfinished = false;
    std::uint64_t m_nUnfinishedLine = 0;
};

/// Appends field to out as one CSV field, in quotes (its quotes doubled)
/// only when it holds a comma, a quote, a CR or an LF.
void AppendCsvField(std::string& out, std::string_view field);

/// A plain sentence for a record's problem, without a full stop.
const char* DescribeCsvProblem(CsvProblem problem);
