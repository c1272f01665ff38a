#include "cli/Csv.h"

#include "cli/StopSignals.h"
#include "ui/model/Messages.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// How a malformed record is kept from swallowing the rest of the input: a
// record that spans lines and turns out malformed, or runs to the end of
// the input inside quotes, or past the size limit, gives way to its first
// line, and every line that its scan covered is then read on its own, where
// no quote can carry over a line end. Those lines are scanned twice at
// most, and a line read on its own can swallow nothing, so reading stays
// linear in the input, however its quotes fall.

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
// The most that a field's string keeps from record to record.
constexpr std::size_t kKeptFieldBytes = 4096;

// The bytes that end or quote a field, as a table: the scan and the writer
// test every byte of every field against them.
constexpr auto kSpecialOutside = [] {
    std::array<bool, 256> table{};
    for (const char c : {',', '\n', '\r', '"'}) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}();

inline bool IsSpecialOutside(char c)
{
    return kSpecialOutside[static_cast<unsigned char>(c)];
}

std::uint64_t CountNewlines(const std::string& text, std::size_t from, std::size_t to)
{
    return static_cast<std::uint64_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(from),
                                                 text.begin() + static_cast<std::ptrdiff_t>(to),
                                                 '\n'));
}

// Makes room for the next field of record, keeping the strings' capacity.
// False when the record already has the most fields allowed.
inline bool StartField(CsvRecord& record, std::size_t maxFields)
{
    if (record.nFieldCount >= maxFields) {
        return false;
    }
    if (record.nFieldCount == record.fields.size()) {
        record.fields.emplace_back();
    } else if (std::string& field = record.fields[record.nFieldCount];
               field.capacity() > kKeptFieldBytes) {
        // A long field gives its memory back, or each column would keep
        // the largest it ever held.
        std::string().swap(field);
    } else {
        field.clear();
    }
    ++record.nFieldCount;
    return true;
}

void Flag(CsvRecord& record, CsvProblem problem)
{
    if (record.nProblem == CsvProblem::None) {
        record.nProblem = problem;
        record.nProblemField = record.nFieldCount - 1;
    }
}

} // namespace

CsvReader::CsvReader(std::istream& in, CsvLimits limits, std::function<void()> onStall)
    : m_in(in), m_limits(limits), m_onStall(std::move(onStall))
{
    m_limits.nChunkBytes = std::max<std::size_t>(m_limits.nChunkBytes, 1);
    m_limits.nMaxFields = std::max<std::size_t>(m_limits.nMaxFields, 1);
    m_limits.nMaxRecordBytes = std::min(m_limits.nMaxRecordBytes, kNone - 1);
    m_windowEnd = kNone;
}

bool CsvReader::Fill()
{
    // A stop signal ends the input here, also where no read is waiting:
    // skipping a line or empty lines would otherwise run on.
    if (!m_bEnd && StopSignal() != 0) {
        m_bEnd = true;
    }
    if (m_bEnd) {
        return false;
    }
    // Only what the stream has at once, so that a pipe's row is read when it
    // comes rather than when a whole chunk has come.
    std::streambuf* const source = m_in.rdbuf();
    std::streamsize ready = source != nullptr && m_in.good() ? source->in_avail() : -1;
    if (ready == 0) {
        if (m_onStall) {
            m_onStall();
        }
        m_in.peek(); // waits for a byte, the end, or a failure
        ready = m_in.good() ? source->in_avail() : -1;
    }
    std::size_t got = 0;
    if (ready > 0) {
        const std::size_t had = m_buffer.size();
        const std::size_t want = std::min(static_cast<std::size_t>(ready), m_limits.nChunkBytes);
        m_buffer.resize(had + want);
        got = static_cast<std::size_t>(std::max<std::streamsize>(
            m_in.readsome(m_buffer.data() + had, static_cast<std::streamsize>(want)), 0));
        m_buffer.resize(had + got);
    }
    if (m_in.bad()) {
        m_bReadFailed = true;
        m_bEnd = true;
    } else if (got == 0) {
        m_bEnd = true;
    }
    return got > 0;
}

