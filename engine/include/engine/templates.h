#pragma once
// Stored templates: JSON files under the assets root, loaded by path and copied into scenes.
//
// "Prefabs/SoundManager/SoundManager" is assets/Prefabs/SoundManager/SoundManager.json.
// A file that is missing, not JSON, or names an unknown component or field, or holds a value of
// the wrong type, gives one log line naming the file and the JSON path, and loads nothing.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Runtime;

class TemplateStore {
public:
    explicit TemplateStore(Runtime& runtime, std::string assetsRoot);
    ~TemplateStore();

    // The template (an inactive object outside every scene), loaded once and kept; nullptr on failure.
    GameObject* Load(std::string_view path);
    // Loads without logging a missing file (for callers that probe, like a pool's optional effects).
    GameObject* TryLoad(std::string_view path);
    bool Exists(std::string_view path) const;
    // Reads a data file (a JSON document that is not a scene object); nullopt on failure (logged).
    std::optional<std::string> ReadText(std::string_view path) const;
    // Drops every cached template (their copies in scenes are unaffected).
    void Clear();
    // Drops one cached template, so a long session does not keep every level it ever loaded.
    // Copies in scenes are unaffected; refs to the template itself read empty afterwards.
    bool Unload(std::string_view path);

    // The file for an asset path, or nullopt when the path would leave the assets root.
    std::optional<std::string> Resolve(std::string_view path) const;
    const std::string& Root() const { return root; }

    // Builds a template from JSON text; `source` names it in log lines.
    GameObject* Parse(std::string_view text, std::string_view source);
    // Fault lines of the last failed Load or Parse (each "file: path: what").
    const std::vector<std::string>& LastErrors() const { return lastErrors; }

    // Copies an object and its children; `adopt` takes ownership of each new object and returns it.
    using Adopt = std::function<GameObject*(std::unique_ptr<GameObject>)>;
    static GameObject* Clone(Runtime& runtime, const GameObject& original, const Adopt& adopt);

private:
    struct Entry;
    class Builder;
    static void SetTemplateFlag(GameObject& g);
    GameObject* LoadImpl(std::string_view path, bool logMissing);
    GameObject* ParseInto(std::string_view text, const std::string& source, const std::string& cacheKey,
                          bool log);
    int anonymous = 0;
    Runtime& runtime;
    std::string root;
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> cache;
    std::vector<std::string> loading;  // paths being loaded, to catch templates that include themselves
    std::vector<std::string> lastErrors;
};

}  // namespace engine
