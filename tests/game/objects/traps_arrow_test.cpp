// Arrow traps: they watch the line in front of them up to the first wall, fire every arrow once
// when a target stands on it, and the arrows stick into the first solid thing they meet.
#include <gtest/gtest.h>

#include <string>

#include "characters/character_base.h"
#include "objects/traps/arrow_in_trap.h"
#include "objects/traps/arrow_trap.h"
#include "traps_fixture.h"

namespace traps_test {
namespace {

using ArrowTraps = TrapScene;

TEST_F(ArrowTraps, ATrapInTheCeilingShootsTheGoblinWalkingUnderIt) {
    ASSERT_TRUE(Load("ArrowOverGoblin"));
    auto* trap = Get<ArrowTrap>("ArrowTrap");
    auto* goblin = Get<CharacterBase>("Golbin");
    // Looked up before the shot: once the arrow hangs from the goblin, this path no longer leads
    // to it.
    engine::GameObject* arrow = Find("ArrowTrap/Arrow");
    ASSERT_TRUE(trap && goblin && arrow);
    // A short wait while the goblin is still off to one side, to show that the trap does not fire
    // merely because it has started.
    run.Step(0.1f);
    EXPECT_TRUE(trap->IsLandscape());
    EXPECT_FALSE(trap->WasFire()) << "nobody under it yet";

    // The wait also ends at its limit, so the goblin's death is checked again below.
    StepUntil([&] { return goblin->IsDead(); }, 4);
    EXPECT_TRUE(trap->WasFire());
    EXPECT_TRUE(goblin->IsDead()) << "shot on his way to the hero";
    EXPECT_EQ(Reports(Condition::Enemy, Interactive::Destroy), 1u);
    EXPECT_EQ(Outcome(), "win");
    // The arrow stays where it struck.
    EXPECT_EQ(arrow->GetTransform().Parent(), &goblin->GetTransform());
    // With its body gone and its collider off, the arrow is carried along by the goblin's
    // transform and can strike nothing else.
    EXPECT_EQ(arrow->GetComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_FALSE(arrow->GetComponent<engine::Collider2D>()->Enabled());
    EXPECT_TRUE(arrow->GetComponent<ArrowInTrap>()->DealDamage());
}

// A trap on the left shooting right at a body on the enemies' layer, with whatever else stands
// between them.
struct Range : TrapScene {
    engine::GameObject* target = nullptr;
    // Loads the level first and then adds the target, so it has to run before anything is looked
    // up. The extra objects are JSON without a leading comma, which is added here. The target
    // shares the trap's height of 0.7, so it stands on the firing line unless something in between
    // hides it.
    void Build(const std::string& between, int arrows = 1) {
        std::string trap = Placed("Objects/Traps/ArrowTrap", "ArrowTrap", -4, 0.7f);
        if (arrows == 2)
            trap =
                R"({"template": "Prefabs/Objects/Traps/ArrowTrap", "name": "ArrowTrap", "position": [-4, 0.7],
                "components": [{"type": "ArrowTrap", "arrows": ["ArrowTrap/Arrow", "ArrowTrap/Arrow2"]}],
                "children": [{"template": "Prefabs/Objects/Traps/TrapArrow", "name": "Arrow2", "position": [0.3, -0.2]}]})";
        ASSERT_TRUE(LoadFloor(trap + (between.empty() ? "" : "," + between)));
        target = Body("Target", {2, 0.7f}, {0.6f, 1.2f});
        target->SetLayer(engine::LayerFromName("Enemy"));
        // Kinematic, so that it neither falls nor is knocked off the firing line by the first
        // arrow.
        target->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    }
};

TEST_F(Range, AWallHidesTheTargetUntilItGoesThenEveryArrowFliesOnce) {
    Build(R"({"name": "Wall", "layer": "Ground", "tag": "Ground", "position": [0, 1],
              "components": [{"type": "BoxCollider2D", "size": [0.4, 2]}]})",
          2);
    auto* trap = Get<ArrowTrap>("ArrowTrap");
    run.Step(1);
    EXPECT_FALSE(trap->WasFire()) << "the wall limits its sight";
    // The wall is 0.4 wide around x = 0, so its near face is at -0.2, and -0.2 - (-4) = 3.8.
    EXPECT_NEAR(trap->SightReach(), 3.8f, 0.02f);

    Find("Wall")->SetActive(false);
    // Only a few frames: the trap has to notice the open line almost at once, not at some later
    // check.
    run.Step(0.06f);
    ASSERT_TRUE(trap->WasFire());
    EXPECT_NEAR(trap->LastTimeFire(), run->GetTime().time, 0.1);
    // Waits for at least two hits but then expects exactly two, so an arrow that struck twice
    // would be caught.
    StepUntil([&] { return ProbeOf(target)->hits >= 2; }, 1);
    EXPECT_EQ(ProbeOf(target)->hits, 2) << "both arrows, one blow each";
    for (const char* name : {"Arrow", "Arrow2"})
        EXPECT_EQ(target->GetTransform().Find(name) != nullptr, true) << name << " sticks in the target";
    // Fired once: a second target in its sight later gets nothing.
    target->GetTransform().SetPosition({1, 0.7f});
    // The target now stands nearer, still at the trap's height, and half a second passes without a
    // new hit.
    run.Step(0.5f);
    EXPECT_EQ(ProbeOf(target)->hits, 2);
}

