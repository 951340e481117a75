// How characters look for targets and get over steps: the sideways sweeps, their reach and
// walls, ties, handing a target back, and the hops of a character that makes no progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/character_move.h"
#include "characters/golbin_base.h"
#include "characters/golbin_move.h"
#include "characters/princess_base.h"
#include "characters_fixture.h"
#include "engine/physics.h"

namespace characters_test {
namespace {

using Movement = CharacterScene;

// A princess who looks for princesses: she never searches by herself, so each search is the
// test's own.
std::string Seeker(float x) {
    return CharacterScene::Placed("Characters/Princess", "Seeker", x, 0,
                                  R"({"type": "PrincessBase", "targets": [1], "layerFindTarget": 8192})");
}

// Each case puts one target to the right of the seeker and runs a single search, so the answer
// depends on the distance and the wall alone.
TEST_F(Movement, SweepReachesTenUnitsOrTheNearestWall) {
    struct Case {
        const char* name;
        // Where the target is placed, not the length of the sweep: 10.5 still counts as within ten
        // units, while 10.9 is beyond them.
        float targetX;
        const char* wall;  // extra scenery, or empty
        bool seen;
    };
    // Centred at 3.25 and 0.5 wide, the wall covers x from 3 to 3.5 and rises from the floor to 2.
    // The target at 2.5 is therefore in front of it and the one at 5 behind it.
    const std::string wall =
        R"({"name": "Wall", "layer": "Ground", "position": [3.25, 1], "components": [{"type": "BoxCollider2D", "size": [0.5, 2]}]})";
    const Case cases[] = {
        {"just within ten units of open floor", 10.5f, "", true},
        {"just beyond them", 10.9f, "", false},
        {"before a wall", 2.5f, wall.c_str(), true},
        {"behind a wall", 5, wall.c_str(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string objects = Seeker(0) + "," + Placed("Characters/Princess", "Target", c.targetX);
        // Looks at the first character, as an empty string means no wall. The comma goes in
        // together with the wall, or the list of objects would end in a stray one.
        if (*c.wall) objects += std::string(",") + c.wall;
        ASSERT_TRUE(LoadFloor(objects));
        auto* seeker = Get<PrincessBase>("Seeker");
        ASSERT_TRUE(seeker);
        run.Step(engine::Time::kFixedDeltaTime);
        seeker->FindTarget(false, true);
        EXPECT_EQ(seeker->Target() == Find("Target"), c.seen);
        Unload();
    }
}

// Follows both ends of the link between seeker and target: Target on her side and WhoTarget on the
// other's. A new choice has to update the old target as well as the new one.
TEST_F(Movement, TieGoesRightAndANewTargetFreesTheOldOne) {
    ASSERT_TRUE(LoadFloor(Seeker(0) + "," + Placed("Characters/Princess", "Left", -2) + "," +
                          Placed("Characters/Princess", "Right", 2)));
    auto* seeker = Get<PrincessBase>("Seeker");
    auto* left = Get<PrincessBase>("Left");
    auto* right = Get<PrincessBase>("Right");
    ASSERT_TRUE(seeker && left && right);
    run.Step(engine::Time::kFixedDeltaTime);
    seeker->FindTarget(false, true);
    ASSERT_EQ(seeker->TargetHits().size(), 2u);
    // Makes sure that it really is a tie; if one side were nearer, the choice of the right one
    // would say nothing about equal distances.
    EXPECT_FLOAT_EQ(seeker->TargetHits()[0].distance, seeker->TargetHits()[1].distance);
    EXPECT_EQ(seeker->Target(), &right->GetGameObject()) << "equal distances: the right side wins";
    EXPECT_EQ(right->WhoTarget(), seeker);
    EXPECT_EQ(left->WhoTarget(), nullptr);

    // The right one goes out of sight: the left one is chosen, and the right one hears it.
    right->GetTransform().SetPosition({2, 6, 0});
    // The princess was moved through her transform and no step follows, so the physics must be
    // told before the search; otherwise the sweep could still find her at her old place.
    run->Physics()->SyncTransforms();
    seeker->FindTarget(false, true);
    EXPECT_EQ(seeker->Target(), &left->GetGameObject());
    EXPECT_EQ(right->WhoTarget(), nullptr);
    EXPECT_EQ(left->WhoTarget(), seeker);

    // Dead, she looks for nothing and tells nobody.
    seeker->Die();
    seeker->FindTarget(false, true);
    EXPECT_EQ(seeker->Target(), nullptr);
    // Dying clears the seeker's own target but not the other end of the link, so code reading
    // WhoTarget may get a character that is already dead.
    EXPECT_EQ(left->WhoTarget(), seeker);
}

// She turns right only for a target strictly to her right; an offset of 0 counts as left. The
// height, 5 here, plays no part.
TEST_F(Movement, LooksLeftAtATargetStraightAboveOrBelow) {
    ASSERT_TRUE(LoadFloor(Seeker(0)));
    auto* seeker = Get<PrincessBase>("Seeker");
    ASSERT_TRUE(seeker);
    run.Step(engine::Time::kFixedDeltaTime);
    CharacterMove* move = seeker->CharacterMove();
    const float x = move->MyRigi()->Position().x;
    // The order makes the turns show: she faces right before the offset of 0, so that one has to
    // turn her left, and she faces left before 0.01, so even so small an offset has to turn her
    // back.
    for (auto [dx, facing] :
         {std::pair{1.0f, 1.0f}, std::pair{0.0f, -1.0f}, std::pair{-1.0f, -1.0f}, std::pair{0.01f, 1.0f}}) {
        SCOPED_TRACE(dx);
        move->LookTarget({x + dx, 5});
        EXPECT_NEAR(seeker->GetTransform().Right().x, facing, 1e-5f);
    }
}

TEST_F(Movement, StuckWalkerHopsSmallTwiceThenHigh) {
    struct Case {
        const char* name;
        bool onlyJumpSmall;
        std::vector<float> hops;
        const char* outcome;
    };
    const Case cases[] = {
        {"the third hop clears the step and the goblin gets the princess", false, {4, 4, 10}, "lose"},
        {"a goblin that only hops small stays behind the step", true, {4, 4, 4}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string small = std::string(R"({"type": "GolbinMove", "onlyJumpSmall": )") +
                                  (c.onlyJumpSmall ? "true" : "false") + "}";
        ASSERT_TRUE(LoadFloor(Placed("Characters/Golbin", "Golbin", -3, 0, small) + "," +
                              R"({"name": "Step", "position": [-1, 0.8],
                                  "components": [{"type": "BoxCollider2D", "size": [0.5, 1.6]}]},)" +
                              Placed("Characters/Princess", "Princess", 2)));
        auto* goblin = Get<GolbinBase>("Golbin");
        ASSERT_TRUE(goblin);
        GolbinMove* move = goblin->GolbinMove();
        std::vector<float> hops;
        std::vector<double> at;
        int seen = 0;
        StepUntil(
            [&] {
                // CountJump going up marks a new hop. Remembering the last count keeps one hop
                // from being recorded again on the steps that follow it.
                if (move->CountJump() > seen) {
                    seen = move->CountJump();
                    // Read before the next step: the speed the hop was given.
                    hops.push_back(move->MyRigi()->Velocity().y);
                    at.push_back(Now());
                }
                // Stops at the number of hops expected, so later ones don't enter the comparison.
                return hops.size() >= c.hops.size();
            },
            8);
        // Compares the speeds exactly, which works because each was read before gravity had a step
        // to change it.
        EXPECT_EQ(hops, c.hops);
        // Compares neighbouring hops, starting at the second: each must come more than TimeWait
        // after the one before.
        for (size_t i = 1; i < at.size(); ++i) EXPECT_GT(at[i] - at[i - 1], move->TimeWait());
        StepUntil([&] { return Outcome() != "none"; }, 6);
        EXPECT_EQ(Outcome(), c.outcome);
        Unload();
    }
}

}  // namespace
}  // namespace characters_test
