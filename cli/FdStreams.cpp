#include "cli/FdStreams.h"

#include "cli/StopSignals.h"
#include "ui/model/Messages.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ios>
#include <system_error>

namespace {

bool IsRegularFile(int fd)
{
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

enum class Wait { Ready, Stopped };

// Waits until fd has events, or until a stop signal has come and fd has
// none at once. A descriptor that poll() cannot wait on counts as ready:
// the read or write then tells what is wrong.
Wait WaitFor(int fd, short events)
{
    pollfd polls[2] = {{fd, events, 0}, {StopSignalFd(), POLLIN, 0}};
    for (;;) {
        const int ready = poll(polls, 2, StopSignal() != 0 ? 0 : -1);
        if (ready < 0 && errno == EINTR) {
            continue; // the wake descriptor, or StopSignal, says whether to stop
        }
        if (ready < 0 || polls[0].revents != 0) {
            return Wait::Ready;
        }
        if (ready == 0 || polls[1].revents != 0) {
            return Wait::Stopped;
        }
    }
}

} // namespace

FdInputBuffer::FdInputBuffer(int fd) : m_fd(fd), m_bWaitable(!IsRegularFile(fd)) {}

FdInputBuffer::int_type FdInputBuffer::underflow()
{
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    bool wait = m_bWaitable;
    for (;;) {
        if (StopSignal() != 0 || (wait && WaitFor(m_fd, POLLIN) == Wait::Stopped)) {
            return traits_type::eof(); // asked to stop: the input ends here
        }
        const ssize_t got = read(m_fd, m_buffer, sizeof m_buffer);
        if (got > 0) {
            setg(m_buffer, m_buffer, m_buffer + got);
            return traits_type::to_int_type(*gptr());
        }
        if (got == 0) {
            return traits_type::eof();
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            wait = true; // a non-blocking descriptor: poll() waits for it
            continue;
        }
        m_nError = errno;
        // The stream catches this and sets badbit, which is how a failed
        // read differs from the end of the input.
        throw std::ios_base::failure("read", std::error_code(m_nError, std::system_category()));
    }
}

std::streamsize FdInputBuffer::showmanyc()
{
    int pending = 0;
    if (ioctl(m_fd, FIONREAD, &pending) != 0 || pending <= 0) {
        return 0;
    }
    return pending;
}

// What is buffered, or else one read's worth: the streambuf's own xsgetn
// reads on until it has count bytes, and when a later read fails, the bytes
// of the earlier ones are lost with the exception.
std::streamsize FdInputBuffer::xsgetn(char* data, std::streamsize count)
{
    if (count <= 0) {
        return 0;
    }
    if (gptr() == egptr() && traits_type::eq_int_type(underflow(), traits_type::eof())) {
        return 0;
    }
    const std::streamsize take = std::min<std::streamsize>(count, egptr() - gptr());
    std::memcpy(data, gptr(), static_cast<std::size_t>(take));
    gbump(static_cast<int>(take));
    return take;
}

FdOutputBuffer::FdOutputBuffer(int fd) : m_fd(fd), m_bWaitable(!IsRegularFile(fd))
{
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode)) {
        m_nPipeBytes = std::max(fcntl(fd, F_GETPIPE_SZ), 0);
    }
    setp(m_buffer, m_buffer + sizeof m_buffer);
}

FdOutputBuffer::~FdOutputBuffer()
{
    Drain();
}

bool FdOutputBuffer::WriteAll(const char* data, std::size_t size)
{
    if (m_nError != 0) {
        return false;
    }
    bool wait = m_bWaitable;
    while (size > 0) {
        if (wait && WaitFor(m_fd, POLLOUT) == Wait::Stopped) {
            m_bStopped = true;
            m_nError = EINTR;
            return false;
        }
        std::size_t chunk = size;
        if (m_nPipeBytes > 0) {
            // No more than the pipe has room for, so that the write does not
            // wait, ended after a line where one fits.
            int queued = 0;
            if (ioctl(m_fd, FIONREAD, &queued) == 0 && queued >= 0) {
                const auto room = static_cast<std::size_t>(
                    std::max<long>(m_nPipeBytes - queued, static_cast<long>(PIPE_BUF)));
                if (room < chunk) {
                    chunk = room;
                    const void* const lineEnd = memrchr(data, '\n', chunk);
                    if (lineEnd != nullptr) {
                        chunk =
                            static_cast<std::size_t>(static_cast<const char*>(lineEnd) - data) + 1;
                    }
                }
            }
        }
        const ssize_t put = write(m_fd, data, chunk);
        if (put < 0) {
            if (errno == EINTR) {
                wait = true; // poll() tells whether to go on after a stop signal
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                wait = true;
                continue;
            }
            m_nError = errno;
            return false;
        }
        if (put == 0) {
            m_nError = EIO;
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

bool FdOutputBuffer::Drain()
{
    const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
    setp(m_buffer, m_buffer + sizeof m_buffer);
    return size == 0 ? m_nError == 0 : WriteAll(m_buffer, size);
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c)
{
    if (!Drain()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize FdOutputBuffer::xsputn(const char* data, std::streamsize count)
{
    if (m_nError != 0) {
        return 0;
    }
    const auto size = static_cast<std::size_t>(count);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), data, size);
        pbump(static_cast<int>(count));
        return count;
    }
    // A block larger than the room left goes out after what is buffered,
    // without being copied.
    if (!Drain() || !WriteAll(data, size)) {
        return 0;
    }
    return count;
}

int FdOutputBuffer::sync()
{
    return Drain() ? 0 : -1;
}

bool OutputStoppedByASignal(const std::streambuf* buffer)
{
    const auto* fd = dynamic_cast<const FdOutputBuffer*>(buffer);
    return fd != nullptr && fd->StoppedByASignal();
}

std::string DescribeWriteFailure(const std::streambuf* buffer)
{
    const auto* fd = dynamic_cast<const FdOutputBuffer*>(buffer);
    return fd != nullptr && fd->Error() != 0 ? std::strerror(fd->Error()) : kMsgCliWriteError;
}

std::string DescribeReadFailure(const std::streambuf* buffer)
{
    const auto* fd = dynamic_cast<const FdInputBuffer*>(buffer);
    return fd != nullptr && fd->Error() != 0 ? std::strerror(fd->Error()) : kMsgCliReadError;
}
