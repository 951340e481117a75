// Bodies under the fixed step: settling, body types, transform sync both ways, mass, constraints,
// activation and determinism.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "physics_helpers.h"

using namespace physics_test;

namespace {

struct Physics : ::testing::Test {
    testing_support::TestRun run;
    PhysicsWorld& World() { return *run->Physics(); }
};

TEST_F(Physics, EveryRunHasAWorldWithTheProjectGravity) {
    ASSERT_NE(run->Physics(), nullptr);
    EXPECT_FLOAT_EQ(World().Gravity().y, -9.81f);
    EXPECT_EQ(World().Settings().velocityIterations, 8);
    EXPECT_EQ(World().Settings().positionIterations, 3);
}

// Each kind of collider comes to rest with its lowest point on the floor.
struct Resting {
    const char* name;
    std::function<void(GameObject&)> build;
    float restY;
};

TEST_F(Physics, EachColliderKindSettlesOnTheFloorAtItsOwnHeight) {
    const std::vector<Resting> cases = {
        {"box",
         [](GameObject& g) {
             g.AddComponent<BoxCollider2D>()->SetSize({1, 1});
         },
         0.5f},
        {"wide box",
         [](GameObject& g) {
             g.AddComponent<BoxCollider2D>()->SetSize({3, 0.4f});
         },
         0.2f},
        {"offset box",
         [](GameObject& g) {
             auto* b = g.AddComponent<BoxCollider2D>();
             b->SetSize({1, 1});
             b->SetOffset({0, 1});
         },
         -0.5f},
        {"circle", [](GameObject& g) { g.AddComponent<CircleCollider2D>()->SetRadius(0.25f); }, 0.25f},
        {"capsule",
         [](GameObject& g) {
             g.AddComponent<CapsuleCollider2D>()->SetSize({0.5f, 2});
         },
         1.0f},
        {"lying capsule",
         [](GameObject& g) {
             auto* c = g.AddComponent<CapsuleCollider2D>();
             c->SetSize({2, 0.5f});
             c->SetDirection(CapsuleDirection2D::Horizontal);
         },
         0.25f},
        {"triangle",
         [](GameObject& g) {
             g.AddComponent<PolygonCollider2D>()->SetPoints({{-1, -0.5f}, {1, -0.5f}, {0, 0.5f}});
         },
         0.5f},
        // An L: concave, so it is split into convex pieces; it rests on its long foot.
        {"concave L",
         [](GameObject& g) {
             g.AddComponent<PolygonCollider2D>()->SetPoints(
                 {{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}});
         },
         1.0f},
        // Ten corners of a convex shape: more than one solver polygon holds.
        {"decagon",
         [](GameObject& g) {
             std::vector<Vec2> pts;
             for (int i = 0; i < 10; ++i)
                 pts.push_back({std::cos(i * 2 * kPi / 10), std::sin(i * 2 * kPi / 10)});
             g.AddComponent<PolygonCollider2D>()->SetPoints(pts);
         },
         0.951f},
        // Scale goes into the shape: a unit box scaled to half height rests at a quarter.
        {"scaled box",
         [](GameObject& g) {
             g.GetTransform().SetLocalScale({2, 0.5f, 1});
             g.AddComponent<BoxCollider2D>();
         },
         0.25f},
    };
    for (const Resting& c : cases) {
        testing_support::TestRun r;
        Floor(*r);
        GameObject* g = Place(*r, c.name, {0, 4});
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetFreezeRotation(true);
        c.build(*g);
        r.Step(3);
        EXPECT_NEAR(Where(*g).y, c.restY, 0.02f) << c.name;
        EXPECT_NEAR(rb->Velocity().y, 0, 0.05f) << c.name;
    }
}

TEST_F(Physics, AFallingBodyWritesItsTransformEveryStep) {
    Floor(*run);
    Rigidbody2D* box = Crate(*run, "Box", {0, 10});
    run->Frame(0.02f);
    float y1 = Where(*box).y;
    EXPECT_LT(y1, 10.0f);
    EXPECT_FLOAT_EQ(y1, box->Position().y);
    run->Frame(0.02f);
    EXPECT_LT(Where(*box).y, y1);
    // Free fall: v = g t after 0.04 s (the solver integrates velocity first).
    EXPECT_NEAR(box->Velocity().y, -9.81f * 0.04f, 1e-4f);
}

TEST_F(Physics, ATransformMovedByCodeTeleportsAndWakesTheBody) {
    Floor(*run);
    Rigidbody2D* box = Crate(*run, "Box", {0, 0.5f});
    run.Step(3);
    ASSERT_TRUE(box->IsSleeping());
    // A sleeping body moved by code must not hang in the air.
    box->GetTransform().SetPosition({3, 5, 0});
    run->Frame(0.02f);
    EXPECT_TRUE(box->IsAwake());
    EXPECT_NEAR(box->Position().x, 3, 1e-5f);
    EXPECT_LT(box->Position().y, 5.0f);
    run.Step(2);
    EXPECT_NEAR(Where(*box).y, 0.5f, 0.02f);
    EXPECT_NEAR(Where(*box).x, 3, 1e-4f);
}

TEST_F(Physics, SpinningWritesRotationOnTopOfAMirroredTransform) {
    World().SetGravity({0, 0});
    GameObject* g = Place(*run, "Spinner", {0, 0});
    g->GetTransform().SetEulerAngles({0, 180, 0});  // looking left
    auto* rb = g->AddComponent<Rigidbody2D>();
    g->AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
    rb->SetAngularDrag(0);
    rb->SetAngularVelocity(90);
    run.Step(1);
    // A quarter turn counter-clockwise: the right axis, which pointed left, now points down;
    // the mirroring about the vertical axis stays. The body's angle is that of the right axis.
    Vec3 right = g->GetTransform().Right();
    EXPECT_NEAR(right.x, 0, 0.01f);
    EXPECT_NEAR(right.y, -1, 0.01f);
    EXPECT_NEAR(g->GetTransform().Forward().z, -1, 1e-3f);
    EXPECT_NEAR(rb->Rotation(), 270, 0.5f);
}

TEST_F(Physics, BodyTypesSwitchWhileRunning) {
    Floor(*run);
    Rigidbody2D* box = Crate(*run, "Box", {0, 5});
    run.Step(0.2f);
    // Kinematic: gravity no longer acts, the velocity it is given carries it.
    box->SetBodyType(RigidbodyType2D::Kinematic);
    EXPECT_TRUE(box->IsKinematic());
    box->SetVelocity({0, 0});
    float y = Where(*box).y;
    run.Step(1);
    EXPECT_FLOAT_EQ(Where(*box).y, y);
    box->SetVelocity({1, 0});
    run.Step(1);
    EXPECT_NEAR(Where(*box).x, 1, 1e-3f);
    EXPECT_FLOAT_EQ(Where(*box).y, y);
    // Back to dynamic: it falls onto the floor.
    box->SetBodyType(RigidbodyType2D::Dynamic);
    run.Step(3);
    EXPECT_NEAR(Where(*box).y, 0.5f, 0.02f);
    // Static: a shelf that something else lands on.
    box->SetBodyType(RigidbodyType2D::Static);
    Rigidbody2D* top = Crate(*run, "Top", {Where(*box).x, 4});
    run.Step(3);
    EXPECT_NEAR(Where(*top).y, 1.5f, 0.04f);  // two skins of 0.015 between them
    EXPECT_NEAR(Where(*box).y, 0.5f, 0.02f);
}

TEST_F(Physics, GravityScaleAndDrag) {
    World().SetGravity({0, -10});
    Rigidbody2D* floating = Crate(*run, "Floating", {0, 0});
    floating->SetGravityScale(0);
    Rigidbody2D* heavy = Crate(*run, "Heavy", {3, 0});
    heavy->SetGravityScale(2);
    Rigidbody2D* dragged = Crate(*run, "Dragged", {6, 0});
    dragged->SetDrag(5);
    run.Step(1);
    EXPECT_FLOAT_EQ(Where(*floating).y, 0);
    EXPECT_NEAR(heavy->Velocity().y, -20, 0.01f);
    // Drag holds it near its terminal speed g / drag.
    EXPECT_NEAR(dragged->Velocity().y, -2, 0.1f);
}

TEST_F(Physics, MassIsOneUnlessSetOrDerivedFromArea) {
    Rigidbody2D* big = Crate(*run, "Big", {0, 0}, {3, 3});
    Rigidbody2D* auto_ = Crate(*run, "Auto", {5, 0}, {2, 1});
    auto_->SetUseAutoMass(true);
    EXPECT_FLOAT_EQ(big->Mass(), 1);
    EXPECT_NEAR(auto_->Mass(), 2, 1e-4f);  // area 2 × density 1
    big->SetMass(10000);
    EXPECT_FLOAT_EQ(big->Mass(), 10000);
    // The set mass survives a change of shape.
    big->GetComponent<BoxCollider2D>()->SetSize({1, 1});
    EXPECT_FLOAT_EQ(big->Mass(), 10000);

    World().SetGravity({0, 0});
    big->SetMass(4);
    big->AddForce({8, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(big->Velocity().x, 2, 1e-5f);
    big->SetVelocity({});
    big->AddForce({8, 0});  // a force acts over the next step only
    run->Frame(0.02f);
    EXPECT_NEAR(big->Velocity().x, 8.0f / 4 * 0.02f, 1e-5f);
    run->Frame(0.02f);
    EXPECT_NEAR(big->Velocity().x, 8.0f / 4 * 0.02f, 1e-5f);
}

TEST_F(Physics, FrozenAxesStayPut) {
    World().SetGravity({0, 0});
    Rigidbody2D* rail = Crate(*run, "Rail", {0, 0});
    rail->SetConstraints(RigidbodyConstraints2D::FreezePositionX);
    rail->SetVelocity({3, 2});
    Rigidbody2D* knocked = Crate(*run, "Knocked", {5, 0});
    knocked->SetFreezeRotation(true);
    knocked->AddForceAtPosition({0, 5}, {5.5f, 0}, ForceMode2D::Impulse);
    run.Step(1);
    EXPECT_FLOAT_EQ(Where(*rail).x, 0);
    EXPECT_NEAR(Where(*rail).y, 2, 0.01f);
    EXPECT_FLOAT_EQ(knocked->Rotation(), 0);
    EXPECT_NEAR(knocked->Velocity().y, 5, 1e-4f);
}

TEST_F(Physics, ColliderOnAChildRidesOnTheParentsBody) {
    Floor(*run);
    GameObject* cart = Place(*run, "Cart", {0, 3});
    auto* rb = cart->AddComponent<Rigidbody2D>();
    rb->SetFreezeRotation(true);
    GameObject* wheel = Place(*run, "Wheel", {0, -1}, &cart->GetTransform());
    wheel->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    EXPECT_EQ(wheel->GetComponent<CircleCollider2D>()->AttachedRigidbody(), rb);
    EXPECT_EQ(World().BodyCount(), 2);  // the floor's own and the cart's: the wheel has none
    run.Step(3);
    // The wheel holds the cart up: cart at 1.5, wheel at 0.5.
    EXPECT_NEAR(Where(*cart).y, 1.5f, 0.02f);
    EXPECT_NEAR(Where(*wheel).y, 0.5f, 0.02f);

    // Moving the child by code changes the shape on the body.
    wheel->GetTransform().SetLocalPosition({0, -2});
    run.Step(2);
    EXPECT_NEAR(Where(*cart).y, 2.5f, 0.03f);
}

TEST_F(Physics, AColliderMovesToABodyAddedLaterAndBackWhenItGoes) {
    Floor(*run);
    GameObject* g = Place(*run, "Late", {0, 3});
    auto* box = g->AddComponent<BoxCollider2D>();
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    run.Step(0.5f);
    EXPECT_FLOAT_EQ(Where(*g).y, 3);  // a static body of its own
    auto* rb = g->AddComponent<Rigidbody2D>();
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    run.Step(3);
    EXPECT_NEAR(Where(*g).y, 0.5f, 0.02f);
    run->DestroyImmediate(rb);
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(box->InWorld());
}

TEST_F(Physics, AStaticColliderMovedByCodeMovesItsBody) {
    BoxCollider2D* wall = Wall(*run, "Wall", {5, 0}, {1, 4});
    EXPECT_NEAR(World().Raycast({0, 0}, {1, 0}).distance, 4.5f, 1e-3f);
    wall->GetTransform().SetPosition({8, 0, 0});
    run->Frame(0.02f);
    EXPECT_NEAR(World().Raycast({0, 0}, {1, 0}).distance, 7.5f, 1e-3f);
    // Queries in between see the world as the last step left it, unless asked to sync.
    wall->GetTransform().SetPosition({3, 0, 0});
    EXPECT_NEAR(World().Raycast({0, 0}, {1, 0}).distance, 7.5f, 1e-3f);
    World().SyncTransforms();
    EXPECT_NEAR(World().Raycast({0, 0}, {1, 0}).distance, 2.5f, 1e-3f);
}

TEST_F(Physics, SwitchingAnObjectOffTakesItOutOfTheWorldAndBack) {
    World().SetGravity({0, 0});
    Rigidbody2D* box = Crate(*run, "Box", {2, 0});
    box->SetVelocity({1, 0});
    const int bodies = World().BodyCount();
    box->GetGameObject().SetActive(false);
    EXPECT_EQ(World().BodyCount(), bodies - 1);
    EXPECT_FALSE(World().Raycast({0, 0}, {1, 0}));
    run.Step(1);
    EXPECT_FLOAT_EQ(Where(*box).x, 2);
    box->GetGameObject().SetActive(true);
    EXPECT_EQ(World().BodyCount(), bodies);
    EXPECT_TRUE(World().Raycast({0, 0}, {1, 0}));
    EXPECT_FLOAT_EQ(box->Velocity().x, 1);  // it goes on where it stopped
    run.Step(1);
    EXPECT_NEAR(Where(*box).x, 3, 1e-3f);

    // Not simulated: it stays, takes no part in contacts and queries.
    box->SetSimulated(false);
    run.Step(1);
    EXPECT_NEAR(Where(*box).x, 3, 1e-3f);
    EXPECT_FALSE(World().Raycast({0, 0}, {1, 0}));
}

TEST_F(Physics, MovePositionPushesWhatLiesInTheWay) {
    Floor(*run);
    Rigidbody2D* pusher = Crate(*run, "Pusher", {-3, 0.5f}, {1, 1}, RigidbodyType2D::Kinematic);
    Rigidbody2D* crate = Crate(*run, "Crate", {0, 0.5f});
    for (int i = 1; i <= 100; ++i) {
        pusher->MovePosition({-3 + 0.04f * i, 0.5f});
        run->Frame(0.02f);
    }
    EXPECT_NEAR(Where(*pusher).x, 1, 1e-3f);
    EXPECT_FLOAT_EQ(pusher->Velocity().x, 0);  // the move's velocity is not kept
    EXPECT_GT(Where(*crate).x, 1.9f);          // pushed along in front of it
}

// Two runs of the same scene give the same numbers, bit for bit.
std::vector<float> PlayScene() {
    testing_support::TestRun r;
    Floor(*r, 12);
    Wall(*r, "Left", {-6, 5}, {1, 12});
    Wall(*r, "Right", {6, 5}, {1, 12});
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 40; ++i) {
        Vec2 at{-4.5f + (i % 9) * 1.1f, 2 + (i / 9) * 1.2f + (i % 3) * 0.13f};
        bodies.push_back(i % 2 ? Ball(*r, "B", at, 0.4f) : Crate(*r, "C", at, {0.7f, 0.7f}));
    }
    r.Step(4);
    std::vector<float> out;
    for (auto* b : bodies) {
        out.push_back(Where(*b).x);
        out.push_back(Where(*b).y);
        out.push_back(b->Rotation());
    }
    return out;
}

TEST(PhysicsDeterminism, IdenticalRunsGiveBitIdenticalPositions) {
    auto a = PlayScene();
    auto b = PlayScene();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

TEST_F(Physics, BodiesAndCollidersLoadFromATemplate) {
    const char* text = R"({
      "name": "Drop",
      "children": [
        {"name": "Ground", "layer": "Ground", "position": [0, -0.5],
         "components": [{"type": "BoxCollider2D", "size": [10, 1]}]},
        {"name": "Rock", "position": [0, 5], "tag": "Stone",
         "components": [
           {"type": "Rigidbody2D", "mass": 3, "gravityScale": 2, "constraints": 4},
           {"type": "CircleCollider2D", "radius": 0.5, "material": {"friction": 2, "bounciness": 0}}]}
      ]})";
    engine::OwnedTemplate t = run->Templates().Parse(text, "drop");
    ASSERT_NE(t, nullptr);
    GameObject* level = run->Instantiate(*t);
    ASSERT_NE(level->GetTransform().Find("Rock"), nullptr);
    GameObject* rock = &level->GetTransform().Find("Rock")->Owner();
    auto* rb = rock->GetComponent<Rigidbody2D>();
    EXPECT_FLOAT_EQ(rb->Mass(), 3);
    EXPECT_FLOAT_EQ(rb->GravityScale(), 2);
    EXPECT_TRUE(rb->FreezeRotation());
    ASSERT_NE(rock->GetComponent<CircleCollider2D>()->SharedMaterial(), nullptr);
    EXPECT_FLOAT_EQ(rock->GetComponent<CircleCollider2D>()->SharedMaterial()->friction, 2);
    run.Step(2);
    EXPECT_NEAR(Where(*rock).y, 0.5f, 0.02f);
}

}  // namespace

