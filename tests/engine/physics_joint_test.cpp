// Distance joints: ropes that slacken, rods that do not, re-connecting, and loading from a level.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_helpers.h"

using namespace physics_test;

namespace {

struct Joints : ::testing::Test {
    testing_support::TestRun run;

    // A static anchor at (0, 5) holding a ball on a joint of the given length.
    DistanceJoint2D* Hang(Rigidbody2D* ball, float length, bool rope) {
        GameObject* anchor = Place(*run, "Anchor", {0, 5});
        anchor->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
        auto* j = anchor->AddComponent<DistanceJoint2D>();
        j->SetConnectedBody(ball);
        j->SetDistance(length);
        j->SetMaxDistanceOnly(rope);
        return j;
    }
};

TEST_F(Joints, ARopeNeverStretchesButCanSlacken) {
    Rigidbody2D* ball = Ball(*run, "Ball", {0, 2}, 0.25f);
    DistanceJoint2D* rope = Hang(ball, 3, true);
    EXPECT_TRUE(rope->Connected());
    ball->SetVelocity({4, 0});
    float longest = 0;
    for (int i = 0; i < 150; ++i) {
        run->Frame(0.02f);
        longest = std::max(longest, Vec2::Distance(Where(*ball), {0, 5}));
    }
    EXPECT_LT(longest, 3.02f);
    EXPECT_GT(longest, 2.95f);  // taut while it swings
    // Lifted above its anchor's reach the ball falls freely until the rope catches it.
    ball->GetTransform().SetPosition({0, 4, 0});
    ball->SetVelocity({});
    run.Step(0.2f);
    EXPECT_LT(Where(*ball).y, 4 - 0.5f * 9.81f * 0.04f + 0.05f);
    EXPECT_GT(Vec2::Distance(Where(*ball), {0, 5}), 0.1f);
    run.Step(3);
    EXPECT_NEAR(Where(*ball).y, 2, 0.02f);
}

TEST_F(Joints, ARodHoldsItsLengthBothWays) {
    Rigidbody2D* ball = Ball(*run, "Ball", {0, 4}, 0.25f);
    DistanceJoint2D* rod = Hang(ball, 1, false);
    run.Step(0.5f);
    EXPECT_NEAR(rod->CurrentLength(), 1, 0.01f);
    ball->SetVelocity({0, 6});  // pushed up at the anchor it cannot come closer
    run.Step(0.1f);
    EXPECT_NEAR(rod->CurrentLength(), 1, 0.02f);
}

TEST_F(Joints, AutoConfiguredDistanceIsMeasuredWhenTheJointIsMade) {
    Rigidbody2D* ball = Ball(*run, "Ball", {2, 5}, 0.25f);
    GameObject* anchor = Place(*run, "Anchor", {0, 5});
    anchor->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* j = anchor->AddComponent<DistanceJoint2D>();
    j->SetConnectedBody(ball);
    EXPECT_FLOAT_EQ(j->Distance(), 2);
    float lowest = 5;
    for (int i = 0; i < 100; ++i) {
        run->Frame(0.02f);
        lowest = std::min(lowest, Where(*ball).y);
        EXPECT_NEAR(Vec2::Distance(Where(*ball), {0, 5}), 2, 0.02f);
    }
    EXPECT_NEAR(lowest, 3, 0.05f);  // it swung through the point under the anchor
}

TEST_F(Joints, CuttingARopeMovesItsEndToAFreeBody) {
    Rigidbody2D* rock = Crate(*run, "Rock", {0, 2}, {0.5f, 0.5f});
    DistanceJoint2D* rope = Hang(rock, 3, true);
    run.Step(0.5f);
    // The way a rope is cut: its far end goes to a new little body where the cut was.
    GameObject* end = Place(*run, "RopeEnd", {0, 3.5f});
    auto* endBody = end->AddComponent<Rigidbody2D>();
    endBody->SetFreezeRotation(true);
    rope->SetConnectedBody(endBody);
    rope->SetConnectedAnchor({0, 0});
    rope->SetDistance(1.5f);
    run.Step(1);
    EXPECT_LT(Where(*rock).y, -1.0f);  // falling freely
    EXPECT_NEAR(Vec2::Distance(Where(*end), {0, 5}), 1.5f, 0.02f);
}

TEST_F(Joints, AJointWhoseBodyIsGoneHoldsNothingAndComesBackWithIt) {
    Rigidbody2D* ball = Ball(*run, "Ball", {0, 2}, 0.25f);
    DistanceJoint2D* rope = Hang(ball, 3, true);
    GameObject* anchor = &rope->GetGameObject();
    // The anchor's own body switched off and on: the joint is made again.
    anchor->GetComponent<Rigidbody2D>()->SetEnabled(false);
    EXPECT_FALSE(rope->Connected());
    anchor->GetComponent<Rigidbody2D>()->SetEnabled(true);
    run->Frame(0.02f);
    EXPECT_TRUE(rope->Connected());
    // The hanging ball destroyed: the rope holds nothing from then on (and does not grab the world).
    run->Destroy(&ball->GetGameObject());
    run.Step(0.5f);
    EXPECT_FALSE(rope->Connected());
    EXPECT_EQ(rope->ConnectedBody(), nullptr);
}

TEST_F(Joints, ARopeLoadsFromALevelWithItsConnectedBody) {
    const char* text = R"({
      "name": "Level",
      "children": [
        {"name": "Holder", "position": [1, 6], "components": [
           {"type": "Rigidbody2D", "bodyType": 2},
           {"type": "DistanceJoint2D", "connectedBody": "Chest", "anchor": [0, 0], "connectedAnchor": [0, 0.5],
            "autoConfigureDistance": false, "distance": 2, "maxDistanceOnly": true}]},
        {"name": "Chest", "position": [1, 2], "tag": "Chest", "components": [
           {"type": "Rigidbody2D", "mass": 2},
           {"type": "BoxCollider2D", "size": [1, 1]}]}
      ]})";
    engine::AssetFaults faults;
    engine::OwnedTemplate t = run->Templates().Parse(text, "rope-level", &faults);
    ASSERT_NE(t, nullptr) << (faults.empty() ? "" : faults[0].Line());
    GameObject* level = run->Instantiate(*t);
    GameObject* chest = &level->GetTransform().Find("Chest")->Owner();
    auto* joint = level->GetTransform().Find("Holder")->Owner().GetComponent<DistanceJoint2D>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->ConnectedBody(), chest->GetComponent<Rigidbody2D>());
    run.Step(2);
    // The chest hangs with its top (the connected anchor) two units below the holder.
    EXPECT_NEAR(Where(*chest).y, 6 - 2 - 0.5f, 0.03f);
    EXPECT_NEAR(Vec2::Distance(joint->WorldAnchor(), joint->WorldConnectedAnchor()), 2, 0.02f);
}

}  // namespace
