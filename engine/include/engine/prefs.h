#pragma once
// The key-value preference store: int, float and string values by key, kept in memory and
// written as one JSON object to prefs.json in the data directory when the game saves.
//
// What the player saved must survive anything short of losing the disk: every save keeps the
// file it replaces as prefs.json.bak; a damaged file is moved aside and the store is rebuilt
// from the backup and whatever entries of the damaged file still read; a file that cannot be
// read at all is left alone and never overwritten. Saves take a lock on the data folder and
// merge with what another run saved meanwhile, so two runs only compete for the same key.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Prefs {
public:
    // The file is small; anything larger is not ours.
    static constexpr size_t MaxFileBytes = 1 << 20;
    // Deeper brackets than this are damage, and are refused before they are built.
    static constexpr int MaxNesting = 256;
    // How long a save waits for another run's save to finish.
    static constexpr double LockTimeoutSeconds = 10;

    using Value = std::variant<int32_t, float, std::string>;
    enum class Kind { Missing, Int, Float, String, Other };

    struct Contents {
        std::map<std::string, Value> values;
        // Entries of other kinds (true, null, lists, objects, numbers too large for an int or a
        // float) as their JSON text: never read by the getters, but kept and written back, so
        // reading a file loses nothing in it.
        std::map<std::string, std::string> others;
        bool operator==(const Contents&) const = default;
    };

    // An empty path keeps everything in memory (tests, tools).
    explicit Prefs(std::string filePath = {});

    // Reads the file; a missing one is an empty store (or the backup, when there is one). Each
    // way of recovering from a damaged or unreadable file writes one log line.
    void Load();
    // Merges with the file as it is now (other runs' changes to keys this store did not change
    // are kept) and replaces it atomically. False, with one log line, when nothing was written.
    bool Save();

    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    Kind KindOf(const std::string& key) const;
    // The entry as JSON ("12", "\"text\"", "{…}"); empty when there is none.
    std::string JsonText(const std::string& key) const;

    const std::string& FilePath() const { return path; }
    std::string BackupPath() const { return path + ".bak"; }
    std::string LockPath() const { return path + ".lock"; }
    bool Dirty() const { return dirty; }
    // The file was there but could not be read (permissions, a folder or a pipe in its place):
    // this run refuses to save over it.
    bool ReadOnly() const { return readOnly; }

    const std::map<std::string, Value>& Entries() const { return contents.values; }
    const Contents& AllEntries() const { return contents; }

private:
    bool SaveLocked();

    std::string path;
    Contents contents;
    // The file's entries as this store last read or wrote them: a key whose value still equals
    // its value here was not changed by this run, so another run's change to it wins.
    Contents base;
    bool dirty = false;
    bool readOnly = false;
};

}  // namespace engine
