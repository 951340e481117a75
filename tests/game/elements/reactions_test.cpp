// Element reactions on tiny levels: water and magma turn each other to stone and the stones
// spread it; magma burns, gas poisons, frost freezes, falling stones crush.
#include <gtest/gtest.h>

#include "characters/character_base.h"
#include "core/pool_manager.h"
#include "elements/metaball_particle_class_magma.h"
#include "elements/metaball_particle_class_water.h"
#include "elements_fixture.h"
#include "objects/wood.h"

namespace elements_test {
namespace {

using Reactions = ElementScene;

TEST_F(Reactions, WaterPouredOnMagmaTurnsToStoneUntilNoneIsLeftTouching) {
    ASSERT_TRUE(Load("WaterOnMagma"));
    run.Step(0.05f);
    const int water = Particles("Water"), magma = Particles("Magma");
    ASSERT_GT(water, 60);
    ASSERT_GT(magma, 40);
    run.Step(0.5f);
    // The first pairs met; the rest of the pour has yet to be reached by the stones.
    EXPECT_GT(Particles("Stone"), 0);
    EXPECT_GT(Particles("Water"), water / 2);
    run.Step(5);
    // Only the bottom rows of water ever touched magma: the rest was turned by stones.
    EXPECT_EQ(Particles("Water"), 0);
    EXPECT_EQ(Particles("Magma"), 0);
    EXPECT_EQ(Particles("Stone"), water + magma) << "one stone for every particle, no more";
    // The turned particles went back to the pool, waiting there switched off.
    auto* pool = PoolManager::Instance();
    EXPECT_EQ(pool->CountPooled(run->Templates().Load("Prefabs/Elements/Water")), water);
    EXPECT_EQ(pool->CountPooled(run->Templates().Load("Prefabs/Elements/Magma")), magma);
}

TEST_F(Reactions, OneDropOnOneEmberMakesTwoStones) {
    ASSERT_TRUE(LoadFloor(Placed("Elements/Magma", "Ember", 0, 0.08f) + "," +
                          Placed("Elements/Water", "Drop", 0, 0.6f)));
    run.Step(2);
    EXPECT_EQ(Particles("Stone"), 2);
    EXPECT_EQ(Particles("Water") + Particles("Magma"), 0);
    EXPECT_NE(logs.Text().find("[SoundManager] Play magmaCollision (2)"), std::string::npos)
        << "magma hisses as it meets the water";
}

TEST_F(Reactions, ASecondCoolingOrBurningOfAParticleTurningToStoneDoesNothing) {
    // One particle of each, from the pool as a level's fill makes them.
    auto one = [](const char* element, const char* name, float x) {
        return R"({"name": ")" + std::string(name) + R"(", "position": [)" + std::to_string(x) +
               R"(, 0.1], "components": [{"type": "ElementFill", "element": "@Prefabs/Elements/)" + element +
               R"(", "size": [0.2, 0.2], "count": 1}]})";
    };
    ASSERT_TRUE(LoadFloor(one("Magma", "Ember", -1) + "," + one("Water", "Drop", 1)));
    run.Step(0.1f);
    engine::Ref<MetaballParticleClassMagma> ember =
        Find("Ember/Magma")->GetComponent<MetaballParticleClassMagma>();
    engine::Ref<MetaballParticleClassWater> drop =
        Find("Drop/Water")->GetComponent<MetaballParticleClassWater>();
    ember->OnCool();
    ember->OnCool();
    drop->OnBurn();
    drop->OnInstantiate();
    run.Step(0.1f);
    EXPECT_EQ(Particles("Stone"), 2);
    EXPECT_TRUE(drop->IsDead());
    run.Step(0.3f);
    // Back in the pool after 0.3 s, switched off and ready to be poured again.
    ASSERT_TRUE(drop && ember);
    EXPECT_FALSE(drop->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ember->GetGameObject().ActiveSelf());
    EXPECT_FALSE(drop->IsDead());
    EXPECT_EQ(drop->Body()->BodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_EQ(PoolManager::Instance()->CountPooled(run->Templates().Load("Prefabs/Elements/Water")), 1);
}