// The input ended early: a read failed, or a stop signal ended it.
bool CsvReader::InputCut() const
{
    return m_bEnd && (m_bReadFailed || StopSignal() != 0);
}

// One past the last index that the scan may look at now, reading more of
// the stream when pos has reached the end of what was read. pos can be
// read when the result lies beyond it.
std::size_t CsvReader::Extent(std::size_t pos)
{
    if (!m_bLineMode) {
        while (pos >= m_buffer.size() && pos < m_windowEnd && Fill()) {
        }
    }
    return std::min(m_buffer.size(), m_windowEnd);
}

CsvReader::Scan CsvReader::ScanFields(CsvRecord& record, std::size_t& pos)
{
    record.nFieldCount = 0;
    record.nProblem = CsvProblem::None;
    record.nProblemField = 0;
    record.bCrlf = false;
    record.bBareCr = false;
    record.bPlain = false;
    record.rawText = {};
    StartField(record, m_limits.nMaxFields);
    std::string* field = &record.fields[0];
    const std::size_t recordStart = pos;
    bool plain = true; // no quote, no CR as data
    bool inQuotes = false;
    bool quoted = false;   // this field has had a quoted part
    bool unquoted = false; // this field has had text outside quotes
    bool malformed = false;
    std::size_t fieldStart = pos;
    // A malformed field is given back as it stood, from its first byte to
    // where it ends, quotes and all.
    const auto flag = [&](CsvProblem problem) {
        Flag(record, problem);
        malformed = true;
    };
    const auto endField = [&](std::size_t end) {
        if (malformed) {
            field->assign(m_buffer, fieldStart, end - fieldStart);
        }
    };
    const auto endRecord = [&](std::size_t end) {
        endField(end);
        if (plain) {
            record.bPlain = true;
            record.rawText = std::string_view(m_buffer.data() + recordStart, end - recordStart);
        }
    };

    for (;;) {
        const std::size_t end = Extent(pos);
        if (pos >= end) {
            if (!m_bLineMode && pos >= m_windowEnd) {
                m_bTooManyFields = false;
                m_tooLongPlace = inQuotes   ? Place::InQuotes
                                 : quoted   ? Place::AfterQuote
                                 : unquoted ? Place::Unquoted
                                            : Place::FieldStart;
                return Scan::TooLong;
            }
            if (inQuotes) {
                malformed = true;
            }
            endRecord(pos);
            return inQuotes ? Scan::Unterminated : Scan::EndOfInput;
        }

        if (inQuotes) {
            const char* const from = m_buffer.data() + pos;
            const void* const quote = std::memchr(from, '"', end - pos);
            const std::size_t stop =
                quote == nullptr
                    ? end
                    : static_cast<std::size_t>(static_cast<const char*>(quote) - m_buffer.data());
            field->append(m_buffer, pos, stop - pos);
            m_nLine += CountNewlines(m_buffer, pos, stop);
            pos = stop;
            if (quote == nullptr) {
                continue;
            }
            ++pos;
            // A doubled quote is one quote of the field's text.
            const std::size_t after = Extent(pos);
            if (pos < after && m_buffer[pos] == '"') {
                field->push_back('"');
                ++pos;
            } else {
                inQuotes = false;
            }
            continue;
        }

        std::size_t stop = pos;
        while (stop < end && !IsSpecialOutside(m_buffer[stop])) {
            ++stop;
        }
        if (stop > pos) {
            field->append(m_buffer, pos, stop - pos);
            if (quoted) {
                flag(CsvProblem::TextAfterClosingQuote);
            }
            unquoted = true;
            pos = stop;
        }
        if (stop == end) {
            continue;
        }

        switch (m_buffer[stop]) {
        case ',':
            endField(stop);
            pos = stop + 1;
            if (!StartField(record, m_limits.nMaxFields)) {
                m_bTooManyFields = true;
                m_tooLongPlace = Place::FieldStart;
                return Scan::TooLong;
            }
            field = &record.fields[record.nFieldCount - 1];
            quoted = false;
            unquoted = false;
            malformed = false;
            fieldStart = pos;
            break;
        case '\n':
            endRecord(stop);
            pos = stop + 1;
            ++m_nLine;
            return Scan::Complete;
        case '\r': {
            const std::size_t next = stop + 1;
            const std::size_t after = Extent(next);
            if (next < after && m_buffer[next] == '\n') {
                endRecord(stop);
                pos = next + 1;
                ++m_nLine;
                record.bCrlf = true;
                return Scan::Complete;
            }
            if (next >= after && !m_bLineMode && next < m_windowEnd) {
                endRecord(stop);
                pos = next; // a CR that ends the input ends its record
                return Scan::EndOfInput;
            }
            field->push_back('\r');
            plain = false;
            record.bBareCr = true;
            if (quoted) {
                flag(CsvProblem::TextAfterClosingQuote);
            }
            unquoted = true;
            pos = next;
            break;
        }
        default: // '"'
            pos = stop + 1;
            plain = false;
            if (!quoted && !unquoted) {
                quoted = true;
                inQuotes = true;
                break;
            }
            // Only a field's first character opens quotes; elsewhere a quote
            // is data, as lenient readers take it.
            flag(quoted ? CsvProblem::TextAfterClosingQuote : CsvProblem::QuoteInUnquotedField);
            field->push_back('"');
            unquoted = true;
            break;
        }
    }
}

