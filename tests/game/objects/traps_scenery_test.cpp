// Red bricks go when a blast reaches them; walls tell what runs into them; and the two
// level-building tools lay out their bricks and keep their points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/sprite_renderer.h"
#include "objects/slider_bar.h"
#include "objects/traps/mine.h"
#include "objects/traps/red_brick.h"
#include "objects/traps/tower_background.h"
#include "objects/traps/wall.h"
#include "objects/traps/wall_creation.h"
#include "traps_fixture.h"

namespace traps_test {
namespace {

using Scenery = TrapScene;

// The rock's height is read before and after the blast, so the test proves that the brick really
// carried it, not only that the brick went inactive.
TEST_F(Scenery, AMineBlowsAwayTheBrickShelfAndTheRockOnItFalls) {
    ASSERT_TRUE(Load("BrickShelf"));
    auto* brick = Get<RedBrick>("Brick");
    auto* slider = Get<SliderBar>("Slider_1");
    engine::GameObject* rock = Find("Rock");
    ASSERT_TRUE(brick && slider && rock);
    slider->Lock(true);
    // This wait outlasts the mine's one-second arming, so the pin must not be tapped any earlier.
    // The lock set above has to be gone by then too, with no call here to undo it.
    run.Step(1.2f);
    EXPECT_FALSE(slider->IsLock()) << "the brick frees the slider it jams";
    // Laid out from its width alone.
    EXPECT_EQ(brick->GetComponent<engine::BoxCollider2D>()->Size(), (Vec2{2, 0.5f}));
    EXPECT_EQ(Find("Brick/Picture/Frame")->GetComponent<engine::SpriteRenderer>()->size, (Vec2{2, 0.5f}));
    const float shelf = Where(*rock).y;
    EXPECT_GT(shelf, 1.8f) << "the rock rests on the brick";

    Tap("Pin_1");
    StepUntil([&] { return Get<Mine>("Mine")->IsExplosive(); }, 2);
    EXPECT_FALSE(brick->GetGameObject().ActiveSelf());
    bool debris = false;
    // The debris is an object of its own at the scene's root, as the brick is inactive by now.
    // Searching at position 0 matches only the start of a name, so a suffix such as (Clone) does
    // no harm.
    for (engine::GameObject* root : run->Roots()) debris |= root->Name().rfind("BrickDebris", 0) == 0;
    EXPECT_TRUE(debris) << "it crumbles where it stood";
    run.Step(1);
    EXPECT_LT(Where(*rock).y, 0.6f) << "nothing holds the rock up any more";
}

TEST_F(Scenery, AWallIsDrawnToItsBoxAndTellsWhatRunsIntoIt) {
    struct Case {
        Vec2 size;
        bool mortar;
    };
    for (const Case c : {Case{{2, 1.5f}, true}, Case{{0.5f, 3}, false}}) {
        ASSERT_TRUE(LoadFloor(Placed("Objects/Traps/Wall", "Wall", 0, 3,
                                     R"({"type": "BoxCollider2D", "size": [)" + std::to_string(c.size.x) +
                                         ", " + std::to_string(c.size.y) + "]}")));
        auto* picture = Find("Wall/Picture")->GetComponent<engine::SpriteRenderer>();
        auto* mortar = Find("Wall/Mortar")->GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(picture->size, c.size);
        // The wall without mortar is the taller of the two, 3 against 1.5, so height alone does
        // not bring the mortar out.
        EXPECT_EQ(mortar->Enabled(), c.mortar) << "only big blocks show their mortar";
        EXPECT_NEAR(mortar->size.x, c.size.x - 0.12f, 1e-5f);
        engine::GameObject* thrown = Body("Thrown", {-3, 3}, {0.3f, 0.3f});
        // Without gravity the box stays level with the wall's middle at y 3. From x -3 at 6 units
        // a second it meets the wide wall's face at -1 after 1.85 units, about 0.31 seconds, and
        // the narrow one's at -0.25 after 2.6 units, about 0.43, so one second covers both.
        thrown->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
        thrown->GetComponent<engine::Rigidbody2D>()->SetVelocity({6, 0});
        run.Step(1);
        EXPECT_EQ(ProbeOf(thrown)->touches, 1);
        Unload();
    }
}

TEST_F(Scenery, AWallLaidBetweenTwoPointsSpansThem) {
    ASSERT_TRUE(LoadFloor(Placed("Objects/Traps/Wall", "Wall", 0, 3)));
    auto* wall = Get<Wall>("Wall");
    // The points lie 3 apart in x and 4 in y, so the length is 5 and the middle (2.5, 3). The
    // wall's long side is its local y axis, hence the extra 90 degrees: atan2(4, 3) is about
    // 53.13, which gives 143.13.
    wall->UpdateSize({1, 1}, {4, 5});
    const engine::Transform& t = wall->GetTransform();
    EXPECT_EQ(Where(*wall), (Vec2{2.5f, 3}));
    EXPECT_NEAR(t.EulerAngles().z, std::atan2(4.0f, 3.0f) * engine::kRad2Deg + 90, 1e-3f);
    EXPECT_EQ(wall->GetComponent<engine::BoxCollider2D>()->Size(), (Vec2{1, 5}))
        << "the box follows the picture";
}

TEST_F(Scenery, TheTowerToolLaysAGridOfBricksAndReusesThem) {
    ASSERT_TRUE(LoadFloor(Placed("Objects/Traps/TowerBackground", "Tower", 0, 3,
                                 R"({"type": "TowerBackground", "Size": [3, 2]})")));
    engine::Transform& bricks = Find("Tower/Bricks")->GetTransform();
    ASSERT_EQ(bricks.ChildCount(), 6u);
    // Column by column, bottom to top, round the tower's middle.
    const struct {
        size_t index;
        const char* name;
        Vec2 at;
    } cells[] = {
        {0, "Brick 1-1", {-0.5f, -0.25f}}, {1, "Brick 1-2", {-0.5f, 0.25f}}, {5, "Brick 3-2", {0.5f, 0.25f}}};
    // A brick's index is (column - 1) * rows + (row - 1), so Brick 3-2 is at 2 * 2 + 1 = 5. Cells
    // are 0.5 apart and centred: columns at -0.5, 0 and 0.5, rows at -0.25 and 0.25.
    for (const auto& cell : cells) {
        engine::GameObject& b = bricks.GetChild(cell.index)->Owner();
        EXPECT_EQ(b.Name(), cell.name);
        EXPECT_EQ(b.GetTransform().LocalPosition().XY(), cell.at);
        auto* picture = b.GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->sortingLayer, "Background");
        EXPECT_EQ(picture->sortingOrder, 15);
        EXPECT_EQ(picture->sprite.rfind("Sprites/Traps/TowerBrick", 0), 0u) << picture->sprite;
    }
    // Over bricks laid before, it reuses them in order and switches off those beyond the grid.
    const std::string relaid = R"({"name": "Tower2", "components": [{"type": "TowerBackground",
        "bg": ["Sprites/Traps/TowerBrick2"], "Size": [2, 3], "Container": "Bricks"}],
        "children": [{"name": "Bricks", "children": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"},
                                                      {"name": "e"}, {"name": "f"}, {"name": "g"}, {"name": "h"}]}]})";
    // With a single sprite in bg the exact path can be checked below. The old bricks have no
    // renderer, so reusing one also means giving it a SpriteRenderer.
    engine::OwnedTemplate stored = run->Templates().Parse(relaid, "relaid tower");
    engine::GameObject* tower = run->Instantiate(*stored, &level->GetTransform());
    engine::Transform& old = tower->GetTransform().Find("Bricks")->Owner().GetTransform();
    engine::GameObject* sixth = &old.GetChild(5)->Owner();
    EXPECT_EQ(old.GetChild(0)->Owner().Name(), "a") << "laid already: left as it is";
    // Instantiating the tower leaves bricks already in the container alone, so laying them again
    // takes this explicit call.
    tower->GetComponent<TowerBackground>()->CreateBackground();
    ASSERT_EQ(old.ChildCount(), 8u) << "no brick made while old ones remain";
    // This grid has 3 rows, so index 5 is column 2, row 3: 1 * 3 + 2 = 5. Indexes 6 and 7 lie
    // beyond its 6 cells.
    EXPECT_EQ(sixth->Name(), "Brick 2-3");
    EXPECT_EQ(sixth->GetComponent<engine::SpriteRenderer>()->sprite, "Sprites/Traps/TowerBrick2");
    EXPECT_TRUE(sixth->ActiveSelf());
    EXPECT_FALSE(old.GetChild(6)->Owner().ActiveSelf());
    EXPECT_FALSE(old.GetChild(7)->Owner().ActiveSelf());
}

