#pragma once
// Components: the behaviour attached to scene objects, with the life-cycle calls the frame loop makes.
//
// Order guarantees are written down in docs/lifecycle.md.
#include <string>

#include "engine/object.h"
#include "engine/serialize.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;
struct Collision2D;
class Collider2D;
struct PointerEvent;

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const;
    const std::string& Name() const;
    bool CompareTag(std::string_view tag) const;

    // Enabled is the component's own switch; it runs only when also active in the hierarchy.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    // The registered class name (what templates write in "type").
    virtual const char* TypeName() const = 0;
    // The stored fields, by the names the templates use. Base classes' fields first.
    virtual void Fields(Archive&) {}

    template <class T>
    T* GetComponent() const;

protected:
    friend class GameObject;
    friend class Runtime;
    friend class PhysicsWorld;
    friend class Input;
    friend class TemplateStore;
    friend class DrawList;

    // Life-cycle, called by the engine. See docs/lifecycle.md for their order.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine's own versions say they were reached: a component whose class does not override
    // one is not called for it again (most components never update, and the loop skips them).
    // An override therefore never calls these.
    virtual void Update() { idle |= kIdleUpdate; }
    virtual void FixedUpdate() { idle |= kIdleFixedUpdate; }
    virtual void LateUpdate() { idle |= kIdleLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Contacts, delivered after the physics step to the collider's object and its body's object.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}

    // Pointer presses that begin on a collider of this object.
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}

private:
    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool destroyed = false;
    int32_t updateSlot = -1;  // place in the runtime's list of running components
    int32_t drawSlot = -1;    // place in the runtime's draw list, for drawables
    static constexpr uint8_t kIdleUpdate = 1, kIdleFixedUpdate = 2, kIdleLateUpdate = 4;
    uint8_t idle = 0;  // the per-frame calls this class leaves to the engine's empty versions
};

// Declares the type name of a component class. Use in the class body:  ENGINE_COMPONENT(PullBar)
#define ENGINE_COMPONENT(Class)                      \
public:                                              \
    static constexpr const char* kTypeName = #Class; \
    const char* TypeName() const override {          \
        return kTypeName;                            \
    }                                                \
                                                     \
private:
// The same, for classes whose full name carries a namespace ("Morvo.EventListenerBase").
#define ENGINE_COMPONENT_NAMED(Class, Name)        \
public:                                            \
    static constexpr const char* kTypeName = Name; \
    const char* TypeName() const override {        \
        return kTypeName;                          \
    }                                              \
                                                   \
private:

}  // namespace engine
