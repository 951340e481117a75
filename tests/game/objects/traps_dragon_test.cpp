// Dragon heads rest, then breathe fire, for ever; the flame stops at the first wall, shortening to
// match, and burns what stands in it up to there.
#include <gtest/gtest.h>

#include <string>

#include "characters/character_base.h"
#include "engine/skeleton.h"
#include "objects/traps/dragon_head.h"
#include "objects/traps/flame_jet.h"
#include "traps_fixture.h"

namespace traps_test {
namespace {

using Dragons = TrapScene;

std::string Goblins(bool wall) {
    std::string objects = TrapScene::Placed("Objects/Traps/DragonHead", "Dragon", -4, 0.7f) + "," +
                          TrapScene::Placed("Characters/Golbin", "Near", -2.6f) + "," +
                          TrapScene::Placed("Characters/Golbin", "Far", -0.6f);
    if (wall)
        objects += R"(, {"name": "Wall", "layer": "Ground", "tag": "Ground", "position": [-1.7, 1.5],
                        "components": [{"type": "BoxCollider2D", "size": [0.3, 3]}]})";
    return objects;
}

TEST_F(Dragons, TheFlameBurnsTheGoblinsInReachAndAWallSparesThoseBehindIt) {
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "a wall between the goblins" : "nothing in the way");
        ASSERT_TRUE(LoadFloor(Goblins(wall)));
        auto* dragon = Get<DragonHead>("Dragon");
        auto* near = Get<CharacterBase>("Near");
        auto* far = Get<CharacterBase>("Far");
        ASSERT_TRUE(dragon && near && far);
        // Still inside the two seconds of rest that start with the level.
        run.Step(1.5f);
        EXPECT_FALSE(dragon->IsActive());
        EXPECT_FALSE(near->IsDead()) << "resting, it burns nothing";
        // Waits for the fire itself instead of a fixed time, so the 0.3 s after it are counted
        // from the first flame.
        StepUntil([&] { return dragon->IsActive(); }, 1);
        run.Step(0.3f);
        EXPECT_TRUE(near->IsDead());
        // The far goblin is the one whose fate depends on the wall; the near one burns either way.
        EXPECT_EQ(far->IsDead(), !wall);
        EXPECT_EQ(Reports(Condition::Enemy, Interactive::Destroy), wall ? 1u : 2u);
        // The flame reaches the wall's face, 1.95 from where it leaves the mouth.
        EXPECT_NEAR(dragon->Reach(), wall ? 1.95f : DragonHead::MaxSize, 0.02f);
        Unload();
    }
}