// Reads on to the end of a record that is beyond the limits, keeping
// nothing, from place in its field at buffer index pos: Complete after its
// line end, else the input ended (inside quotes: Unterminated).
CsvReader::Scan CsvReader::SkipRecord(std::size_t pos, Place place)
{
    for (;;) {
        if (pos >= m_buffer.size()) {
            m_nOffset += m_buffer.size();
            m_buffer.clear();
            pos = 0;
            if (!Fill()) {
                m_pos = 0;
                return place == Place::InQuotes ? Scan::Unterminated : Scan::EndOfInput;
            }
        }
        if (place == Place::InQuotes) {
            const char* const from = m_buffer.data() + pos;
            const void* const quote = std::memchr(from, '"', m_buffer.size() - pos);
            const std::size_t stop =
                quote == nullptr
                    ? m_buffer.size()
                    : static_cast<std::size_t>(static_cast<const char*>(quote) - m_buffer.data());
            m_nLine += CountNewlines(m_buffer, pos, stop);
            pos = stop;
            if (quote != nullptr) {
                ++pos;
                place = Place::AfterQuote;
            }
            continue;
        }
        const char c = m_buffer[pos++];
        if (c == '\n') {
            ++m_nLine;
            m_pos = pos;
            return Scan::Complete;
        }
        if (c == ',') {
            place = Place::FieldStart;
        } else if (c == '"' && (place == Place::FieldStart || place == Place::AfterQuote)) {
            place = Place::InQuotes; // opening quotes, or a doubled quote inside them
        } else {
            place = Place::Unquoted;
        }
    }
}

void CsvReader::DiscardRestOfLine()
{
    for (;;) {
        const char* const from = m_buffer.data() + m_pos;
        const void* const newline = std::memchr(from, '\n', m_buffer.size() - m_pos);
        if (newline != nullptr) {
            m_pos =
                static_cast<std::size_t>(static_cast<const char*>(newline) - m_buffer.data()) + 1;
            return;
        }
        m_nOffset += m_buffer.size();
        m_buffer.clear();
        m_pos = 0;
        if (!Fill()) {
            return;
        }
    }
}

