// Ray, shape and overlap queries, and pointer presses picked through colliders.
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "physics_helpers.h"

using namespace physics_test;

namespace {

struct Queries : ::testing::Test {
    testing_support::TestRun run;
    PhysicsWorld& World() { return *run->Physics(); }
    int enemy = LayerFromName("Enemy"), ground = LayerFromName("Ground");

    // Three posts along the x axis: 1 wide, 2 tall, centred at x = 2, 4 and 6.
    std::vector<BoxCollider2D*> Posts() {
        std::vector<BoxCollider2D*> posts;
        for (int i = 0; i < 3; ++i)
            posts.push_back(Wall(*run, "Post" + std::to_string(i), {2.0f + 2 * i, 0}, {1, 2}));
        posts[1]->GetGameObject().SetLayer(enemy);
        return posts;
    }
    static std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.collider->Name());
        return out;
    }
};

TEST_F(Queries, RaycastReportsEveryHitNearestFirstAndHonoursTheMask) {
    auto posts = Posts();
    // Built far to near, so the order is the query's doing.
    auto hits = World().RaycastAll({0, 0}, {1, 0});
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Post0", "Post1", "Post2"}));
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[1].distance, 3.5f, 1e-4f);
    EXPECT_NEAR(hits[2].point.x, 5.5f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-4f);
    EXPECT_NEAR(hits[0].fraction, 1.5f / PhysicsWorld::kInfinity, 1e-6f);
    EXPECT_EQ(hits[0].transform, &posts[0]->GetTransform());

    EXPECT_EQ(Names(World().RaycastAll({0, 0}, {1, 0}, 10, LayerMask{1u << enemy})),
              std::vector<std::string>{"Post1"});
    EXPECT_EQ(Names(World().RaycastAll({0, 0}, {1, 0}, 10, LayerMask{~(1u << enemy)})),
              (std::vector<std::string>{"Post0", "Post2"}));
    EXPECT_EQ(World().Raycast({0, 0}, {1, 0}, 10, LayerMask{1u << enemy}).collider, posts[1]);
    // Too short, pointed away, of no length: nothing.
    EXPECT_FALSE(World().Raycast({0, 0}, {1, 0}, 1.4f));
    EXPECT_FALSE(World().Raycast({0, 0}, {-1, 0}));
    EXPECT_FALSE(World().Raycast({0, 0}, {1, 0}, 0));
    EXPECT_FALSE(World().Raycast({0, 0}, {0, 0}));
    // Starting inside a collider hits it at distance 0.
    RaycastHit2D inside = World().Raycast({4, 0}, {1, 0});
    EXPECT_EQ(inside.collider, posts[1]);
    EXPECT_FLOAT_EQ(inside.distance, 0);
    // A line cast stops at its end.
    EXPECT_EQ(Names(World().LinecastAll({0, 0}, {4, 0})), (std::vector<std::string>{"Post0", "Post1"}));
    EXPECT_EQ(World().Linecast({7, 0}, {0, 0}).collider, posts[2]);
}

TEST_F(Queries, TriggersAndIgnoreRaycastAreSkippedUnlessAskedFor) {
    BoxCollider2D* zone = Wall(*run, "Zone", {2, 0}, {1, 1});
    zone->SetIsTrigger(true);
    BoxCollider2D* hidden = Wall(*run, "Hidden", {4, 0}, {1, 1});
    hidden->GetGameObject().SetLayer(LayerFromName("Ignore Raycast"));
    Wall(*run, "Solid", {6, 0}, {1, 1});
    EXPECT_EQ(Names(World().RaycastAll({0, 0}, {1, 0})), std::vector<std::string>{"Solid"});
    EXPECT_EQ(Names(World().RaycastAll({0, 0}, {1, 0}, 10, kDefaultRaycastLayers, QueryTriggers::Collide)),
              (std::vector<std::string>{"Zone", "Solid"}));
    EXPECT_EQ(Names(World().RaycastAll({0, 0}, {1, 0}, 10, LayerMask{}, QueryTriggers::Ignore)),
              (std::vector<std::string>{"Hidden", "Solid"}));
    World().SetQueriesHitTriggers(true);
    EXPECT_EQ(World().OverlapPoint({2, 0}), zone);
}

