/*
 * Builds small scenes inside a running Runtime and records contact calls as text. The shape
 * builders get their object from Place and add a collider, with a body for crates and balls;
 * Listen then attaches a ContactLog that appends to a list owned by the test. Logs given the same
 * list share it, so its order is the order in which calls arrived across objects. That list must
 * outlive the listening components, which can still hear exits while the run ends.
 */
#pragma once
// Small scenes for the physics tests: boxes, balls and a component that writes down its contacts.
#include <functional>
#include <string>
#include <vector>

#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/joint2d.h"
#include "engine/layers.h"
#include "engine/physics.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "test_runtime.h"

namespace physics_test {

using namespace engine;

inline GameObject* Place(Runtime& rt, const std::string& name, Vec2 at, Transform* parent = nullptr) {
    GameObject* g = rt.CreateObject(name, parent);
    // The position is local: under a parent at (0, 2), {0, 0} lands at (0, 2).
    g->GetTransform().SetLocalPosition(at);
    return g;
}

// A body-less box: it gets a static body of its own.
inline BoxCollider2D* Wall(Runtime& rt, const std::string& name, Vec2 center, Vec2 size) {
    auto* box = Place(rt, name, center)->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    return box;
}

// A floor whose top is at y = 0.
inline BoxCollider2D* Floor(Runtime& rt, float width = 20) {
    // One unit tall and centred at -0.5, it spans y -1 to 0, so a unit crate rests with its centre
    // at 0.5.
    return Wall(rt, "Floor", {0, -0.5f}, {width, 1});
}

inline Rigidbody2D* Crate(Runtime& rt, const std::string& name, Vec2 at, Vec2 size = {1, 1},
                          RigidbodyType2D type = RigidbodyType2D::Dynamic) {
    GameObject* g = Place(rt, name, at);
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetBodyType(type);
    g->AddComponent<BoxCollider2D>()->SetSize(size);
    return rb;
}

inline Rigidbody2D* Ball(Runtime& rt, const std::string& name, Vec2 at, float radius = 0.5f) {
    GameObject* g = Place(rt, name, at);
    auto* rb = g->AddComponent<Rigidbody2D>();
    g->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return rb;
}

inline Vec2 Where(const GameObject& g) {
    return g.GetTransform().Position().XY();
}
inline Vec2 Where(const Component& c) {
    return c.GetTransform().Position().XY();
}

// Writes "<label> <call> <other object>" for every contact call it takes.
class ContactLog : public Component {
    ENGINE_COMPONENT(ContactLog)
public:
    std::vector<std::string>* lines = nullptr;
    std::string label;
    std::vector<Collision2D> enters;
    std::function<void(const Collision2D&)> onEnter;
    std::function<void(Collider2D&)> onTriggerEnter;

    // Matches by prefix, so "enter" counts "Floor enter Box" whatever the other object, but not
    // "Floor trigger-enter Box".
    int Count(const std::string& call) const {
        int n = 0;
        for (auto& l : *lines)
            if (l.rfind(label + " " + call, 0) == 0) ++n;
        return n;
    }

protected:
    void Note(const char* call, const std::string& other) {
        if (lines) lines->push_back(label + " " + call + " " + other);
    }
    void OnCollisionEnter2D(const Collision2D& c) override {
        // Noted and copied before the handler runs, because a handler may destroy either object.
        Note("enter", c.gameObject->Name());
        enters.push_back(c);
        if (onEnter) onEnter(c);
    }
    void OnCollisionExit2D(const Collision2D& c) override { Note("exit", c.gameObject->Name()); }
    void OnTriggerEnter2D(Collider2D& other) override {
        Note("trigger-enter", other.Name());
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerExit2D(Collider2D& other) override { Note("trigger-exit", other.Name()); }
};

inline ContactLog* Listen(GameObject& g, std::vector<std::string>& lines, std::string label = {}) {
    auto* log = g.AddComponent<ContactLog>();
    log->lines = &lines;
    // The name is copied here, so renaming the object later leaves its label unchanged.
    log->label = label.empty() ? g.Name() : label;
    return log;
}

}  // namespace physics_test
