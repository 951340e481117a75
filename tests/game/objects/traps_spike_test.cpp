// Spikes and saws hit whatever with a body comes onto their points; a hanging spike waits for its
// switch and falls when it fires.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "characters/character_base.h"
#include "characters/hero_base.h"
#include "engine/sprite_renderer.h"
#include "objects/traps/saw.h"
#include "objects/traps/spike.h"
#include "objects/traps/trigger_spike.h"
#include "traps_fixture.h"

namespace traps_test {
namespace {

using Spikes = TrapScene;

TEST_F(Spikes, ARockOnTheSwitchDropsTheSpikeOntoTheGoblinBelow) {
    ASSERT_TRUE(Load("SpikeDrop"));
    auto* spike = Get<Spike>("Object/HangingSpike");
    auto* plate = Get<TriggerSpike>("Object/SpikeSwitch");
    auto* goblin = Get<CharacterBase>("Golbin");
    ASSERT_TRUE(spike && plate && goblin);
    auto* body = spike->GetComponent<engine::Rigidbody2D>();
    // For this second nothing may move: a gravity scale of 0 keeps the spike up, and no event may
    // be recorded before the pin is tapped.
    run.Step(1);
    EXPECT_EQ(body->GravityScale(), 0) << "the switch holds it up";
    EXPECT_NEAR(Where(*spike).y, 4.5f, 1e-4f);
    EXPECT_TRUE(operations->got.empty());

    Tap("Object/Pin_1");
    StepUntil([&] { return plate->Fired(); }, 2);
    ASSERT_TRUE(plate->Fired()) << "the rock lands on it";
    EXPECT_EQ(plate->CurrentAnimation(), "AnimTrigger");
    EXPECT_EQ(Find("Object/SpikeSwitch/Picture")->GetComponent<engine::SpriteRenderer>()->sprite,
              "Sprites/Traps/SpikeSwitchDown");
    EXPECT_EQ(body->BodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_EQ(body->GravityScale(), 1);
    ASSERT_EQ(operations->got.size(), 2u) << "the pin, then the spike";
    EXPECT_EQ(operations->got[1].ObjActived, &spike->GetGameObject());

    StepUntil([&] { return goblin->IsDead(); }, 2);
    EXPECT_TRUE(goblin->IsDead());
    EXPECT_EQ(Reports(Condition::Enemy, Interactive::Destroy), 1u);
    // One use: another blow neither drops anything again nor counts again.
    plate->OnHit();
    plate->OnCollision();
    EXPECT_EQ(operations->got.size(), 2u);
}

// Both hazards stand at x 0, halfway between the hero at -3 and the princess at 3. The limit of
// 0.5 on his position shows that he died at the hazard and not beyond it.
TEST_F(Spikes, SpikesAndSawsKillTheHeroWalkingIntoThem) {
    const std::string hazards[] = {
        Placed("Objects/Traps/Spike", "Hazard", 0, 0, R"({"type": "Spike", "sizeX": 1.5})"),
        Placed("Objects/Traps/Saw", "Hazard", 0, 0.3f),
    };
    for (const std::string& hazard : hazards) {
        SCOPED_TRACE(hazard);
        ASSERT_TRUE(LoadHeroPath(hazard));
        auto* hero = Get<HeroBase>("Hero");
        run.Step(0.3f);
        Tap("Pin_1");
        StepUntil([&] { return hero->IsDead(); }, 5);
        EXPECT_TRUE(hero->IsDead());
        EXPECT_LT(Where(*hero).x, 0.5f);
        EXPECT_EQ(Outcome(), "lose");
        Unload();
    }
}

TEST_F(Spikes, OnlyThingsWithABodyAreHitAndTheStripTakesItsLength) {
    ASSERT_TRUE(LoadFloor(Placed("Objects/Traps/Spike", "Spike", 0, 0, R"({"type": "Spike", "sizeX": 3})") +
                          "," + Placed("Objects/Traps/Saw", "Saw", 5, 1)));
    auto* spike = Get<Spike>("Spike");
    // The level gave only the length: the points, the foot and both boxes follow it.
    EXPECT_EQ(spike->SizeX(), 3);
    EXPECT_EQ(spike->GetComponent<engine::BoxCollider2D>()->Size(), (Vec2{3, 0.5f}));
    EXPECT_EQ(Find("Spike/Base")->GetComponent<engine::BoxCollider2D>()->Size().x, 3);
    EXPECT_EQ(Find("Spike/Picture/Foot")->GetComponent<engine::SpriteRenderer>()->size, (Vec2{3, 0.16f}));

    // One box starts above the strip, the other above the saw. The strip reaches 1.5 either side
    // of its centre, so x 1.2 tests its outer part as well.
    for (Vec2 at : {Vec2{1.2f, 2}, Vec2{5, 3}}) {
        engine::GameObject* loose = Body("Loose", at, {0.3f, 0.3f});
        run.Step(1);
        EXPECT_GE(ProbeOf(loose)->hits, 1) << "a falling box lands on the points";
    }
    // A falling spike landing on a collider with no body strikes nothing.
    Unload();
    ASSERT_TRUE(LoadFloor(Placed("Objects/Traps/SpikeHanging", "Spike", 0, 4)));
    // The post has a probe but no Rigidbody2D, so a blow would be counted if the spike dealt one.
    // The height check below matters as much as the zero: without it, a spike that stayed up would
    // pass too.
    engine::GameObject* post = Body("Post", {0, 0.5f}, {0.4f, 1}, false);
    run.Step(0.2f);
    // No switch is placed in this level, so the test itself restores the gravity that makes the
    // spike fall.
    Get<Spike>("Spike")->SetDefaultGravityScale();
    run.Step(1.5f);
    EXPECT_LT(Where(*Find("Spike")).y, 2) << "it fell onto the post";
    EXPECT_EQ(ProbeOf(post)->hits, 0);
}

TEST_F(Spikes, ASawTurnsClockwiseAtItsPace) {
    ASSERT_TRUE(
        LoadFloor(Placed("Objects/Traps/Saw", "Saw", 0, 2, R"({"type": "Saw", "TimeHalfRound": 0.5})")));
    engine::Transform& t = Find("Saw")->GetTransform();
    run.Step(0.3f);
    float before = t.EulerAngles().z;
    // Across the end of one step and into the next: 179 degrees every half second, clockwise.
    for (int i = 0; i < 4; ++i) {
        // Ten fixed steps must add up to the 0.2 seconds in the expected turn, so a step has to be
        // 0.02: 179 * 0.2 / 0.5 = 71.6 degrees. The four rounds run from 0.3 to 1.1 seconds.
        for (int frame = 0; frame < 10; ++frame) run.Step(engine::Time::kFixedDeltaTime);
        const float now = t.EulerAngles().z;
        // The angle wraps at 360, so a plain difference can come out negative; adding 720 keeps
        // the argument of fmod positive. Going from 10 to 298.4 gives -288.4, then 431.6, then
        // 71.6. A saw turning the other way would give 288.4 and fail.
        EXPECT_NEAR(std::fmod(before - now + 720, 360.0f), 179 * 0.2f / 0.5f, 0.5f);
        before = now;
    }
}

}  // namespace
}  // namespace traps_test
