/*
 * Turns an ordered list of layer names from the settings into integer drawing positions. The first
 * call to Names or IndexOf runs Load, which hands the text to Parse; later calls reuse the stored
 * list. Load makes sure Default is in that list, and its index answers lookups that match nothing.
 */
#include "sorting_layers.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/templates.h"

namespace engine {

namespace {
constexpr const char* kSettings = "Settings/SortingLayers";
constexpr const char* kDefault = "Default";
}  // namespace

bool SortingLayers::Parse(std::string_view text, std::vector<std::string>& out, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) return fail("not JSON");
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_array())
        return fail("expected {\"layers\": [names in drawing order]}");
    // Names gather in a local list and move to the caller at the end, so a failed parse leaves out
    // unchanged.
    std::vector<std::string> names;
    for (const auto& v : j["layers"]) {
        if (!v.is_string() || v.get<std::string>().empty()) return fail("a layer name is not a string");
        std::string name = v.get<std::string>();
        if (std::find(names.begin(), names.end(), name) != names.end())
            return fail("layer '" + name + "' is listed twice");
        names.push_back(std::move(name));
    }
    out = std::move(names);
    return true;
}

void SortingLayers::Load() {
    // Set before reading, so a missing or broken file is not read again on each lookup.
    loaded = true;
    names.clear();
    if (assets.Exists(kSettings)) {
        if (auto text = assets.ReadText(kSettings)) {
            std::string error;
            if (!Parse(*text, names, &error)) {
                Log::Error(std::string("[Render] ") + kSettings + ".json: " + error);
                names.clear();
            }
        }
    }
    // Everything unnamed draws in Default, so it exists whatever the file says; first when unlisted.
    auto it = std::find(names.begin(), names.end(), kDefault);
    // Inserting shifts the rest: Chest, UI becomes Default, Chest, UI, with UI at 2. The insert
    // invalidates the old iterator, hence the reassignment.
    if (it == names.end()) it = names.insert(names.begin(), kDefault);
    defaultIndex = int(it - names.begin());
}

const std::vector<std::string>& SortingLayers::Names() {
    if (!loaded) Load();
    return names;
}

int SortingLayers::IndexOf(std::string_view name) {
    if (!loaded) Load();
    if (name.empty()) return defaultIndex;
    // A handful of layers: a scan beats hashing.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    if (warned.find(name) == warned.end()) {
        warned.emplace(name);
        Log::Warning("[Render] No sorting layer named '" + std::string(name) + "'; drawn in Default");
    }
    return defaultIndex;
}

}  // namespace engine