TEST_F(Queries, BoxCastFindsEverythingInItsPathInOrder) {
    auto posts = Posts();
    // A unit box swept right from the origin touches each post half a unit early.
    auto hits = World().BoxCastAll({0, 0}, {1, 1}, 0, {1, 0}, 10);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Post0", "Post1", "Post2"}));
    EXPECT_NEAR(hits[0].distance, 1, 2e-3f);
    EXPECT_NEAR(hits[1].distance, 3, 2e-3f);
    EXPECT_NEAR(hits[2].distance, 5, 2e-3f);
    EXPECT_NEAR(hits[0].centroid.x, 1, 2e-3f);
    EXPECT_NEAR(hits[0].point.x, 1.5f, 2e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-3f);
    EXPECT_EQ(hits[0].rigidbody, nullptr);

    // A box that already overlaps a post reports it at distance 0, then the rest.
    hits = World().BoxCastAll({2.5f, 0}, {1, 1}, 0, {1, 0}, 10);
    ASSERT_EQ(Names(hits), (std::vector<std::string>{"Post0", "Post1", "Post2"}));
    EXPECT_FLOAT_EQ(hits[0].distance, 0);
    EXPECT_NEAR(hits[1].distance, 0.5f, 2e-3f);
    // Resting a hair's breadth away still counts as the gap, not as a miss.
    EXPECT_NEAR(World().BoxCast({0.995f, 0}, {1, 1}, 0, {1, 0}, 1).distance, 0.005f, 2e-3f);
    // Above the posts: nothing; cast down onto them from above: the one below.
    EXPECT_TRUE(World().BoxCastAll({0, 3}, {1, 1}, 0, {1, 0}, 10).empty());
    EXPECT_EQ(World().BoxCast({4, 3}, {0.2f, 0.2f}, 0, {0, -1}, 5).collider, posts[1]);
    EXPECT_NEAR(World().BoxCast({4, 3}, {0.2f, 0.2f}, 0, {0, -1}, 5).distance, 1.9f, 2e-3f);
    // Turned 45 degrees the box reaches further ahead: its corner leads.
    EXPECT_NEAR(World().BoxCast({0, 0}, {1, 1}, 45, {1, 0}, 10).distance, 1.5f - std::sqrt(0.5f), 3e-3f);
    // A sweep of no length finds nothing, even where it overlaps.
    EXPECT_TRUE(World().BoxCastAll({2, 0}, {1, 1}, 0, {1, 0}, 0).empty());
    EXPECT_TRUE(World().BoxCastAll({2, 0}, {1, 1}, 0, {1, 0}, -1).empty());
    // The mask applies to casts as to rays.
    EXPECT_EQ(Names(World().BoxCastAll({0, 0}, {1, 1}, 0, {1, 0}, 10, LayerMask{1u << enemy})),
              std::vector<std::string>{"Post1"});
}

TEST_F(Queries, CircleCastAndBodiesInTheHits) {
    Rigidbody2D* ball = Ball(*run, "Ball", {5, 0}, 1);
    ball->SetBodyType(RigidbodyType2D::Kinematic);
    Wall(*run, "Box", {0, -3}, {2, 2});
    RaycastHit2D h = World().CircleCast({0, 0}, 0.5f, {1, 0}, 10);
    ASSERT_TRUE(h);
    EXPECT_EQ(h.rigidbody, ball);
    EXPECT_NEAR(h.distance, 3.5f, 2e-3f);  // centres 1.5 apart at contact
    EXPECT_NEAR(h.point.x, 4, 2e-3f);
    h = World().CircleCast({0, 0}, 0.5f, {0, -1}, 10);
    EXPECT_NEAR(h.distance, 1.5f, 2e-3f);
    EXPECT_NEAR(h.normal.y, 1, 1e-3f);
}