TEST_F(Reactions, MagmaBurnsWhatCanBurnAndWaterHarmsNoOne) {
    struct Case {
        const char* element;
        const char* victim;  // a template under Prefabs/
        bool burns;
    };
    const Case cases[] = {{"Magma", "Characters/Hero", true},
                          {"Magma", "Characters/Golbin", true},
                          {"Water", "Characters/Hero", false},
                          {"Water", "Characters/Golbin", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " under " + c.victim);
        ASSERT_TRUE(LoadFloor(Fill(c.element, "Pool", 0, 0.25f, 3.8f, 0.5f) + "," +
                              Placed(c.victim, "Victim", 0, 1.0f)));
        run.Step(3);
        auto* victim = Find("Victim")->GetComponent<CharacterBase>();
        EXPECT_EQ(victim->IsDead(), c.burns);
        EXPECT_EQ(effects->size(), c.burns ? 1u : 0u);
        run->DestroyImmediate(level);
        effects->got.clear();
    }
}

TEST_F(Reactions, AWoodenPlankFallenIntoMagmaBurnsAway) {
    ASSERT_TRUE(LoadFloor(Fill("Magma", "Pool", 0, 0.25f, 3.8f, 0.5f) + "," +
                          Placed("Objects/Wood", "Plank", 0, 1.2f)));
    engine::Ref<Wood> plank = Find("Plank")->GetComponent<Wood>();
    const float took = StepUntil([&] { return !plank || plank->Burning(); }, 3);
    ASSERT_TRUE(plank && plank->Burning()) << "still whole after " << took << " s";
    run.Step(Wood::BurnSeconds + 0.1f);
    EXPECT_FALSE(plank) << "burnt away";
}

TEST_F(Reactions, GasPoisonsAGoblinButABugBreathesIt) {
    ASSERT_TRUE(LoadFloor(Placed("Characters/Golbin", "Goblin", -1, 0) + "," +
                          Placed("Characters/Bug", "Bug", 1, 0) + "," +
                          Fill("Gas", "CloudLeft", -1, 0.8f, 1.2f, 1.0f) + "," +
                          Fill("Gas", "CloudRight", 1, 0.5f, 1.2f, 1.0f)));
    run.Step(3);
    EXPECT_TRUE(Find("Goblin")->GetComponent<CharacterBase>()->IsDead());
    EXPECT_FALSE(Find("Bug")->GetComponent<CharacterBase>()->IsDead());
    EXPECT_EQ(Reports(Condition::Enemy, Interactive::Destroy), 1u);
}

TEST_F(Reactions, FrostFreezesTheHero) {
    ASSERT_TRUE(LoadFloor(Placed("Characters/Hero", "Hero", 0, 0) + "," +
                          Fill("Frost", "Chill", 0, 1.9f, 1.2f, 0.6f)));
    const float took = StepUntil([&] { return Find("Hero/Ice")->ActiveSelf(); }, 20);
    EXPECT_TRUE(Find("Hero/Ice")->ActiveSelf())
        << "the frost hangs in the air and sinks slowly: " << took << " s";
    EXPECT_TRUE(Find("Hero")->GetComponent<CharacterBase>()->IsDead());
    EXPECT_EQ(Reports(Condition::Hero, Interactive::Destroy), 1u);
}

TEST_F(Reactions, AFallingStoneCrushesAGoblinAndARestingOneOnlyTouchesIt) {
    const std::string stone = R"(, "scale": [0.16, 0.16, 1])";
    auto stoneAt = [&](const char* name, float x, float y) {
        std::string s = Placed("Elements/Stone", name, x, y);
        return s.insert(s.size() - 1, stone);
    };
    struct Case {
        const char* what;
        float height;  // where the stone starts, above the goblin's feet
        bool crushes;
    };
    // The goblin stands 1.4 tall: from 3.5 the stone strikes at about 6 m/s; set on his head it
    // strikes at nothing.
    for (const Case& c : {Case{"falling", 3.5f, true}, Case{"resting", 1.49f, false}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(
            LoadFloor(Placed("Characters/Golbin", "Goblin", 0, 0) + "," + stoneAt("Stone", 0, c.height)));
        run.Step(1.5f);
        EXPECT_EQ(Find("Goblin")->GetComponent<CharacterBase>()->IsDead(), c.crushes);
        run->DestroyImmediate(level);
        effects->got.clear();
    }
    // Gold under a falling stone is neither taken nor harmed.
    ASSERT_TRUE(LoadFloor(Placed("Objects/PileOfGold", "Gold", 0, 0.25f) + "," + stoneAt("Stone", 0, 3)));
    run.Step(1.5f);
    EXPECT_TRUE(Find("Gold")->ActiveSelf());
    EXPECT_TRUE(effects->got.empty());
}

}  // namespace
}  // namespace elements_test