namespace {

// Materials by asset path, from a folder of its own.
struct Materials : ::testing::Test {
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("pinfall-materials-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::create_directories(root / "PhysicsMaterials");
        std::ofstream(root / "PhysicsMaterials" / "Ice.json") << R"({"friction": 0, "bounciness": 0})";
        std::ofstream(root / "PhysicsMaterials" / "Rubber.json") << R"({"friction": 1, "bounciness": 0.8})";
        std::ofstream(root / "PhysicsMaterials" / "Broken.json") << R"({"friction": "lots"})";
    }
    void TearDown() override { std::filesystem::remove_all(root); }
};

TEST_F(Materials, SharedMaterialsChangeSlidingAndBouncing) {
    testing_support::TestRun run(root.string());
    Floor(*run, 100);
    Rigidbody2D* plain = Crate(*run, "Plain", {0, 0.5f});
    Rigidbody2D* icy = Crate(*run, "Icy", {0, 3.5f});
    Wall(*run, "Shelf", {-5, 2.5f}, {20, 1})->SetSharedMaterialPath("PhysicsMaterials/Ice");
    icy->GetComponent<BoxCollider2D>()->SetSharedMaterialPath("PhysicsMaterials/Ice");
    Rigidbody2D* ball = Ball(*run, "Ball", {10, 5});
    ball->SetSharedMaterialPath("PhysicsMaterials/Rubber");  // the body's material, for colliders without one
    EXPECT_FLOAT_EQ(ball->GetComponent<CircleCollider2D>()->Bounciness(), 0.8f);
    run.Step(0.5f);
    plain->SetVelocity({3, 0});
    icy->SetVelocity({3, 0});
    run.Step(1);
    EXPECT_LT(Where(*plain).x, 1.5f);      // friction 0.4 stops it within a metre or so
    EXPECT_NEAR(Where(*icy).x, 3, 0.05f);  // ice against ice: it keeps its speed
    // A rubber ball dropped from 4.5 m comes back up most of the way at least once.
    float peak = 0;
    bool landed = false;
    for (int i = 0; i < 150; ++i) {
        run->Frame(0.02f);
        if (Where(*ball).y < 0.6f) landed = true;
        if (landed) peak = std::max(peak, Where(*ball).y);
    }
    EXPECT_GT(peak, 2.0f);
}

TEST_F(Materials, ABrokenOrMissingMaterialIsReportedOnceAndTheDefaultUsed) {
    testing_support::TestRun run(root.string());
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        auto* a = Wall(*run, "A", {3.0f * i, 0}, {1, 1});
        a->SetSharedMaterialPath("PhysicsMaterials/Broken");
        auto* b = Wall(*run, "B", {3.0f * i, 5}, {1, 1});
        b->SetSharedMaterialPath("PhysicsMaterials/Nowhere");
        EXPECT_FLOAT_EQ(a->Friction(), 0.4f);
        EXPECT_FLOAT_EQ(b->Friction(), 0.4f);
    }
    EXPECT_EQ(log.Count("Broken"), 1u);
    EXPECT_EQ(log.Count("Nowhere"), 1u);
}

TEST(PhysicsEdges, AnEdgeChainIsGroundThatBallsRollDownAndRestOn) {
    testing_support::TestRun run;
    // A valley: down from the left, flat, up to the right.
    GameObject* ground = Place(*run, "Valley", {0, 0});
    ground->AddComponent<EdgeCollider2D>()->SetPoints({{-6, 4}, {-2, 0}, {2, 0}, {6, 4}});
    Rigidbody2D* ball = Ball(*run, "Ball", {-5, 5}, 0.25f);
    ball->SetAngularDrag(2);
    ball->SetDrag(0.5f);
    run.Step(12);
    EXPECT_NEAR(Where(*ball).y, 0.25f, 0.02f);
    EXPECT_LT(std::fabs(Where(*ball).x), 2.0f);
    // Solid from both sides, for rays too.
    EXPECT_NEAR(run->Physics()->Raycast({3, -2}, {0, 1}, 10, LayerMask{}).distance, 3, 1e-3f);
    EXPECT_NEAR(run->Physics()->Raycast({3, 5}, {0, -1}, 10, LayerMask{}).distance, 4, 1e-3f);
}

}  // namespace
