// The scenery's look: the backdrop covers whatever the camera shows, in any window, with its tiles
// kept on the level's grid; stone pieces that meet run under each other and round their inside
// corners, so a room shows no seams.
#include "level/level_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/game_object.h"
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
    engine::Runtime& operator*() { return session->Runtime(); }
};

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

}  // namespace
