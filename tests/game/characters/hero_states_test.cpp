// The hero's state machine, driven by hand (nothing drives it in play): it stands until he is
// dead, then stays dead without running its actions again.
#include "characters/hero_states.h"

#include <gtest/gtest.h>

#include "characters/hero_base.h"
#include "characters/hero_state_controller.h"
#include "characters_fixture.h"

namespace characters_test {
namespace {

using HeroStates = CharacterScene;

TEST_F(HeroStates, StandsUntilDeadThenStaysDead) {
    ASSERT_TRUE(LoadFloor(Placed("Characters/Hero", "Hero", 0), 5));
    auto* hero = Get<HeroBase>("Hero");
    auto* machine = Get<HeroStateController>("Hero");
    ASSERT_TRUE(hero && machine);
    EXPECT_EQ(machine->CurrentState(), nullptr) << "nothing starts it in play";
    run.Step(1);
    EXPECT_EQ(machine->CurrentState(), nullptr);

    machine->Initialize();
    EXPECT_EQ(machine->CurrentState(), HeroIdleState::Instance());
    machine->Updating();
    EXPECT_EQ(machine->CurrentState(), HeroIdleState::Instance()) << "none of the idle transitions holds";

    hero->Die();
    ASSERT_EQ(Reports(Condition::Hero, Interactive::Destroy), 1u);
    machine->Updating();
    EXPECT_EQ(machine->CurrentState(), HeroDeadState::Instance());
    EXPECT_TRUE(HeroDeadState::Instance()->GetTransitions().empty());
    machine->Updating();
    machine->Updating();
    EXPECT_EQ(machine->CurrentState(), HeroDeadState::Instance());
    EXPECT_EQ(Reports(Condition::Hero, Interactive::Destroy), 1u) << "the dead state's Die is ignored";
    EXPECT_EQ(logs.Count("[SoundManager] Play princeDie"), 1u);
}

}  // namespace
}  // namespace characters_test
