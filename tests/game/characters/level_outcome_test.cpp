// Whole levels decided by the characters: the hero let down to the princess wins it; a rock on
// the hero or a goblin at the princess first loses it.
#include <gtest/gtest.h>

#include "characters/golbin_base.h"
#include "characters/hero_animation.h"
#include "characters/hero_base.h"
#include "characters/hero_move.h"
#include "characters/princess_animation.h"
#include "characters/princess_base.h"
#include "characters_fixture.h"

namespace characters_test {
namespace {

using LevelOutcome = CharacterScene;

// Plays a level from the pulled pin to the celebration, and checks that both characters end as
// finished and alive, not merely that the outcome is a win.
TEST_F(LevelOutcome, HeroLetDownToThePrincessRescuesHerAndWins) {
    ASSERT_TRUE(Load("Rescue"));
    auto* hero = Get<HeroBase>("Hero");
    auto* princess = Get<PrincessBase>("Princess");
    ASSERT_TRUE(hero && princess);
    run.Step(1);
    // A second goes by with the pin still in. He must not have moved from -4, so the win that
    // follows is owed to the pin.
    EXPECT_NEAR(Where(*hero).x, -4, 0.05f) << "he set off before the pin was pulled";
    Tap("Pin_1");
    StepUntil([&] { return Outcome() != "none"; }, 10);
    EXPECT_EQ(Outcome(), "win") << logs.Text();
    EXPECT_EQ(Reports(Condition::Princess, Interactive::Rescure), 1u);
    EXPECT_TRUE(princess->PreFinish());
    EXPECT_FALSE(princess->IsDead());
    EXPECT_TRUE(hero->PreFinish());
    EXPECT_FALSE(hero->IsDead());

    // A second after the end he is pinned in place and celebrates.
    engine::Rigidbody2D* body = hero->HeroMove()->MyRigi();
    // Both flags together. Masking the constraints with them and comparing with the whole mask
    // demands both bits; before the end of the pause one of them may be set already, which is why
    // the earlier check asks just that they are not both there.
    const int pinned =
        engine::RigidbodyConstraints2D::FreezePositionX | engine::RigidbodyConstraints2D::FreezeRotation;
    // 0.9 seconds after the end he still plays the rescue, and at 1.05 he is pinned and
    // celebrating, which puts the change at about one second.
    run.Step(0.9f);
    EXPECT_NE(body->Constraints() & pinned, pinned);
    EXPECT_EQ(hero->HeroAnimation()->CurrentAnimation(), "Rescue_NoSword");
    run.Step(0.15f);
    EXPECT_EQ(body->Constraints() & pinned, pinned);
    EXPECT_EQ(hero->HeroAnimation()->CurrentAnimation(), "Win/Knight_Win");
}

TEST_F(LevelOutcome, RockFallingOnTheHeroLoses) {
    ASSERT_TRUE(Load("RockOnHero"));
    auto* hero = Get<HeroBase>("Hero");
    ASSERT_TRUE(hero);
    run.Step(0.5f);
    Tap("Pin_1");
    StepUntil([&] { return Outcome() != "none"; }, 5);
    EXPECT_EQ(Outcome(), "lose") << logs.Text();
    EXPECT_TRUE(hero->IsDead());
    EXPECT_EQ(Reports(Condition::Hero, Interactive::Destroy), 1u);
    EXPECT_EQ(logs.Count("[SoundManager] Play princeDie"), 1u) << logs.Text();
}

// No pin is pulled here: left to itself the level is lost, because the goblin gets to her
// unhindered.
TEST_F(LevelOutcome, GoblinReachingThePrincessFirstKillsHerAndLoses) {
    ASSERT_TRUE(Load("GoblinFirst"));
    auto* princess = Get<PrincessBase>("Princess");
    auto* goblin = Get<GolbinBase>("Golbin");
    ASSERT_TRUE(princess && goblin);
    StepUntil([&] { return Outcome() != "none"; }, 8);
    EXPECT_EQ(Outcome(), "lose") << logs.Text();
    EXPECT_TRUE(princess->IsDead());
    EXPECT_EQ(Reports(Condition::Princess, Interactive::Destroy), 1u);
    EXPECT_FALSE(goblin->IsDead());
    // It strikes from its own side: she is dead while it still stands to the left of her, so it
    // did not have to walk through her.
    EXPECT_LT(Where(*goblin).x, Where(*princess).x);
}

}  // namespace
}  // namespace characters_test
