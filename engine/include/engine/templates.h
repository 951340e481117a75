#pragma once
// Stored templates: JSON files under the assets root, loaded by path and copied into scenes.
//
// "Prefabs/SoundManager/SoundManager" is assets/Prefabs/SoundManager/SoundManager.json.
// A file that is missing, not JSON, or names an unknown component or field, or holds a value of
// the wrong type, gives one log line naming the file and the JSON path, and loads nothing. The
// same faults come back as records to a caller that passes somewhere to put them.
//
// A file is read only when it is a regular file of at most kMaxTemplateBytes (engine/text_file.h),
// its JSON nests at most 256 deep, every number lies within its field's range
// (engine/field_limits.h), and the objects it makes stay within the limits below.
//
// Templates loaded by path are kept until Unload or Clear: prefabs are shared by every copy and
// loaded again and again. Templates built from text belong to the caller and go when it drops them.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset_fault.h"

namespace engine {

class GameObject;
class Runtime;
class TemplateStore;
struct StoredTemplate;

// A template built from text, owned like a std::unique_ptr: dropping it destroys the template
// and every object in it, while its copies in scenes stay. It must not outlive its store.
class OwnedTemplate {
public:
    OwnedTemplate() = default;
    OwnedTemplate(OwnedTemplate&& other) noexcept;
    OwnedTemplate& operator=(OwnedTemplate&& other) noexcept;
    ~OwnedTemplate();

    GameObject* Get() const;
    GameObject& operator*() const { return *Get(); }
    GameObject* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset();

private:
    friend class TemplateStore;
    OwnedTemplate(TemplateStore& store, std::unique_ptr<StoredTemplate> stored);
    TemplateStore* store = nullptr;
    std::unique_ptr<StoredTemplate> stored;
};

class TemplateStore {
public:
    // Objects one template may make, its copies of other templates included.
    static constexpr size_t MaxObjects = 200'000;
    // Objects below objects: every walk over a hierarchy recurses.
    static constexpr int MaxDepth = 100;
    // Templates copying templates copying templates…
    static constexpr int MaxNesting = 32;
    // A transform's own numbers, and the same compounded down the hierarchy from the root.
    static constexpr double MaxLocalPosition = 1e4, MaxRotation = 3600, MaxLocalScale = 1000;
    static constexpr double MaxWorldPosition = 1e5, MaxWorldScale = 1000;

    explicit TemplateStore(Runtime& runtime, std::string assetsRoot);
    ~TemplateStore();

    // The template (an inactive object outside every scene), loaded once and kept; nullptr on
    // failure, with the faults appended to *faults when given.
    GameObject* Load(std::string_view path, AssetFaults* faults = nullptr);
    // Loads without logging a missing file (for callers that probe, like a pool's optional effects).
    GameObject* TryLoad(std::string_view path, AssetFaults* faults = nullptr);
    bool Exists(std::string_view path) const;
    // Reads a data file (a JSON document that is not a scene object); nullopt on failure (logged,
    // and appended to *faults when given).
    std::optional<std::string> ReadText(std::string_view path, AssetFaults* faults = nullptr) const;
    // Drops every cached template (their copies in scenes are unaffected).
    void Clear();
    // Drops one cached template, so a long session does not keep every level it ever loaded.
    // Copies in scenes are unaffected; refs to the template itself read empty afterwards.
    bool Unload(std::string_view path);
    // Templates alive through this store: cached by path, and built from text and still owned.
    size_t TemplateCount() const { return cache.size() + owned; }

    // The file for an asset path, or nullopt when the path would leave the assets root.
    std::optional<std::string> Resolve(std::string_view path) const;
    const std::string& Root() const { return root; }

    // Builds a template from JSON text for the caller to own; `source` names it in faults. Empty
    // on failure, with the faults logged and appended to *faults when given. Templates it names
    // by path ("template", "@…") are loaded and cached as Load does.
    OwnedTemplate Parse(std::string_view text, std::string_view source, AssetFaults* faults = nullptr);

    // Copies an object and its children; `adopt` takes ownership of each new object and returns it.
    using Adopt = std::function<GameObject*(std::unique_ptr<GameObject>)>;
    static GameObject* Clone(Runtime& runtime, const GameObject& original, const Adopt& adopt);

private:
    friend class OwnedTemplate;
    class Builder;
    static void SetTemplateFlag(GameObject& g);
    GameObject* LoadImpl(std::string_view path, bool log, AssetFaults* faults);
    std::unique_ptr<StoredTemplate> Build(std::string_view text, const std::string& source, bool log,
                                          AssetFaults* faults);
    Runtime& runtime;
    std::string root;
    std::map<std::string, std::unique_ptr<StoredTemplate>, std::less<>> cache;
    size_t owned = 0;                  // OwnedTemplates not yet dropped
    std::vector<std::string> loading;  // paths being loaded, to catch templates that include themselves
    int nesting = 0;                   // builds under way; the outermost one logs
};

}  // namespace engine
