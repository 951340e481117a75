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
#include "level_scene.h"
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

struct ObjectScene : testing_support::LevelScene {
    // Levels of tests/fixtures/Levels/Objects, built over the game's templates.
    ObjectScene() : LevelScene("Levels/Objects") {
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
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    }
};

}  // namespace treasure_test