TEST_F(Dragons, ABlockAtOneUnitShortensTheFlameAndLimitsTheBurn) {
    struct Case {
        const char* name;
        bool isRight;
        float blockAt;  // from where the flame leaves; 0 for none
    };
    const Case cases[] = {{"to the right, blocked at 1", true, 1},
                          {"to the left, blocked at 1", false, 1},
                          {"to the right, open", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mirrors every position below, so the same distances along the flame serve both
        // directions.
        const float s = c.isRight ? 1.0f : -1.0f;
        ASSERT_TRUE(LoadFloor(Placed(
            "Objects/Traps/DragonHead", "Dragon", 0, 3,
            std::string(R"({"type": "DragonHead", "isRight": )") + (c.isRight ? "true" : "false") + "}")));
        auto* dragon = Get<DragonHead>("Dragon");
        const Vec2 from = dragon->FlameOrigin();
        EXPECT_EQ(from, (Vec2{s * 0.2f, 3}));
        if (c.blockAt > 0) {
            // The block is 0.2 wide, so its centre goes 0.1 past the wanted distance. Facing
            // right, the flame leaves at 0.2 and the centre is at 1.3, which puts the near face at
            // 1.2, exactly 1 away.
            engine::GameObject* block =
                Body("Block", from + Vec2{s * (c.blockAt + 0.1f), 0}, {0.2f, 2}, false, false);
            block->SetLayer(engine::LayerFromName("Ground"));
        }
        // Places a body at a distance along the flame. Kinematic, because at height 3 it would
        // otherwise fall out of the fire during the rest.
        auto still = [&](const char* name, float along) {
            engine::GameObject* g = Body(name, from + Vec2{s * along, 0}, {0.3f, 0.3f});
            g->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
            return g;
        };
        engine::GameObject* inside = still("Inside", 0.5f);
        // Past the block at 1 but within the open flame, so it burns only in the last case.
        engine::GameObject* beyond = still("Beyond", 1.6f);
        engine::GameObject* coin = still("Coin", 0.7f);
        coin->SetTag("Coin");
        engine::GameObject* behind = still("Behind", -0.8f);
        // In reach of the flame like the others, but made without a Rigidbody2D.
        engine::GameObject* bodiless = Body("Bodiless", from + Vec2{s * 0.3f, 0.4f}, {0.3f, 0.3f}, false);
        StepUntil([&] { return dragon->IsActive(); }, 3);
        run.Step(0.1f);
        // With nothing in the way, the flame runs to its full length.
        const float reach = c.blockAt > 0 ? c.blockAt : DragonHead::MaxSize;
        EXPECT_NEAR(dragon->Reach(), reach, 0.02f);
        const std::vector<FlameJet*> jets = dragon->Jets();
        // One jet for each entry of the curve, so the loop can pair them by index.
        ASSERT_EQ(jets.size(), dragon->Curve().size());
        ASSERT_FALSE(jets.empty());
        for (size_t i = 0; i < jets.size(); ++i) {
            EXPECT_TRUE(jets[i]->IsPlaying());
            // Particle speed shrinks in proportion to the reach, so a flame cut to half of MaxSize
            // has half the speed. The curve's y gives the fastest particles and its x the slowest.
            EXPECT_NEAR(jets[i]->StartSpeedMax(), dragon->Curve()[i].y * reach / DragonHead::MaxSize, 0.02f);
            EXPECT_NEAR(jets[i]->StartSpeedMin(), dragon->Curve()[i].x * reach / DragonHead::MaxSize, 0.02f);
        }
        EXPECT_GT(ProbeOf(inside)->burns, 0);
        EXPECT_EQ(ProbeOf(beyond)->burns > 0, c.blockAt == 0);
        EXPECT_EQ(ProbeOf(coin)->burns, 0) << "coins do not burn";
        EXPECT_EQ(ProbeOf(behind)->burns, 0) << "nothing burns behind the head";
        EXPECT_EQ(ProbeOf(bodiless)->burns, 0) << "a collider with no body does not burn";
        Unload();
    }
}

// The cycle lasts five seconds: rest until 2, fire until 5, rest until 7, then fire again. The
// moments lie around these changes, and at 7.0 it is still expected to rest.
TEST_F(Dragons, ItRestsTwoSecondsAndBreathesFireForThree) {
    ASSERT_TRUE(LoadFloor(Placed("Objects/Traps/DragonHead", "Dragon", 0, 3)));
    auto* dragon = Get<DragonHead>("Dragon");
    auto* skeleton = Get<engine::SkeletonAnimation>("Dragon");
    engine::GameObject* rest = Find("Dragon/Head/Rest");
    engine::GameObject* fire = Find("Dragon/Head/Fire");
    auto animation = [&] {
        engine::TrackEntry* e = skeleton->State()->GetCurrent(0);
        // An empty track gives an empty name, which fails the comparison instead of crashing the
        // test.
        return e ? e->animationName : std::string();
    };
    struct Moment {
        float at;
        bool breathing;
    };
    float now = 0;
    // These must stay in rising order, because each pass steps only the difference from the last,
    // such as 2.1 - 1.9 = 0.2.
    for (const Moment m : {Moment{1.9f, false}, Moment{2.1f, true}, Moment{4.9f, true}, Moment{5.3f, false},
                           Moment{7.0f, false}, Moment{7.5f, true}}) {
        SCOPED_TRACE(m.at);
        run.Step(m.at - now);
        now = m.at;
        EXPECT_EQ(dragon->IsActive(), m.breathing);
        EXPECT_EQ(animation(), m.breathing ? "Fire" : "Idle");
        // The fire and rest objects must swap together with the state, so that exactly one of them
        // shows at any of these moments.
        EXPECT_EQ(fire->ActiveSelf(), m.breathing);
        EXPECT_EQ(rest->ActiveSelf(), !m.breathing);
        for (FlameJet* jet : dragon->Jets()) EXPECT_EQ(jet->IsPlaying(), m.breathing);
    }
}

}  // namespace
}  // namespace traps_test
