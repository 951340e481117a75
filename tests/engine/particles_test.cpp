// Particles on their own solver: held in by the world's colliders, settling into pools and piles,
// pushing bodies and pushed by them, and heard through the usual contact calls.
#include "engine/particles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/log.h"
#include "physics_helpers.h"

using namespace physics_test;

namespace {

constexpr float kR = 0.08f;

struct Particles : ::testing::Test {
    std::vector<std::string> lines;
    testing_support::TestRun run;

    ParticleBody2D* Drop(Vec2 at, const std::string& tag = "Water", bool grain = false,
                         Transform* parent = nullptr) {
        GameObject* g = Place(*run, tag, at, parent);
        g->SetTag(tag);
        auto* body = g->AddComponent<ParticleBody2D>();
        body->SetMass(0.025f);
        if (grain) {
            ParticleMaterial m;
            m.kind = ParticleMaterial::Kind::Grain;
            body->SetMaterial(m);
        }
        g->AddComponent<ParticleCollider2D>()->SetRadius(kR);
        return body;
    }
    // A block of particles, cols × rows, from its lower-left particle.
    std::vector<ParticleBody2D*> Block(Vec2 from, int cols, int rows, const std::string& tag = "Water",
                                       bool grain = false) {
        std::vector<ParticleBody2D*> out;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i)
                out.push_back(Drop(from + Vec2{i * 2 * kR, j * 2 * kR}, tag, grain));
        return out;
    }
    // A box open at the top: inside from x −w/2 to w/2, floor top at y 0.
    void Container(float w, float h) {
        Wall(*run, "Floor", {0, -0.5f}, {w + 2, 1});
        Wall(*run, "Left", {-w / 2 - 0.5f, h / 2}, {1, h});
        Wall(*run, "Right", {w / 2 + 0.5f, h / 2}, {1, h});
    }
    static float Top(const std::vector<ParticleBody2D*>& ps) {
        float top = -1e9f;
        for (auto* p : ps) top = std::max(top, p->Position().y);
        return top;
    }
    static float MeanSpeed(const std::vector<ParticleBody2D*>& ps) {
        float s = 0;
        for (auto* p : ps) s += p->Velocity().Magnitude();
        return s / float(ps.size());
    }
};

TEST_F(Particles, APoolPouredIntoABoxStaysInItAndSettlesLevel) {
    Container(3, 6);
    auto water = Block({-1.4f, 1}, 18, 20);
    run.Step(8);
    float lo = 1e9f, hi = -1e9f, left = 1e9f, right = -1e9f;
    for (auto* p : water) {
        const Vec2 at = p->Position();
        lo = std::min(lo, at.y), left = std::min(left, at.x), right = std::max(right, at.x);
        hi = std::max(hi, at.y);
        // The transform follows the particle.
        ASSERT_EQ(Where(*p), at);
    }
    EXPECT_GE(lo, kR - 1e-3f);
    EXPECT_GE(left, -1.5f + kR - 1e-3f);
    EXPECT_LE(right, 1.5f - kR + 1e-3f);
    // 360 particles of 0.16 across 3 units: about 19 rows of hexagonal packing, a little squeezed.
    EXPECT_GT(hi, 2.0f);
    EXPECT_LT(hi, 3.2f);
    EXPECT_LT(MeanSpeed(water), 0.2f);
    // Level: the surface is as high at the walls as in the middle.
    float nearLeft = -1e9f, nearRight = -1e9f;
    for (auto* p : water) {
        const Vec2 at = p->Position();
        if (at.x < -1.0f) nearLeft = std::max(nearLeft, at.y);
        if (at.x > 1.0f) nearRight = std::max(nearRight, at.y);
    }
    EXPECT_NEAR(nearLeft, nearRight, 0.35f);
}

