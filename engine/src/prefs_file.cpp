#include "prefs_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine {

namespace fs = std::filesystem;

namespace {

const char* KindOfNonFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

PrefsFile::Read Unreadable(std::string reason) {
    return {PrefsFile::Status::Unreadable, {}, std::move(reason)};
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A new file in the folder of `target`, named after it, that no other writer can be using.
int CreateTemporary(const std::string& target, std::string& name) {
    name = target + ".tmp-XXXXXX";
    return ::mkostemp(name.data(), O_CLOEXEC);
}

// Fills a file and puts it in place of target; the temporary is gone afterwards either way.
bool FillAndRename(int fd, const std::string& tmp, const std::string& target, const std::string& text,
                   std::string& error) {
    // mkostemp makes files only their owner can read; the data folder's other files are 0644.
    ::fchmod(fd, 0644);
    bool ok = WriteAll(fd, text);
    // The bytes must be on disk before the rename makes this the only copy.
    ok = ok && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        error = std::strerror(err);
    }
    return ok;
}

void SyncFolderOf(const std::string& path) {
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string AsideStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames without ever replacing an existing file, so an earlier aside copy survives.
bool RenameNoReplace(const std::string& from, const std::string& to, bool& exists) {
    exists = false;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) {
        exists = true;
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS) return false;
    // The file system cannot refuse to replace; check first instead.
    std::error_code ec;
    if (fs::exists(to, ec) || ec) {
        exists = true;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

PrefsFile::Read PrefsFile::ReadFile(const std::string& path, size_t limit) {
    // Looked at before opening: opening a pipe or a device can block or have effects of its own.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        return Unreadable(std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) return Unreadable(KindOfNonFile(st.st_mode));

    // Non-blocking all the same, should something else be put in its place in between.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        return Unreadable(std::strerror(errno));
    }
    Read out;
    if (::fstat(fd, &st) != 0) {
        out = Unreadable(std::strerror(errno));
    } else if (!S_ISREG(st.st_mode)) {
        out = Unreadable(KindOfNonFile(st.st_mode));
    } else if (static_cast<uint64_t>(st.st_size) > limit) {
        out = {Status::TooBig, {}, std::to_string(st.st_size) + " bytes, more than " + std::to_string(limit)};
    } else {
        out.status = Status::Ok;
        char buf[16384];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                out = Unreadable(std::strerror(errno));
                break;
            }
            if (n == 0) break;
            out.text.append(buf, static_cast<size_t>(n));
            // It may have grown since fstat.
            if (out.text.size() > limit) {
                out = {Status::TooBig, {}, "more than " + std::to_string(limit) + " bytes"};
                break;
            }
        }
    }
    ::close(fd);
    return out;
}

bool PrefsFile::Replace(const std::string& path, const std::string& text, std::string& error) {
    std::string tmp;
    int fd = CreateTemporary(path, tmp);
    if (fd < 0) {
        error = std::string("cannot create a temporary file: ") + std::strerror(errno);
        return false;
    }
    if (!FillAndRename(fd, tmp, path, text, error)) return false;
    SyncFolderOf(path);
    return true;
}

bool PrefsFile::KeepCopy(const std::string& path, const std::string& copy, const std::string& text,
                         std::string& error) {
    std::string tmp;
    int fd = CreateTemporary(copy, tmp);
    if (fd < 0) {
        error = std::string("cannot create a temporary file: ") + std::strerror(errno);
        return false;
    }
    // A second name for the same bytes costs no writing, and the file is never changed in place
    // (saves put a new file there), so the copy stays as it is. File systems without hard links
    // get the bytes written out instead.
    ::close(fd);
    ::unlink(tmp.c_str());
    if (::linkat(AT_FDCWD, path.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        if (std::rename(tmp.c_str(), copy.c_str()) == 0) return true;
        error = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    return FillAndRename(fd, tmp, copy, text, error);
}

std::string PrefsFile::MoveAside(const std::string& path, std::string& error) {
    const std::string base = path + ".corrupt-" + AsideStamp();
    for (int i = 0; i < 10'000; ++i) {
        std::string candidate = i == 0 ? base : base + "-" + std::to_string(i);
        bool exists = false;
        if (RenameNoReplace(path, candidate, exists)) return candidate;
        if (!exists) {
            error = std::strerror(errno);
            return {};
        }
    }
    error = "every aside name is taken";
    return {};
}

void PrefsFile::RemoveStaleTemporaries(const std::string& path) {
    const fs::path file(path);
    fs::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    const std::string name = file.filename().string();
    // Ours are "<name>.tmp-XXXXXX" and "<name>.bak.tmp-XXXXXX"; "<name>.tmp" is an older run's.
    const std::string own = name + ".tmp";
    const std::string copies = name + ".bak.tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.rfind(own, 0) == 0 || entry.rfind(copies, 0) == 0) ::unlink(it->path().c_str());
    }
}

bool PrefsFile::EnsureFolder(const std::string& path, std::string& error) {
    const fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) return true;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create folder " + dir.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace engine
