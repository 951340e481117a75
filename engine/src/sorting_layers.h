#pragma once
// The sorting layers by name, in drawing order, as assets/Settings/SortingLayers.json lists them:
//     {"layers": ["Background", "Default", "Chest", "UI"]}
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TemplateStore;

class SortingLayers {
public:
    explicit SortingLayers(const TemplateStore& assets) : assets(assets) {}

    // The layer's place in drawing order. Empty names and names the settings do not list are
    // "Default" (an unlisted name is warned about once).
    int IndexOf(std::string_view name);
    const std::vector<std::string>& Names();
    // Reads a layer list; false, with the reason, when the text is not one.
    static bool Parse(std::string_view text, std::vector<std::string>& names, std::string* error);

private:
    void Load();

    const TemplateStore& assets;
    bool loaded = false;
    std::vector<std::string> names;
    int defaultIndex = 0;
    std::set<std::string, std::less<>> warned;
};

}  // namespace engine
