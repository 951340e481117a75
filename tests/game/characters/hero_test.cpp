// The hero on his own: what he goes for first, when he waits, his first steps, gold he may not
// take, enemies queued for his sword, and his weight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "characters/golbin_base.h"
#include "characters/hero_attack.h"
#include "characters/hero_base.h"
#include "characters/hero_move.h"
#include "characters_fixture.h"
#include "objects/chest.h"
#include "objects/weapon.h"

namespace characters_test {
namespace {

using Hero = CharacterScene;

// Follows one level through both of his rules: without a sword he passes over a nearer chest, and
// once armed he turns back to it and wins by opening it.
TEST_F(Hero, UnarmedHeroFetchesTheFartherSwordBeforeTheNearerChest) {
    ASSERT_TRUE(Load("SwordFirst"));
    auto* hero = Get<HeroBase>("Hero");
    auto* chest = Get<Chest>("Chest");
    auto* sword = Get<Weapon>("Sword");
    ASSERT_TRUE(hero && chest && sword);
    run.Step(0.1f);
    EXPECT_EQ(hero->Target(), &sword->GetGameObject()) << "the chest is nearer, but he has no sword";

    // StepUntil's own result is not looked at, so the ASSERT after it is what tells a condition
    // that was met from a time limit that ran out. The other tests here use the same pairing.
    StepUntil([&] { return hero->IsEquipWeapon(); }, 4);
    ASSERT_TRUE(hero->IsEquipWeapon());
    // He has to have walked left to the sword himself; being armed without having left his place
    // would fail here.
    EXPECT_LT(Where(*hero).x, -2.5f);
    EXPECT_FALSE(sword->GetGameObject().ActiveSelf()) << "the sword he carries is no longer in the level";
    // His strength without a weapon is 5, and the sword adds its attack points to that.
    EXPECT_EQ(hero->HeroAttack()->CurrentAttackPriority(), 5 + sword->AttackPoint());

    // Armed, he goes for the nearest thing again.
    StepUntil([&] { return Outcome() != "none"; }, 8);
    EXPECT_EQ(Outcome(), "win");
    EXPECT_EQ(Reports(Condition::Chest, Interactive::Rescure), 1u);
    EXPECT_EQ(chest->CurrentAnimation(), "OpenChest");
}

// In both cases the goblin starts at -4 and comes for him while he has something to fetch on his
// other side. What differs is whether he walks on while it comes; either way he must kill it,
// survive and win.
TEST_F(Hero, WaitsForTheGoblinComingForHimUnlessHeIsAfterASword) {
    struct Case {
        const char* name;
        std::string objects;
        int condition;
        bool walksMeanwhile;
    };
    const Case cases[] = {
        {"armed, after a chest: he stands until the goblin has come and gone",
         Placed("Objects/Chest", "Chest", 3, 0.4f) + "," +
             Placed("Characters/Hero", "Hero", 0, 0, R"({"type": "HeroBase", "isEquipWeapon": true})") + "," +
             Placed("Characters/Golbin", "Golbin", -4),
         2, false},
        {"unarmed, after a sword: he fetches it with the goblin on his heels",
         Placed("Objects/Sword", "Sword", 2.5f, 0.6f) + "," + Placed("Characters/Hero", "Hero", 0) + "," +
             Placed("Characters/Golbin", "Golbin", -4),
         1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoadFloor(c.objects, c.condition));
        auto* hero = Get<HeroBase>("Hero");
        auto* goblin = Get<GolbinBase>("Golbin");
        ASSERT_TRUE(hero && goblin);
        // He is placed at x = 0, so the absolute value of his x is the distance he has strayed.
        // The largest value seen is kept.
        float strayed = 0;
        StepUntil(
            [&] {
                // Counts his position only while the goblin has him as its target and the two have
                // not met. Steps taken before the chase, in the fight or after the goblin's death
                // don't spoil the measure.
                if (hero->WhoTarget() == goblin && !hero->IsHitWithEnemy())
                    strayed = std::max(strayed, std::fabs(Where(*hero).x));
                return goblin->IsDead();
            },
            6);
        ASSERT_TRUE(goblin->IsDead()) << logs.Text();
        // The sword lies at 2.5, so a hero who goes for it passes 1.5 on the way. One who waits
        // may shift by less than 0.05, which leaves room for settling on the floor but not for a
        // step.
        if (c.walksMeanwhile)
            EXPECT_GT(strayed, 1.5f);
        else
            EXPECT_LT(strayed, 0.05f);
        StepUntil([&] { return Outcome() != "none"; }, 6);
        EXPECT_EQ(Outcome(), "win") << logs.Text();
        EXPECT_FALSE(hero->IsDead());
        Unload();
    }
}

// Measures two delays in one level: from the pulled pin to his first movement, and from landing to
// walking on.
TEST_F(Hero, FirstStepsWaitAMomentLaterOnesStartAtOnce) {
    Events<EventKey::MovePlayer> released;
    ASSERT_TRUE(Load("Rescue"));
    auto* hero = Get<HeroBase>("Hero");
    ASSERT_TRUE(hero);
    HeroMove* move = hero->HeroMove();
    run.Step(0.5f);
    Tap("Pin_1");
    // The release must have happened by now, and just once, because the clock is read on the next
    // line and stands for the moment of release.
    ASSERT_EQ(released.size(), 1u);
    const double releasedAt = Now();
    const float startX = Where(*hero).x;
    // The smallest shift counts as the first step, so the delay measured is the pause itself and
    // not the time he needs to cover some distance.
    StepUntil([&] { return std::fabs(Where(*hero).x - startX) > 1e-4f; }, 1);
    const double firstStep = Now() - releasedAt;
    // Brackets a pause of about 0.2 seconds, with a margin for time moving in whole steps.
    EXPECT_GT(firstStep, 0.19);
    EXPECT_LT(firstStep, 0.3);

    // Off the ledge, down, and on toward the princess he now sees: no pause this time.
    StepUntil([&] { return move->IsFreeDown(); }, 4);
    // Had he never begun to fall, the wait for the landing would end at once and the time taken
    // for it would mean nothing.
    ASSERT_TRUE(move->IsFreeDown());
    StepUntil([&] { return !move->IsFreeDown(); }, 4);
    const double landed = Now();
    StepUntil([&] { return std::fabs(move->MyRigi()->Velocity().x) > 0.1f; }, 1);
    // Allows two fixed steps between landing and walking; the extra half step keeps rounding in
    // the clock from deciding the result. The pause before his first steps is far longer and would
    // fail.
    EXPECT_LE(Now() - landed, 2.5 * engine::Time::kFixedDeltaTime);
    EXPECT_NE(hero->Target(), nullptr);
}

TEST_F(Hero, GoldFallingOnHimIsRefusedWhileAGoblinHasHimAsItsTarget) {
    struct Case {
        const char* name;
        bool goblin;
        // The number of piles taken also decides the other expectations: 1 means one Coin report,
        // PreFinish set and a win, and 0 means no report, PreFinish unset and no outcome yet.
        size_t taken;
    };
    for (const Case c :
         {Case{"a goblin is coming for him", true, 0}, Case{"nobody is after him", false, 1}}) {
        SCOPED_TRACE(c.name);
        std::string objects =
            Placed("Characters/Hero", "Hero", 0, 0, R"({"type": "HeroBase", "isEquipWeapon": true})") + "," +
            Placed("Objects/PileOfGold", "Gold", 0, 2.6f);
        if (c.goblin) objects += "," + Placed("Characters/Golbin", "Golbin", -6);
        ASSERT_TRUE(LoadFloor(objects, 3));
        auto* hero = Get<HeroBase>("Hero");
        ASSERT_TRUE(hero);
        run.Step(1);
        // Checks the premise of the case first: with the goblin in the level he must be somebody's
        // target, and without it nobody's. Otherwise a refusal could have some other cause.
        EXPECT_EQ(hero->WhoTarget() != nullptr, c.goblin);
        EXPECT_EQ(Reports(Condition::Coin, Interactive::Rescure), c.taken);
        EXPECT_EQ(hero->PreFinish(), c.taken > 0);
        EXPECT_EQ(Outcome(), c.taken ? "win" : "none");
        Unload();
    }
}

// Each goblin must get a swing of its own: two deaths well apart in time, two slashes and two
// reports.
TEST_F(Hero, SecondGoblinIsQueuedAndCutDownAfterTheFirst) {
    ASSERT_TRUE(Load("TwoGoblins"));
    auto* hero = Get<HeroBase>("Hero");
    auto* left = Get<GolbinBase>("GolbinLeft");
    auto* right = Get<GolbinBase>("GolbinRight");
    ASSERT_TRUE(hero && left && right);
    double firstDeath = -1, secondDeath = -1;
    StepUntil(
        [&] {
            // Adding the two bools gives the number of dead goblins, from 0 to 2.
            const int dead = left->IsDead() + right->IsDead();
            // The test is for at least one death, not exactly one, so that both dying in the same
            // step set both times. The difference is then 0 and the check for more than 0.25 fails
            // as it should.
            if (dead >= 1 && firstDeath < 0) firstDeath = Now();
            if (dead == 2 && secondDeath < 0) secondDeath = Now();
            return dead == 2;
        },
        6);
    ASSERT_TRUE(left->IsDead() && right->IsDead()) << logs.Text();
    EXPECT_EQ(logs.Count("Wait"), 1u) << "the second goblin waits its turn";
    EXPECT_GT(secondDeath - firstDeath, 0.25) << "both fell to one swing";
    EXPECT_EQ(Reports(Condition::Enemy, Interactive::Destroy), 2u);
    EXPECT_EQ(logs.Count("[SoundManager] Play swordSlash"), 2u);
    EXPECT_EQ(Outcome(), "win");
    EXPECT_FALSE(hero->IsDead());
}

// Three masses can come out: HeavyMass on plain floor or with the rock 5 units off, LightMass with
// the rock at 1.3, and 1 while he stands on a chest or barbell.
TEST_F(Hero, IsHeavyExceptOnAChestOrBarbellOrWithARockAhead) {
    struct Case {
        const char* name;
        std::string objects;  // what lies under or before him, listed before him
        float heroY;
        float mass;
    };
    const Case cases[] = {
        {"on the floor", "", 0, HeroMove::HeavyMass},
        {"on a chest", Placed("Objects/Chest", "Chest", 0, 0.4f) + ",", 0.8f, 1},
        {"on a barbell", Placed("Objects/Barbell", "Barbell", 0, 0.25f) + ",", 0.5f, 1},
        {"a rock right ahead", Placed("Objects/Rock", "Rock", 1.3f, 0.5f) + ",", 0, HeroMove::LightMass},
        {"a rock far ahead", Placed("Objects/Rock", "Rock", 5, 0.5f) + ",", 0, HeroMove::HeavyMass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The objects that aren't empty bring their own trailing comma, so the list stays valid
        // with and without them. heroY is twice the height the chest or barbell is placed at, 0.8
        // for 0.4 and 0.5 for 0.25, which starts him on top of it.
        ASSERT_TRUE(LoadFloor(c.objects + Placed("Characters/Hero", "Hero", 0, c.heroY), 5));
        auto* hero = Get<HeroBase>("Hero");
        ASSERT_TRUE(hero);
        run.Step(0.12f);
        EXPECT_FLOAT_EQ(hero->HeroMove()->MyRigi()->Mass(), c.mass);
        Unload();
    }
}

}  // namespace
}  // namespace characters_test
