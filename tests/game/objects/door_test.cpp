// Doors and their pressure switches: the width changing at speedClose, the ActiveObject report
// when the motion ends, and a switch that fires once.
#include "objects/door.h"

#include <gtest/gtest.h>

#include "objects/trigger_door.h"
#include "treasure_fixture.h"

namespace treasure_test {
namespace {

using DoorTest = ObjectScene;

TEST_F(DoorTest, RockOnTheSwitchGrowsTheClosedDoorAtItsSpeedAndReportsOnce) {
    Events<EventKey::ActiveObject> active;
    ASSERT_TRUE(Load("DoorSwitch"));
    Door* door = Get<Door>("Gate");
    TriggerDoor* trigger = Get<TriggerDoor>("Switch");
    ASSERT_TRUE(door && trigger);
    const engine::Vec2 hung = Where(door->GetGameObject());

    // A closed door starts as a sliver of its full width.
    EXPECT_FLOAT_EQ(door->BoxCollider()->Size().x, 0.01f);
    EXPECT_FLOAT_EQ(door->SizeDoor().x, 2);

    StepUntil([&] { return !trigger->Armed(); }, 3);
    ASSERT_FALSE(trigger->Armed()) << "the falling rock never struck the switch";
    EXPECT_EQ(trigger->CurrentAnimation(), "AnimTrigger");
    EXPECT_TRUE(door->Moving());

    // 5 units a second: a tenth of a unit per fixed step, so 0.2 s later it is about half grown.
    run.Step(0.2f);
    EXPECT_NEAR(door->BoxCollider()->Size().x, 1.01f + 0.1f, 0.15f);
    EXPECT_TRUE(active.got.empty()) << "reported before the motion ended";

    const float rest = StepUntil([&] { return !door->Moving(); }, 1);
    EXPECT_LT(rest, 0.3f);
    EXPECT_FLOAT_EQ(door->BoxCollider()->Size().x, 2);
    EXPECT_FLOAT_EQ(door->BoxCollider()->Offset().x, 1);
    EXPECT_FLOAT_EQ(door->SizeDoor().x, 2);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active.got[0].ObjActived, &door->GetGameObject());
    EXPECT_TRUE(active.got[0].Active);

    // The switch held the door in the air, and a second rock finds it spent.
    EXPECT_NEAR(Where(door->GetGameObject()).y, hung.y, 0.01f);
    run.Step(1.5f);
    EXPECT_FALSE(door->Moving());
    EXPECT_EQ(active.size(), 1u);
    EXPECT_FLOAT_EQ(door->DefaultGravityScale(), 1);
}

TEST_F(DoorTest, MotionTowardItsTargetWidth) {
    struct Case {
        const char* name;
        bool stillOpen;
        float width;
        bool activeRequired;
        float endWidth;
        float seconds;  // about how long the motion takes
        size_t reports;
    };
    const Case cases[] = {
        {"an open door shrinks away", true, 2, true, 0, 0.4f, 1},
        {"a closed door grows to full width", false, 2, true, 2, 0.4f, 1},
        {"an open door of no width reports at once", true, 0, true, 0, 0, 1},
        {"a door the level does not count reports nothing", false, 1, false, 1, 0.2f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events<EventKey::ActiveObject> active;
        const std::string json =
            std::string(R"({"name": "Door", "children": [{"name": "Gate", )") +
            R"("template": "Prefabs/Objects/Door", "position": [0, 2], "components": [)" +
            R"({"type": "Door", "stillOpen": )" + (c.stillOpen ? "true" : "false") +
            R"(, "activeRequired": )" + (c.activeRequired ? "true" : "false") + R"(, "sizeDoor": [)" +
            std::to_string(c.width) + ", 0.4]}]}]}";
        ASSERT_TRUE(LoadText(json, c.name));
        Door* door = Get<Door>("Gate");
        ASSERT_TRUE(door);

        door->ActiveDoor();
        const float took = StepUntil([&] { return !door->Moving(); }, 2);
        EXPECT_NEAR(took, c.seconds, 0.05f);
        EXPECT_FLOAT_EQ(door->BoxCollider()->Size().x, c.endWidth);
        EXPECT_FLOAT_EQ(door->BoxCollider()->Size().y, 0.4f);
        EXPECT_EQ(active.size(), c.reports);
        run->DestroyImmediate(level);
    }
}

}  // namespace
}  // namespace treasure_test
