// Two characters meeting: the strictly stronger one strikes, equals leave each other alone and
// stay where they stopped, goblins never fight goblins, bugs never bite goblins.
#include <gtest/gtest.h>

#include <string>

#include "characters/bug_base.h"
#include "characters/bug_move.h"
#include "characters/character_attack.h"
#include "characters/character_base.h"
#include "characters/golbin_base.h"
#include "characters/golbin_move.h"
#include "characters_fixture.h"

namespace characters_test {
namespace {

using Meeting = CharacterScene;

// Builds the component override that sets a character's strength. Strength("GolbinAttack", 6)
// gives {"type": "GolbinAttack", "startAttackPriority": 6}. The attacker must name the attack
// component of the character it is placed on.
std::string Strength(const char* attacker, int priority) {
    return std::string(R"({"type": ")") + attacker + R"(", "startAttackPriority": )" +
           std::to_string(priority) + "}";
}

// The cases walk a goblin's strength across the other's. Against the unarmed hero 5 is a draw, 6
// kills him and 4 gets the goblin killed; against the princess 0 is a draw and 1 is enough. The
// bug with 9 against 6 shows that strength alone does not make a bug bite a goblin.
TEST_F(Meeting, OnlyTheStrictlyStrongerSideStrikes) {
    struct Case {
        const char* name;
        std::string a, b;  // "A" stands at 0, "B" beside it (or farther off)
        bool aDies, bDies;
    };
    // The name is fixed as B because the loop looks both characters up by the names A and B.
    const auto goblin = [](int priority, float x) {
        return CharacterScene::Placed("Characters/Golbin", "B", x, 0, Strength("GolbinAttack", priority));
    };
    const std::string hero = Placed("Characters/Hero", "A", 0);
    const std::string princess = Placed("Characters/Princess", "A", 0);
    const Case cases[] = {
        {"hero and goblin equally strong: neither strikes", hero, goblin(5, 0.9f), false, false},
        {"a goblin as strong as the hero is not drawn to him", hero, goblin(5, 3), false, false},
        {"a stronger goblin kills the hero", hero, goblin(6, 0.9f), true, false},
        {"a weaker goblin falls to the hero", hero, goblin(4, 0.9f), false, true},
        {"a goblin no stronger than the princess stops beside her", princess, goblin(0, 0.9f), false, false},
        {"a stronger goblin kills the princess", princess, goblin(1, 0.9f), true, false},
        {"a goblin kills a weaker bug", Placed("Characters/Bug", "A", 0, 0, Strength("BugAttack", 3)),
         goblin(6, 0.9f), true, false},
        {"a stronger bug stops for a goblin but never bites it",
         Placed("Characters/Bug", "A", 0, 0, Strength("BugAttack", 9)), goblin(6, 0.9f), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoadFloor(c.a + "," + c.b, 5));
        auto* a = Get<CharacterBase>("A");
        auto* b = Get<CharacterBase>("B");
        ASSERT_TRUE(a && b);
        const float bStart = Where(*b).x;
        // Three seconds leave time for a strike that should not come, which matters in the cases
        // where nobody dies.
        run.Step(3);
        EXPECT_EQ(a->IsDead(), c.aDies) << logs.Text();
        EXPECT_EQ(b->IsDead(), c.bDies) << logs.Text();
        // B stopped on meeting, or never came at all.
        EXPECT_NEAR(Where(*b).x, bStart, 0.05f);
        Unload();
    }
}

// With strength 5 the goblin equals the hero, so the two meet and neither strikes.
TEST_F(Meeting, GoblinThatStoppedWithoutStrikingStaysStopped) {
    ASSERT_TRUE(LoadFloor(Placed("Characters/Hero", "Hero", 0) + "," +
                          Placed("Characters/Golbin", "Golbin", 0.9f, 0, Strength("GolbinAttack", 5))));
    auto* goblin = Get<GolbinBase>("Golbin");
    ASSERT_TRUE(goblin);
    run.Step(0.1f);
    EXPECT_FALSE(goblin->GolbinMove()->EnableMove());
    EXPECT_FALSE(goblin->CharacterAttack()->IsAttacking());
    // The first checks would also pass for a goblin that merely pauses. Checking again three
    // seconds later shows that nothing sets it walking again.
    run.Step(3);
    EXPECT_FALSE(goblin->GolbinMove()->EnableMove()) << "only its own attack lets it walk on";
    EXPECT_TRUE(effects->got.empty());
}

TEST_F(Meeting, BugThatBitStaysWhereItIs) {
    // The bug kills the princess, and a second one placed farther on is never gone after.
    ASSERT_TRUE(LoadFloor(Placed("Characters/Princess", "Princess", 0) + "," +
                          Placed("Characters/Bug", "Bug", 0.9f) + "," +
                          Placed("Characters/Princess", "Other", 4)));
    auto* bug = Get<BugBase>("Bug");
    auto* princess = Get<CharacterBase>("Princess");
    ASSERT_TRUE(bug && princess);
    run.Step(1.5f);
    EXPECT_TRUE(princess->IsDead());
    // Exactly one bite ties the death to the bug and shows that it does not go on biting a dead
    // princess.
    EXPECT_EQ(logs.Count("[SoundManager] Play bugBite"), 1u) << logs.Text();
    // Its place is taken after the kill, so the shift allowed below covers the three seconds in
    // which it could have set off for the second princess.
    const float x = Where(*bug).x;
    run.Step(3);
    EXPECT_FALSE(bug->BugMove()->EnableMove());
    EXPECT_NEAR(Where(*bug).x, x, 0.05f);
    EXPECT_FALSE(Get<CharacterBase>("Other")->IsDead());
}

}  // namespace
}  // namespace characters_test