// The coin at -1 and the spent arrow at 0.5 both lie on the line from -4 to 2, so the arrow has to
// pass through the two of them and still do its damage.
TEST_F(Range, ArrowsFlyPastCoinsAndOtherArrowsAndStayHarmful) {
    Build(R"({"name": "Coins", "tag": "Coin", "position": [-1, 0.7],
              "components": [{"type": "Rigidbody2D", "bodyType": 1}, {"type": "BoxCollider2D", "size": [0.4, 0.4]}]},
             {"name": "Spent", "tag": "Arrow", "position": [0.5, 0.7],
              "components": [{"type": "Rigidbody2D", "bodyType": 1}, {"type": "BoxCollider2D", "size": [0.6, 0.1]}]})");
    // Kept as a pointer, because after the hit the arrow is no longer a child of the trap.
    engine::GameObject* arrow = Find("ArrowTrap/Arrow");
    StepUntil([&] { return ProbeOf(target)->hits > 0; }, 2);
    EXPECT_EQ(ProbeOf(target)->hits, 1);
    EXPECT_EQ(arrow->GetTransform().Parent(), &target->GetTransform());
    // The same arrow stuck in a wall strikes nothing.
    Unload();
    // The post is not on the Ground layer, so it does not end the trap's sight as a wall would.
    // The trap fires at the target behind it, and the arrow stops on the way.
    Build(
        R"({"name": "Post", "position": [0, 0.7], "components": [{"type": "BoxCollider2D", "size": [0.3, 1]}]})");
    // Both pointers have to be fetched again after Unload; Build has already renewed the target.
    arrow = Find("ArrowTrap/Arrow");
    run.Step(1);
    EXPECT_EQ(ProbeOf(target)->hits, 0);
    EXPECT_EQ(arrow->GetTransform().Parent(), &Find("Post")->GetTransform())
        << "it sticks into a body-less post";
}

TEST_F(ArrowTraps, APatrollingTrapStopsWhereItFires) {
    ASSERT_TRUE(LoadFloor(Placed("Objects/Traps/ArrowTrap", "ArrowTrap", -4, 1,
                                 R"({"type": "ArrowTrap", "distanceMove": 1.5, "speedMove": 3})")));
    auto* trap = Get<ArrowTrap>("ArrowTrap");
    run.Step(0.25f);
    EXPECT_TRUE(trap->Patrolling());
    EXPECT_NEAR(Where(*trap).y, 1.75f, 0.1f) << "up at 3 units a second";
    // The trap climbs from 1 to 2.5 in 0.5 s and then turns. At 0.75 s it has come down for 0.25 s
    // at speed 3, so it is at 2.5 - 0.75 = 1.75 again.
    run.Step(0.5f);
    EXPECT_NEAR(Where(*trap).y, 1.75f, 0.1f) << "and on the way back down after 1.5 units";
    // Four units tall around 1.5, it spans -0.5 to 3.5 and so covers the whole patrol from 1 to
    // 2.5: the trap sees it wherever it happens to be.
    engine::GameObject* target = Body("Target", {2, 1.5f}, {0.6f, 4});
    // The player's layer this time; the other tests here fire at enemies.
    target->SetLayer(engine::LayerFromName("Player"));
    target->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    run.Step(0.1f);
    ASSERT_TRUE(trap->WasFire());
    EXPECT_FALSE(trap->Patrolling());
    const float stopped = Where(*trap).y;
    run.Step(0.5f);
    // Exact equality on purpose: after firing, the trap may not drift at all.
    EXPECT_EQ(Where(*trap).y, stopped);
}

}  // namespace
}  // namespace traps_test
