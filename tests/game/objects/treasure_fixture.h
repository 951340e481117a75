#pragma once
// Tiny levels of doors, portals and treasure played headlessly over the game's own templates,
// with stand-ins for the characters that take treasure, get struck or burn things.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "core/morvo_logs.h"
#include "data/saver_data.h"
#include "engine/collider2d.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/registry.h"
#include "engine/rigidbody2d.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "event_recorder.h"
#include "objects/chest.h"
#include "objects/interfaces.h"
#include "objects/object_in_game.h"
#include "objects/weapon.h"
#include "test_runtime.h"

namespace treasure_test {

template <class T>
using Events = testing_support::EventRecorder<T>;

// Writes down what level objects do to it.
class CallLog : public engine::Component {
public:
    std::vector<std::string> calls;
    int Count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call;
        return n;
    }
};

// Stands in for the hero: takes swords, chests and gold the way he does (a sword is hidden, a
// chest opened) and can be teleported.
class TestTaker : public CallLog, public IEquipable, public ITeleport {
    ENGINE_COMPONENT(TestTaker)
public:
    void EquipWeapon(Weapon* weapon) override {
        calls.push_back("EquipWeapon");
        if (weapon) weapon->GetGameObject().SetActive(false);
    }
    void EquipChest(Chest* chest) override {
        calls.push_back("EquipChest");
        if (chest) chest->OpenChest();
    }
    void EquipGold() override { calls.push_back("EquipGold"); }
    void AddPriority(int point) override { calls.push_back("AddPriority " + std::to_string(point)); }
    void OnTeleport(engine::Vec3 pos) override {
        calls.push_back("OnTeleport");
        GetTransform().SetPosition(pos);
    }
};

// Stands in for a goblin's hit box: struck, touched, teleported.
class TestVictim : public CallLog, public IHit, public ICollision, public ITeleport {
    ENGINE_COMPONENT(TestVictim)
public:
    void OnHit() override { calls.push_back("OnHit"); }
    void OnCollision() override { calls.push_back("OnCollision"); }
    void OnTeleport(engine::Vec3 pos) override {
        calls.push_back("OnTeleport");
        GetTransform().SetPosition(pos);
    }
};

// Walks its body sideways at a steady speed while it is dynamic.
class TestWalker : public engine::Component {
    ENGINE_COMPONENT(TestWalker)
public:
    void Fields(engine::Archive& a) override { a.Field("speed", speed); }
    float speed = 0;

protected:
    void FixedUpdate() override {
        auto* body = GetComponent<engine::Rigidbody2D>();
        if (speed != 0 && body && body->BodyType() == engine::RigidbodyType2D::Dynamic)
            body->SetVelocity({speed, body->Velocity().y});
    }
};

// Stands in for magma: burns whatever touches it.
class TestBurner : public engine::Component {
    ENGINE_COMPONENT(TestBurner)
protected:
    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        if (c.gameObject)
            if (auto* burn = FindContact<IBurn>(*c.gameObject)) burn->OnBurn();
    }
};

// Stands in for a falling rock: hits whatever it lands on.
class TestHitter : public engine::Component {
    ENGINE_COMPONENT(TestHitter)
protected:
    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        if (c.gameObject)
            if (auto* hit = FindContact<IHit>(*c.gameObject)) hit->OnHit();
    }
};

struct ObjectScene : ::testing::Test {
    testing_support::TestRun run;
    engine::LogCapture logs;
    engine::GameObject* level = nullptr;

    ObjectScene() {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
        Morvo::Logs::Settings() = {};
        Morvo::Logs::Settings().LogEnable = true;  // the sound stand-in reports what it plays
        SaverData::LoadAll();
        engine::ComponentRegistry& r = run->Registry();
        r.Register<TestTaker>();
        r.Register<TestVictim>();
        r.Register<TestWalker>();
        r.Register<TestBurner>();
        r.Register<TestHitter>();
    }
    ~ObjectScene() override {
        Morvo::Logs::Settings() = {};
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    }

    // Places tests/fixtures/Levels/Objects/<name>.json, built over the game's templates.
    engine::GameObject* Load(const std::string& name) {
        const std::string path = std::string(PINFALL_FIXTURES_DIR) + "/Levels/Objects/" + name + ".json";
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return LoadText(text.str(), "Levels/Objects/" + name);
    }
    // The same from text, for levels a table of cases writes.
    engine::GameObject* LoadText(const std::string& json, const std::string& name) {
        engine::OwnedTemplate stored = run->Templates().Parse(json, name);
        if (!stored) {
            ADD_FAILURE() << "fixture " << name << " did not load:\n" << logs.Text();
            return nullptr;
        }
        level = run->Instantiate(*stored);
        return level;
    }
    engine::GameObject* Find(const std::string& path) const {
        engine::Transform* t = level ? level->GetTransform().Find(path) : nullptr;
        if (!t) ADD_FAILURE() << "no object " << path << " in the fixture";
        return t ? &t->Owner() : nullptr;
    }
    template <class T>
    T* Get(const std::string& path) const {
        engine::GameObject* g = Find(path);
        T* c = g ? g->GetComponent<T>() : nullptr;
        if (g && !c) ADD_FAILURE() << path << " has no " << T::kTypeName;
        return c;
    }
    static engine::Vec2 Where(const engine::GameObject& g) { return g.GetTransform().Position().XY(); }
    // Plays fixed-step frames until the condition holds or the time runs out; the seconds played.
    template <class F>
    float StepUntil(F done, float limit) {
        float t = 0;
        while (!done() && t < limit) {
            run.Step(engine::Time::kFixedDeltaTime);
            t += engine::Time::kFixedDeltaTime;
        }
        return t;
    }
};

}  // namespace treasure_test
