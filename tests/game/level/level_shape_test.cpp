// The scenery's look: the backdrop covers whatever the camera shows, in any window, with its tiles
// kept on the level's grid; stone pieces that meet run under each other and round their inside
// corners, so a room shows no seams.
#include "level/level_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset_fault.h"
#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"
#include "engine/templates.h"
#include "fixture_scene.h"
#include "level/scenery_joins.h"
#include "session.h"

namespace {

using engine::Rect;
using engine::Vec2;

// A run whose headless screen has the given size.
struct SizedRun {
    // The session is given plain pointers to the clock and the backend. Members are destroyed in
    // reverse order, so both must stay declared above the session to outlive it.
    engine::ManualClock clock;
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<Session> session;
    SizedRun(int width, int height) : backend(engine::MakeHeadlessBackend(width, height)) {
        SessionOptions o;
        o.assetsRoot = PINFALL_ASSETS_DIR;
        o.clock = &clock;
        o.backend = backend.get();
        session = std::make_unique<Session>(o);
    }
    // Gives the runtime, so tests write (*run).InstantiateTemplate and so on.
    engine::Runtime& operator*() { return session->Runtime(); }
};

// The smallest upright box around all drawn corners in world space. It starts inside out, so with
// no quads the width and height come out negative and x stays at 1e30, which fails a check that
// the box covers something.
Rect Bounds(engine::SpriteRenderer& sr) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const engine::SpriteQuad& q : sr.Quads())
        for (const engine::SpriteVertex& v : q.corners) {
            x0 = std::min(x0, v.world.x), y0 = std::min(y0, v.world.y);
            x1 = std::max(x1, v.world.x), y1 = std::max(y1, v.world.y);
        }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST(Backdrop, CoversTheCameraViewInAnyWindowWithItsTilesOnTheLevelsGrid) {
    struct Case {
        int width, height;
    };
    // An upright phone, a landscape window, a taller phone and a strip six times as wide as high.
    // The last two stretch the view far beyond the shape of a level, one in each direction.
    for (const Case c : {Case{540, 960}, Case{1280, 720}, Case{720, 1600}, Case{2400, 400}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SizedRun run(c.width, c.height);
        engine::GameObject* level = (*run).InstantiateTemplate("Levels/Lv_001");
        ASSERT_NE(level, nullptr);
        // Where the level manager puts a level.
        level->GetTransform().SetLocalScale(engine::Vec3::One() * 0.95f);
        level->GetTransform().SetLocalPosition({0, -0.15f, 0});
        (*run).RunFor(0.04f);
        LevelShape* backdrop = level->GetTransform().Find("Background")->Owner().GetComponent<LevelShape>();
        ASSERT_NE(backdrop, nullptr);
        engine::SpriteRenderer* sr = backdrop->Body();
        ASSERT_NE(sr, nullptr);
        EXPECT_EQ(sr->SortingLayer(), "Background");
        const Rect view = engine::Camera::MainView(*run).WorldRect();
        const Rect drawn = Bounds(*sr);
        // These four checks together say that the view lies inside the drawn area. The backdrop
        // may be larger, which it has to be when its tiles are kept to the grid instead of the
        // window's edge.
        EXPECT_LE(drawn.x, view.x);
        EXPECT_LE(drawn.y, view.y);
        EXPECT_GE(drawn.x + drawn.width, view.x + view.width);
        EXPECT_GE(drawn.y + drawn.height, view.y + view.height);
        // A tile's left edge (picture x 0) lies on the level's left wall line.
        const float wallLine = level->GetTransform().TransformPoint({-4.7f, 0, 0}).x;
        bool onGrid = false;
        for (const engine::SpriteQuad& q : sr->Quads())
            for (const engine::SpriteVertex& v : q.corners)
                onGrid |= v.picture.x == 0 && std::abs(v.world.x - wallLine) < 1e-3f;
        EXPECT_TRUE(onGrid);
    }
}

// Takes two opposite corners and stores a corner with a size: -4.7, -7 to -4.2, 8 becomes a piece
// 0.5 wide and 15 high. Passing false for upright marks a turned piece, which joins nothing.
SceneryPiece Piece(SceneryKind kind, float x0, float y0, float x1, float y1, bool upright = true) {
    return {kind, {x0, y0, x1 - x0, y1 - y0}, upright};
}

// Which pieces run under which, and where fillets go: the room of the first level, reduced.
TEST(SceneryJoins, PiecesRunUnderLaterOnesAndWallsRoundTheirCornersOnFloorAndCeiling) {
    using K = SceneryKind;
    struct Case {
        const char* what;
        std::vector<SceneryPiece> pieces;
        size_t piece;  // whose join is checked
        // How far the piece is lengthened past each of its own sides. It is 0.1 where it runs
        // under a neighbour and 0 elsewhere.
        float left, bottom, right, top;
        // Where each fillet goes and how its picture is mirrored. The order counts, since the
        // results are compared one by one.
        std::vector<SceneryCorner> corners;
    };
    // The floor's top is at -6.6 and the ceiling's underside at 7.2. The left wall reaches past
    // both, so its inside corners are at x -4.2 on those two heights. Its outer side is flush with
    // their ends at -4.7 and gets no fillet.
    const SceneryPiece floor = Piece(K::Floor, -4.7f, -8, 4.7f, -6.6f);
    const SceneryPiece ceiling = Piece(K::Ceiling, -4.7f, 7.2f, 4.7f, 8);
    const SceneryPiece leftWall = Piece(K::Wall, -4.7f, -7, -4.2f, 8);
    const Case cases[] = {
        {"a ledge flush against a wall runs under it",
         {leftWall, Piece(K::Ledge, -4.2f, 0.7f, -0.8f, 1.3f)},
         1,
         0.1f,
         0,
         0,
         0,
         {}},
        {"a wall already reaching into the floor and ceiling needs no run, but gets a fillet at each",
         {floor, ceiling, leftWall},
         2,
         0,
         0,
         0,
         0,
         {{{-4.2f, -6.6f}, false, false}, {{-4.2f, 7.2f}, false, true}}},
        {"a divider standing on the floor runs under it and is rounded on both sides",
         {floor, Piece(K::Wall, -0.8f, -6.6f, -0.3f, 1)},
         1,
         0,
         0.1f,
         0,
         0,
         {{{-0.3f, -6.6f}, false, false}, {{-0.8f, -6.6f}, true, false}}},
        {"a wall never runs under a ledge",
         {Piece(K::Ledge, -0.8f, 0.7f, 2, 1.3f), Piece(K::Wall, -1.3f, -3, -0.8f, 1)},
         1,
         0,
         0,
         0,
         0,
         {}},
        {"a step in the floor's corner runs under wall and floor",
         {floor, Piece(K::Wall, 4.2f, -7, 4.7f, 8), Piece(K::Ledge, 2, -6.6f, 4.2f, -5.2f)},
         2,
         0,
         0.1f,
         0.1f,
         0,
         {}},
        {"pieces a gap apart do not join",
         {leftWall, Piece(K::Ledge, -4.1f, 0.7f, -0.8f, 1.3f)},
         1,
         0,
         0,
         0,
         0,
         {}},
        {"a turned ramp joins nothing",
         {leftWall, Piece(K::Ledge, -4.2f, 0.7f, -0.8f, 1.3f, false)},
         1,
         0,
         0,
         0,
         0,
         {}},
        {"a short wall off the floor gets no fillet",
         {floor, Piece(K::Wall, 1, -6.6f, 1.5f, -6.4f)},
         1,
         0,
         0.1f,
         0,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<SceneryJoin> joins = JoinScenery(c.pieces);
        // Joins come back in the order of the pieces, one for each, even for a piece that joins
        // nothing. That is what lets a row name its piece by index.
        ASSERT_EQ(joins.size(), c.pieces.size());
        const SceneryJoin& j = joins[c.piece];
        EXPECT_NEAR(j.left, c.left, 1e-5f);
        EXPECT_NEAR(j.bottom, c.bottom, 1e-5f);
        EXPECT_NEAR(j.right, c.right, 1e-5f);
        EXPECT_NEAR(j.top, c.top, 1e-5f);
        // Has to stop the test on a mismatch, because the loop below reads both lists by the
        // expected length.
        ASSERT_EQ(j.corners.size(), c.corners.size());
        for (size_t i = 0; i < c.corners.size(); ++i) {
            EXPECT_NEAR(j.corners[i].at.x, c.corners[i].at.x, 1e-5f);
            EXPECT_NEAR(j.corners[i].at.y, c.corners[i].at.y, 1e-5f);
            EXPECT_EQ(j.corners[i].flipX, c.corners[i].flipX);
            EXPECT_EQ(j.corners[i].flipY, c.corners[i].flipY);
        }
    }
}

// The first level's room as drawn: the hero's ledge reaches under the left wall, below it in the
// drawing order; the divider's foot is hidden in the floor with a fillet each side; big stone
// shows its mortar, thin walls do not.
TEST(LevelShapeLook, TheFirstLevelsRoomIsDrawnWithoutSeams) {
    SizedRun run(540, 960);
    // The level is left at full size and in place here, so world positions equal the level's own
    // and can be compared with its numbers directly.
    engine::GameObject* level = (*run).InstantiateTemplate("Levels/Lv_001");
    ASSERT_NE(level, nullptr);
    (*run).RunFor(0.04f);
    // Gives null both for a name that isn't there and for an object without the component, so one
    // check covers all four pieces before they are used.
    auto shape = [&](const char* name) {
        engine::Transform* t = level->GetTransform().Find(std::string("Scenery/") + name);
        return t ? t->Owner().GetComponent<LevelShape>() : nullptr;
    };
    LevelShape *ledge = shape("HeroLedge"), *wall = shape("WallLeft"), *divider = shape("Divider"),
               *floor = shape("Floor");
    ASSERT_TRUE(ledge && wall && divider && floor);

    // The ledge spans -4.2 to -0.8 in the level. With 0.1 added at each end it is drawn from -4.3
    // to -0.7.
    const Rect drawn = Bounds(*ledge->Body());
    EXPECT_NEAR(drawn.x, -4.3f, 1e-4f) << "runs 0.1 under the wall";
    EXPECT_NEAR(drawn.x + drawn.width, -0.7f, 1e-4f) << "and under the divider";
    // The overlap is hidden only because the ledge is drawn before the wall and the wall before
    // the floor. With the order reversed, the extra 0.1 would lie visibly on top.
    EXPECT_LT(ledge->Body()->SortingOrder(), wall->Body()->SortingOrder());
    EXPECT_LT(wall->Body()->SortingOrder(), floor->Body()->SortingOrder());
    EXPECT_EQ(ledge->Body()->sprite, "Sprites/Scenery/Ledge");
    EXPECT_EQ(wall->Body()->sprite, "Sprites/Scenery/StoneBlock");

    // The divider's foot stands at -6.6, the floor's top, and is drawn 0.1 further down.
    EXPECT_NEAR(Bounds(*divider->Body()).y, -6.7f, 1e-4f);
    const std::vector<engine::SpriteRenderer*> fillets = divider->Corners();
    ASSERT_EQ(fillets.size(), 2u);
    for (engine::SpriteRenderer* f : fillets) {
        // Unlike the walls, fillets are drawn after the floor, because they have to cover its
        // edge. They start at -6.66, which is 0.06 below the floor's top.
        EXPECT_GT(f->SortingOrder(), floor->Body()->SortingOrder()) << "over the floor's edge";
        const Rect r = Bounds(*f);
        EXPECT_NEAR(r.y, -6.66f, 1e-4f) << "tucked into the floor";
        EXPECT_NEAR(r.width, 0.4f, 1e-4f);
    }
    // One picture serves both sides of the divider, mirrored for one of them.
    EXPECT_NE(fillets[0]->flipX, fillets[1]->flipX);

    // Big stone has an enabled mortar renderer. For a thin wall there is none at all, so callers
    // of Mortar() must expect null.
    ASSERT_NE(floor->Mortar(), nullptr);
    EXPECT_TRUE(floor->Mortar()->Enabled());
    EXPECT_EQ(wall->Mortar(), nullptr);
}

// An unknown kind makes the whole template fail: Parse returns an empty one and adds a single
// fault. The fault names the field and lists the accepted kinds, and the check needs only the
// start of that list, so further kinds can be added at its end.
TEST(LevelShapeLook, AKindItDoesNotKnowIsAFaultOfTheFile) {
    SizedRun run(540, 960);
    engine::LogCapture logs;
    engine::AssetFaults faults;
    engine::OwnedTemplate bad = (*run).Templates().Parse(
        R"({"name": "Bad", "components": [{"type": "LevelShape", "kind": "Bricks", "size": [1, 1]}]})", "Bad",
        &faults);
    EXPECT_FALSE(bad);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].what.find("kind: expected Wall, Ledge"), std::string::npos) << faults[0].Line();
}

}  // namespace
