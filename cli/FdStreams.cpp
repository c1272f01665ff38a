#include "cli/FdStreams.h"

#include "cli/StopSignals.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ios>
#include <system_error>

FdInputBuffer::int_type FdInputBuffer::underflow()
{
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    for (;;) {
        const ssize_t got = read(m_fd, m_buffer, sizeof m_buffer);
        if (got > 0) {
            setg(m_buffer, m_buffer, m_buffer + got);
            return traits_type::to_int_type(*gptr());
        }
        if (got == 0) {
            return traits_type::eof();
        }
        if (errno == EINTR) {
            if (StopSignal() != 0) {
                return traits_type::eof(); // asked to stop: the input ends here
            }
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

FdOutputBuffer::FdOutputBuffer(int fd) : m_fd(fd)
{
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
    while (size > 0) {
        const ssize_t put = write(m_fd, data, size);
        if (put < 0) {
            if (errno == EINTR) {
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

std::string DescribeWriteFailure(const std::streambuf* buffer)
{
    const auto* fd = dynamic_cast<const FdOutputBuffer*>(buffer);
    return fd != nullptr && fd->Error() != 0 ? std::strerror(fd->Error()) : "write error";
}

std::string DescribeReadFailure(const std::streambuf* buffer)
{
    const auto* fd = dynamic_cast<const FdInputBuffer*>(buffer);
    return fd != nullptr && fd->Error() != 0 ? std::strerror(fd->Error()) : "read error";
}