TEST_F(Particles, FastParticlesDoNotSkipThroughAThinPin) {
    Wall(*run, "Pin", {0, 0}, {4, 0.1f});
    std::vector<ParticleBody2D*> shots;
    for (int i = 0; i < 10; ++i) {
        ParticleBody2D* p = Drop({-1.0f + i * 0.2f, 1});
        p->SetVelocity({0, -24});  // 0.48 a step: three diameters, five times the pin's thickness
        shots.push_back(p);
    }
    run.Step(1);
    for (auto* p : shots) EXPECT_GT(p->Position().y, 0.05f) << p->Position().x;
}

TEST_F(Particles, StaticParticlesHoldStillAndBlockTheOthers) {
    Wall(*run, "Floor", {0, -0.5f}, {10, 1});
    ParticleBody2D* post = Drop({0, 1});
    post->SetBodyType(RigidbodyType2D::Static);
    ParticleBody2D* falling = Drop({0.01f, 2}, "Stone", true);
    run.Step(2);
    EXPECT_EQ(post->Position(), (Vec2{0, 1}));
    EXPECT_EQ(post->Velocity(), (Vec2{0, 0}));
    // It rests on the post (or has rolled off it), never inside it.
    EXPECT_GE((falling->Position() - post->Position()).Magnitude(), 2 * kR - 0.01f);
}

TEST_F(Particles, GrainsPileUpAndCarryWhatLiesOnThem) {
    Container(2, 4);
    auto stones = Block({-0.9f, kR}, 12, 6, "Stone", true);
    run.Step(2);
    const float pile = Top(stones);
    EXPECT_NEAR(pile, kR + 5 * 2 * kR, 0.1f);  // six rows, barely squeezed
    Rigidbody2D* crate = Crate(*run, "Crate", {0, pile + 1}, {0.8f, 0.4f});
    crate->SetMass(2);
    run.Step(3);
    // It lies on the stones, not sunk into them.
    EXPECT_NEAR(Where(*crate).y, pile + kR + 0.2f, 0.06f);
    EXPECT_LT(crate->Velocity().Magnitude(), 0.05f);
}

TEST_F(Particles, LightBodiesFloatAndHeavyOnesSinkInALiquid) {
    struct Case {
        float mass;
        bool floats;
    };
    for (const Case c : {Case{0.25f, true}, Case{3.0f, false}}) {
        SCOPED_TRACE(c.mass);
        testing_support::TestRun fresh;
        std::swap(run.session, fresh.session);
        Container(3, 6);
        auto water = Block({-1.4f, 0.1f}, 18, 12);
        run.Step(2);
        const float surface = Top(water);
        Rigidbody2D* crate = Crate(*run, "Crate", {0, surface + 1.0f}, {0.8f, 0.8f});
        crate->SetMass(c.mass);
        crate->SetFreezeRotation(true);
        run.Step(6);
        if (c.floats)
            EXPECT_GT(Where(*crate).y, surface - 0.4f);
        else
            EXPECT_LT(Where(*crate).y, 0.8f);
    }
}

TEST_F(Particles, AStreamPushesABodyAlong) {
    Wall(*run, "Floor", {0, -0.5f}, {20, 1});
    Rigidbody2D* crate = Crate(*run, "Crate", {1, 0.3f}, {0.6f, 0.6f});
    crate->SetMass(0.5f);
    crate->SetSharedMaterial(PhysicsMaterial2D{0, 0});
    for (int i = 0; i < 60; ++i) {
        Drop({-1, 0.1f + (i % 4) * 2 * kR})->SetVelocity({6, 0});
        if (i % 4 == 3) run.Step(0.02f);
    }
    run.Step(1);
    EXPECT_GT(Where(*crate).x, 1.3f);
}