TEST_F(Queries, OverlapsFindEachColliderOnce) {
    Wall(*run, "Left", {-2, 0}, {1, 1});
    GameObject* pill = Place(*run, "Pill", {2, 0});
    pill->AddComponent<CapsuleCollider2D>()->SetSize({1, 3});  // a box and two circles
    Wall(*run, "Far", {10, 0}, {1, 1});
    auto near = World().OverlapCircleAll({0, 0}, 2);
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(World().OverlapCircleAll({2, 0}, 0.75f).size(), 1u);
    EXPECT_EQ(World().OverlapCircle({0, 0}, 1), nullptr);
    EXPECT_EQ(World().OverlapBox({2, 1.4f}, {0.1f, 0.1f}, 0), pill->GetComponent<CapsuleCollider2D>());
    EXPECT_EQ(World().OverlapBox({2.45f, 1.45f}, {0.05f, 0.05f}, 0), nullptr);  // beside the rounded end
    EXPECT_EQ(World().OverlapBoxAll({2, 0}, {9, 1}, 0).size(), 2u);
    EXPECT_EQ(World().OverlapBoxAll({2, 0}, {9, 1}, 90).size(),
              1u);  // turned upright it reaches only the pill
    EXPECT_NE(World().OverlapPoint({-2.4f, 0.4f}), nullptr);
    EXPECT_EQ(World().OverlapPoint({-2.6f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 2).size(),
              2u);  // the run's world, without a runtime at hand
}

TEST_F(Queries, MirroredAndScaledCollidersAreWhereTheyAreDrawn) {
    // A pin-like box that extends along its right axis: mirrored, it extends to the left.
    GameObject* pin = Place(*run, "Pin", {0, 0});
    auto* box = pin->AddComponent<BoxCollider2D>();
    box->SetSize({2, 0.2f});
    box->SetOffset({1, 0});
    EXPECT_NE(World().OverlapPoint({1.5f, 0}), nullptr);
    pin->GetTransform().SetEulerAngles({0, 180, 0});
    pin->GetTransform().SetLocalScale({1.5f, 1, 1});
    run->Frame(0.02f);
    EXPECT_EQ(World().OverlapPoint({1.5f, 0}), nullptr);
    EXPECT_NE(World().OverlapPoint({-2.9f, 0}), nullptr);
    Rect b = box->Bounds();
    EXPECT_NEAR(b.x, -3, 1e-3f);
    EXPECT_NEAR(b.width, 3, 1e-3f);
    EXPECT_NEAR(b.height, 0.2f, 1e-3f);
}

// Pointer presses go to the object whose collider lies under the pointer.
class Tap : public Component {
    ENGINE_COMPONENT(Tap)
public:
    int downs = 0, ups = 0;
    Vec2 where;

protected:
    void OnPointerDown(const PointerEvent& e) override {
        ++downs;
        where = e.world;
    }
    void OnPointerUp(const PointerEvent&) override { ++ups; }
};

struct Pointer : Queries {
    void Press(Vec2 world) {
        Vec2 px = engine::Camera::MainView(*run).WorldToScreen(world);
        run->GetInput().Push({PointerPhase::Down, px});
        run->Frame(0.02f);
        run->GetInput().Push({PointerPhase::Up, px});
        run->Frame(0.02f);
    }
};

TEST_F(Pointer, APressOnAColliderReachesItsComponents) {
    BoxCollider2D* pinArea = Wall(*run, "Pin", {1, 1}, {2, 0.5f});
    pinArea->SetIsTrigger(true);  // a tap area is often only a trigger
    Tap* tap = pinArea->GetGameObject().AddComponent<Tap>();
    Press({1.5f, 1.1f});
    EXPECT_EQ(tap->downs, 1);
    EXPECT_EQ(tap->ups, 1);
    EXPECT_NEAR(tap->where.x, 1.5f, 0.05f);
    Press({4, 4});
    EXPECT_EQ(tap->downs, 1);
}

TEST_F(Pointer, TheColliderNearestTheViewerTakesThePress) {
    BoxCollider2D* back = Wall(*run, "Back", {0, 0}, {2, 2});
    BoxCollider2D* front = Wall(*run, "Front", {0, 0}, {1, 1});
    back->GetTransform().SetPosition({0, 0, 1});
    front->GetTransform().SetPosition({0, 0, -1});
    Tap* backTap = back->GetGameObject().AddComponent<Tap>();
    Tap* frontTap = front->GetGameObject().AddComponent<Tap>();
    Press({0.2f, 0.2f});
    EXPECT_EQ(frontTap->downs, 1);
    EXPECT_EQ(backTap->downs, 0);
    Press({0.8f, 0.8f});  // only the back one is there
    EXPECT_EQ(backTap->downs, 1);
    // At the same depth the one made last lies on top.
    front->GetTransform().SetPosition({0, 0, 1});
    run->Frame(0.02f);
    Press({0.2f, 0.2f});
    EXPECT_EQ(frontTap->downs, 2);
    // "Ignore Raycast" never takes presses.
    front->GetGameObject().SetLayer(LayerFromName("Ignore Raycast"));
    Press({0.2f, 0.2f});
    EXPECT_EQ(frontTap->downs, 2);
    EXPECT_EQ(backTap->downs, 2);
}

}  // namespace