bool CsvReader::ReadLine(CsvRecord& record, std::size_t lineStart)
{
    const std::uint64_t line = record.nLine;
    const std::size_t maxBytes = m_limits.nMaxRecordBytes;
    // A line within the limit ends by lineStart + maxBytes + 1 (CR and LF
    // after maxBytes bytes); look no further than that.
    const std::size_t lookEnd = lineStart + std::min(maxBytes, kNone - 2 - lineStart) + 2;
    std::size_t searched = lineStart;
    std::size_t newline = kNone;
    for (;;) {
        const std::size_t end = std::min(m_buffer.size(), lookEnd);
        const void* const found = std::memchr(m_buffer.data() + searched, '\n', end - searched);
        if (found != nullptr) {
            newline = static_cast<std::size_t>(static_cast<const char*>(found) - m_buffer.data());
            break;
        }
        searched = end;
        if (end == lookEnd || !Fill()) {
            break;
        }
    }

    if (newline == kNone && InputCut()) {
        m_bUnfinished = true;
        m_nUnfinishedLine = line;
        return false;
    }
    std::size_t contentEnd = kNone;
    std::size_t next = kNone;
    if (newline != kNone) {
        contentEnd = newline;
        next = newline + 1;
    } else if (m_bEnd && m_buffer.size() < lookEnd) {
        contentEnd = m_buffer.size(); // the last line, without a line end
        next = contentEnd;
    }
    bool crlf = false;
    if (contentEnd != kNone && contentEnd > lineStart && m_buffer[contentEnd - 1] == '\r') {
        --contentEnd;
        crlf = newline != kNone;
    }

    if (contentEnd == kNone || contentEnd - lineStart > maxBytes) {
        // Beyond the limit on its own: none of it is shown.
        record.nFieldCount = 0;
        record.nProblem = CsvProblem::RecordTooLong;
        record.nProblemField = 0;
        record.bCrlf = false;
        m_pos = lineStart;
        DiscardRestOfLine();
    } else {
        m_bLineMode = true;
        m_windowEnd = contentEnd;
        std::size_t pos = lineStart;
        const Scan scan = ScanFields(record, pos);
        m_bLineMode = false;
        m_windowEnd = kNone;
        if (scan == Scan::TooLong) {
            record.nProblem = CsvProblem::RecordTooLong;
            record.nProblemField = record.nFieldCount - 1;
        } else if (scan == Scan::Unterminated) {
            Flag(record, CsvProblem::UnterminatedQuote);
        }
        record.bCrlf = crlf;
        m_pos = next;
    }
    record.nLine = line;
    m_nLine = line + 1;
    return true;
}

// Where the line from start ends (before its CR LF or LF) and where the
// next begins; false unless its LF has been read and its length is within
// the limit.
bool CsvReader::FindLine(std::size_t start, std::size_t& end, std::size_t& next) const
{
    const char* const base = m_buffer.data();
    const std::size_t maxBytes = m_limits.nMaxRecordBytes;
    const std::size_t look = std::min(m_buffer.size() - start, std::min(maxBytes, kNone - 2) + 2);
    const void* const newline = std::memchr(base + start, '\n', look);
    if (newline == nullptr) {
        return false;
    }
    next = static_cast<std::size_t>(static_cast<const char*>(newline) - base) + 1;
    end = next - 1;
    if (end > start && base[end - 1] == '\r') {
        --end;
    }
    return end - start <= maxBytes;
}

// A record that starts at pos in what was read, past the start of the
// input and any line to be read on its own, and that is no empty line: one
// that a plain line's reading may take.
bool CsvReader::PlainLineMayStartAt(std::size_t pos) const
{
    return !m_bAtStart && pos < m_buffer.size() && m_buffer[pos] != '\n' && m_buffer[pos] != '\r' &&
           m_nOffset + pos >= m_nLinesUntil;
}

bool CsvReader::PeekLine(std::string_view& content)
{
    const std::size_t pos = m_pos;
    std::size_t end = 0;
    if (!PlainLineMayStartAt(pos) || !FindLine(pos, end, m_peekedNext)) {
        return false;
    }
    content = std::string_view(m_buffer.data() + pos, end - pos);
    return true;
}

void CsvReader::SkipLine()
{
    m_pos = m_peekedNext;
    ++m_nLine;
}

