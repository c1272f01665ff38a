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
/// - A read that a stop signal interrupts (StopSignal) ends the input.
class FdInputBuffer : public std::streambuf {
  public:
    explicit FdInputBuffer(int fd) : m_fd(fd) {}
    FdInputBuffer(const FdInputBuffer&) = delete;
    FdInputBuffer& operator=(const FdInputBuffer&) = delete;

    int Fd() const { return m_fd; }
    /// errno of the read that failed, or 0.
    int Error() const { return m_nError; }

  protected:
    int_type underflow() override;
    std::streamsize showmanyc() override;

  private:
    int m_fd;
    int m_nError = 0;
    char m_buffer[64 * 1024];
};

/// Writes a file descriptor through a 64 KiB buffer. The first failed write
/// makes the stream bad, and everything after it is dropped; Error() holds
/// its errno. A write that a signal interrupts is resumed: what the program
/// has produced goes out, also on the way out after a stop signal.
class FdOutputBuffer : public std::streambuf {
  public:
    explicit FdOutputBuffer(int fd);
    FdOutputBuffer(const FdOutputBuffer&) = delete;
    FdOutputBuffer& operator=(const FdOutputBuffer&) = delete;
    ~FdOutputBuffer() override;

    int Fd() const { return m_fd; }
    /// errno of the write that failed, or 0.
    int Error() const { return m_nError; }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    int sync() override;

  private:
    bool WriteAll(const char* data, std::size_t size);
    bool Drain();

    int m_fd;
    int m_nError = 0;
    char m_buffer[64 * 1024];
};

/// Why writing to the stream's buffer failed, for a message: the system's
/// text when it is an FdOutputBuffer that saw one, else "write error".
std::string DescribeWriteFailure(const std::streambuf* buffer);

/// Why reading failed, in the same way, for an FdInputBuffer.
std::string DescribeReadFailure(const std::streambuf* buffer);
