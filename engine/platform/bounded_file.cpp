#include "engine/platform/bounded_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

FileRead checkOpened(int fd, std::size_t limit) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return FileRead::Failed;
    if (!S_ISREG(info.st_mode)) return FileRead::Failed;
    return static_cast<std::size_t>(info.st_size) > limit ? FileRead::TooLarge : FileRead::Read;
}

int openForReading(const std::filesystem::path& file, FileRead& failure) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        failure = errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Failed;
    return fd;
}

} // namespace

FileRead checkBoundedFile(const std::filesystem::path& file, std::size_t limit) {
    FileRead result = FileRead::Read;
    int fd = openForReading(file, result);
    if (fd < 0) return result;
    result = checkOpened(fd, limit);
    ::close(fd);
    return result;
}

BoundedRead readBoundedFile(const std::filesystem::path& file, std::size_t limit) {
    BoundedRead read;
    int fd = openForReading(file, read.result);
    if (fd < 0) return read;
    read.result = checkOpened(fd, limit);
    if (read.result == FileRead::Read) {
        // One byte more than the bound tells a file that grew since it was measured.
        std::string bytes(limit + 1 > 64 * 1024 ? 64 * 1024 : limit + 1, '\0');
        for (;;) {
            if (read.bytes.size() > limit) {
                read.result = FileRead::TooLarge;
                break;
            }
            std::size_t room = std::min(bytes.size(), limit + 1 - read.bytes.size());
            ssize_t got = ::read(fd, bytes.data(), room);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                read.result = FileRead::Failed;
                break;
            }
            if (got == 0) break;
            read.bytes.append(bytes.data(), static_cast<std::size_t>(got));
        }
        if (read.result != FileRead::Read) read.bytes.clear();
    }
    ::close(fd);
    return read;
}

} // namespace engine