TEST_F(Particles, ForcesImpulsesGravityAndDragMoveAParticleAsABody) {
    ParticleBody2D* floating = Drop({0, 0});
    floating->SetGravityScale(0);
    floating->AddForce({1, 0}, ForceMode2D::Impulse);  // 0.025 kg: 40 m/s
    EXPECT_NEAR(floating->Velocity().x, 40.0f, 1e-4f);
    floating->SetVelocity({0, 0});
    floating->AddForce({1, 0});  // a newton on 0.025 kg for one step: 0.8 m/s
    run.Step(0.02f);
    EXPECT_NEAR(floating->Velocity().x, 0.8f, 1e-4f);
    run.Step(0.02f);
    EXPECT_NEAR(floating->Velocity().x, 0.8f, 1e-4f);  // spent: a force lasts one step

    ParticleBody2D* dragged = Drop({5, 0});
    dragged->SetDrag(10);
    ParticleBody2D* free = Drop({-5, 0});
    run.Step(0.5f);
    EXPECT_LT(std::fabs(dragged->Velocity().y), std::fabs(free->Velocity().y) * 0.5f);
    EXPECT_NEAR(free->Velocity().y, -9.81f * 0.5f, 0.05f);
}

TEST_F(Particles, MovedTransformsTeleportAndParentsCarryTheirParticles) {
    GameObject* holder = Place(*run, "Holder", {0, 0});
    ParticleBody2D* p = Drop({1, 0}, "Water", false, &holder->GetTransform());
    p->SetGravityScale(0);
    run.Step(0.02f);
    p->GetTransform().SetPosition({3, 4, 0});
    run.Step(0.02f);
    EXPECT_EQ(p->Position(), (Vec2{3, 4}));
    EXPECT_EQ(p->Velocity(), (Vec2{0, 0}));
    holder->GetTransform().SetPosition({-10, 0, 0});
    holder->GetTransform().SetLocalScale({2, 2, 1});
    run.Step(0.02f);
    EXPECT_NEAR(p->Position().x, -10 + 2 * 3, 1e-4f);
    EXPECT_NEAR(p->Position().y, 2 * 4, 1e-4f);
    EXPECT_NEAR(p->Radius(), 2 * kR, 1e-5f);  // the circle grows with its parent
    p->SetPosition({0, -1});
    EXPECT_EQ(Where(*p), (Vec2{0, -1}));
}

TEST_F(Particles, SwitchedOffParticlesLeaveTheSolverAndComeBackWhereTheyAre) {
    ParticleBody2D* p = Drop({0, 0});
    ParticleWorld& world = ParticleWorld::Of(*run);
    EXPECT_EQ(world.Count(), 1);
    run.Step(0.1f);
    const Vec2 v = p->Velocity();
    p->GetGameObject().SetActive(false);
    EXPECT_EQ(world.Count(), 0);
    EXPECT_FALSE(p->InWorld());
    EXPECT_EQ(p->Velocity(), v);  // kept while away
    p->GetTransform().SetPosition({5, 5, 0});
    p->GetGameObject().SetActive(true);
    EXPECT_EQ(world.Count(), 1);
    EXPECT_EQ(p->Position(), (Vec2{5, 5}));
    run->DestroyImmediate(&p->GetGameObject());
    EXPECT_EQ(world.Count(), 0);
}

// ---- contacts ---------------------------------------------------------------------------------

