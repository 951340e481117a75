// Mines: armed a second after they appear, set off by a hard knock or a blow, and a blast that
// throws loose bodies outward and blows up what no wall shields.
#include <gtest/gtest.h>

#include <string>

#include "characters/character_base.h"
#include "core/pool_manager.h"
#include "objects/traps/mine.h"
#include "objects/traps/red_brick.h"
#include "traps_fixture.h"

namespace traps_test {
namespace {

using Mines = TrapScene;

// A mine resting on a pin above the floor, a goblin 1.6 to its right; the pin pulled once the
// mine has armed, so the mine drops 2 units and goes off where it lands.
std::string MineOverGoblin(bool wall) {
    std::string objects =
        TrapScene::Placed("Objects/Pin", "Pin_1", 1.5f, 2, R"({"type": "PullBar", "sizeBar": [3, 0.6]})",
                          R"(, "rotation": [0, 0, 180])") +
        "," + TrapScene::Placed("Objects/Traps/Mine", "Mine", 0, 2.6f) + "," +
        TrapScene::Placed("Characters/Golbin", "Golbin", 1.6f);
    if (wall)
        objects += R"(, {"name": "Wall", "layer": "Ground", "tag": "Ground", "position": [0.8, 0.75],
                        "components": [{"type": "BoxCollider2D", "size": [0.3, 1.5]}]})";
    return objects;
}

TEST_F(Mines, AWallBetweenTheBlastAndAGoblinSavesHim) {
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "behind a wall" : "in the open");
        ASSERT_TRUE(LoadFloor(MineOverGoblin(wall)));
        auto* mine = Get<Mine>("Mine");
        auto* goblin = Get<CharacterBase>("Golbin");
        ASSERT_TRUE(mine && goblin);
        run.Step(1.2f);
        ASSERT_TRUE(mine->CanExplosive());
        ASSERT_FALSE(mine->IsExplosive()) << "resting on the pin is no knock";
        Tap("Pin_1");
        StepUntil([&] { return mine->IsExplosive(); }, 2);
        ASSERT_TRUE(mine->IsExplosive()) << "a 2-unit drop is a hard knock";
        EXPECT_FALSE(mine->GetGameObject().ActiveSelf());
        run.Step(0.2f);
        EXPECT_EQ(goblin->IsDead(), !wall);
        EXPECT_EQ(Reports(Condition::Enemy, Interactive::Destroy), wall ? 0u : 1u);
        Unload();
    }
}

TEST_F(Mines, AWallShieldsOnlyWhenItStandsInTheNearerThreeQuartersOfTheWay) {
    struct Case {
        float wallAt;  // share of the way from the mine to the body
        bool blown;
    };
    for (const Case c : {Case{0.6f, false}, Case{0.8f, true}}) {
        SCOPED_TRACE(c.wallAt);
        ASSERT_TRUE(LoadFloor(""));
        engine::GameObject* mine =
            run->InstantiateTemplate("Prefabs/Objects/Traps/Mine", &level->GetTransform());
        mine->GetTransform().SetPosition({0, 3});
        mine->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        engine::GameObject* body = Body("Body", {1.5f, 3}, {0.4f, 0.4f});
        body->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
        engine::GameObject* wall = Body("Wall", {1.5f * c.wallAt, 3}, {0.05f, 1}, false, false);
        wall->SetLayer(engine::LayerFromName("Ground"));
        run.Step(1.1f);
        mine->GetComponent<Mine>()->OnHit();
        EXPECT_TRUE(mine->GetComponent<Mine>()->IsExplosive());
        EXPECT_EQ(ProbeOf(body)->blasts, c.blown ? 1 : 0);
        if (c.blown) {
            EXPECT_EQ(ProbeOf(body)->blastAt, (Vec2{0, 3}));
        }
        // Shielded or not, the blast throws it outward at the blast's speed.
        const Vec2 v = body->GetComponent<engine::Rigidbody2D>()->Velocity();
        EXPECT_NEAR(v.x, 2, 1e-3f);
        EXPECT_NEAR(v.y, 0, 1e-3f);
        Unload();
    }
}

