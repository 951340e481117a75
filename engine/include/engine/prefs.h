#pragma once
// The key-value preference store: int, float and string values by key, kept in memory and
// written as one JSON object to prefs.json in the data directory when the game saves.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Prefs {
public:
    // An empty path keeps everything in memory (tests, tools).
    explicit Prefs(std::string filePath = {});

    // Reads the file. A missing file is an empty store; a corrupt one is moved aside
    // (never over an earlier aside copy), logged, and the store starts empty.
    void Load();
    // Writes atomically: a temporary file, flushed, then renamed over the old one.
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

    const std::string& FilePath() const { return path; }
    bool Dirty() const { return dirty; }

    using Value = std::variant<int32_t, float, std::string>;
    const std::map<std::string, Value>& Entries() const { return values; }

private:
    std::string path;
    std::map<std::string, Value> values;
    bool dirty = false;
};

}  // namespace engine
