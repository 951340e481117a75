// Burning wood: flames from the pool, gone half a second after the first burn, in real time.
#include "objects/wood.h"

#include <gtest/gtest.h>

#include "core/pool_manager.h"
#include "engine/templates.h"
#include "engine/time.h"
#include "hanging_fixture.h"

namespace {

using namespace hanging_test;

using WoodBurning = HangingScene;

TEST_F(WoodBurning, BurnsAwayHalfASecondAfterTheFirstBurnEvenWhileTheGameIsPaused) {
    engine::GameObject* wood = Place("Prefabs/Objects/Wood", {0, 2});
    ASSERT_NE(wood, nullptr);
    wood->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    run.Step(0.04f);
    engine::GameObject* flame = run->Templates().Load("Prefabs/Objects/WoodFlame");
    PoolManager* pool = PoolManager::Instance();
    EXPECT_EQ(pool->CountPooled(flame), Wood::EffectPoolSize);

    // Fire reaches it through a child collider, the way magma finds what it touches.
    engine::GameObject* part = run->CreateObject("Splinter", &wood->GetTransform());
    IBurn* burn = FindContact<IBurn>(*part);
    ASSERT_NE(burn, nullptr);
    engine::Ref<engine::GameObject> woodRef(wood);
    engine::SetTimeScale(0);
    burn->OnBurn();
    EXPECT_TRUE(wood->GetComponent<Wood>()->Burning());
    ASSERT_EQ(pool->CountSpawned(flame), 1);
    engine::GameObject* first = pool->GetSpawned(flame)[0];
    EXPECT_TRUE(first->ActiveInHierarchy());
    EXPECT_EQ(first->GetTransform().Position(), engine::Vec3(0, 2, 0));

    // Burning again while it goes only shows more flames: it still goes at 0.5 s.
    run.Step(0.3f);
    burn->OnBurn();
    EXPECT_EQ(pool->CountSpawned(flame), 2);
    run->Render();  // charred wood under two flames
    run.Step(0.16f);
    EXPECT_TRUE(woodRef);
    run.Step(0.06f);
    EXPECT_FALSE(woodRef);
    EXPECT_EQ(pool->CountSpawned(flame), 1);  // the second flame still shows
    run.Step(0.3f);
    EXPECT_EQ(pool->CountSpawned(flame), 0);
    EXPECT_EQ(pool->CountPooled(flame), Wood::EffectPoolSize);
    engine::SetTimeScale(1);
}

TEST_F(WoodBurning, WoodWithoutABurnEffectCannotBurn) {
    const char* kBare = R"({"name": "BareWood", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider2D", "size": [1.6, 0.5]},
        {"type": "Wood", "rb2d": "."}]})";
    engine::OwnedTemplate stored = run->Templates().Parse(kBare, "bare wood");
    ASSERT_NE(stored, nullptr);
    engine::Ref<engine::GameObject> wood(run->Instantiate(*stored));
    run.Step(0.04f);
    Wood* w = wood->GetComponent<Wood>();
    w->OnBurn();
    w->OnBurn();
    EXPECT_FALSE(w->Burning());
    run.Step(1.0f);
    EXPECT_TRUE(wood);
}

}  // namespace