TEST_F(Mines, AFallingMineHitsWhatItLandsOnAndOneStruckFromTheSideOnlyTouchesIt) {
    struct Case {
        const char* name;
        float drop;   // > 0: the armed mine falls this far onto the body
        float slide;  // otherwise the body slides into the resting mine at this speed
        int hits, touches;
        bool explodes;
    };
    const Case cases[] = {
        {"dropped 1.5 units onto it: a hard knock, and a hit", 1.5f, 0, 1, 0, true},
        {"run into at 1 unit a second: a touch, no knock", 0, 1, 0, 1, false},
        {"run into at 5 units a second: a knock, and still only a touch", 0, 5, 0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoadFloor(""));
        engine::GameObject* mine =
            run->InstantiateTemplate("Prefabs/Objects/Traps/Mine", &level->GetTransform());
        engine::GameObject* target = nullptr;
        engine::GameObject* shelf = nullptr;
        if (c.drop > 0) {
            target = Body("Target", {0, 0.25f}, {1, 0.5f});
            // A shelf holds the mine until it has armed.
            shelf = Body("Shelf", {0, 0.55f + c.drop}, {1, 0.1f}, false, false);
            mine->GetTransform().SetPosition({0, 0.6f + c.drop + 0.33f});
        } else {
            mine->GetTransform().SetPosition({0, 0.33f});
            target = Body("Target", {-3, 0.3f}, {0.5f, 0.5f});
            target->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
        }
        run.Step(1.1f);
        ASSERT_TRUE(mine->GetComponent<Mine>()->CanExplosive());
        if (shelf)
            shelf->SetActive(false);
        else
            target->GetComponent<engine::Rigidbody2D>()->SetVelocity({c.slide, 0});
        StepUntil([&] { return ProbeOf(target)->hits + ProbeOf(target)->touches > 0; }, 3);
        EXPECT_EQ(ProbeOf(target)->hits, c.hits);
        EXPECT_EQ(ProbeOf(target)->touches, c.touches);
        EXPECT_EQ(mine->GetComponent<Mine>()->IsExplosive(), c.explodes);
        Unload();
    }
}

TEST_F(Mines, AnUnarmedMineIgnoresBlowsAndWhatTouchedItThenNeverSetsItOff) {
    ASSERT_TRUE(LoadFloor(""));
    engine::GameObject* mine = run->InstantiateTemplate("Prefabs/Objects/Traps/Mine", &level->GetTransform());
    mine->GetTransform().SetPosition({0, 0.34f});
    auto* m = mine->GetComponent<Mine>();
    run.Step(0.5f);
    m->OnHit();
    m->OnCollision();
    EXPECT_FALSE(m->IsExplosive()) << "not armed in its first second";
    EXPECT_TRUE(mine->ActiveSelf());
    run.Step(0.6f);
    ASSERT_TRUE(m->CanExplosive());
    // The floor it landed on while unarmed counts as met: bouncing on it later does nothing.
    mine->GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 8});
    run.Step(1.5f);
    EXPECT_FALSE(m->IsExplosive());
    m->OnHit();
    EXPECT_TRUE(m->IsExplosive());
}

TEST_F(Mines, TheBlastLeavesAPooledBurstOrSaysWhyItCannot) {
    ASSERT_TRUE(LoadFloor(""));
    engine::GameObject* mine = run->InstantiateTemplate("Prefabs/Objects/Traps/Mine", &level->GetTransform());
    mine->GetTransform().SetPosition({0, 0.34f});
    mine->GetTransform().SetLocalScale({1.5f, 1.5f, 1});
    run.Step(1.1f);
    const Vec2 at = Where(*mine);
    mine->GetComponent<Mine>()->OnHit();
    engine::GameObject* burst = run->Find("MineExplosion(Clone)");
    if (!burst)
        for (engine::GameObject* root : run->Roots())
            if (root->Name().rfind("MineExplosion", 0) == 0) burst = root;
    ASSERT_NE(burst, nullptr) << "no burst in the scene";
    EXPECT_EQ(burst->GetTransform().LocalScale().x, 1.5f) << "the burst is the mine's size";
    EXPECT_EQ(Where(*burst), at);
    const engine::Ref<engine::GameObject> played(burst);
    run.Step(1.0f);
    EXPECT_TRUE(!played || !played->ActiveSelf()) << "the burst goes once played";

    // Without a burst to show, the mine still goes off and says what is missing.
    engine::GameObject* bare = run->InstantiateTemplate("Prefabs/Objects/Traps/Mine", &level->GetTransform());
    const std::string json = R"({"name": "M", "components": [{"type": "Mine", "layerBlock": 4096}]})";
    engine::OwnedTemplate stored = run->Templates().Parse(json, "bare mine");
    run->DestroyImmediate(bare);
    bare = run->Instantiate(*stored, &level->GetTransform());
    engine::GameObject* brick =
        run->InstantiateTemplate("Prefabs/Objects/Traps/RedBrick", &level->GetTransform());
    brick->GetTransform().SetPosition({1, 3});
    bare->GetTransform().SetPosition({0, 3});
    run.Step(1.1f);
    bare->GetComponent<Mine>()->OnCollision();
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Thiếu hiệu ứng boom"));
    EXPECT_FALSE(bare->ActiveSelf());
    EXPECT_FALSE(brick->ActiveSelf()) << "the blast still blows the brick away";
}

}  // namespace
}  // namespace traps_test