// The common record, a line already read whole, without quotes and without
// a CR but the one before its LF, is split at its commas in one pass,
// without the scan's states. False for any other, which the scan then
// reads from the start (it sets every part of record anew).
bool CsvReader::ReadPlainLine(CsvRecord& record, std::size_t start)
{
    std::size_t end = 0;
    std::size_t next = 0;
    if (!FindLine(start, end, next)) {
        return false;
    }
    const char* const base = m_buffer.data();
    const bool crlf = next - end == 2;
    const char* const from = base + start;
    const char* const stop = base + end;
    const auto length = static_cast<std::size_t>(stop - from);
    std::size_t count = 0;
    const std::size_t maxFields = m_limits.nMaxFields;
    const auto takeField = [&](const char* field, const char* fieldEnd) {
        if (count == maxFields) {
            return false;
        }
        if (count == record.views.size()) {
            record.views.emplace_back();
        }
        record.views[count++] = std::string_view(field, static_cast<std::size_t>(fieldEnd - field));
        return true;
    };
    const char* field = from;
    const char* scanned = from;
#if defined(__SSE2__)
    // Sixteen bytes at a time while they lie in the buffer: the commas as
    // one mask, and a quote or a CR, which only the full scan reads, as
    // another.
    const char* const bufferEnd = base + m_buffer.size();
    for (; scanned < stop && bufferEnd - scanned >= 16; scanned += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(scanned));
        auto commas =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(','))));
        auto others = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')),
                                           _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')))));
        if (const auto left = static_cast<std::size_t>(stop - scanned); left < 16) {
            const unsigned inLine = (1U << left) - 1U;
            commas &= inLine;
            others &= inLine;
        }
        if (others != 0) {
            return false;
        }
        for (; commas != 0; commas &= commas - 1U) {
            const char* const comma = scanned + __builtin_ctz(commas);
            if (!takeField(field, comma)) {
                return false;
            }
            field = comma + 1;
        }
    }
    scanned = std::min(scanned, stop);
#endif
    // The rest a byte at a time. The line ends at stop in its CR or LF,
    // which ends the search for the end of each field too.
    for (const char* fieldEnd = scanned;; field = ++fieldEnd) {
        while (!IsSpecialOutside(*fieldEnd)) {
            ++fieldEnd;
        }
        if (fieldEnd != stop && *fieldEnd != ',') {
            return false; // a quote or a CR (the line's only LF ends it): the scan reads it
        }
        if (!takeField(field, fieldEnd)) {
            return false;
        }
        if (fieldEnd == stop) {
            break;
        }
    }
    record.nFieldCount = count;
    record.nProblem = CsvProblem::None;
    record.nProblemField = 0;
    record.bCrlf = crlf;
    record.bBareCr = false;
    record.bPlain = true;
    record.rawText = std::string_view(from, length);
    ++m_nLine;
    m_pos = next;
    m_bViewed = true;
    return true;
}

bool CsvReader::Next(CsvRecord& record)
{
    m_bViewed = false;
    if (!ReadRecord(record)) {
        return false;
    }
    if (!m_bViewed) {
        if (record.views.size() < record.nFieldCount) {
            record.views.resize(record.nFieldCount);
        }
        for (std::size_t i = 0; i < record.nFieldCount; ++i) {
            record.views[i] = record.fields[i];
        }
    }
    return true;
}

