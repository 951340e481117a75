// A SpriteRenderer lays its picture out in the world: where each piece lands, which part of the
// picture it shows, and how large the picture is on screen (which the backend rasterises for).
#include "engine/sprite_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "draw_recorder.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_store.h"
#include "engine/templates.h"
#include "fixture_scene.h"

namespace {

using engine::SpriteQuad;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;
using Mode = SpriteRenderer::DrawMode;

constexpr float kEps = 1e-4f;

void ExpectNear(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
}

struct SpriteRun : testing_support::RecordingRun {
    SpriteRenderer* Add(const std::string& sprite, Vec2 size = {}, Mode mode = Mode::Simple) {
        auto* s = run->CreateObject("Sprite")->AddComponent<SpriteRenderer>();
        s->sprite = sprite;
        s->size = size;
        s->drawMode = mode;
        return s;
    }
    // The only sprite drawn this frame.
    testing_support::RecordedSprite One() {
        auto& r = Frame();
        EXPECT_EQ(r.sprites.size(), 1u);
        return r.sprites.empty() ? testing_support::RecordedSprite{} : r.sprites[0];
    }
};

// The world rectangle a piece covers, for pieces that are not turned.
struct Box {
    Vec2 min, max;
    Vec2 uvMin, uvMax;  // picture coordinates at min and max corners
};
Box BoxOf(const SpriteQuad& q) {
    Box b{q.corners[0].world, q.corners[0].world, {}, {}};
    for (const auto& c : q.corners) {
        b.min = {std::min(b.min.x, c.world.x), std::min(b.min.y, c.world.y)};
        b.max = {std::max(b.max.x, c.world.x), std::max(b.max.y, c.world.y)};
    }
    for (const auto& c : q.corners) {
        if (Vec2::Distance(c.world, b.min) < kEps) b.uvMin = c.picture;
        if (Vec2::Distance(c.world, b.max) < kEps) b.uvMax = c.picture;
    }
    return b;
}

TEST(SpriteRenderer, SimpleFollowsTheTransformAndOffset) {
    SpriteRun r;
    SpriteRenderer* s = r.Add("Sprites/Test/Flag", {4, 2});
    s->offset = {0.5f, 0};
    s->color = {1, 0.5f, 0.25f, 0.8f};
    engine::Transform& t = s->GetTransform();
    t.SetPosition({1, 2, 0});
    t.SetEulerAngles({0, 0, 90});
    t.SetLocalScale({2, 1, 1});

    auto drawn = r.One();
    ASSERT_EQ(drawn.quads.size(), 1u);
    EXPECT_EQ(drawn.sprite->Size(), Vec2(100, 50));
    EXPECT_EQ(drawn.tint, s->color);
    // Turned a quarter left and stretched twice along its own x: the offset too is in its axes.
    const SpriteQuad& q = drawn.quads[0];
    ExpectNear(q.corners[0].world, {2, -1}, "bottom-left");
    ExpectNear(q.corners[1].world, {2, 7}, "bottom-right");
    ExpectNear(q.corners[2].world, {0, 7}, "top-right");
    ExpectNear(q.corners[3].world, {0, -1}, "top-left");
    ExpectNear(q.corners[0].picture, {0, 50}, "picture bottom-left");
    ExpectNear(q.corners[2].picture, {100, 0}, "picture top-right");
    // 8 world units for 100 picture units along x, 2 for 50 along y.
    ExpectNear(drawn.worldPerUnit, {0.08f, 0.04f}, "scale");
}

TEST(SpriteRenderer, NaturalSizeAndFlipsMirrorInPlace) {
    struct Case {
        bool flipX, flipY;
        float pixelsPerUnit;
        Vec2 drawnSize;
        Vec2 pictureAtLowerLeft;
    };
    const Case cases[] = {
        {false, false, 100, {1, 0.5f}, {0, 50}},
        {true, false, 100, {1, 0.5f}, {100, 50}},
        {false, true, 50, {2, 1}, {0, 0}},
        {true, true, 200, {0.5f, 0.25f}, {100, 0}},
    };
    for (const Case& c : cases) {
        SpriteRun r;
        SpriteRenderer* s = r.Add("Sprites/Test/Flag");
        s->flipX = c.flipX;
        s->flipY = c.flipY;
        s->pixelsPerUnit = c.pixelsPerUnit;
        s->GetTransform().SetPosition({3, 3, 0});
        std::string what = std::string(c.flipX ? "flipX " : "") + (c.flipY ? "flipY " : "") + "ppu " +
                           std::to_string(c.pixelsPerUnit);
        ExpectNear(s->DrawnSize(), c.drawnSize, what);
        auto drawn = r.One();
        ASSERT_EQ(drawn.quads.size(), 1u) << what;
        Box b = BoxOf(drawn.quads[0]);
        ExpectNear(b.min, Vec2{3, 3} - c.drawnSize / 2, what);
        ExpectNear(b.max, Vec2{3, 3} + c.drawnSize / 2, what);
        ExpectNear(b.uvMin, c.pictureAtLowerLeft, what);
        ExpectNear(drawn.worldPerUnit, Vec2{1, 1} / c.pixelsPerUnit, what);
    }
}

TEST(SpriteRenderer, SlicedKeepsCornersAtTheirWorldSize) {
    SpriteRun r;
    // A 60-unit frame with 20-unit margins, 20 units to the world unit: 1-unit corners.
    SpriteRenderer* s = r.Add("Sprites/Test/Frame", {5, 3}, Mode::Sliced);
    s->border = {20, 20, 20, 20};
    s->pixelsPerUnit = 20;
    auto drawn = r.One();
    ASSERT_EQ(drawn.quads.size(), 9u);
    ExpectNear(drawn.worldPerUnit, {0.05f, 0.05f}, "corner scale");
    Box lowerLeft = BoxOf(drawn.quads[0]), middle = BoxOf(drawn.quads[4]), upperRight = BoxOf(drawn.quads[8]);
    ExpectNear(lowerLeft.min, {-2.5f, -1.5f}, "lower-left corner");
    ExpectNear(lowerLeft.max, {-1.5f, -0.5f}, "lower-left corner");
    ExpectNear(lowerLeft.uvMin, {0, 60}, "lower-left picture");
    ExpectNear(lowerLeft.uvMax, {20, 40}, "lower-left picture");
    ExpectNear(middle.min, {-1.5f, -0.5f}, "middle");
    ExpectNear(middle.max, {1.5f, 0.5f}, "middle");
    ExpectNear(middle.uvMin, {20, 40}, "middle picture");
    ExpectNear(middle.uvMax, {40, 20}, "middle picture");
    ExpectNear(upperRight.min, {1.5f, 0.5f}, "upper-right corner");
    ExpectNear(upperRight.uvMax, {60, 0}, "upper-right picture");

    // Smaller than its margins: they shrink alike and the empty middle row and column go.
    s->size = {1, 1};
    drawn = r.One();
    ASSERT_EQ(drawn.quads.size(), 4u);
    for (const SpriteQuad& q : drawn.quads) {
        Box b = BoxOf(q);
        ExpectNear(b.max - b.min, {0.5f, 0.5f}, "shrunk corner");
    }
    // Unequal margins on one side: left 10, right 30 share a 1-unit width one to three.
    s->border = {10, 20, 30, 20};
    drawn = r.One();
    ASSERT_EQ(drawn.quads.size(), 4u);
    ExpectNear(BoxOf(drawn.quads[0]).max - BoxOf(drawn.quads[0]).min, {0.25f, 0.5f}, "narrow left");
}

TEST(SpriteRenderer, TiledRepeatsFromTheMiddleAndCutsTheEnds) {
    SpriteRun r;
    // Flag tiles are 1 × 0.5 world units at 100 picture units per unit.
    SpriteRenderer* s = r.Add("Sprites/Test/Flag", {2, 0.5f}, Mode::Tiled);
    auto drawn = r.One();
    ASSERT_EQ(drawn.quads.size(), 3u);
    ExpectNear(drawn.worldPerUnit, {0.01f, 0.01f}, "natural scale");
    struct Piece {
        float x0, x1, u0, u1;
    };
    const Piece row[] = {{-1, -0.5f, 50, 100}, {-0.5f, 0.5f, 0, 100}, {0.5f, 1, 0, 50}};
    for (size_t i = 0; i < 3; ++i) {
        Box b = BoxOf(drawn.quads[i]);
        std::string what = "tile " + std::to_string(i);
        EXPECT_NEAR(b.min.x, row[i].x0, kEps) << what;
        EXPECT_NEAR(b.max.x, row[i].x1, kEps) << what;
        EXPECT_NEAR(b.uvMin.x, row[i].u0, kEps) << what;
        EXPECT_NEAR(b.uvMax.x, row[i].u1, kEps) << what;
    }

    // Upward the cut rows keep the part of the picture nearest the middle tile.
    s->size = {1, 1.25f};
    drawn = r.One();
    ASSERT_EQ(drawn.quads.size(), 3u);
    Box bottom = BoxOf(drawn.quads[0]), top = BoxOf(drawn.quads[2]);
    EXPECT_NEAR(bottom.min.y, -0.625f, kEps);
    EXPECT_NEAR(bottom.max.y, -0.25f, kEps);
    EXPECT_NEAR(bottom.uvMin.y, 37.5f, kEps);
    EXPECT_NEAR(bottom.uvMax.y, 0, kEps);
    EXPECT_NEAR(top.min.y, 0.25f, kEps);
    EXPECT_NEAR(top.uvMin.y, 50, kEps);
    EXPECT_NEAR(top.uvMax.y, 12.5f, kEps);

    // A tiny tile over a vast area is refused once rather than drawn as a million quads.
    engine::LogCapture logs;
    s->size = {1000, 1000};
    r.Frame();
    r.Frame();
    EXPECT_TRUE(r.backend.renderer.sprites.empty());
    EXPECT_EQ(logs.Count("too many tiles"), 1u);
}

// Cut and whole tiles alike show only points inside the picture: a corner a rounding error past
// its edge makes a backend refuse the whole sprite (SDL does), so wide backdrops vanished.
TEST(SpriteRenderer, TiledPiecesNeverReachPastThePicture) {
    SpriteRun r;
    SpriteRenderer* s = r.Add("Sprites/Test/Flag", {}, Mode::Tiled);
    s->pixelsPerUnit = 21.2766f;  // tiles of about 4.7 × 2.35, as the castle backdrop's
    s->offset = {2.35f, 4.1f};
    int outside = 0;
    for (int i = 0; i < 400; ++i) {
        s->size = {9.4f + 0.0731f * float(i), 16.4f + 0.0417f * float(i)};
        for (const SpriteQuad& q : s->Quads())
            for (const auto& c : q.corners)
                outside += c.picture.x < 0 || c.picture.x > 100 || c.picture.y < 0 || c.picture.y > 50;
    }
    EXPECT_EQ(outside, 0);
}

TEST(SpriteRenderer, AMissingPictureIsNamedOnceAndDrawsNothing) {
    SpriteRun r;
    engine::LogCapture logs;
    r.Add("Sprites/Test/Nowhere");
    r.Add("Sprites/Test/Nowhere");
    r.Add("../tests/fixtures/Sprites/Test/Flag");
    r.Add("");  // no sprite yet: nothing to say
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(r.Frame().sprites.empty());
    EXPECT_EQ(logs.Count("Missing picture: Sprites/Test/Nowhere.svg"), 1u) << logs.Text();
    EXPECT_EQ(logs.Count("Picture path not allowed: ../tests"), 1u) << logs.Text();
    EXPECT_EQ(logs.Lines().size(), 2u) << logs.Text();
}

TEST(SpriteRenderer, PicturesMadeInCodeReplaceOnesUnderTheSamePath) {
    SpriteRun r;
    r->Sprites().Add("Sprites/Made/Box", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 20"/>)");
    SpriteRenderer* s = r.Add("Sprites/Made/Box");
    EXPECT_EQ(r.One().sprite->Size(), Vec2(10, 20));
    r->Sprites().Add("Sprites/Made/Box", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 20"/>)");
    EXPECT_EQ(r.One().sprite->Size(), Vec2(30, 20));
    ExpectNear(s->DrawnSize(), {0.3f, 0.2f}, "natural size of the new picture");
}

TEST(SpriteRenderer, LoadsFromATemplateByItsFieldNames) {
    SpriteRun r;
    engine::GameObject* g = testing_support::PlaceFixtureText(*r.run, R"({
        "name": "Sign",
        "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Test/Frame", "color": [1, 0, 0, 0.5],
                        "flipX": true, "flipY": false, "sortingLayer": "UI", "sortingOrder": 7,
                        "size": [3, 2], "offset": [0.5, -0.5], "drawMode": 1,
                        "border": [10, 20, 30, 40], "pixelsPerUnit": 50}]
    })",
                                                              "Sign");
    ASSERT_NE(g, nullptr);
    auto* s = g->GetComponent<SpriteRenderer>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sprite, "Sprites/Test/Frame");
    EXPECT_EQ(s->color, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_TRUE(s->flipX);
    EXPECT_EQ(s->SortingLayer(), "UI");
    EXPECT_EQ(s->SortingOrder(), 7);
    EXPECT_EQ(s->size, Vec2(3, 2));
    EXPECT_EQ(s->offset, Vec2(0.5f, -0.5f));
    EXPECT_EQ(s->drawMode, Mode::Sliced);
    EXPECT_EQ(s->border, (SpriteRenderer::Border{10, 20, 30, 40}));
    EXPECT_EQ(s->pixelsPerUnit, 50);
    EXPECT_EQ(r.One().quads.size(), 9u);

    struct Bad {
        const char* fields;
        const char* says;
    };
    const Bad bad[] = {
        {R"("drawMode": 3)", "drawMode"},
        {R"("border": [1, 2, 3])", "expected 4 numbers"},
        {R"("border": [1, -2, 3, 4])", "cannot be negative"},
        {R"("pixelsPerUnit": 0)", "pixelsPerUnit"},
    };
    engine::LogCapture quiet;
    for (const Bad& b : bad) {
        std::string text =
            std::string(R"({"name": "Bad", "components": [{"type": "SpriteRenderer", )") + b.fields + "}]}";
        engine::AssetFaults faults;
        EXPECT_EQ(r->Templates().Parse(text, "Bad", &faults), nullptr) << b.fields;
        std::string errors;
        for (const auto& f : faults) errors += f.Line() + "\n";
        EXPECT_NE(errors.find(b.says), std::string::npos) << b.fields << "\n" << errors;
    }
}

}  // namespace
