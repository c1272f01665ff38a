// Fuzz target for ostraven-cli's descriptor streams (FdStreams): the bytes,
// after a header, as a batch input read by FdInputBuffer from a pipe or a
// regular file, the results written by FdOutputBuffer into a regular file,
// with reads and writes cut short, interrupted (EINTR) and refused for the
// moment (EAGAIN) where the bytes' own schedule says. A broken rule aborts
// with the input.
//
// Checks, beyond the sanitizers' own: the run ends as the same batch over
// in-memory streams does, with the same status, the same messages and
// byte for byte the same output.
//
// read() and write() are this program's own while a run is under way: the
// executable's definitions come before the C library's, so that the
// streams' calls come here, and the real calls go to the kernel.

#include "cli/Batch.h"
#include "cli/FdStreams.h"
#include "fuzz/FuzzCheck.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// What the next reads and writes of the run's descriptors meet, from a
// generator seeded by the input: at most three faults in a row, so that
// every run ends.
struct Schedule {
    int readFd = -1;
    int writeFd = -1;
    std::uint32_t state = 1;
    int faultsInARow = 0;

    enum class Fault { None, Short, Interrupted, NotNow };

    Fault Next(std::size_t& count)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const unsigned pick = state % 8;
        if (faultsInARow >= 3 || pick < 3) {
            faultsInARow = 0;
            return Fault::None;
        }
        if (pick < 6 && count > 1) {
            faultsInARow = 0;
            count = 1 + (state >> 8) % (count - 1);
            return Fault::Short;
        }
        ++faultsInARow;
        return pick == 6 ? Fault::Interrupted : Fault::NotNow;
    }
};

Schedule g_schedule;

ssize_t Faulted(int fd, std::size_t& count)
{
    if ((fd != g_schedule.readFd && fd != g_schedule.writeFd) || count == 0) {
        return 0;
    }
    switch (g_schedule.Next(count)) {
    case Schedule::Fault::Interrupted:
        errno = EINTR;
        return -1;
    case Schedule::Fault::NotNow:
        errno = EAGAIN;
        return -1;
    case Schedule::Fault::None:
    case Schedule::Fault::Short:
        break;
    }
    return 0;
}

[[noreturn]] void Fail(const char* what, std::string_view text)
{
    FuzzFail("cli descriptors", what, text);
}

void Check(bool holds, const char* what, std::string_view text)
{
    if (!holds)
        Fail(what, text);
}

bool WriteAllRaw(int fd, std::string_view text)
{
    while (!text.empty()) {
        const long put = syscall(SYS_write, fd, text.data(), text.size());
        if (put <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

std::string ReadBack(int fd)
{
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
        const long got = syscall(SYS_pread64, fd, buffer, sizeof buffer, at);
        if (got <= 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
}

} // namespace

extern "C" ssize_t read(int fd, void* buffer, std::size_t count)
{
    if (const ssize_t fault = Faulted(fd, count); fault < 0) {
        return fault;
    }
    return syscall(SYS_read, fd, buffer, count);
}

extern "C" ssize_t write(int fd, const void* buffer, std::size_t count)
{
    if (const ssize_t fault = Faulted(fd, count); fault < 0) {
        return fault;
    }
    return syscall(SYS_write, fd, buffer, count);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const unsigned knob = size > 0 ? data[0] : 0U;
    const unsigned seed = size > 1 ? data[1] : 0U;
    const std::string input =
        "site_lat,site_lon,sat1_lon,sat1_count,sat2_lon,sat2_count\n" + std::string(text);
    CsvLimits limits;
    limits.nChunkBytes = (knob & 0x0F) == 0 ? 4096 : (knob & 0x0F);
    limits.nMaxRecordBytes = 64 + ((knob >> 4) & 0x07) * 32;
    limits.nMaxFields = 64;

    std::istringstream memoryIn(input);
    std::ostringstream memoryOut;
    std::ostringstream memoryErr;
    const int expected = RunBatch(memoryIn, "fuzz", memoryOut, memoryErr, limits);

    // The input from a pipe (when it fits) or from a file; the output into
    // a file, which never blocks, so that one thread does it all.
    const bool fromPipe = (knob & 0x80) != 0 && input.size() <= 65536;
    int inFd = -1;
    int ends[2] = {-1, -1};
    if (fromPipe) {
        Check(pipe2(ends, O_CLOEXEC) == 0, "no pipe", text);
        Check(WriteAllRaw(ends[1], input), "the pipe took less than its capacity", text);
        close(ends[1]);
        inFd = ends[0];
    } else {
        inFd = memfd_create("fuzz-in", MFD_CLOEXEC);
        Check(inFd >= 0 && WriteAllRaw(inFd, input) && lseek(inFd, 0, SEEK_SET) == 0,
              "no input file", text);
    }
    const int outFd = memfd_create("fuzz-out", MFD_CLOEXEC);
    Check(outFd >= 0, "no output file", text);

    int status = 0;
    std::ostringstream err;
    {
        FdInputBuffer inBuffer(inFd);
        FdOutputBuffer outBuffer(outFd);
        std::istream in(&inBuffer);
        std::ostream out(&outBuffer);
        g_schedule = {inFd, outFd, 0x9E3779B9U ^ (seed << 8 | knob), 0};
        status = RunBatch(in, "fuzz", out, err, limits);
        out.flush();
        Check(static_cast<bool>(out), "a write failed", text);
        g_schedule = {};
    }
    const std::string written = ReadBack(outFd);
    close(inFd);
    close(outFd);

    Check(status == expected, "the status differs from the in-memory run", text);
    Check(err.str() == memoryErr.str(), "the messages differ from the in-memory run", text);
    Check(written == memoryOut.str(), "the output differs from the in-memory run", text);
    return 0;
}