bool CsvReader::ReadRecord(CsvRecord& record)
{
    if (m_pos >= m_limits.nChunkBytes || m_pos == m_buffer.size()) {
        m_buffer.erase(0, m_pos);
        m_nOffset += m_pos;
        m_pos = 0;
    }
    m_windowEnd = kNone;
    std::size_t pos = m_pos;

    // The common case first: a record that starts in what was read, on a
    // line of its own, and is a plain line.
    if (PlainLineMayStartAt(pos)) {
        record.nLine = m_nLine;
        if (ReadPlainLine(record, pos)) {
            return true;
        }
    }
    if (m_bAtStart) {
        m_bAtStart = false;
        if (Extent(pos + 2) > pos + 2 && m_buffer.compare(pos, 3, "\xEF\xBB\xBF") == 0) {
            pos += 3;
        }
    }
    // Empty lines carry no record. Those read are let go as they pass, so
    // that an endless run of them takes no more memory than one chunk.
    for (;;) {
        if (pos == m_buffer.size() && pos > 0) {
            m_nOffset += pos;
            m_buffer.clear();
            pos = 0;
        }
        const std::size_t end = Extent(pos);
        if (pos >= end) {
            m_pos = pos;
            return false;
        }
        if (m_buffer[pos] == '\n') {
            ++pos;
            ++m_nLine;
        } else if (m_buffer[pos] == '\r' && Extent(pos + 1) > pos + 1 &&
                   m_buffer[pos + 1] == '\n') {
            pos += 2;
            ++m_nLine;
        } else if (m_buffer[pos] == '\r' && Extent(pos + 1) <= pos + 1) {
            ++pos; // a lone CR at the very end
        } else {
            break;
        }
    }

    const std::size_t recordStart = pos;
    record.nLine = m_nLine;
    if (m_nOffset + recordStart < m_nLinesUntil) {
        return ReadLine(record, recordStart);
    }

    if (ReadPlainLine(record, recordStart)) {
        return true;
    }
    m_windowEnd = recordStart + m_limits.nMaxRecordBytes + 1;
    const Scan scan = ScanFields(record, pos);
    m_windowEnd = kNone;
    if ((scan == Scan::EndOfInput || scan == Scan::Unterminated) && InputCut()) {
        // The input stopped inside this record: what came of it is no row.
        m_bUnfinished = true;
        m_nUnfinishedLine = record.nLine;
        m_pos = m_buffer.size();
        return false;
    }
    switch (scan) {
    case Scan::Complete:
    case Scan::EndOfInput: {
        const std::uint64_t linesSpanned =
            m_nLine - record.nLine + (scan == Scan::Complete ? 0 : 1);
        if (record.nProblem == CsvProblem::None || linesSpanned <= 1) {
            m_pos = pos;
            break;
        }
        m_nLinesUntil = m_nOffset + pos;
        return ReadLine(record, recordStart);
    }
    case Scan::Unterminated:
        m_nLinesUntil = m_nOffset + m_buffer.size();
        return ReadLine(record, recordStart);
    case Scan::TooLong: {
        // One bad record, however many lines its quotes cover. Of one beyond
        // the byte limit nothing is shown, since no field of it is whole.
        if (!m_bTooManyFields) {
            record.nFieldCount = 0;
        }
        record.nProblem = CsvProblem::RecordTooLong;
        record.nProblemField = record.nFieldCount == 0 ? 0 : record.nFieldCount - 1;
        record.bPlain = false;
        record.rawText = {};
        const Scan end = SkipRecord(pos, m_tooLongPlace);
        if (end != Scan::Complete && InputCut()) {
            m_bUnfinished = true;
            m_nUnfinishedLine = record.nLine;
            return false;
        }
        if (end == Scan::Unterminated) {
            record.nProblem = CsvProblem::QuoteNeverClosed;
        }
        break;
    }
    }
    return true;
}

void AppendCsvField(std::string& out, std::string_view field)
{
    // One pass by hand: find_first_of would search the set once per byte.
    bool needsQuotes = false;
    for (const char c : field) {
        if (IsSpecialOutside(c)) {
            needsQuotes = true;
            break;
        }
    }
    if (!needsQuotes) {
        out.append(field);
        return;
    }
    out.push_back('"');
    for (const char c : field) {
        if (c == '"') {
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
}

const char* DescribeCsvProblem(CsvProblem problem)
{
    switch (problem) {
    case CsvProblem::None:
        return kMsgCsvNoProblem;
    case CsvProblem::QuoteInUnquotedField:
        return kMsgCsvQuoteInUnquoted;
    case CsvProblem::TextAfterClosingQuote:
        return kMsgCsvTextAfterQuote;
    case CsvProblem::UnterminatedQuote:
        return kMsgCsvUnterminatedQuote;
    case CsvProblem::RecordTooLong:
        return kMsgCsvRecordTooLong;
    case CsvProblem::QuoteNeverClosed:
        return kMsgCsvQuoteNeverClosed;
    }
    return kMsgCsvUnknownProblem;
}
