#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/transform.h"

namespace engine {

class Runtime;

class GameObject final : public Object {
public:
    // Objects are made by Runtime::CreateObject or Instantiate, never directly.
    GameObject(Runtime& runtime, std::string name);
    ~GameObject() override;

    Runtime& GetRuntime() const { return *runtime; }
    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string t) { tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag == t; }
    int Layer() const { return layer; }
    void SetLayer(int l) {
        if (l == layer) return;
        layer = l;
        transform.Changed();  // colliders filter by layer
    }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    GameObject* Parent() const;

    // Survives scene loads (with its children).
    bool KeptAlive() const;
    // Templates live outside every scene and never run.
    bool IsTemplate() const { return isTemplate; }
    bool Destroyed() const { return destroyPending || destroyed; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // By registered class name; nullptr (and a log line) when the name is unknown.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (!c->destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (!c->destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first. Inactive objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy)
            if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform.Children())
            if (auto* t = child->Owner().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->Parent())
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class Runtime;
    friend class Component;
    friend class Transform;
    friend class TemplateStore;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy) return;
        for (auto& c : components)
            if (!c->destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform.Children()) child->Owner().CollectInChildren(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy();

    Runtime* runtime;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;  // set once placed in a scene
    bool isTemplate = false;
    bool keptAlive = false;  // meaningful on roots
    bool destroyPending = false;
    bool destroyed = false;
    int sceneHandle = 0;
    size_t slot = 0;  // place in the runtime's object list
    Transform transform;
    std::vector<std::unique_ptr<Component>> components;
};

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

// Calls fn(GameObject&) on the object itself, then on everything below it, depth first in child
// order, inactive objects included. fn must not add or remove children on the way.
template <class Fn>
void ForEachDescendant(GameObject& object, Fn&& fn) {
    fn(object);
    for (Transform* child : object.GetTransform().Children()) ForEachDescendant(child->Owner(), fn);
}

// "Lv_001/Object/Pin_1": the names from the root down, as faults and play records name objects.
std::string ObjectPath(const GameObject& object);

}  // namespace engine
