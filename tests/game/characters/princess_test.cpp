// The princess: the hero's touch makes both sides act (her celebration, his report), and her
// fate is settled once, so the level hears from her at most once.
#include <gtest/gtest.h>

#include "characters/character_attack.h"
#include "characters/hero_base.h"
#include "characters/princess_animation.h"
#include "characters/princess_base.h"
#include "characters/princess_hitbox.h"
#include "characters_fixture.h"
#include "objects/weapon.h"

namespace characters_test {
namespace {

using Princess = CharacterScene;

// No line here calls the rescue: the hero is placed at 0 and the princess at 2.5, and stepping the
// scene has to bring them together.
TEST_F(Princess, HerRescueIsHerCelebrationAndHisReport) {
    ASSERT_TRUE(LoadFloor(Placed("Characters/Hero", "Hero", 0) + "," +
                          Placed("Characters/Princess", "Princess", 2.5f)));
    auto* princess = Get<PrincessBase>("Princess");
    ASSERT_TRUE(princess);
    PrincessAnimation* look = princess->PrincessAnimation();
    // The animation checks below are timed from the moment this returns. At 0.8 s the 0.8333 s
    // Rescue clip is still running; the further 0.06 s makes 0.86 s, just past its end. The assert
    // after it is needed because the wait can also run out.
    StepUntil([&] { return princess->PreFinish(); }, 3);
    ASSERT_TRUE(princess->PreFinish());
    EXPECT_EQ(look->CurrentAnimation(), "Rescue");
    EXPECT_EQ(Reports(Condition::Princess, Interactive::Rescure), 1u) << "the hero reports, she does not";
    EXPECT_EQ(Outcome(), "win");
    EXPECT_TRUE(Find("Princess/Hearts")->ActiveSelf());
    EXPECT_EQ(logs.Count("[SoundManager] Play princessRescued"), 1u) << logs.Text();
    run.Step(0.8f);
    EXPECT_EQ(look->CurrentAnimation(), "Rescue");
    run.Step(0.06f);
    EXPECT_EQ(look->CurrentAnimation(), "Win") << "the celebration loop follows 0.8333 s on";

    // Rescued, she cannot die.
    princess->PrincessHitbox()->OnHit();
    // Death is tried by both routes, a hit on her hitbox and a direct call, so neither may skip
    // the check for a settled fate.
    princess->Die();
    EXPECT_FALSE(princess->IsDead());
    EXPECT_EQ(Reports(Condition::Princess, Interactive::Destroy), 0u);
}

// No hero is placed, so only the two hits can settle her fate. The second one must add neither a
// report nor another outcome.
TEST_F(Princess, DiesOnceAndIsNotRescuedAfterwards) {
    ASSERT_TRUE(LoadFloor(Placed("Characters/Princess", "Princess", 0)));
    auto* princess = Get<PrincessBase>("Princess");
    ASSERT_TRUE(princess);
    run.Step(0.1f);
    princess->PrincessHitbox()->OnHit();
    princess->PrincessHitbox()->OnHit();
    EXPECT_TRUE(princess->IsDead());
    EXPECT_EQ(Reports(Condition::Princess, Interactive::Destroy), 1u);
    EXPECT_EQ(Outcome(), "lose");
    EXPECT_EQ(princess->PrincessAnimation()->CurrentAnimation(), "Die");
    EXPECT_FALSE(Find("Princess/Communication")->GetComponent<engine::Collider2D>()->Enabled())
        << "nobody meets her any more";
    // The rescue is called directly because nobody in this scene could touch her. Her Die
    // animation must stay and the hearts must stay hidden.
    princess->Rescure();
    EXPECT_EQ(princess->PrincessAnimation()->CurrentAnimation(), "Die");
    EXPECT_FALSE(Find("Princess/Hearts")->ActiveSelf());
}

TEST_F(Princess, SwordFallingOnHerChangesNothing) {
    // The sword starts 2.5 from her, and the 1.5 s step below gives it time to arrive.
    ASSERT_TRUE(LoadFloor(Placed("Characters/Princess", "Princess", 0) + "," +
                          Placed("Objects/Sword", "Sword", 0, 2.5f)));
    auto* princess = Get<PrincessBase>("Princess");
    auto* sword = Get<Weapon>("Sword");
    ASSERT_TRUE(princess && sword);
    run.Step(1.5f);
    EXPECT_FALSE(princess->IsDead());
    EXPECT_TRUE(sword->GetGameObject().ActiveSelf()) << "she does not take it";
    // A picked-up weapon could show in her attack priority even if she lived, so 0 is checked as
    // well as the sword still being active.
    EXPECT_EQ(princess->CharacterAttack()->CurrentAttackPriority(), 0);
    EXPECT_TRUE(effects->got.empty());
}

}  // namespace
}  // namespace characters_test
