// Contact calls: who gets them, how often, what they carry, and changes made from inside them.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log.h"
#include "engine/platform.h"
#include "physics_helpers.h"

using namespace physics_test;

namespace {

struct Contacts : ::testing::Test {
    std::vector<std::string> lines;  // outlives the run: objects still hear exits while it ends
    testing_support::TestRun run;
    PhysicsWorld& World() { return *run->Physics(); }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

TEST_F(Contacts, CollisionEnterAndExitReachTheColliderAndItsBodyOnceEach) {
    BoxCollider2D* floor = Floor(*run);
    Listen(floor->GetGameObject(), lines);
    // A cart whose only collider sits on a child: both objects hear about the landing.
    GameObject* cart = Place(*run, "Cart", {0, 2});
    auto* rb = cart->AddComponent<Rigidbody2D>();
    rb->SetFreezeRotation(true);
    GameObject* skid = Place(*run, "Skid", {0, 0}, &cart->GetTransform());
    skid->AddComponent<CapsuleCollider2D>()->SetSize({2, 0.5f});  // three fixtures, one collider
    skid->GetComponent<CapsuleCollider2D>()->SetDirection(CapsuleDirection2D::Horizontal);
    Listen(*cart, lines);
    Listen(*skid, lines);
    run.Step(2);
    EXPECT_EQ(Count("Floor enter Skid"), 1);
    EXPECT_EQ(Count("Cart enter Floor"), 1);
    EXPECT_EQ(Count("Skid enter Floor"), 1);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_TRUE(skid->GetComponent<CapsuleCollider2D>()->IsTouching(*floor));
    EXPECT_TRUE(rb->IsTouchingLayers());

    // Lifted away by code: one exit each.
    cart->GetTransform().SetPosition({0, 5, 0});
    run->Frame(0.02f);
    EXPECT_EQ(Count("Floor exit Skid"), 1);
    EXPECT_EQ(Count("Cart exit Floor"), 1);
    EXPECT_EQ(Count("Skid exit Floor"), 1);
    EXPECT_EQ(lines.size(), 6u);
    EXPECT_FALSE(rb->IsTouchingLayers());
}

TEST_F(Contacts, TheCollisionCarriesTheOtherSideAndTheImpact) {
    BoxCollider2D* floor = Floor(*run);
    ContactLog* floorLog = Listen(floor->GetGameObject(), lines);
    Rigidbody2D* stone = Crate(*run, "Stone", {0, 3});
    ContactLog* stoneLog = Listen(stone->GetGameObject(), lines);
    run.Step(1.5f);
    ASSERT_EQ(stoneLog->enters.size(), 1u);
    ASSERT_EQ(floorLog->enters.size(), 1u);
    const Collision2D& s = stoneLog->enters[0];
    EXPECT_EQ(s.collider, floor);
    EXPECT_EQ(s.otherCollider, stone->GetComponent<BoxCollider2D>());
    EXPECT_EQ(s.rigidbody, nullptr);  // the floor has no body of its own
    EXPECT_EQ(s.otherRigidbody, stone);
    EXPECT_EQ(s.gameObject, &floor->GetGameObject());
    // A falling stone sees the floor coming up at it; the floor sees the stone coming down.
    EXPECT_GT(s.relativeVelocity.y, 5);
    EXPECT_NEAR(floorLog->enters[0].relativeVelocity.y, -s.relativeVelocity.y, 1e-5f);
    EXPECT_EQ(floorLog->enters[0].rigidbody, stone);
    ASSERT_GE(s.ContactCount(), 1);
    EXPECT_NEAR(s.contacts[0].normal.y, 1, 1e-4f);  // away from the floor, toward the stone
    EXPECT_NEAR(floorLog->enters[0].contacts[0].normal.y, -1, 1e-4f);
    EXPECT_NEAR(s.contacts[0].point.y, 0, 0.02f);
}

TEST_F(Contacts, ATriggerReportsEnterAndExitAndNoCollision) {
    BoxCollider2D* zone = Wall(*run, "Zone", {0, 0}, {4, 1});
    zone->SetIsTrigger(true);
    Listen(zone->GetGameObject(), lines);
    Rigidbody2D* ball = Ball(*run, "Ball", {0, 3}, 0.25f);
    Listen(ball->GetGameObject(), lines);
    run.Step(2);
    EXPECT_LT(Where(*ball).y, -2.0f);  // it fell straight through
    EXPECT_EQ(lines.size(), 4u);
    for (const char* line : {"Zone trigger-enter Ball", "Ball trigger-enter Zone", "Zone trigger-exit Ball",
                             "Ball trigger-exit Zone"})
        EXPECT_EQ(Count(line), 1) << line;
    EXPECT_LT(std::find(lines.begin(), lines.end(), "Ball trigger-enter Zone"),
              std::find(lines.begin(), lines.end(), "Ball trigger-exit Zone"));
}

TEST_F(Contacts, IgnoredLayerPairsPassThroughEachOther) {
    const int ground = LayerFromName("Ground"), player = LayerFromName("Player"),
              enemy = LayerFromName("Enemy");
    BoxCollider2D* floor = Floor(*run);
    floor->GetGameObject().SetLayer(ground);
    Listen(floor->GetGameObject(), lines);
    World().IgnoreLayerCollision(ground, player);
    EXPECT_TRUE(World().GetIgnoreLayerCollision(player, ground));
    EXPECT_FALSE(World().GetLayerCollisionMask(ground).Contains(player));
    Rigidbody2D* ghost = Crate(*run, "Ghost", {-2, 2});
    ghost->GetGameObject().SetLayer(player);
    Rigidbody2D* goblin = Crate(*run, "Goblin", {2, 2});
    goblin->GetGameObject().SetLayer(enemy);
    run.Step(2);
    EXPECT_LT(Where(*ghost).y, -5.0f);
    EXPECT_NEAR(Where(*goblin).y, 0.5f, 0.02f);
    EXPECT_EQ(lines, std::vector<std::string>{"Floor enter Goblin"});

    // A layer changed at run time takes effect at the next step: the goblin drops through.
    goblin->GetGameObject().SetLayer(player);
    run.Step(1);
    EXPECT_LT(Where(*goblin).y, -1.0f);
    EXPECT_EQ(lines.back(), "Floor exit Goblin");
    // And back: the next one lands again.
    World().IgnoreLayerCollision(ground, player, false);
    Rigidbody2D* late = Crate(*run, "Late", {0, 2});
    late->GetGameObject().SetLayer(player);
    run.Step(2);
    EXPECT_NEAR(Where(*late).y, 0.5f, 0.02f);
}

TEST_F(Contacts, SettingsNameLayersAndListIgnoredPairs) {
    std::string error;
    ASSERT_TRUE(World().LoadSettings(R"({"gravity": [0, -5], "layers": {"20": "Slime"},
        "ignore": [["Slime", "Default"], ["Water", "*"]], "queriesHitTriggers": true})",
                                     &error))
        << error;
    EXPECT_EQ(LayerFromName("Slime"), 20);
    EXPECT_FLOAT_EQ(World().Gravity().y, -5);
    EXPECT_TRUE(World().GetIgnoreLayerCollision(20, 0));
    EXPECT_FALSE(World().GetIgnoreLayerCollision(20, 20));
    EXPECT_TRUE(World().GetIgnoreLayerCollision(LayerFromName("Water"), 13));
    EXPECT_TRUE(World().QueriesHitTriggers());

