// Loaded into ostraven-cli with LD_PRELOAD by the hostile-input tests: with
// OSTRAVEN_TEST_EIO_AT=N in the environment, read() on a regular file gives
// its bytes up to offset N, in short reads where a read would cross it, and
// then fails with EIO, as a bad sector does.

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    using Read = ssize_t (*)(int, void*, size_t);
    static const Read real = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "read"));
    static const char* const at = std::getenv("OSTRAVEN_TEST_EIO_AT");
    struct stat status {};
    if (at != nullptr && fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        const off_t limit = static_cast<off_t>(std::strtoll(at, nullptr, 10));
        const off_t position = lseek(fd, 0, SEEK_CUR);
        if (position >= limit) {
            errno = EIO;
            return -1;
        }
        if (static_cast<off_t>(count) > limit - position) {
            count = static_cast<size_t>(limit - position);
        }
    }
    return real(fd, buffer, count);
}
