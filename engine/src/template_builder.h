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
    // Paths are made again when a fault needs one: kept for every object and component of a deep
    // file, they would take hundreds of megabytes.
    struct PendingRefs {
        Component* component;
        const Json* node;
        const GameObject* object;
        size_t index;  // in the object's "components"
    };
    struct Place {
        const GameObject* parent;  // nullptr for the root
        size_t index;              // in the parent's "children"
    };
    std::string PathOf(const GameObject* object) const;

    GameObject* Adopt(std::unique_ptr<GameObject> o);
    void Fault(const std::string& path, std::string what);
    void Take(const JsonReadArchive& a);

    // A copied template's components by class, in their order, not yet changed by an entry.
    struct Inherited {
        std::unordered_map<std::string_view, std::vector<Component*>> byType;
        std::unordered_map<std::string_view, size_t> next;
        Component* Take(std::string_view type);
    };

    GameObject* Object(const Json& j, const std::string& path, GameObject* parent, size_t index, int depth);
    GameObject* Copy(const Json& name, const std::string& path, int depth, Inherited& inherited);
    void ComponentEntry(const Json& j, const std::string& path, GameObject& o, size_t index,
                        Inherited& inherited);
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
    std::unordered_map<const GameObject*, Place> places;  // objects this file describes
    std::unordered_map<const Transform*, std::unordered_map<std::string_view, Transform*>> childIndex;
    GameObject* top = nullptr;
    bool full = false;  // the object limit was reached: build nothing more
};

}  // namespace engine
