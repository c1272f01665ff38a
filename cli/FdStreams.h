#pragma once
// Standard input and output, or a named file, as streams over their file
// descriptors, so that ostraven-cli knows what the system said when a read
// or a write failed, reads what a pipe or a socket has at once instead of
// waiting for a full block, and can tell when the input has nothing more
// to give without waiting.

#include <streambuf>
#include <string>

/// Reads a file descriptor, one read(2) at a time.
/// - A failed read makes the stream bad (the failure is thrown from
///   underflow, which the stream catches); Error() then holds its errno.
/// - in_avail() is what is buffered plus what the descriptor holds at once
///   (FIONREAD), so a reader that takes in_avail() bytes never waits, and
///   one that sees 0 knows that the next read may.
/// - A pipe, socket or terminal is waited on with poll() before each read,
///   so that a descriptor left non-blocking (EAGAIN) is waited on too, and
///   a stop signal (StopSignal) ends the wait and the input.
/// - A read takes at most one read(2): what it got before a failure is
///   given out first, and the failure comes with the next read.
class FdInputBuffer : public std::streambuf {
  public:
    explicit FdInputBuffer(int fd);
    FdInputBuffer(const FdInputBuffer&) = delete;
    FdInputBuffer& operator=(const FdInputBuffer&) = delete;

    int Fd() const { return m_fd; }
    /// errno of the read that failed, or 0.
    int Error() const { return m_nError; }

  protected:
    int_type underflow() override;
    std::streamsize showmanyc() override;
    std::streamsize xsgetn(char* data, std::streamsize count) override;

  private:
    int m_fd;
    int m_nError = 0;
    bool m_bWaitable = true; ///< not a regular file: poll() before reading
    char m_buffer[64 * 1024];
};

/// Writes a file descriptor through a 64 KiB buffer. The first failed write
/// makes the stream bad, and everything after it is dropped; Error() holds
/// its errno.
/// - A pipe, socket or terminal is waited on with poll(), so that one left
///   non-blocking (EAGAIN) is waited on too.
/// - Into a pipe, a write is no larger than the room the pipe has and ends
///   at a line end where it can, so that it never waits inside a row.
/// - Once a stop signal has come, output goes on only as far as the
///   descriptor takes it without waiting, and the rest is dropped
///   (StoppedByASignal()), so that a reader that has stopped reading cannot
///   hold the program.
class FdOutputBuffer : public std::streambuf {
  public:
    explicit FdOutputBuffer(int fd);
    FdOutputBuffer(const FdOutputBuffer&) = delete;
    FdOutputBuffer& operator=(const FdOutputBuffer&) = delete;
    ~FdOutputBuffer() override;

    int Fd() const { return m_fd; }
    /// errno of the write that failed, or 0.
    int Error() const { return m_nError; }
    /// Output was dropped because a stop signal came while it waited.
    bool StoppedByASignal() const { return m_bStopped; }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int sync() override;

  private:
    bool WriteAll(const char* data, std::size_t size);
    bool Drain();

    int m_fd;
    int m_nError = 0;
    bool m_bWaitable = true; ///< not a regular file: poll() before writing
    bool m_bStopped = false;
    long m_nPipeBytes = 0; ///< the pipe's capacity, or 0 when it is no pipe
    char m_buffer[64 * 1024];
};

/// True when the output was cut short by a stop signal (an FdOutputBuffer's
/// StoppedByASignal), which is no failure to report.
bool OutputStoppedByASignal(const std::streambuf* buffer);

/// Why writing to the stream's buffer failed, for a message: the system's
/// text when it is an FdOutputBuffer that saw one, else "write error".
std::string DescribeWriteFailure(const std::streambuf* buffer);

/// Why reading failed, in the same way, for an FdInputBuffer.
std::string DescribeReadFailure(const std::streambuf* buffer);
