// What rocks, barbells and spike balls do to what they strike: hit it, only touch it, or leave
// it alone, depending on how each was moving at the impact.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/rigidbody2d.h"
#include "hanging_fixture.h"
#include "objects/barbell.h"
#include "objects/rope.h"
#include "objects/spike_ball.h"

namespace {

using namespace hanging_test;
using engine::Vec2;

// One row of the strike table: an object built from a template and a box target, each with a place
// and a starting velocity, and the Probe counts expected once the scene has run. Rows fill the
// fields by position and may stop where the defaults begin, so a new field belongs at the end with
// a default of its own.
struct ContactCase {
    const char* name;
    const char* templatePath;
    Vec2 objectAt, objectVelocity;
    Vec2 targetAt, targetVelocity;
    bool gravity;  // off: both keep the velocities they were given
    int hits, touches;
    bool floor = false;  // a static floor with its top at y = 0
    const char* targetTag = nullptr;
    bool targetHasBody = true;
    bool probeOnParent = false;  // the contact interfaces sit on the target's parent
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ContactCase.
void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

// HangingScene is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StrikeContacts : public HangingScene, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(StrikeContacts, CallsTheStruckObjectsInterfaces) {
    const ContactCase& c = GetParam();
    // The box is 1 high and centred at -0.5, which puts its top at 0; a target centred at 0.5
    // therefore starts exactly on it.
    if (c.floor) Box("Floor", {0, -0.5f}, {20, 1}, false);
    engine::GameObject* holder = run->CreateObject("TargetRoot");
    engine::GameObject* target = Box("Target", c.targetAt, {1, 1}, c.targetHasBody);
    target->GetTransform().SetParent(&holder->GetTransform());
    if (c.targetTag) target->SetTag(c.targetTag);
    // With probeOnParent the struck box carries no interface itself, so a count can come only
    // through its parent.
    Probe* probe = (c.probeOnParent ? holder : target)->AddComponent<Probe>();
    // A target without a body has nothing to hold a velocity, so its targetVelocity is ignored.
    if (auto* body = target->GetComponent<engine::Rigidbody2D>()) {
        body->SetVelocity(c.targetVelocity);
        if (!c.gravity) body->SetGravityScale(0);
    }
    engine::GameObject* object = Place(c.templatePath, c.objectAt);
    ASSERT_NE(object, nullptr);
    auto* body = object->GetComponent<engine::Rigidbody2D>();
    body->SetVelocity(c.objectVelocity);
    if (!c.gravity) body->SetGravityScale(0);

    // Long enough for the slowest approach without gravity: a target leaving x = -2 at 3 units a
    // second could cover 4.5 units.
    run.Step(1.5f);
    // The counts are exact, so a repeated report from a bounce fails just as a missing one does.
    EXPECT_EQ(probe->hits, c.hits);
    EXPECT_EQ(probe->touches, c.touches);
    run->Render();  // every kind draws itself wherever it ended up
}

constexpr const char* kRock = "Prefabs/Objects/Rock";
constexpr const char* kBarbell = "Prefabs/Objects/Barbell";
constexpr const char* kSpikeBall = "Prefabs/Objects/SpikeBall";

// In the two falling-target rows the rock closes in either way, at 7 or 9 units a second, so the
// target's own speed (3 against 1) decides between nothing and a hit. The lambda's names become
// part of the test names, so they must be unique within the suite and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Rock, StrikeContacts,
    ::testing::Values(
        ContactCase{"FallsOntoTargetOnTheFloor", kRock, {0, 4}, {}, {0, 0.5f}, {}, true, 1, 0, true},
        ContactCase{"RestsOnTarget", kRock, {0, 1.49f}, {}, {0, 0.5f}, {}, true, 0, 1, true},
        ContactCase{"TargetFallingFastItself", kRock, {0, 1.6f}, {0, -10}, {0, 0}, {0, -3}, false, 0, 0},
        ContactCase{"TargetFallingSlowly", kRock, {0, 1.6f}, {0, -10}, {0, 0}, {0, -1}, false, 1, 0},
        ContactCase{"TargetTaggedStone", kRock, {0, 4}, {}, {0, 0.5f}, {}, true, 0, 0, true, "Stone"},
        ContactCase{"TargetWithoutBody", kRock, {0, 4}, {}, {0, 0.5f}, {}, true, 0, 0, true, nullptr, false},
        ContactCase{"RollsIntoItsSide", kRock, {-1.6f, 0}, {5, 0}, {0, 0}, {}, false, 0, 0},
        // Only falling or rolling counts as moving: a rock thrown upward merely touches.
        ContactCase{"RisesIntoTarget", kRock, {0, -1.6f}, {0, 5}, {0, 0}, {}, false, 0, 1},
        ContactCase{"HitboxOnTheTargetsParent",
                    kRock,
                    {0, 4},
                    {},
                    {0, 0.5f},
                    {},
                    true,
                    1,
                    0,
                    true,
                    nullptr,
                    true,
                    true}),
    [](const ::testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.name); });

