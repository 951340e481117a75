/*
 * Reads a whole regular file into a string, up to a byte limit, and reports a failure as a kind
 * plus a phrase without the path. ReadTextFile checks the path with stat, opens it, checks the
 * open descriptor again with fstat, then reads until the end of the file or one byte past the
 * limit. Both checks share Acceptable, so they refuse the same things in the same words.
 */
#include "engine/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// Returns false so that a check can report and leave in one statement; error may be null when the
// caller wants no reason.
bool Fail(FileReadError* error, FileReadError::Kind kind, std::string what) {
    if (error) *error = {kind, std::move(what)};
    return false;
}

bool FailFromErrno(FileReadError* error, int err) {
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist either.
    if (err == ENOENT || err == ENOTDIR) return Fail(error, FileReadError::Kind::Missing, "does not exist");
    return Fail(error, FileReadError::Kind::Unreadable, std::string("cannot be read: ") + std::strerror(err));
}

// Only a regular file of a size we accept gets read.
bool Acceptable(const struct stat& st, size_t maxBytes, FileReadError* error) {
    using Kind = FileReadError::Kind;
    if (S_ISDIR(st.st_mode)) return Fail(error, Kind::NotAFile, "is a folder, not a file");
    if (S_ISFIFO(st.st_mode)) return Fail(error, Kind::NotAFile, "is a named pipe, not a file");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return Fail(error, Kind::NotAFile, "is a device, not a file");
    if (S_ISSOCK(st.st_mode)) return Fail(error, Kind::NotAFile, "is a socket, not a file");
    if (!S_ISREG(st.st_mode)) return Fail(error, Kind::NotAFile, "is not a regular file");
    if (st.st_size < 0 || uint64_t(st.st_size) > uint64_t(maxBytes))
        return Fail(error, Kind::TooLarge, "is larger than " + DescribeBytes(maxBytes));
    return true;
}

// Closes the descriptor on each way out of the reader; a negative one from a failed open is left
// alone.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string DescribeBytes(size_t bytes) {
    // Whole units only, so nothing is rounded: 2097152 gives 2 MB, 1536 stays 1536 bytes.
    if (bytes >= (size_t(1) << 20) && bytes % (size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::optional<std::string> ReadTextFile(const std::string& path, size_t maxBytes, FileReadError* error) {
    if (path.empty()) {
        Fail(error, FileReadError::Kind::Missing, "does not exist");
        return std::nullopt;
    }
    // Looked at before opening: opening a pipe or a tape drive can itself wait or do things.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        FailFromErrno(error, errno);
        return std::nullopt;
    }
    if (!Acceptable(st, maxBytes, error)) return std::nullopt;
    // Non-blocking all the same: what the name points at may change between the look and the open.
    Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        FailFromErrno(error, errno);
        return std::nullopt;
    }
    if (::fstat(file.fd, &st) != 0) {
        FailFromErrno(error, errno);
        return std::nullopt;
    }
    if (!Acceptable(st, maxBytes, error)) return std::nullopt;

    std::string text;
    // st_size is a first guess at the length; the bytes actually read decide in the end.
    text.resize(size_t(st.st_size));
    size_t got = 0;
    // One byte past the limit tells a file that grew since fstat from one that did not.
    for (;;) {
        if (got == text.size()) {
            if (text.size() > maxBytes) break;
            // With a limit of 10 and a file of 10 bytes the buffer grows to 11 and the next read
            // returns 0; an eleventh byte would make got 11 and end in TooLarge. An empty file
            // gets room as well, since a read of zero bytes would look like the end.
            text.resize(std::min(maxBytes + 1, std::max<size_t>(text.size() * 2, 4096)));
        }
        const ssize_t n = ::read(file.fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            FailFromErrno(error, errno);
            return std::nullopt;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    if (got > maxBytes) {
        Fail(error, FileReadError::Kind::TooLarge, "is larger than " + DescribeBytes(maxBytes));
        return std::nullopt;
    }
    text.resize(got);
    return text;
}

}  // namespace engine
