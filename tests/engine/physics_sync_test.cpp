// Bodies and transforms in step when only what moved is looked at: sleeping bodies moved every way
// code can move them, bodies the solver wakes by itself, colliders leaving the world, and the
// slots their states leave behind.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../../engine/src/physics_slots.h"
#include "engine/tween.h"
#include "physics_helpers.h"

using namespace physics_test;

namespace {

struct Sync : ::testing::Test {
    std::vector<std::string> lines;  // outlives the run, which sends exits as it ends
    testing_support::TestRun run;
    PhysicsWorld& World() { return *run->Physics(); }

    void SettleAsleep(const std::vector<Rigidbody2D*>& bodies) {
        for (int i = 0; i < 500; ++i) {
            bool asleep = true;
            for (auto* b : bodies) asleep = asleep && b->IsSleeping();
            if (asleep) return;
            run->Frame(0.02f);
        }
        FAIL() << "the scene never fell asleep";
    }
    bool Heard(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// Every body's transform says where its body is, after every step.
void ExpectInStep(const std::vector<Rigidbody2D*>& bodies, const std::string& when) {
    for (auto* rb : bodies) {
        const Transform& t = rb->GetTransform();
        EXPECT_EQ(t.Position().x, rb->Position().x) << rb->Name() << " " << when;
        EXPECT_EQ(t.Position().y, rb->Position().y) << rb->Name() << " " << when;
        float angle =
            std::atan2((t.Rotation() * Vec3{1, 0, 0}).y, (t.Rotation() * Vec3{1, 0, 0}).x) * kRad2Deg;
        float diff = std::remainder(angle - rb->Rotation(), 360.0f);
        EXPECT_NEAR(diff, 0, 1e-3f) << rb->Name() << " " << when;
    }
}

// A crate asleep on the floor is moved by code, each way code can move it, to rest on a ledge
// at x = 6: it wakes where it is put, leaves the floor and lands on the ledge.
struct Move {
    const char* how;
    bool underHolder;  // the crate hangs below an empty "Holder" object at the origin
    std::function<void(Runtime&, Rigidbody2D&)> move;
};

TEST_F(Sync, ASleepingBodyMovedByCodeWakesAndItsContactsFollow) {
    const std::vector<Move> moves = {
        {"its position", false,
         [](Runtime&, Rigidbody2D& rb) {
             rb.GetTransform().SetPosition({6, 4, 0});
         }},
        {"its local position", false,
         [](Runtime&, Rigidbody2D& rb) {
             rb.GetTransform().SetLocalPosition({6, 4, 0});
         }},
        {"the rigidbody", false,
         [](Runtime&, Rigidbody2D& rb) {
             rb.SetPosition({6, 4});
         }},
        {"a tween", false,
         [](Runtime& rt, Rigidbody2D& rb) {
             rt.GetTweens().Move(rb.GetGameObject(), {6, 4, 0}, 0.1f);
         }},
        {"its parent's move", true,
         [](Runtime&, Rigidbody2D& rb) {
             rb.GetTransform().Parent()->SetPosition({6, 3.5f, 0});
         }},
        {"a tween of its parent", true,
         [](Runtime& rt, Rigidbody2D& rb) {
             rt.GetTweens().Move(rb.GetTransform().Parent()->Owner(), {6, 3.5f, 0}, 0.1f);
         }},
        {"a new parent, keeping its local place", false,
         [](Runtime& rt, Rigidbody2D& rb) {
             GameObject* mount = rt.CreateObject("Mount");
             mount->GetTransform().SetPosition({6, 3.5f, 0});
             rb.GetTransform().SetParent(&mount->GetTransform(), false);
         }},
        {"its parent's turn", true,
         [](Runtime&, Rigidbody2D& rb) {
             // A half turn about (3, 0) carries the crate from 4 below it to 4 above x = 6.
             Transform* holder = rb.GetTransform().Parent();
             holder->SetPosition({3, 0, 0});
             rb.GetTransform().SetLocalPosition({-3, -4, 0});
             holder->SetEulerAngles({0, 0, 180});
         }},
    };
    for (const Move& m : moves) {
        std::vector<std::string> heard;
        testing_support::TestRun r;
        Floor(*r, 6);                          // x from -3 to 3
        Wall(*r, "Ledge", {6, 1.5f}, {2, 1});  // its top at y = 2
        Transform* holder = m.underHolder ? &Place(*r, "Holder", {0, 0})->GetTransform() : nullptr;
        Rigidbody2D* crate = Crate(*r, "Crate", {0, 0.5f});
        if (holder) crate->GetTransform().SetParent(holder);
        Listen(crate->GetGameObject(), heard);
        for (int i = 0; i < 200 && !crate->IsSleeping(); ++i) r->Frame(0.02f);
        ASSERT_TRUE(crate->IsSleeping()) << m.how;
        ASSERT_EQ(heard, std::vector<std::string>{"Crate enter Floor"}) << m.how;

        m.move(*r, *crate);
        r.Step(1.5f);
        EXPECT_NEAR(Where(*crate).x, 6, 0.01f) << m.how;
        EXPECT_NEAR(Where(*crate).y, 2.5f, 0.02f) << m.how;
        ExpectInStep({crate}, m.how);
        EXPECT_EQ(heard,
                  (std::vector<std::string>{"Crate enter Floor", "Crate exit Floor", "Crate enter Ledge"}))
            << m.how;
    }
}

// A kinematic sensor riding below a falling crate (a character's reach, say) is carried by the
// hierarchy, not the solver: its body follows its transform wherever the crate's body takes it.
TEST_F(Sync, ABodyBelowAFallingBodyFollowsItsTransform) {
    Floor(*run);
    Rigidbody2D* crate = Crate(*run, "Crate", {0, 5});
    GameObject* reach = Place(*run, "Reach", {1, 0}, &crate->GetTransform());
    auto* sensor = reach->AddComponent<Rigidbody2D>();
    sensor->SetBodyType(RigidbodyType2D::Kinematic);
    auto* circle = reach->AddComponent<CircleCollider2D>();
    circle->SetIsTrigger(true);
    for (int step = 0; step < 100; ++step) {
        run->Frame(0.02f);
        World().SyncTransforms();  // the sensor's body follows before the next step, as any moved transform
        ExpectInStep({crate, sensor}, "at step " + std::to_string(step));
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_NEAR(sensor->Position().x, 1, 1e-4f);
    EXPECT_NEAR(sensor->Position().y, 0.5f, 0.02f);
}

// Switched static on its way down (taken by a portal, say) and back: it falls on, and its
// transform with it.
TEST_F(Sync, ABodyMadeStaticAndDynamicAgainKeepsWritingItsTransform) {
    Floor(*run);
    Rigidbody2D* crate = Crate(*run, "Crate", {0, 5});
    run.Step(0.2f);
    crate->SetBodyType(RigidbodyType2D::Static);
    const float held = Where(*crate).y;
    run.Step(0.5f);
    EXPECT_EQ(Where(*crate).y, held);
    crate->SetBodyType(RigidbodyType2D::Dynamic);
    run.Step(2);
    EXPECT_NEAR(Where(*crate).y, 0.5f, 0.02f);
    ExpectInStep({crate}, "at rest");
}

TEST_F(Sync, AWallMovedFromUnderASleepingCrateLetsItFall) {
    Floor(*run);
    BoxCollider2D* shelf = Wall(*run, "Shelf", {0, 3}, {2, 0.5f});
    Rigidbody2D* crate = Crate(*run, "Crate", {0, 3.75f});
    Listen(crate->GetGameObject(), lines);
    SettleAsleep({crate});
    shelf->GetTransform().SetPosition({8, 3, 0});
    run.Step(1.5f);
    EXPECT_NEAR(Where(*crate).y, 0.5f, 0.02f);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Crate enter Shelf", "Crate exit Shelf", "Crate enter Floor"}));
}

TEST_F(Sync, AColliderReshapedThroughItsTransformWhileAsleepIsRebuilt) {
    Floor(*run);
    GameObject* g = Place(*run, "Crate", {0, 0.5f});
    auto* rb = g->AddComponent<Rigidbody2D>();
    GameObject* foot = Place(*run, "Foot", {0, 0}, &g->GetTransform());
    foot->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    SettleAsleep({rb});
    EXPECT_FALSE(World().OverlapPoint({0, 1.5f}));
    // Twice as tall about its own centre: the body rises onto the taller foot's bottom.
    foot->GetTransform().SetLocalScale({1, 2, 1});
    run.Step(1);
    EXPECT_TRUE(World().OverlapPoint({0, 1.9f}));
    EXPECT_NEAR(Where(*g).y, 1.0f, 0.02f);
}

TEST_F(Sync, ALayerChangedWhileAsleepRefiltersItsCollider) {
    World().IgnoreLayerCollision(0, 8);
    Floor(*run);
    Rigidbody2D* crate = Crate(*run, "Crate", {0, 0.5f});
    Listen(crate->GetGameObject(), lines);
    SettleAsleep({crate});
    crate->GetGameObject().SetLayer(8);
    run->Frame(0.02f);
    EXPECT_TRUE(Heard("Crate exit Floor"));
    EXPECT_FALSE(crate->IsTouching(*run->Find("Floor")->GetComponent<Collider2D>()));
    run.Step(0.5f);
    EXPECT_LT(Where(*crate).y, 0);  // through the floor it no longer meets
}

// A tower asleep on the floor is knocked over by one ball rolling into its foot: the solver wakes
// the tower through their contacts, and every body it moves must write its transform.
TEST_F(Sync, BodiesTheSolverWakesByItselfWriteTheirTransforms) {
    Floor(*run, 40);
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 12; ++i)
        bodies.push_back(Crate(*run, "Block_" + std::to_string(i), {0, 0.5f + i * 1.0f}));
    SettleAsleep(bodies);
    Rigidbody2D* ball = Ball(*run, "Ball", {-6, 0.5f});
    ball->SetVelocity({14, 0});
    bodies.push_back(ball);
    bool toppled = false;
    for (int step = 0; step < 200; ++step) {
        run->Frame(0.02f);
        ExpectInStep(bodies, "at step " + std::to_string(step));
        if (::testing::Test::HasFailure()) return;
        toppled = toppled || std::fabs(Where(*bodies[11]).x) > 1;
    }
    EXPECT_TRUE(toppled) << "the ball never reached the tower";
}

// A settled pile on a kinematic shelf, the shelf slid away by a tween on its parent: everything
// falls at once, then comes to rest again in a heap on the floor.
TEST_F(Sync, APileFallingAndSettlingAgainStaysInStep) {
    Floor(*run, 30);
    GameObject* rig = Place(*run, "Rig", {0, 0});
    GameObject* shelf = Place(*run, "Shelf", {0, 4}, &rig->GetTransform());
    shelf->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    shelf->AddComponent<BoxCollider2D>()->SetSize({8, 0.5f});
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 24; ++i) {
        Vec2 at{-3.3f + (i % 8) * 0.9f, 4.6f + (i / 8) * 0.9f};
        bodies.push_back(i % 2 ? Ball(*run, "Ball_" + std::to_string(i), at, 0.4f)
                               : Crate(*run, "Crate_" + std::to_string(i), at, {0.7f, 0.7f}));
    }
    SettleAsleep(bodies);
    run->GetTweens().Move(*rig, {12, 0, 0}, 0.5f);
    for (int step = 0; step < 400; ++step) {
        run->Frame(0.02f);
        ExpectInStep(bodies, "at step " + std::to_string(step));
        if (::testing::Test::HasFailure()) return;
    }
    for (auto* b : bodies) EXPECT_LT(Where(*b).y, 3.0f) << b->Name();
    SettleAsleep(bodies);
}

TEST_F(Sync, AColliderThatLeftTheWorldReadsAsNone) {
    Floor(*run);
    Rigidbody2D* crate = Crate(*run, "Crate", {0, 0.5f});
    run.Step(0.5f);
    auto* box = crate->GetComponent<BoxCollider2D>();
    Collider2D* floor = run->Find("Floor")->GetComponent<Collider2D>();
    ASSERT_TRUE(box->IsTouching(*floor));
    box->SetEnabled(false);
    EXPECT_FALSE(box->InWorld());
    EXPECT_EQ(box->AttachedRigidbody(), nullptr);
    EXPECT_FALSE(box->IsTouching(*floor));
    EXPECT_FALSE(box->IsTouchingLayers());
    EXPECT_FALSE(box->OverlapPoint({0, 0.5f}));
    EXPECT_EQ(box->Bounds().width, 0);
    EXPECT_TRUE(crate->AttachedColliders().empty());
    // The next collider takes the freed slot; the old one still reads as none, the new one as itself.
    auto* ball = crate->GetGameObject().AddComponent<CircleCollider2D>();
    EXPECT_FALSE(box->InWorld());
    EXPECT_TRUE(ball->InWorld());
    EXPECT_EQ(crate->AttachedColliders(), std::vector<Collider2D*>{ball});
    run.Step(0.5f);
    EXPECT_TRUE(ball->IsTouching(*floor));
    EXPECT_FALSE(box->IsTouching(*floor));
}

TEST(PhysicsSlots, AFreedSlotIsReusedAndTheOldHandleNamesNothing) {
    physics_detail::SlotArray<int> slots;
    auto first = slots.Make();
    *slots.Get(first) = 7;
    auto second = slots.Make();
    EXPECT_NE(first.index, second.index);
    EXPECT_EQ(slots.Get(physics_detail::Handle<int>{}), nullptr);
    slots.Drop(first);
    EXPECT_EQ(slots.Get(first), nullptr);
    slots.Drop(first);  // twice is nothing
    EXPECT_EQ(slots.Count(), 1u);

    auto reused = slots.Make();
    EXPECT_EQ(reused.index, first.index);
    EXPECT_NE(reused.generation, first.generation);
    EXPECT_EQ(slots.Get(first), nullptr);
    ASSERT_NE(slots.Get(reused), nullptr);
    EXPECT_EQ(*slots.Get(reused), 0);  // a fresh state, none of the old one's values
    int seen = 0;
    slots.ForEach([&](physics_detail::Handle<int>, int&) { ++seen; });
    EXPECT_EQ(seen, 2);
}

TEST(PhysicsSlots, StatesStayPutWhileTheArrayGrows) {
    physics_detail::SlotArray<std::string> slots;
    auto h = slots.Make();
    std::string* where = slots.Get(h);
    for (int i = 0; i < 1000; ++i) slots.Make();
    EXPECT_EQ(slots.Get(h), where);
}

}  // namespace