    struct Bad {
        const char* json;
        const char* fault;
    };
    for (const Bad& b : std::vector<Bad>{{"[1]", "not a JSON object"},
                                         {R"({"gravity": 3})", "gravity"},
                                         {R"({"ignore": [["Default"]]})", "ignore"},
                                         {R"({"ignore": [["Nowhere", "Default"]]})", "unknown layer"},
                                         {R"({"velocityIterations": 0})", "velocityIterations"},
                                         {R"({"layers": {"40": "Far"}})", "layers"}}) {
        std::string e;
        EXPECT_FALSE(World().LoadSettings(b.json, &e)) << b.json;
        EXPECT_NE(e.find(b.fault), std::string::npos) << e;
    }
    // A failed load changes nothing.
    EXPECT_FLOAT_EQ(World().Gravity().y, -5);
    EXPECT_TRUE(World().GetIgnoreLayerCollision(20, 0));
}

TEST_F(Contacts, TheProjectSettingKeepsPinBlockersOutOfTheSimulation) {
    const int blockers = LayerFromName("ForBarCollision");
    EXPECT_TRUE(World().GetIgnoreLayerCollision(blockers, 0));
    EXPECT_TRUE(World().GetIgnoreLayerCollision(blockers, blockers));
    EXPECT_FALSE(World().GetIgnoreLayerCollision(0, 0));
}