TEST_F(Scenery, TheWallBuilderKeepsItsPointsAndClearsWhatItBuilt) {
    ASSERT_TRUE(LoadFloor(Placed("Objects/Traps/WallCreation", "Builder", 0, 0)));
    auto* builder = Get<WallCreation>("Builder");
    engine::GameObject* point = Find("Builder/Point");
    builder->UpdatePoint();
    EXPECT_EQ(builder->PointChild(), point) << "the marker is the second child";
    for (Vec2 p : {Vec2{0, 0}, Vec2{2, 0}, Vec2{2, 3}}) {
        point->GetTransform().SetLocalPosition({p.x, p.y, 0});
        builder->AddPoint();
    }
    EXPECT_EQ(builder->Points(), (std::vector<Vec2>{{0, 0}, {2, 0}, {2, 3}}));
    builder->Creation();
    EXPECT_EQ(Find("Builder/Walls")->GetTransform().ChildCount(), 0u) << "it lays nothing itself";
    // A wall and a corner are put in by hand to give ClearAll something to remove. No step runs
    // before the count is read again, so both must leave the container during the call itself.
    run->InstantiateTemplate("Prefabs/Objects/Traps/Wall", &Find("Builder/Walls")->GetTransform());
    run->InstantiateTemplate("Prefabs/Objects/Traps/WallCorner", &Find("Builder/Walls")->GetTransform());
    builder->ClearAll();
    EXPECT_EQ(Find("Builder/Walls")->GetTransform().ChildCount(), 0u);
    builder->ClearOldPoint();
    EXPECT_TRUE(builder->Points().empty());
}

}  // namespace
}  // namespace traps_test
