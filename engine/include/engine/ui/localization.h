#pragma once
// The game's words in the player's language, looked up by term. Each language is a table under
// assets/Localization/ named by its code ("en.json", "fr.json"):
//     {"language": "Français", "terms": {"Level": "Niveau", "Sound": "Son"}}
//
// The language is, in order: one set for the run (SetLanguage), the "Language" preference, the
// system locale (LC_ALL, then LC_MESSAGES, then LANG: "fr_FR.UTF-8" is French), else English. A
// term missing from the language falls back to English, and one missing from both shows as the
// term itself; either way it is warned about once.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {
class Runtime;
}

namespace engine::ui {

class Localization {
public:
    static constexpr const char* kFolder = "Localization/";
    static constexpr const char* kFallback = "en";
    static constexpr const char* kPreference = "Language";

    // The run's table, chosen and loaded on first use.
    static Localization& Of(Runtime& runtime);

    // The text stays valid until the language changes.
    const std::string& Get(std::string_view term);
    bool Has(std::string_view term) const;  // in the current language, without falling back
    const std::string& Language() const { return language; }
    const std::string& LanguageName() const { return languageName; }
    // False (and nothing changes) when there is no table for the code.
    bool SetLanguage(std::string_view code);
    // Changes whenever the language does, for texts that cache what they show.
    uint64_t Revision() const { return revision; }

    // The language a locale names ("fr_FR.UTF-8" → "fr"); empty for none, "C" and "POSIX".
    static std::string FromLocale(std::string_view locale);
    // The first locale variable that is set and not empty, in POSIX order.
    static std::string SystemLocale();

private:
    struct Table {
        std::string name;
        std::map<std::string, std::string, std::less<>> terms;
    };
    void Choose();
    std::optional<Table> Load(const std::string& code);
    const Table* Fallback();

    Runtime* runtime = nullptr;
    std::string language;
    std::string languageName;
    Table current;
    std::optional<Table> english;  // loaded when a term needs it
    bool englishTried = false;
    std::set<std::string, std::less<>> warned;
    uint64_t revision = 0;
};

// A term in the current run's language (the term itself with no run).
std::string Localize(std::string_view term);

}  // namespace engine::ui
