/*
 * Loads language tables from JSON and turns terms into text. Of keeps one Localization in the
 * runtime's state and on first use runs Choose, which tries the stored preference, the system
 * locale and the fallback until SetLanguage can load one. Get looks in the current table, then in
 * the fallback table, and at last returns the term itself. The warned set limits the log to one
 * message a term and also owns the string returned in that last case.
 */
#include "engine/ui/localization.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/templates.h"

namespace engine::ui {

namespace {

// Codes name files, so they stay plain: letters, digits, '-' and '_'.
bool PlainCode(std::string_view code) {
    // An empty code, such as FromLocale gives for the "C" locale, fails here, so Load finds
    // nothing and Choose goes on to its next candidate.
    if (code.empty() || code.size() > 16) return false;
    for (char c : code)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

}  // namespace

Localization& Localization::Of(Runtime& runtime) {
    Localization& l = runtime.State().Get<Localization>();
    // The pointer doubles as the mark of first use. It must be set before Choose, which reads the
    // preferences and the templates through it.
    if (!l.runtime) {
        l.runtime = &runtime;
        l.Choose();
    }
    return l;
}

std::string Localization::FromLocale(std::string_view locale) {
    // "pt_BR.UTF-8" is cut at the '_' and becomes "pt". With none of the three marks present the
    // whole string stays.
    const size_t end = locale.find_first_of("_.@");
    std::string code(locale.substr(0, end));
    for (char& c : code) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (code == "c" || code == "posix") return {};
    return code;
}

std::string Localization::SystemLocale() {
    // The first variable that is set wins, and one set to an empty string counts as not set.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return {};
}

std::optional<Localization::Table> Localization::Load(const std::string& code) {
    if (!PlainCode(code)) return std::nullopt;
    const std::string path = kFolder + code;
    TemplateStore& store = runtime->Templates();
    if (!store.Exists(path)) return std::nullopt;
    const std::optional<std::string> text = store.ReadText(path);
    if (!text) return std::nullopt;
    // With exceptions turned off, text that does not parse comes back as a discarded value, which
    // the next check tests before it looks inside.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("terms") || !j["terms"].is_object()) {
        Log::Error("[Localization] " + path +
                   ".json: expected {\"language\": name, \"terms\": {term: text}}");
        return std::nullopt;
    }
    Table t;
    t.name = j.value("language", code);
    for (const auto& [term, value] : j["terms"].items()) {
        if (!value.is_string()) {
            Log::Error("[Localization] " + path + ".json: the text of '" + term + "' is not a string");
            // One bad entry is skipped and the rest of the table still loads.
            continue;
        }
        t.terms.emplace(term, value.get<std::string>());
    }
    return t;
}

void Localization::Choose() {
    std::vector<std::string> wanted;
    if (runtime->GetPrefs().HasKey(kPreference)) wanted.push_back(runtime->GetPrefs().GetString(kPreference));
    wanted.push_back(FromLocale(SystemLocale()));
    wanted.push_back(kFallback);
    for (const std::string& code : wanted)
        if (SetLanguage(code)) return;
    // No table at all: every term shows as itself.
    language = kFallback;
    languageName = "English";
    current = {};
    ++revision;
}

bool Localization::SetLanguage(std::string_view code) {
    if (!runtime) return false;
    // The table is loaded before any field changes, so a code with no table leaves the language in
    // use as it was.
    std::optional<Table> t = Load(std::string(code));
    if (!t) return false;
    language = code;
    languageName = t->name;
    current = std::move(*t);
    warned.clear();
    ++revision;
    return true;
}

const Localization::Table* Localization::Fallback() {
    if (!englishTried) {
        // Marked before the load, so a fallback that cannot be loaded is tried once and not again
        // for each missing term.
        englishTried = true;
        english = Load(kFallback);
    }
    return english ? &*english : nullptr;
}

bool Localization::Has(std::string_view term) const {
    return current.terms.find(term) != current.terms.end();
}

const std::string& Localization::Get(std::string_view term) {
    if (auto it = current.terms.find(term); it != current.terms.end()) return it->second;
    // insert reports true only the first time a term is missed. SetLanguage empties the set, so a
    // term can be logged again in the next language.
    const bool first = warned.insert(std::string(term)).second;
    if (language != kFallback)
        if (const Table* en = Fallback())
            if (auto it = en->terms.find(term); it != en->terms.end()) {
                if (first)
                    Log::Warning("[Localization] '" + std::string(term) + "' has no " + languageName +
                                 " text; shown in English");
                return it->second;
            }
    if (first)
        Log::Warning("[Localization] No text for the term '" + std::string(term) + "'; shown as it is");
    // A reference has to outlive this call, so it points to the copy held in warned and not to a
    // temporary. It stays good until SetLanguage clears the set.
    return *warned.find(term);
}

std::string Localize(std::string_view term) {
    Runtime* run = Runtime::Current();
    return run ? Localization::Of(*run).Get(term) : std::string(term);
}

}  // namespace engine::ui
