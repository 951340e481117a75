/*
 * Owns an object's components and carries its active state down the hierarchy. An object is active
 * when it is switched on, is no template and has no inactive parent. A change first awakens and
 * enables its components, or disables them, and then reaches the children. Those calls can change
 * or destroy the object itself, so its state is checked again after them.
 */
#include "engine/game_object.h"

#include "engine/log.h"
#include "engine/registry.h"
#include "engine/runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime(&runtime), name(std::move(name)), transform(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Parent() const {
    return transform.parent ? transform.parent->owner : nullptr;
}

bool GameObject::KeptAlive() const {
    const GameObject* root = this;
    while (root->Parent()) root = root->Parent();
    // The root's flag decides for the whole tree; one set on a child alone does not count.
    return root->keptAlive;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value || destroyed) return;
    activeSelf = value;
    UpdateActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.owner = this;
    components.push_back(std::move(c));
    if (activeInHierarchy) {
        runtime->AwakeComponent(ref);
        // Awakening may have disabled or destroyed the component, or destroyed the object, so the
        // flags are read again.
        if (ref.enabled && !ref.destroyed && !destroyed) runtime->ComponentEnabled(ref);
    }
}

Component* GameObject::AddComponent(std::string_view typeName) {
    auto c = runtime->Registry().Create(typeName);
    if (!c) {
        Log::Error("[Engine] Unknown component type '" + std::string(typeName) + "' on " + name);
        return nullptr;
    }
    // Taken before Attach, which moves the ownership into the component list.
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

void GameObject::UpdateActiveInHierarchy() {
    if (destroyed) return;
    GameObject* parent = Parent();
    bool now = activeSelf && !isTemplate && (parent ? parent->activeInHierarchy : true);
    if (now == activeInHierarchy) return;
    // Set before the calls below, so that a nested change which flips it back ends this older
    // pass.
    activeInHierarchy = now;
    Ref<GameObject> self(this);
    // Components can be added, disabled or destroyed by the calls below: walk by index, recheck.
    for (size_t i = 0; i < components.size() && self && activeInHierarchy == now; ++i) {
        Component& c = *components[i];
        if (c.destroyed) continue;
        if (now) {
            runtime->AwakeComponent(c);
            if (self && c.enabled && !c.destroyed && activeInHierarchy) runtime->ComponentEnabled(c);
        } else if (c.awoken && c.enabled) {
            runtime->ComponentDisabled(c);
        }
    }
    if (!self || activeInHierarchy != now) return;
    // The children are copied because the calls can alter the list; those destroyed or moved to
    // another parent meanwhile are skipped.
    std::vector<Ref<GameObject>> kids;
    kids.reserve(transform.children.size());
    for (Transform* t : transform.children) kids.emplace_back(t->owner);
    for (auto& k : kids)
        if (GameObject* g = k.Get(); g && g->Parent() == this) g->UpdateActiveInHierarchy();
}

std::string ObjectPath(const GameObject& object) {
    std::string path = object.Name();
    for (const GameObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

}  // namespace engine
