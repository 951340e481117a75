// Sliding bars end to end: the gate template in a fixture level, scripted taps on its rail and on
// its moving bar, the activation events the level counts, and the push given to bodies in its way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics.h"
#include "engine/rigidbody2d.h"
#include "objects/bar.h"
#include "objects/pull_bar.h"
#include "objects/slider_bar.h"
#include "pins_fixture.h"

namespace pins_test {
namespace {

// The fields go in straight after the component's type, so the argument must be empty or begin
// with a comma, as in `, "isUseSpeed": true`. The gate stands at (-2, 2), which puts its rail at
// world height 2, where the tests tap it.
std::string GateLevel(const std::string& sliderFields) {
    return R"({"name": "Gate", "children": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 8}]},
        {"template": "Prefabs/Objects/SliderBar", "name": "Gate", "position": [-2, 2],
         "components": [{"type": "SliderBar")" +
           sliderFields + "}]}]}";
}

float PartX(SliderBar& gate) {
    return gate.SubSliderBarObject()->GetTransform().LocalPosition().x;
}

// The moving bar stands upright on the part, 1.2 units above the rail.
Vec2 OnTheBar(SliderBar& gate) {
    // Worked out afresh on each call, because the bar travels with the part; a point kept from
    // before a move would miss it.
    return gate.SubSliderBarObject()->GetTransform().Position().XY() + Vec2{0, 1.2f};
}

// statusActive picks the end that counts as active. With 1, the move to End reports true and the
// way back false; with 0, the two reports swap.
TEST(SliderBarTaps, TwoTapsSendTheActivationAndTakeItBack) {
    struct Case {
        int statusActive;
        bool first, second;
    };
    for (const Case c : {Case{1, true, false}, Case{0, false, true}}) {
        SCOPED_TRACE(c.statusActive);
        // A new scene for each case, so the sounds counted at the end belong to this case's two
        // taps alone.
        PinScene s;
        ASSERT_TRUE(s.LoadText(
            GateLevel(R"(, "activeRequired": true, "statusActive": )" + std::to_string(c.statusActive)),
            "Gate"));
        SliderBar* gate = s.Get<SliderBar>("Gate");
        ASSERT_TRUE(gate);
        Bar* bar = gate->Bars().at(0);
        // Set up before the first tap so that the event of that tap is counted too.
        Recorder<EventKey::ActiveObject> active;
        EXPECT_FLOAT_EQ(PartX(*gate), 0.5f);

        s.Tap({0, 2});  // on the rail
        // An assertion, not an expectation: the next lines index got[0], which must not be read
        // when nothing was recorded.
        ASSERT_EQ(active.size(), 1u);
        EXPECT_EQ(active.got[0].Active, c.first);
        EXPECT_EQ(active.got[0].ObjActived, &gate->GetGameObject());
        // Checked before any stepping: the status names the end the bar is heading for, and
        // changes with the tap rather than on arrival.
        EXPECT_EQ(gate->GetStatus(), SliderBar::Status::End);
        EXPECT_NEAR(bar->BoxCollision()->Size().y, 0.6f, 1e-5f) << "an upright bar thickens while it moves";
        // Long enough for the whole move from 0.5 to 3.5, after which the box is back from 0.6 to
        // its resting thickness of 0.2.
        s.run.Step(0.8f);
        EXPECT_NEAR(PartX(*gate), 3.5f, 1e-4f);
        EXPECT_NEAR(bar->BoxCollision()->Size().y, 0.2f, 1e-5f);

        s.Tap(OnTheBar(*gate));  // on the moving bar itself
        ASSERT_EQ(active.size(), 2u);
        EXPECT_EQ(active.got[1].Active, c.second);
        EXPECT_EQ(gate->GetStatus(), SliderBar::Status::Begin);
        s.run.Step(0.8f);
        EXPECT_NEAR(PartX(*gate), 0.5f, 1e-4f);
        EXPECT_EQ(s.Sounds(), 2u);
    }
}

TEST(SliderBarTaps, ATapWhileMovingTurnsItBackFromWhereItIs) {
    PinScene s;
    ASSERT_TRUE(s.LoadText(GateLevel(R"(, "activeRequired": true, "statusActive": 1)"), "Gate"));
    SliderBar* gate = s.Get<SliderBar>("Gate");
    ASSERT_TRUE(gate);
    Recorder<EventKey::ActiveObject> active;
    s.Tap({0, 2});
    // Short of a full move, so the part is caught between its ends; the bounds of 1.5 and 3.0
    // leave room for easing and frame timing.
    s.run.Step(0.3f);
    const float midway = PartX(*gate);
    EXPECT_GT(midway, 1.5f);
    EXPECT_LT(midway, 3.0f);
    // Press and Release are split here so the position can be read between them. A turn that
    // restarted from the far end would show up as a jump to 3.5.
    s.Press({0, 2});
    EXPECT_LT(PartX(*gate), midway + 1e-4f) << "no jump to the far end";
    s.Release({0, 2});
    // Enough to get home from midway, and the part has to land on 0.5 exactly as after a full
    // return.
    s.run.Step(0.76f);
    EXPECT_NEAR(PartX(*gate), 0.5f, 1e-4f);
    // Turning back reports the opposite state at once, although the part never reached the far
    // end: first true, then false.
    ASSERT_EQ(active.size(), 2u);
    EXPECT_TRUE(active.got[0].Active);
    EXPECT_FALSE(active.got[1].Active);
}

TEST(SliderBarTaps, ALockedSliderIgnoresTapsUntilUnlocked) {
    PinScene s;
    ASSERT_TRUE(s.LoadText(GateLevel(R"(, "activeRequired": true, "statusActive": 1)"), "Gate"));
    SliderBar* gate = s.Get<SliderBar>("Gate");
    ASSERT_TRUE(gate);
    Recorder<EventKey::ActiveObject> active;
    gate->Lock(true);
    s.Tap({0, 2});
    // Both tap areas are tried, since a lock that covered only the rail would still let the bar
    // itself start a move.
    s.Tap(OnTheBar(*gate));
    // As long as a full move takes, so that one started by mistake would be seen in the position.
    s.run.Step(0.8f);
    EXPECT_FLOAT_EQ(PartX(*gate), 0.5f);
    EXPECT_EQ(active.size(), 0u);
    EXPECT_EQ(s.Sounds(), 0u);
    gate->Lock(false);
    s.Tap({0, 2});
    // Unlocking alone sends nothing. The single event and single sound both come from the tap
    // after it.
    EXPECT_EQ(active.size(), 1u);
    EXPECT_EQ(s.Sounds(), 1u);
}

TEST(SliderBarTaps, AnUnmarkedSliderMovesWithoutReporting) {
    PinScene s;
    // No fields at all, so activeRequired keeps its default. The move must still run to the end
    // while the event count stays at zero.
    ASSERT_TRUE(s.LoadText(GateLevel(""), "Gate"));
    SliderBar* gate = s.Get<SliderBar>("Gate");
    ASSERT_TRUE(gate);
    Recorder<EventKey::ActiveObject> active;
    s.Tap({0, 2});
    s.run.Step(0.8f);
    EXPECT_NEAR(PartX(*gate), 3.5f, 1e-4f);
    EXPECT_EQ(active.size(), 0u);
}

// From 0.5 to 3.5 is 3 units, which at speed 6 takes 0.5 s.
TEST(SliderBarTaps, SpeedBasedMovesTakeTheirDistanceOverTheSpeed) {
    PinScene s;
    ASSERT_TRUE(s.LoadText(GateLevel(R"(, "isUseSpeed": true, "speedMove": 6)"), "Gate"));
    SliderBar* gate = s.Get<SliderBar>("Gate");
    ASSERT_TRUE(gate);
    s.Tap({0, 2});
    s.run.Step(0.24f);
    // The expected place is 0.5 + 6 × 0.26 = 2.06. The tolerance of 0.13 is about 0.02 s of travel
    // at this speed, which absorbs frame rounding.
    EXPECT_NEAR(PartX(*gate), 0.5f + 6 * 0.26f, 0.13f);
    // The two steps add up to 0.54 s, just past the 0.5 s the move needs, so a slower move would
    // fail here.
    s.run.Step(0.3f);
    EXPECT_NEAR(PartX(*gate), 3.5f, 1e-4f);
}

// A slider's bar is a blocker like a pin's: a pin whose path it crosses stays until it moves away.
TEST(SliderBarTaps, APinBehindTheBarGoesOnceTheBarHasMovedAway) {
    PinScene s;
    const std::string level = R"({"name": "GateAndPin", "children": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 8}]},
        {"template": "Prefabs/Objects/SliderBar", "name": "Gate", "position": [-2, 2]},
        {"template": "Prefabs/Objects/Pin", "name": "Pin", "position": [0, 3]}]})";
    ASSERT_TRUE(s.LoadText(level, "GateAndPin"));
    SliderBar* gate = s.Get<SliderBar>("Gate");
    PullBar* pin = s.Get<PullBar>("Pin");
    ASSERT_TRUE(gate && pin);
    s.Tap({1.5f, 3});
    EXPECT_FALSE(pin->WasOut) << "the upright bar stands across its path";
    s.run.Step(1.2f);
    s.Tap({0, 2});
    // No stepping between this tap and the one before: the bar is still close to its first end and
    // must go on blocking, though its status has already changed.
    s.Tap({1.5f, 3});
    EXPECT_FALSE(pin->WasOut) << "the bar has only just started to move";
    s.run.Step(0.8f);
    // The same tap point as in both refused tries, so the bar's new place is what lets the pin go.
    s.Tap({1.5f, 3});
    EXPECT_TRUE(pin->WasOut);
}

TEST(SliderBarLayout, ListsFollowTheBarsAndTheEndsFollowTheRail) {
    PinScene s;
    ASSERT_TRUE(s.LoadText(GateLevel(R"(, "sizeSlider": [6, 0.5], "offset": [1, 0], "anglePerBar": [90, 0, 0],
                                          "sizeBar": [])"),
                           "Gate"));
    SliderBar* gate = s.Get<SliderBar>("Gate");
    ASSERT_TRUE(gate);
    ASSERT_EQ(gate->Bars().size(), 1u);
    // There is one bar, so the three angles given are cut to the first.
    EXPECT_EQ(gate->AnglePerBar(), std::vector<float>{90});
    ASSERT_EQ(gate->SizeBar().size(), 1u);
    // The opposite case: an empty list grows to one entry per bar, filled with the default size.
    EXPECT_EQ(gate->SizeBar()[0], (Vec2{1, 1.12f})) << "a new bar entry";
    // The offset is taken off both ends of the 6-unit rail, giving 1 at the start and 6 - 1 = 5 at
    // the far end.
    EXPECT_FLOAT_EQ(s.Named("Gate/Point0")->GetTransform().LocalPosition().x, 1);
    EXPECT_FLOAT_EQ(s.Named("Gate/Point1")->GetTransform().LocalPosition().x, 5);
    EXPECT_FLOAT_EQ(PartX(*gate), 1);
    Bar* bar = gate->Bars()[0];
    EXPECT_NEAR(bar->GetTransform().EulerAngles().z, 90, 1e-3f);
    EXPECT_NEAR(bar->BoxCollision()->Size().y, 0.2f, 1e-5f) << "sized as the upright bar it was turned into";
    EXPECT_EQ(gate->TapAreaCount(), 1u);
    EXPECT_FALSE(gate->CheckBlockByRaycast());
}

TEST(SliderBarLayout, AFlatBarKeepsItsBoxWhileMoving) {
    PinScene s;
    ASSERT_TRUE(s.LoadText(GateLevel(R"(, "anglePerBar": [0])"), "Gate"));
    SliderBar* gate = s.Get<SliderBar>("Gate");
    ASSERT_TRUE(gate);
    Bar* bar = gate->Bars().at(0);
    EXPECT_NEAR(bar->BoxCollision()->Size().y, 0.75f, 1e-5f);
    s.Tap({0, 2});
    // Read right after the tap, when an upright bar would be at three times its resting thickness.
    // At angle 0 the box must not change, and no earlier size is put aside.
    EXPECT_NEAR(bar->BoxCollision()->Size().y, 0.75f, 1e-5f);
    EXPECT_EQ(bar->SizeBefore(), 0);
    s.run.Step(0.8f);
    EXPECT_NEAR(bar->BoxCollision()->Size().y, 0.75f, 1e-5f);
}

// The push a check gives each body lying just ahead of the bar, read back as the velocity it has
// after one step (no gravity, so dv = F / m × dt).
TEST(SliderBarPush, HeavyStickyBodiesGetAHundredfoldPushThatStaysForTheRestOfTheCheck) {
    struct Body {
        // The gap to the face decides who is reached: 0.36 and 0.34 lie 0.04 and 0.06 ahead and
        // are pushed, while 0.25 is 0.15 away and is not.
        float rightEdge;  // x of the side facing the bar (its face is at 0.4)
        float mass;
        float friction;  // < 0: no material
    };
    struct Case {
        const char* what;
        // The order matters, because a sticky body raises the push for those checked after it.
        std::vector<Body> bodies;  // nearest first
        std::vector<float> force;  // expected push on each
    };
    // The base push on a heavy body is 5, and each sticky one multiplies it by 100 before its own
    // push: 5 × 100 = 500, then 500 × 100 = 50000. A plain heavy body later in the row inherits
    // the 500. A light body gets 1 whatever came before. Friction 0.4 does not count as sticky; 2
    // does.
    const Case cases[] = {
        {"a light body gets a nudge", {{0.36f, 0.2f, -1}}, {1}},
        {"a heavy body without a material", {{0.36f, 100, -1}}, {5}},
        {"a heavy slippery body", {{0.36f, 100, 0.4f}}, {5}},
        {"a heavy sticky body", {{0.36f, 100, 2}}, {500}},
        {"two heavy sticky bodies", {{0.36f, 100, 2}, {0.34f, 100, 2.5f}}, {500, 50000}},
        {"a plain heavy body after a sticky one", {{0.36f, 100, 2}, {0.34f, 100, -1}}, {500, 500}},
        {"a light body after a sticky one", {{0.36f, 100, 2}, {0.34f, 0.2f, -1}}, {500, 1}},
        {"a body out of reach", {{0.25f, 100, 2}}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PinScene s;
        engine::GameObject* gateObject = s.run->InstantiateTemplate("Prefabs/Objects/SliderBar");
        ASSERT_TRUE(gateObject);
        std::vector<engine::Rigidbody2D*> bodies;
        // Bodies are stacked one unit apart, at 0.2 and 1.2, so they meet the upright bar at
        // different heights and never touch each other.
        float y = 0.2f;
        for (const Body& b : c.bodies) {
            engine::GameObject* g = s.run->CreateObject("Load");
            // The box is 0.1 wide, so its centre sits 0.05 left of the wanted edge.
            g->GetTransform().SetPosition({b.rightEdge - 0.05f, y});
            y += 1;
            auto* body = g->AddComponent<engine::Rigidbody2D>();
            body->SetGravityScale(0);
            body->SetMass(b.mass);
            if (b.friction >= 0) body->SetSharedMaterial({b.friction, 0});
            g->AddComponent<engine::BoxCollider2D>()->SetSize({0.1f, 0.1f});
            bodies.push_back(body);
        }
        s.run.Step(0.02f);
        SliderBar* gate = gateObject->GetComponent<SliderBar>();
        ASSERT_EQ(gate->GetStatus(), SliderBar::Status::Begin) << "pushing toward its first end";
        // Called directly, without a tap, so the gate stays put and the velocity read afterwards
        // comes from the push alone.
        gate->CheckMove(false, 1);
        s.run.Step(0.02f);
        for (size_t i = 0; i < bodies.size(); ++i) {
            // For the heavy sticky body: -500 / 100 × 0.02 = -0.1. The minus sign is the direction
            // toward the first end.
            const float expected = -c.force[i] / c.bodies[i].mass * 0.02f;
            // The tolerance is a thousandth of the expected value plus a small floor, without
            // which the body out of reach, expected at 0, would have no margin at all.
            EXPECT_NEAR(bodies[i]->Velocity().x, expected, std::fabs(expected) * 1e-3f + 1e-6f)
                << "body " << i;
            EXPECT_NEAR(bodies[i]->Velocity().y, 0, 1e-5f);
        }
    }
}

TEST(SliderBarPush, TheLogNamesWhatTheCheckHits) {
    PinScene s;
    engine::GameObject* gateObject = s.run->InstantiateTemplate("Prefabs/Objects/SliderBar");
    ASSERT_TRUE(gateObject);
    engine::GameObject* g = s.run->CreateObject("Crate");
    // The crate's right edge is at 0.31 + 0.05 = 0.36, the same distance from the bar as the
    // nearest bodies in the push test.
    g->GetTransform().SetPosition({0.31f, 0.2f});
    g->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    g->AddComponent<engine::BoxCollider2D>()->SetSize({0.1f, 0.1f});
    s.run.Step(0.02f);
    gateObject->GetComponent<SliderBar>()->CheckMove(true, 1);
    EXPECT_TRUE(s.logs.Contains("Object hit: Crate:dir: (-1, 0)")) << s.logs.Text();
    EXPECT_TRUE(s.logs.Contains("Object hit: ")) << s.logs.Text();
}

}  // namespace
}  // namespace pins_test
