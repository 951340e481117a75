// The goblin archer: an arrow every 1.1 s while something is in sight, arrows that pass coin
// heaps and trigger areas and stop at anything solid, and what they strike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/character_attack.h"
#include "characters/golbin_archer_animation.h"
#include "characters/golbin_archer_attack.h"
#include "characters/golbin_archer_base.h"
#include "characters/golbinarcher_bullet.h"
#include "characters/hero_base.h"
#include "characters_fixture.h"
#include "engine/registry.h"
#include "objects/interfaces.h"
#include "objects/object_in_game.h"

namespace characters_test {
namespace {

// A trigger area that counts what strikes it.
class HitCounter : public engine::Component, public IHit {
    // Gives the component the name by which the level text below asks for it.
    ENGINE_COMPONENT(HitCounter)
public:
    int hits = 0;
    void OnHit() override { ++hits; }
};

struct Archer : CharacterScene {
    // Has to happen before a level is loaded, because the template text names the type and the
    // registry must know it by then.
    Archer() { run->Registry().Register<HitCounter>(); }

    // Arrows that have stopped are inactive but still counted, so the number grows by one with
    // each shot and spent arrows can be examined afterwards.
    std::vector<GolbinarcherBullet*> Arrows() { return run->FindObjectsOfType<GolbinarcherBullet>(true); }
};

TEST_F(Archer, ShootsEveryOnePointOneSecondsAtWhatItSees) {
    struct Case {
        const char* name;
        bool wall;
        const char* outcome;
    };
    for (const Case c : {Case{"a wall takes the arrows", true, "none"},
                         Case{"in the open the first arrow kills", false, "lose"}}) {
        SCOPED_TRACE(c.name);
        // The archer at 5 shoots left towards the hero at -2.5, and each arrow meets the mist at 3
        // and the gold at 1.5 on its way. The wall at -1, when there is one, stands last before
        // the hero.
        std::string objects = Placed("Characters/GolbinArcher", "Archer", 5) + "," +
                              Placed("Characters/Hero", "Hero", -2.5f) + "," +
                              Placed("Objects/PileOfGold", "Gold", 1.5f, 0.25f) +
                              R"(,{"name": "Mist", "position": [3, 1],
                                  "components": [{"type": "Rigidbody2D", "bodyType": 2},
                                                 {"type": "BoxCollider2D", "isTrigger": true, "size": [0.5, 3]},
                                                 {"type": "HitCounter"}]})";
        if (c.wall)
            objects +=
                R"(,{"name": "Wall", "position": [-1, 1.5], "components": [{"type": "BoxCollider2D", "size": [0.5, 3]}]})";
        ASSERT_TRUE(LoadFloor(objects));
        auto* archer = Get<GolbinArcherBase>("Archer");
        auto* hero = Get<HeroBase>("Hero");
        auto* mist = Get<HitCounter>("Mist");
        ASSERT_TRUE(archer && hero && mist);
        std::vector<double> shots;
        // Each new arrow is noted with the time it was first seen. The run ends with an outcome or
        // the fourth shot; the three gaps between four shots take about 3.3 s, well within the
        // limit of 6.
        StepUntil(
            [&] {
                while (Arrows().size() > shots.size()) shots.push_back(Now());
                return Outcome() != "none" || shots.size() >= 4;
            },
            6);
        EXPECT_EQ(Outcome(), c.outcome);
        if (c.wall) {
            ASSERT_EQ(shots.size(), 4u);
            for (size_t i = 1; i < shots.size(); ++i) {
                // A shot can only fall on a fixed step, so a gap may run over 1.1 s by a step or
                // two but never under it, rounding aside.
                EXPECT_GE(shots[i] - shots[i - 1], 1.1 - 1e-6);
                EXPECT_LE(shots[i] - shots[i - 1], 1.1 + 2.5 * engine::Time::kFixedDeltaTime);
            }
            // One more second lets the last arrow reach the wall, and being shorter than 1.1 s it
            // leaves no time for a fifth shot that would upset the count.
            run.Step(1);
            size_t stopped = 0;
            for (GolbinarcherBullet* arrow : Arrows()) {
                if (arrow->GetGameObject().ActiveSelf()) continue;
                ++stopped;
                // The wall's near face is at -1 + 0.25 = -0.75. The range allowed, -0.75 to -0.15,
                // ends at that face, so an arrow inside or behind the wall fails.
                EXPECT_NEAR(Where(*arrow).x, -0.45f, 0.3f) << "stopped short of the wall or went through it";
            }
            EXPECT_EQ(stopped, shots.size());
            EXPECT_FALSE(hero->IsDead());
        } else {
            EXPECT_TRUE(hero->IsDead());
            EXPECT_EQ(shots.size(), 1u);
        }
        // Arrows fly through the coin heap and through the mist, striking what is in the mist.
        EXPECT_EQ(mist->hits, static_cast<int>(shots.size()));
        EXPECT_NEAR(Where(*Get<engine::Rigidbody2D>("Gold")).x, 1.5f, 0.01f);
        EXPECT_EQ(archer->CharacterAttack()->IsAttacking(), false)
            << "an archer's attack is its shooting, not a fight";
        // The next case uses the same object names, so this level must be gone before they are
        // looked up again.
        Unload();
    }
}

TEST_F(Archer, NeverWalksNeverFightsAndShowsItsFallToEveryHazard) {
    // The hero stands within 0.9 of the archer with its attack priority set to 0, the setting in
    // which a fighter at close range would be expected to strike.
    ASSERT_TRUE(LoadFloor(
        Placed("Characters/GolbinArcher", "Archer", 0) + "," +
        Placed("Characters/Hero", "Hero", 0.9f, 0, R"({"type": "HeroAttack", "startAttackPriority": 0})")));
    auto* archer = Get<GolbinArcherBase>("Archer");
    auto* attack = Get<GolbinArcherAttack>("Archer");
    ASSERT_TRUE(archer && attack);
    run.Step(0.5f);
    // Attack is the shooting state here; the hero staying alive shows that no close fight came of
    // it.
    EXPECT_EQ(attack->GetStatus(), GolbinArcherAttack::Status::Attack);
    EXPECT_NEAR(Where(*archer).x, 0, 0.01f);
    EXPECT_FALSE(Get<HeroBase>("Hero")->IsDead()) << "the stronger archer does not strike beside it";

    // The level ends; magma reaches the archer: it falls over but lives on.
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::EndGame{0, false, false, 0});
    // The burn is delivered straight to whatever part of the archer takes it, so no magma is
    // needed in the level.
    FindContact<IBurn>(archer->GetGameObject())->OnBurn();
    EXPECT_FALSE(archer->IsDead());
    EXPECT_EQ(archer->CharacterAnimation()->CurrentAnimation(), "Die");
    // The level's goals count reported kills, so a fall after the end must not report an enemy
    // destroyed.
    EXPECT_EQ(Reports(Condition::Enemy, Interactive::Destroy), 0u);
}

}  // namespace
}  // namespace characters_test
