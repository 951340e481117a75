#include "engine/prefs.h"

#include <optional>

#include "engine/log.h"
#include "folder_lock.h"
#include "prefs_codec.h"
#include "prefs_file.h"

namespace engine {

namespace {

using Status = PrefsFile::Status;

struct Entry {
    const Prefs::Value* value = nullptr;
    const std::string* other = nullptr;
    bool operator==(const Entry& o) const {
        if (value || o.value) return value && o.value && *value == *o.value;
        if (other || o.other) return other && o.other && *other == *o.other;
        return true;
    }
};

Entry Find(const Prefs::Contents& c, const std::string& key) {
    if (auto it = c.values.find(key); it != c.values.end()) return {&it->second, nullptr};
    if (auto it = c.others.find(key); it != c.others.end()) return {nullptr, &it->second};
    return {};
}

// What another run saved meanwhile, with this run's own changes on top: a key whose value here
// still equals the one last read or written was not touched by this run, so the file's stands.
Prefs::Contents Merge(const Prefs::Contents& onDisk, const Prefs::Contents& base,
                      const Prefs::Contents& ours) {
    Prefs::Contents out = onDisk;
    auto apply = [&](const std::string& key) {
        const Entry mine = Find(ours, key);
        if (mine == Find(base, key)) return;
        out.values.erase(key);
        out.others.erase(key);
        if (mine.value) out.values[key] = *mine.value;
        if (mine.other) out.others[key] = *mine.other;
    };
    for (const Prefs::Contents* c : {&base, &ours}) {
        for (const auto& [key, v] : c->values) apply(key);
        for (const auto& [key, v] : c->others) apply(key);
    }
    return out;
}

size_t Count(const Prefs::Contents& c) {
    return c.values.size() + c.others.size();
}

// The backup, when it is there and whole.
std::optional<Prefs::Contents> ReadBackup(const std::string& backupPath) {
    PrefsFile::Read read = PrefsFile::ReadFile(backupPath, Prefs::MaxFileBytes);
    if (read.status != Status::Ok) return std::nullopt;
    PrefsCodec::Parsed parsed = PrefsCodec::Parse(read.text);
    if (!parsed.ok) return std::nullopt;
    return std::move(parsed.entries);
}

}  // namespace

Prefs::Prefs(std::string filePath) : path(std::move(filePath)) {}

void Prefs::Load() {
    contents = {};
    base = {};
    dirty = false;
    readOnly = false;
    if (path.empty()) return;

    PrefsFile::Read read = PrefsFile::ReadFile(path, MaxFileBytes);
    PrefsCodec::Parsed parsed;
    if (read.status == Status::Ok) parsed = PrefsCodec::Parse(read.text);
    // Damaged: look again under the folder's lock, so that no other run's save lands between this
    // reading and moving the file aside. Without a lock (read-only media) there is no other
    // writer to wait for.
    FolderLock lock;
    if ((read.status == Status::Ok && !parsed.ok) || read.status == Status::TooBig) {
        std::string lockError;
        lock.Acquire(LockPath(), LockTimeoutSeconds, lockError);
        read = PrefsFile::ReadFile(path, MaxFileBytes);
        if (read.status == Status::Ok) parsed = PrefsCodec::Parse(read.text);
    }

    if (read.status == Status::Unreadable) {
        readOnly = true;
        Log::Error(Format("[Prefs] Cannot read {0} ({1}); it is left as it is and this run saves nothing",
                          path, read.reason));
        return;
    }
    if (read.status == Status::Missing) {
        // Only a run killed between moving a damaged file aside and its next save leaves the
        // backup alone.
        if (auto backup = ReadBackup(BackupPath())) {
            contents = std::move(*backup);
            base = contents;
            dirty = true;
            Log::Warning(Format("[Prefs] {0} is missing; loaded its backup {1}", path, BackupPath()));
        }
        return;
    }
    if (read.status == Status::Ok && parsed.ok) {
        contents = std::move(parsed.entries);
        base = contents;
        return;
    }
    const std::string fault = read.status == Status::TooBig ? read.reason : parsed.fault;

    // Damaged. The backup is the state one save ago; the entries of the damaged file that still
    // read whole are newer, so they go on top. Only a key deleted by the very last save can come
    // back this way.
    std::string moveError;
    const std::string aside = PrefsFile::MoveAside(path, moveError);
    std::optional<Contents> backup = ReadBackup(BackupPath());
    const Contents salvaged = read.status == Status::Ok ? PrefsCodec::Salvage(read.text) : Contents{};
    if (backup) contents = std::move(*backup);
    for (const auto& [key, v] : salvaged.values) {
        contents.others.erase(key);
        contents.values[key] = v;
    }
    for (const auto& [key, v] : salvaged.others) {
        contents.values.erase(key);
        contents.others[key] = v;
    }
    base = contents;
    // The recovered store is not on disk yet; the next save must write it even if nothing changes.
    dirty = true;

    const std::string kept =
        aside.empty() ? "could not move it aside (" + moveError + ")" : "moved it aside to " + aside;
    std::string recovered;
    if (backup && Count(salvaged) > 0)
        recovered =
            Format("loaded the backup and, over it, the {0} entries that still read whole", Count(salvaged));
    else if (backup)
        recovered = "loaded the backup";
    else if (Count(salvaged) > 0)
        recovered = Format("no usable backup; kept the {0} entries that still read whole", Count(salvaged));
    else
        recovered = "no usable backup and nothing readable in it; starting empty";
    Log::Error(Format("[Prefs] Damaged preferences {0} ({1}); {2}; {3}", path, fault, kept, recovered));
}

bool Prefs::Save() {
    if (path.empty()) {
        dirty = false;
        return true;
    }
    if (readOnly) {
        Log::Error(Format("[Prefs] Not saving {0}: it could not be read when the game started", path));
        return false;
    }
    return SaveLocked();
}

bool Prefs::SaveLocked() {
    std::string error;
    auto fail = [&](const std::string& why) {
        Log::Error(Format("[Prefs] Saving {0} failed: {1}", path, why));
        return false;
    };
    if (!PrefsFile::EnsureFolder(path, error)) return fail(error);
    FolderLock lock;
    if (!lock.Acquire(LockPath(), LockTimeoutSeconds, error)) return fail(error);
    PrefsFile::RemoveStaleTemporaries(path);

    // Read again under the lock: another run may have saved since this one last looked.
    PrefsFile::Read read = PrefsFile::ReadFile(path, MaxFileBytes);
    if (read.status == Status::Unreadable) return fail("the file there cannot be read (" + read.reason + ")");
    bool previousIsGood = false;
    Contents merged = contents;
    if (read.status != Status::Missing) {
        PrefsCodec::Parsed parsed = read.status == Status::Ok ? PrefsCodec::Parse(read.text)
                                                              : PrefsCodec::Parsed{false, read.reason, {}};
        if (parsed.ok) {
            merged = Merge(parsed.entries, base, contents);
            previousIsGood = true;
        } else {
            // Damaged since this run loaded it. This run's state is whole, so it replaces the file;
            // the damaged bytes are kept for a later look.
            std::string moveError;
            std::string aside = PrefsFile::MoveAside(path, moveError);
            if (aside.empty())
                return fail("the file there is damaged and cannot be moved aside (" + moveError + ")");
            Log::Warning(
                Format("[Prefs] {0} was damaged ({1}); moved it aside to {2}", path, parsed.fault, aside));
        }
    }

    const std::string text = PrefsCodec::Encode(merged, path);
    if (previousIsGood && text == read.text) {
        // Nothing new: the backup keeps the save before this one rather than a second copy.
        contents = std::move(merged);
        base = contents;
        dirty = false;
        return true;
    }
    if (previousIsGood && !PrefsFile::KeepCopy(path, BackupPath(), read.text, error))
        Log::Warning(
            Format("[Prefs] Could not keep the previous {0} as {1}: {2}", path, BackupPath(), error));
    if (!PrefsFile::Replace(path, text, error)) return fail(error);

    contents = std::move(merged);
    base = contents;
    dirty = false;
    return true;
}

int32_t Prefs::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = contents.values.find(key);
    if (it == contents.values.end()) return defaultValue;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(const std::string& key, float defaultValue) const {
    auto it = contents.values.find(key);
    if (it == contents.values.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = contents.values.find(key);
    if (it == contents.values.end()) return defaultValue;
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void Prefs::SetInt(const std::string& key, int32_t value) {
    contents.others.erase(key);
    contents.values[key] = value;
    dirty = true;
}

void Prefs::SetFloat(const std::string& key, float value) {
    contents.others.erase(key);
    contents.values[key] = value;
    dirty = true;
}

void Prefs::SetString(const std::string& key, std::string value) {
    contents.others.erase(key);
    contents.values[key] = std::move(value);
    dirty = true;
}

bool Prefs::HasKey(const std::string& key) const {
    return contents.values.count(key) > 0 || contents.others.count(key) > 0;
}

void Prefs::DeleteKey(const std::string& key) {
    if (contents.values.erase(key) + contents.others.erase(key) > 0) dirty = true;
}

void Prefs::DeleteAll() {
    if (Count(contents) > 0) dirty = true;
    contents = {};
}

Prefs::Kind Prefs::KindOf(const std::string& key) const {
    if (auto it = contents.values.find(key); it != contents.values.end()) {
        if (std::holds_alternative<int32_t>(it->second)) return Kind::Int;
        if (std::holds_alternative<float>(it->second)) return Kind::Float;
        return Kind::String;
    }
    return contents.others.count(key) ? Kind::Other : Kind::Missing;
}

std::string Prefs::JsonText(const std::string& key) const {
    if (auto it = contents.values.find(key); it != contents.values.end())
        return PrefsCodec::ValueText(it->second);
    if (auto it = contents.others.find(key); it != contents.others.end()) return it->second;
    return {};
}

}  // namespace engine