TEST_F(Contacts, DestroyingTheOtherBodyInsideEnterIsSafe) {
    BoxCollider2D* floor = Floor(*run);
    ContactLog* floorLog = Listen(floor->GetGameObject(), lines);
    // The floor swallows what lands on it, at once or at the end of the frame, and makes a new
    // body where it landed.
    int made = 0;
    floorLog->onEnter = [&](const Collision2D& c) {
        GameObject* victim = c.gameObject;
        if (made++ < 2) Ball(*run, "Spawned", {Where(*victim).x, 3}, 0.2f);
        if (victim->Name() == "Now")
            run->DestroyImmediate(victim);
        else
            run->Destroy(victim);
    };
    Rigidbody2D* now = Crate(*run, "Now", {-2, 1});
    Listen(now->GetGameObject(), lines);
    Rigidbody2D* later = Crate(*run, "Later", {2, 1});
    Listen(later->GetGameObject(), lines);
    Ref<GameObject> nowRef(&now->GetGameObject()), laterRef(&later->GetGameObject());
    run.Step(3);
    EXPECT_FALSE(nowRef);
    EXPECT_FALSE(laterRef);
    // Each landing was heard once, and the floor was told each one left.
    EXPECT_EQ(Count("Floor enter Now"), 1);
    EXPECT_EQ(Count("Floor enter Later"), 1);
    EXPECT_EQ(Count("Floor exit Now"), 1);
    EXPECT_EQ(Count("Floor exit Later"), 1);
    // "Later" lived to the end of its frame and heard its own landing; "Now" heard it only if
    // its side was told first.
    EXPECT_EQ(Count("Later enter Floor"), 1);
    EXPECT_LE(Count("Now enter Floor"), 1);
    EXPECT_EQ(Count("Now exit Floor"), 0);
    // The spawned balls fell, landed and were swallowed in their turn.
    EXPECT_EQ(Count("Floor enter Spawned"), 2);
    EXPECT_EQ(run->FindObjectsOfType<Rigidbody2D>().size(), 0u);
}

TEST_F(Contacts, DestroyingItselfOrBothInsideEnterIsSafe) {
    BoxCollider2D* floor = Floor(*run);
    Rigidbody2D* a = Crate(*run, "A", {0, 1});
    Rigidbody2D* b = Crate(*run, "B", {0, 2.2f});
    ContactLog* la = Listen(a->GetGameObject(), lines);
    Listen(b->GetGameObject(), lines);
    Listen(floor->GetGameObject(), lines);
    la->onEnter = [&](const Collision2D& c) {
        if (c.gameObject->Name() == "B") {
            run->DestroyImmediate(c.gameObject);
            run->DestroyImmediate(&la->GetGameObject());
        }
    };
    run.Step(2);
    EXPECT_EQ(run->Find("A"), nullptr);
    EXPECT_EQ(run->Find("B"), nullptr);
    EXPECT_EQ(Count("Floor exit A"), Count("Floor enter A"));
    EXPECT_EQ(World().ContactCount(), 0);
}

TEST_F(Contacts, SwitchingAnObjectOffSendsTheExitAndOnTheEnterAgain) {
    BoxCollider2D* floor = Floor(*run);
    Listen(floor->GetGameObject(), lines);
    Rigidbody2D* box = Crate(*run, "Box", {0, 0.5f});
    Listen(box->GetGameObject(), lines);
    run.Step(0.1f);
    ASSERT_EQ(lines.size(), 2u);
    box->GetGameObject().SetActive(false);
    // At once, to the one that stays; the one that went hears nothing.
    EXPECT_EQ(lines.back(), "Floor exit Box");
    EXPECT_EQ(lines.size(), 3u);
    run.Step(0.1f);
    box->GetGameObject().SetActive(true);
    run.Step(0.1f);
    EXPECT_EQ(Count("Floor enter Box"), 2);
    EXPECT_EQ(Count("Box enter Floor"), 2);
    // Switching only the collider off does the same.
    box->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Count("Floor exit Box"), 2);
}

TEST_F(Contacts, ReshapingOrRetypingWhileTouchingIsNoNewContact) {
    BoxCollider2D* floor = Floor(*run);
    Listen(floor->GetGameObject(), lines);
    Rigidbody2D* box = Crate(*run, "Box", {0, 0.5f});
    run.Step(0.5f);
    ASSERT_EQ(lines, std::vector<std::string>{"Floor enter Box"});
    box->GetComponent<BoxCollider2D>()->SetSize({1.2f, 1});
    box->SetBodyType(RigidbodyType2D::Kinematic);
    box->SetBodyType(RigidbodyType2D::Dynamic);
    box->GetComponent<BoxCollider2D>()->SetDensity(3);
    run.Step(0.5f);
    EXPECT_EQ(lines, std::vector<std::string>{"Floor enter Box"});
    // Becoming a trigger is leaving as a solid and coming back as a trigger.
    box->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    run->Frame(0.02f);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Floor enter Box", "Floor exit Box", "Floor trigger-enter Box"}));
}

