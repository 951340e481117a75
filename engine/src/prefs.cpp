#include "engine/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const std::string& path, std::string& out, std::string& reason) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        if (errno == ENOENT) return ReadResult::Missing;
        reason = std::strerror(errno);
        return ReadResult::Failed;
    }
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool failed = std::ferror(f) != 0;
    int err = errno;
    std::fclose(f);
    if (failed) {
        reason = std::strerror(err);
        return ReadResult::Failed;
    }
    return ReadResult::Ok;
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

// Moves an unusable file out of the way and returns its new name (empty when that failed).
std::string MoveAside(const std::string& path, std::string& error) {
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

// A float written through its shortest decimal form reads back as the same float,
// and the file shows 0.1 rather than 0.10000000149011612.
double FloatForJson(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    double d = v;
    std::from_chars(buf, res.ptr, d);
    return d;
}

void SyncParentDirectory(const fs::path& file) {
    fs::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

Prefs::Prefs(std::string filePath) : path(std::move(filePath)) {}

void Prefs::Load() {
    values.clear();
    dirty = false;
    if (path.empty()) return;

    std::string text;
    std::string reason;
    ReadResult read = ReadWholeFile(path, text, reason);
    if (read == ReadResult::Missing) return;

    json root;
    if (read == ReadResult::Ok) {
        root = json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (root.is_discarded()) {
            reason = "not valid JSON";
        } else if (!root.is_object()) {
            reason = std::string("top level is ") + root.type_name() + ", not an object";
        }
    }
    if (!reason.empty()) {
        std::string moveError;
        std::string aside = MoveAside(path, moveError);
        if (aside.empty()) {
            Log::Error(Format(
                "[Prefs] Unusable preferences {0} ({1}); could not move it aside ({2}), starting empty", path,
                reason, moveError));
        } else {
            Log::Error(Format("[Prefs] Unusable preferences {0} ({1}); moved aside to {2}, starting empty",
                              path, reason, aside));
        }
        return;
    }

    for (const auto& [key, v] : root.items()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
                values[key] = static_cast<int32_t>(u);
                continue;
            }
        } else if (v.is_number_integer()) {
            auto i = v.get<int64_t>();
            if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) {
                values[key] = static_cast<int32_t>(i);
                continue;
            }
        } else if (v.is_number_float()) {
            values[key] = static_cast<float>(v.get<double>());
            continue;
        } else if (v.is_string()) {
            values[key] = v.get<std::string>();
            continue;
        }
        Log::Warning(Format("[Prefs] Skipping key \"{0}\" in {1}: {2} is not an int, float or string", key,
                            path, v.dump(-1, ' ', false, json::error_handler_t::replace)));
    }
}

bool Prefs::Save() {
    if (path.empty()) {
        dirty = false;
        return true;
    }

    json root = json::object();
    for (const auto& [key, v] : values) {
        if (const auto* i = std::get_if<int32_t>(&v)) {
            root[key] = *i;
        } else if (const auto* f = std::get_if<float>(&v)) {
            if (!std::isfinite(*f)) {
                // JSON has no infinity or NaN; writing null would only be skipped on the next load.
                Log::Warning(Format("[Prefs] Not saving key \"{0}\": {1} cannot be stored", key, *f));
                continue;
            }
            root[key] = FloatForJson(*f);
        } else {
            root[key] = std::get<std::string>(v);
        }
    }
    // Invalid UTF-8 in a string is replaced rather than failing the whole save.
    const std::string text = root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";

    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path() && !fs::is_directory(target.parent_path(), ec)) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            Log::Error(
                Format("[Prefs] Cannot create folder {0}: {1}", target.parent_path().string(), ec.message()));
            return false;
        }
    }

    const std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (f == nullptr) {
        Log::Error(Format("[Prefs] Cannot write {0}: {1}", tmp, std::strerror(errno)));
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = ok && std::fflush(f) == 0;
    // The data must be on disk before the rename makes it the only copy.
    ok = ok && ::fsync(::fileno(f)) == 0;
    int err = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        std::remove(tmp.c_str());
        Log::Error(Format("[Prefs] Saving {0} failed: {1}", path, std::strerror(err)));
        return false;
    }
    SyncParentDirectory(target);
    dirty = false;
    return true;
}

int32_t Prefs::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void Prefs::SetInt(const std::string& key, int32_t value) {
    values[key] = value;
    dirty = true;
}

void Prefs::SetFloat(const std::string& key, float value) {
    values[key] = value;
    dirty = true;
}

void Prefs::SetString(const std::string& key, std::string value) {
    values[key] = std::move(value);
    dirty = true;
}

bool Prefs::HasKey(const std::string& key) const {
    return values.count(key) > 0;
}

void Prefs::DeleteKey(const std::string& key) {
    if (values.erase(key) > 0) dirty = true;
}

void Prefs::DeleteAll() {
    if (!values.empty()) dirty = true;
    values.clear();
}

}  // namespace engine
