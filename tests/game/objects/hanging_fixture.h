#pragma once
// Small scenes for ropes and hanging objects: fixture levels read from tests/fixtures but built
// against the game's own assets (so they use the real rope and rock templates), a scripted
// pointer, and a probe that counts the contact calls a struck object receives.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/delegate.h"
#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "engine/camera.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "fixture_scene.h"
#include "objects/interfaces.h"
#include "test_runtime.h"

namespace hanging_test {

using engine::Vec2;

// Takes every contact kind a falling object may deliver and counts them.
class Probe : public engine::Component, public IHit, public ICollision {
    ENGINE_COMPONENT(Probe)
public:
    void OnHit() override { ++hits; }
    void OnCollision() override { ++touches; }
    int hits = 0;
    int touches = 0;
};

struct ActiveObjectLog {
    std::vector<EventKey::ActiveObject> got;
    Delegate<void(const EventKey::ActiveObject&)> handler{
        [this](const EventKey::ActiveObject& e) { got.push_back(e); }};
    ActiveObjectLog() { Morvo::EventDispatcher::Instance()->AddListener<EventKey::ActiveObject>(handler); }
    ~ActiveObjectLog() {
        if (Morvo::EventDispatcher::Exists())
            Morvo::EventDispatcher::Instance()->RemoveListener<EventKey::ActiveObject>(handler);
    }
};

struct HangingScene : ::testing::Test {
    testing_support::TestRun run;

    HangingScene() {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    }
    ~HangingScene() override {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    }

    // Places a fixture level from tests/fixtures/Prefabs/Ropes and lets it start.
    engine::GameObject* Load(const std::string& name) {
        engine::GameObject* level = testing_support::PlaceFixtureFile(
            *run, std::string(PINFALL_FIXTURES_DIR) + "/Prefabs/Ropes/" + name + ".json");
        if (!level) {
            ADD_FAILURE() << "fixture " << name << " did not load";
            return nullptr;
        }
        run.Step(0.04f);
        return level;
    }

    engine::GameObject* Named(const std::string& path) {
        engine::GameObject* g = testing_support::FindInRoots(*run, path);
        if (!g) ADD_FAILURE() << "no object " << path;
        return g;
    }

    // Press at the first point, move through the rest one frame each, release.
    void Swipe(const std::vector<Vec2>& world) {
        engine::Camera* cam = engine::Camera::Main();
        ASSERT_NE(cam, nullptr);
        engine::Input& input = run->GetInput();
        input.Push({engine::PointerPhase::Down, cam->WorldToScreenPoint(world.front())});
        run.Step(0.02f);
        for (size_t i = 1; i < world.size(); ++i) {
            input.Push({engine::PointerPhase::Move, cam->WorldToScreenPoint(world[i])});
            run.Step(0.02f);
        }
        input.Push({engine::PointerPhase::Up, cam->WorldToScreenPoint(world.back())});
        run.Step(0.02f);
    }

    // A plain box with a body; the probe added when asked.
    engine::GameObject* Box(const std::string& name, Vec2 at, Vec2 size, bool withBody = true) {
        engine::GameObject* g = run->CreateObject(name);
        g->GetTransform().SetPosition(at);
        if (withBody) g->AddComponent<engine::Rigidbody2D>();
        g->AddComponent<engine::BoxCollider2D>()->SetSize(size);
        return g;
    }
    engine::GameObject* Place(const std::string& templatePath, Vec2 at) {
        engine::GameObject* g = run->InstantiateTemplate(templatePath);
        if (!g) {
            ADD_FAILURE() << "no template " << templatePath;
            return nullptr;
        }
        g->GetTransform().SetPosition(at);
        return g;
    }
};

inline Vec2 Where(const engine::GameObject& g) {
    return g.GetTransform().Position().XY();
}

}  // namespace hanging_test
