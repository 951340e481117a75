#pragma once
// Builds one template's JSON into objects, holding it to the limits a file from anywhere needs:
// field ranges, how many objects, how deep, how far out and how large the transforms compound.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/game_object.h"
#include "engine/templates.h"
#include "json_archive.h"

namespace engine {

class TemplateStore::Builder {
public:
    Builder(Runtime& rt, TemplateStore& store, std::string source,
            std::vector<std::unique_ptr<GameObject>>& owned)
        : rt(rt), store(store), source(std::move(source)), owned(owned) {}

    // The root, or nullptr with the reasons in `faults`.
    GameObject* Build(const Json& j);
    AssetFaults faults;

private:
    struct PendingRefs {
        Component* component;
        const Json* node;
        std::string path;
    };

    GameObject* Adopt(std::unique_ptr<GameObject> o);
    void Fault(const std::string& path, std::string what);
    void Take(const JsonReadArchive& a);

    // A copied template's components by class, in their order, not yet changed by an entry.
    struct Inherited {
        std::unordered_map<std::string_view, std::vector<Component*>> byType;
        std::unordered_map<std::string_view, size_t> next;
        Component* Take(std::string_view type);
    };

    GameObject* Object(const Json& j, const std::string& path, GameObject* parent, int depth);
    GameObject* Copy(const Json& name, const std::string& path, int depth, Inherited& inherited);
    void ComponentEntry(const Json& j, const std::string& path, GameObject& o, Inherited& inherited);
    void ResolveRefs(PendingRefs& p);
    void Layer(const Json& j, const std::string& path, GameObject& o);
    void Vector(const Json& j, const std::string& path, const char* key, double limit, Vec3& out,
                bool& given);
    // Compounded down the hierarchy, positions and scales must stay where the solver can work.
    void CheckPlacement();

    Runtime& rt;
    TemplateStore& store;
    std::string source;
    std::vector<std::unique_ptr<GameObject>>& owned;
    std::vector<PendingRefs> pendingRefs;
    std::unordered_map<const GameObject*, std::string> paths;  // objects this file describes
    std::unordered_map<const Transform*, std::unordered_map<std::string_view, Transform*>> childIndex;
    GameObject* top = nullptr;
    bool full = false;  // the object limit was reached: build nothing more
};

}  // namespace engine