// The barbell's own motion decides here: coming down it hits, at rest or rising it only touches,
// even when the target is the one that moves.
INSTANTIATE_TEST_SUITE_P(
    Barbell, StrikeContacts,
    ::testing::Values(
        ContactCase{"FallsOntoTarget", kBarbell, {0, 2}, {0, -5}, {0, 0}, {}, false, 1, 0},
        ContactCase{"FallsOntoTargetOnTheFloor", kBarbell, {0, 4}, {}, {0, 0.5f}, {}, true, 1, 0, true},
        ContactCase{"TargetWalksIntoItAtRest", kBarbell, {0, 0}, {}, {-2, 0}, {3, 0}, false, 0, 1},
        ContactCase{"RisesIntoTarget", kBarbell, {0, -2}, {0, 5}, {0, 0}, {}, false, 0, 1},
        ContactCase{"FallsOntoTargetWithoutBody",
                    kBarbell,
                    {0, 4},
                    {},
                    {0, 0.5f},
                    {},
                    true,
                    0,
                    0,
                    true,
                    nullptr,
                    false}),
    [](const ::testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.name); });

// The same walking and rising contacts that are touches for a barbell are hits for a spike ball;
// no row expects a touch.
INSTANTIATE_TEST_SUITE_P(
    SpikeBall, StrikeContacts,
    ::testing::Values(
        ContactCase{"FallsOntoTargetOnTheFloor", kSpikeBall, {0, 4}, {}, {0, 0.5f}, {}, true, 1, 0, true},
        ContactCase{"TargetWalksIntoItAtRest", kSpikeBall, {0, 0}, {}, {-2, 0}, {3, 0}, false, 1, 0},
        ContactCase{"RisesIntoTarget", kSpikeBall, {0, -2}, {0, 5}, {0, 0}, {}, false, 1, 0},
        ContactCase{
            "TargetWithoutBody", kSpikeBall, {0, 4}, {}, {0, 0.5f}, {}, true, 0, 0, true, nullptr, false}),
    [](const ::testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.name); });

using HangingObjects = HangingScene;

TEST_F(HangingObjects, CutBarbellDropsOntoTheTargetAndHitsIt) {
    // Subscribed before the level loads, so a report sent while loading would also spoil the count
    // of one below.
    ActiveObjectLog events;
    ASSERT_NE(Load("BarbellOverTarget"), nullptr);
    auto* probe = Named("Target")->AddComponent<Probe>();
    run.Step(0.5f);
    EXPECT_EQ(probe->hits + probe->touches, 0);
    // The swipe runs level at y = 2 from x = -1 to 1, a single move that has to cross the rope.
    Swipe({{-1, 2}, {1, 2}});
    EXPECT_TRUE(Named("BarbellRope/Rope")->GetComponent<Rope>()->IsCut());
    EXPECT_EQ(events.got.size(), 1u);
    run.Step(1.5f);
    EXPECT_EQ(probe->hits, 1);
    EXPECT_EQ(probe->touches, 0);
}

}  // namespace