TEST_F(Particles, ParticlesOfDifferentTagsHearEachOtherAndOfOneTagDoNot) {
    // Three in a triangle, each touching the other two.
    ParticleBody2D* water = Drop({0, 0.5f}, "Water");
    ParticleBody2D* twin = Drop({2 * kR, 0.5f}, "Water");
    ParticleBody2D* magma = Drop({kR, 0.5f - 1.732f * kR}, "Magma");
    for (auto* p : {water, twin, magma}) {
        p->SetGravityScale(0);
        Listen(p->GetGameObject(), lines);
    }
    run.Step(0.04f);
    auto count = [&](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(count("Water enter Magma"), 2);
    EXPECT_EQ(count("Magma enter Water"), 2);
    EXPECT_EQ(lines.size(), 4u) << "water touching water is no event";
    lines.clear();
    ParticleWorld::Of(*run).ReportSameTag("Water");
    run.Step(0.04f);
    EXPECT_EQ(count("Water enter Water"), 2);
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(Particles, AParticleLandingOnABodyIsHeardOnBothSidesWithItsImpact) {
    Rigidbody2D* crate = Crate(*run, "Crate", {0, 0.5f}, {2, 1}, RigidbodyType2D::Kinematic);
    ContactLog* crateLog = Listen(crate->GetGameObject(), lines);
    ParticleBody2D* drop = Drop({0, 3});
    ContactLog* dropLog = Listen(drop->GetGameObject(), lines);
    run.Step(1);
    ASSERT_EQ(crateLog->Count("enter"), 1);
    ASSERT_EQ(dropLog->Count("enter"), 1);
    const Collision2D& seen = dropLog->enters[0];
    EXPECT_EQ(seen.collider, crate->GetComponent<BoxCollider2D>());
    EXPECT_EQ(seen.rigidbody, crate);
    EXPECT_EQ(seen.otherRigidbody, nullptr);                   // a particle's body is no Rigidbody2D…
    EXPECT_EQ(ParticleBody2D::Of(*seen.otherCollider), drop);  // … but it can be found
    // It fell about 2 m: the crate rushes up at it at about 6 m/s.
    EXPECT_GT(seen.relativeVelocity.y, 5.0f);
    ASSERT_EQ(seen.ContactCount(), 1);
    EXPECT_GT(seen.contacts[0].normal.y, 0.9f);  // pointing at the particle
    const Collision2D& felt = crateLog->enters[0];
    EXPECT_EQ(ParticleBody2D::Of(*felt.collider), drop);
    EXPECT_LT(felt.relativeVelocity.y, -5.0f);
    EXPECT_LT(felt.contacts[0].normal.y, -0.9f);
    run.Step(1);
    EXPECT_EQ(crateLog->Count("enter"), 1) << "a resting particle does not touch again and again";
    crate->GetGameObject().GetTransform().SetPosition({10, 0.5f, 0});
    run.Step(0.1f);
    EXPECT_EQ(dropLog->Count("exit"), 1);
    EXPECT_EQ(crateLog->Count("exit"), 1);
}

TEST_F(Particles, TriggerAreasHearWhatEntersThemBothWays) {
    // A particle's own trigger area around it, and a trigger of the world it falls through.
    GameObject* zone = Place(*run, "Zone", {0, 1});
    zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    ContactLog* zoneLog = Listen(*zone, lines);
    Rigidbody2D* crate = Crate(*run, "Crate", {3, 0.5f}, {1, 1}, RigidbodyType2D::Kinematic);
    ContactLog* crateLog = Listen(crate->GetGameObject(), lines);

    ParticleBody2D* gas = Drop({0, 3}, "Gas");
    GameObject* sense = Place(*run, "Sense", {0, 0}, &gas->GetTransform());
    auto* area = sense->AddComponent<ParticleCollider2D>();
    area->SetIsTrigger(true);
    area->SetRadius(0.3f);
    ContactLog* senseLog = Listen(*sense, lines);
    ContactLog* gasLog = Listen(gas->GetGameObject(), lines);
    run.Step(1);
    EXPECT_EQ(zoneLog->Count("trigger-enter"), 1);  // the zone heard the particle come…
    EXPECT_EQ(zoneLog->Count("trigger-exit"), 1);   // … and go on through
    EXPECT_EQ(gasLog->Count("trigger-enter"), 1);   // and so did the particle
    // Now its area meets the crate: the area and the particle's own object hear it.
    gas->SetPosition({3, 1.3f});
    gas->SetVelocity({0, 0});
    gas->SetGravityScale(0);
    run.Step(0.04f);
    EXPECT_EQ(senseLog->Count("trigger-enter Crate"), 1);
    EXPECT_EQ(gasLog->Count("trigger-enter Crate"), 1);
    EXPECT_EQ(crateLog->Count("trigger-enter Sense"), 1);
    EXPECT_EQ(crateLog->Count("enter Gas"), 0);  // the solid circle is still clear of it
    // Switched off, it leaves at once: the crate hears the exit before the next step.
    gas->GetGameObject().SetActive(false);
    EXPECT_EQ(crateLog->Count("trigger-exit Sense"), 1);
    EXPECT_EQ(senseLog->Count("trigger-exit"), 0);  // what leaves hears nothing
}

TEST_F(Particles, WhatLeavesBetweenStepsIsHeardOnceAndTouchesAnewWhenBack) {
    Rigidbody2D* crate = Crate(*run, "Crate", {0, 0.5f}, {3, 1}, RigidbodyType2D::Kinematic);
    ContactLog* crateLog = Listen(crate->GetGameObject(), lines);
    auto pile = Block({-0.8f, 1 + kR}, 8, 3, "Magma");
    run.Step(0.5f);
    const int resting = crateLog->Count("enter");
    ASSERT_GE(resting, 8);
    // Off and on again before the next step: it left, so it touches anew.
    pile[0]->GetGameObject().SetActive(false);
    EXPECT_EQ(crateLog->Count("exit"), 1);
    pile[0]->GetGameObject().SetActive(true);
    run.Step(0.04f);
    EXPECT_EQ(crateLog->Count("enter"), resting + 1);
    EXPECT_EQ(crateLog->Count("exit"), 1);
    // The whole pile cleared at once, as a level is: each that touched is heard leaving once.
    const int touching = crateLog->Count("enter") - crateLog->Count("exit");
    for (auto* p : pile) run->DestroyImmediate(&p->GetGameObject());
    EXPECT_EQ(crateLog->Count("exit"), 1 + touching);
    run.Step(0.04f);
    EXPECT_EQ(crateLog->Count("exit"), 1 + touching);
    EXPECT_EQ(ParticleWorld::Of(*run).Count(), 0);
}

TEST_F(Particles, AContactHandlerMayDestroyEitherSide) {
    Wall(*run, "Floor", {0, -0.5f}, {10, 1});
    auto drops = Block({-0.5f, 0.5f}, 6, 2, "Magma");
    ParticleBody2D* water = Drop({0, 0.9f}, "Water");
    ContactLog* log = Listen(water->GetGameObject(), lines);
    Runtime& rt = *run;
    log->onEnter = [&rt](const Collision2D& c) {
        rt.Destroy(c.gameObject);
        rt.DestroyImmediate(&c.otherCollider->GetGameObject());
    };
    run.Step(1);
    EXPECT_EQ(ParticleWorld::Of(*run).Count(), int(drops.size()) - 1);
}

TEST_F(Particles, TheSameSceneGivesTheSameBytes) {
    auto play = [] {
        testing_support::TestRun r;
        Wall(*r, "Floor", {0, -0.5f}, {6, 1});
        Wall(*r, "Ledge", {0.5f, 1.5f}, {2, 0.2f})->GetTransform().SetEulerAngles({0, 0, 20});
        Rigidbody2D* crate = Crate(*r, "Crate", {-1, 3}, {0.5f, 0.5f});
        std::vector<ParticleBody2D*> ps;
        for (int i = 0; i < 300; ++i) {
            GameObject* g =
                Place(*r, i % 3 ? "Water" : "Stone", {-1.5f + (i % 20) * 0.15f, 2 + (i / 20) * 0.15f});
            g->SetTag(g->Name());
            auto* b = g->AddComponent<ParticleBody2D>();
            if (i % 3 == 0) {
                ParticleMaterial m;
                m.kind = ParticleMaterial::Kind::Grain;
                b->SetMaterial(m);
            }
            g->AddComponent<ParticleCollider2D>()->SetRadius(kR);
            ps.push_back(b);
        }
        r.Step(3);
        std::vector<float> out;
        for (auto* p : ps)
            out.insert(out.end(), {p->Position().x, p->Position().y, p->Velocity().x, p->Velocity().y});
        out.push_back(Where(*crate).x);
        out.push_back(Where(*crate).y);
        return out;
    };
    const std::vector<float> a = play(), b = play();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST_F(Particles, AColliderWithoutABodyIsTold) {
    LogCapture logs;
    Place(*run, "Loose", {0, 0})->AddComponent<ParticleCollider2D>();
    EXPECT_NE(logs.Text().find("has a ParticleCollider2D but no ParticleBody2D"), std::string::npos);
}

}  // namespace