TEST_F(Contacts, AThrowingHandlerIsLoggedAndTheStepGoesOn) {
    BoxCollider2D* floor = Floor(*run);
    ContactLog* log = Listen(floor->GetGameObject(), lines);
    log->onEnter = [](const Collision2D&) { throw std::runtime_error("boom"); };
    Rigidbody2D* box = Crate(*run, "Box", {0, 1});
    engine::LogCapture capture;
    run.Step(1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "OnCollisionEnter2D failed: boom"));
    EXPECT_NEAR(Where(*box).y, 0.5f, 0.02f);
}

}  // namespace

namespace {

TEST_F(Contacts, ABodyWithChildCollidersLeavesAndComesBackWhole) {
    BoxCollider2D* floor = Floor(*run);
    Listen(floor->GetGameObject(), lines);
    GameObject* cart = Place(*run, "Cart", {0, 0.5f});
    cart->AddComponent<Rigidbody2D>();
    for (float x : {-1.0f, 1.0f})
        Place(*run, x < 0 ? "WheelL" : "WheelR", {x, 0}, &cart->GetTransform())
            ->AddComponent<BoxCollider2D>();
    run.Step(0.2f);
    EXPECT_EQ(lines.size(), 2u);
    const int bodies = World().BodyCount();
    cart->SetActive(false);
    EXPECT_EQ(Count("Floor exit WheelL"), 1);
    EXPECT_EQ(Count("Floor exit WheelR"), 1);
    EXPECT_EQ(World().BodyCount(), bodies - 1);  // and no bodies of their own for the wheels
    cart->SetActive(true);
    EXPECT_EQ(World().BodyCount(), bodies);
    EXPECT_EQ(cart->GetComponentInChildren<BoxCollider2D>()->AttachedRigidbody(),
              cart->GetComponent<Rigidbody2D>());
    run.Step(0.2f);
    EXPECT_EQ(Count("Floor enter WheelL"), 2);
    // One wheel switched off alone: the cart rides on the other.
    cart->GetTransform().Find("WheelL")->Owner().SetActive(false);
    EXPECT_EQ(Count("Floor exit WheelL"), 2);
    EXPECT_EQ(cart->GetComponent<Rigidbody2D>()->AttachedColliders().size(), 1u);
}

TEST_F(Contacts, ACollidersBodyFollowsTheHierarchy) {
    Floor(*run);
    GameObject* carrier = Place(*run, "Carrier", {0, 3});
    carrier->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
    carrier->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    BoxCollider2D* loose = Wall(*run, "Loose", {3, 3}, {1, 1});
    EXPECT_EQ(loose->AttachedRigidbody(), nullptr);
    // Put under a body, it rides on it from the next step.
    loose->GetTransform().SetParent(&carrier->GetTransform());
    run.Step(2);
    EXPECT_EQ(loose->AttachedRigidbody(), carrier->GetComponent<Rigidbody2D>());
    EXPECT_NEAR(Where(*loose).y, 0.5f, 0.03f);  // its box holds the carrier up
    // Taken out again, it stays where it is, on a static body of its own.
    loose->GetTransform().SetParent(nullptr);
    run.Step(1);
    EXPECT_EQ(loose->AttachedRigidbody(), nullptr);
    EXPECT_NEAR(Where(*loose).y, 0.5f, 0.03f);
}

struct LineCounter final : Renderer {
    int lines = 0;
    void Clear(Color) override {}
    void FillRect(Vec2, Vec2, float, Color) override {}
    void FillCircle(Vec2, float, Color) override {}
    void FillPolygon(const std::vector<Vec2>&, Color) override {}
    void Line(Vec2, Vec2, float, Color) override { ++lines; }
    void Text(const std::string&, Vec2, float, Color, TextAlign) override {}
    void ScreenFillRect(Rect, Color) override {}
    void ScreenText(const std::string&, Vec2, float, Color, TextAlign) override {}
    Vec2 ScreenSize() const override { return {100, 100}; }
};

TEST_F(Contacts, TheDebugViewOutlinesCollidersAndJoints) {
    Floor(*run);                                     // 4 edges
    Rigidbody2D* ball = Ball(*run, "Ball", {0, 3});  // 24 segments and a spoke
    GameObject* hook = Place(*run, "Hook", {0, 5});
    hook->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    hook->AddComponent<DistanceJoint2D>()->SetConnectedBody(ball);  // one line
    LineCounter r;
    World().DrawColliders(r);
    EXPECT_EQ(r.lines, 4 + 25 + 1);
    EXPECT_FALSE(World().DebugDraw());
    World().SetDebugDraw(true);
    EXPECT_TRUE(World().DebugDraw());
    ASSERT_NE(run->Find("PhysicsDebugView"), nullptr);
    EXPECT_TRUE(run->Find("PhysicsDebugView")->KeptAlive());
    World().SetDebugDraw(false);
    run->Frame(0.02f);
    EXPECT_EQ(run->Find("PhysicsDebugView"), nullptr);
}

}  // namespace
