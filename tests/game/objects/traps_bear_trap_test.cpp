// Bear traps: the first thing that steps in snaps the jaws and clamps whatever stands over the
// plate; water, coins, pins and scenery never set one off.
#include <gtest/gtest.h>

#include <string>

#include "characters/hero_base.h"
#include "objects/traps/bear_trap.h"
#include "traps_fixture.h"

namespace traps_test {
namespace {

using BearTraps = TrapScene;

TEST_F(BearTraps, TheHeroWalkingToThePrincessIsClampedOnTheWay) {
    ASSERT_TRUE(LoadHeroPath(Placed("Objects/Traps/BearTrap", "BearTrap", 0)));
    auto* trap = Get<BearTrap>("BearTrap");
    auto* hero = Get<HeroBase>("Hero");
    ASSERT_TRUE(trap && hero);
    // The hero is still held back by the pin, so only the floor touches the trap during this time.
    run.Step(0.5f);
    EXPECT_FALSE(trap->IsActive()) << "the floor under it is no foot";
    Tap("Pin_1");
    // Ends at the hero's death or at the limit, which is why both states are checked again
    // afterwards.
    StepUntil([&] { return hero->IsDead(); }, 5);
    EXPECT_TRUE(trap->IsActive());
    EXPECT_TRUE(hero->IsDead());
    EXPECT_NEAR(Where(*hero).x, 0, 0.8f) << "caught at the trap";
    EXPECT_EQ(Reports(Condition::Hero, Interactive::Destroy), 1u);
    EXPECT_EQ(Outcome(), "lose");
    // The hero dies before the jaws have finished closing, so they get time to reach their end
    // angle.
    run.Step(0.5f);
    // Angles are read back between 0 and 360, so the left jaw's turn of -50 appears as 310.
    EXPECT_NEAR(Find("BearTrap/JawLeft")->GetTransform().LocalEulerAngles().z, 360 - 50, 0.5f);
    EXPECT_NEAR(Find("BearTrap/JawRight")->GetTransform().LocalEulerAngles().z, 50, 0.5f);
}

// One body sets the trap off and others show whom it clamps, so the trigger and the reach of the
// jaws are checked apart.
TEST_F(BearTraps, OnlyALooseBodyThatIsNotWaterCoinOrPinSetsItOff) {
    struct Case {
        const char* name;
        const char* tag;
        int layer;  // -1: Default
        bool snaps;
    };
    const int ground = engine::LayerFromName("Ground");
    // The last case has no tag but sits on the Ground layer, which shows that the layer alone is
    // enough to keep the trap open.
    const Case cases[] = {
        {"a plain box", "Untagged", -1, true}, {"water", "Water", -1, false},
        {"a coin", "Coin", -1, false},         {"a pin's bar", "Bar", -1, false},
        {"a ledge", "Ground", ground, false},  {"something on the floor's layer", "Untagged", ground, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded anew for each case, since a snapped trap stays shut and would spoil the next one.
        ASSERT_TRUE(LoadFloor(Placed("Objects/Traps/BearTrap", "BearTrap", 0)));
        auto* trap = Get<BearTrap>("BearTrap");
        // Standing over the plate, and one unit higher, out of the jaws' reach.
        engine::GameObject* over = Body("Over", {0.6f, 0.9f}, {0.3f, 0.3f});
        // Its box starts at 1.6 - 0.15 = 1.45, while the one over the plate ends at 1.05; the
        // reach of the jaws lies between them.
        engine::GameObject* above = Body("Above", {-0.6f, 1.6f}, {0.3f, 0.3f});
        for (engine::GameObject* g : {over, above})
            g->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
        run.Step(0.2f);
        engine::GameObject* thing = Body("Thing", {0, 0.25f}, {0.3f, 0.2f}, true, false);
        // Tag and layer are set before the next step, so the first contact already sees them.
        thing->SetTag(c.tag);
        if (c.layer >= 0) thing->SetLayer(c.layer);
        // Hovering in the jaws: only a moving body can meet the trap, static scenery never does.
        thing->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
        run.Step(0.3f);
        EXPECT_EQ(trap->IsActive(), c.snaps);
        // The body over the plate did not set the trap off, yet it is clamped, and only when the
        // trap snaps.
        EXPECT_EQ(ProbeOf(over)->clamps, c.snaps ? 1 : 0);
        EXPECT_EQ(ProbeOf(above)->clamps, 0);
        Unload();
    }
}

TEST_F(BearTraps, ATouchSnapsItOnceAndTheJawsStayShut) {
    ASSERT_TRUE(LoadFloor(Placed("Objects/Traps/BearTrap", "BearTrap", 0)));
    auto* trap = Get<BearTrap>("BearTrap");
    engine::GameObject* over = Body("Over", {0, 0.6f}, {0.3f, 0.3f});
    // Static, so it stays above the plate and cannot set the trap off before the calls below.
    over->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    run.Step(0.1f);
    trap->OnCollision();
    // The second touch finds the trap already shut and must not clamp the body again.
    trap->OnCollision();
    EXPECT_EQ(ProbeOf(over)->clamps, 1);
    run.Step(0.1f);
    // Read partway through to show that the jaws swing shut over time. The right jaw is used
    // because its angle grows from 0 to 50 without wrapping round.
    const float mid = Find("BearTrap/JawRight")->GetTransform().LocalEulerAngles().z;
    EXPECT_GT(mid, 5);
    run.Step(1);
    // Over a second later the jaw still stands at 50: the trap does not open again by itself.
    EXPECT_NEAR(Find("BearTrap/JawRight")->GetTransform().LocalEulerAngles().z, 50, 0.5f);
    EXPECT_TRUE(trap->IsActive());
}

}  // namespace
}  // namespace traps_test
