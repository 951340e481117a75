// What the interface hands the renderer: sliced panels keep their corners, fills cut pictures
// along a line or round the centre, groups fade what is below them, and everything is drawn in
// hierarchy order on the interface's layer, over the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/sprite.h"
#include "engine/sprite_renderer.h"
#include "engine/sprite_store.h"
#include "ui_fixture.h"

namespace {

using engine::SpriteQuad;
using engine::Vec2;
using engine::ui::Image;
using ui_testing::UiRun;

// The picture measures 100 units each way, so picture coordinates in the checks read as
// percentages.
constexpr const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><rect width="100" height="100" fill="#fff"/></svg>)";

// One image at the canvas's lower-left, 400 × 200.
std::string OneImage(const std::string& fields) {
    // Anchors and pivot at the lower-left corner make the rectangle run from (0, 0) to (400, 200)
    // in the coordinates the quads are checked in. The fields are pasted into the Image's JSON
    // after a comma, so they must be at least one key and value, without braces.
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "I", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "sizeDelta": [400, 200]}, {"type": "Image", )" +
           fields + "}]}]}";
}

struct Box {
    float x0, y0, x1, y1;
};
Box Extent(const SpriteQuad& q) {
    // Starts inside out, so the first corner replaces all four bounds.
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& c : q.corners) {
        b.x0 = std::min(b.x0, c.world.x);
        b.y0 = std::min(b.y0, c.world.y);
        b.x1 = std::max(b.x1, c.world.x);
        b.y1 = std::max(b.y1, c.world.y);
    }
    return b;
}

// The shoelace sum over the corners, which must come in order round the quad. For 400 × 200 the
// sum is 160000 and half of it is 80000. The absolute value makes the winding irrelevant, and a
// quad with two equal corners simply gives a triangle's area.
float Area(const SpriteQuad& q) {
    float a = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = q.corners[i].world, n = q.corners[(i + 1) % 4].world;
        a += p.x * n.y - n.x * p.y;
    }
    return std::fabs(a) / 2;
}

struct UiDraw : ::testing::Test {
    UiRun ui;
    // The picture is registered before a scene can name it. Tests that build a UiRun of their own
    // must do this again.
    void SetUp() override { ui->Sprites().Add("Sprites/Test/Square", kSquare); }
    ui_testing::DrawnSprite One(const std::string& fields) {
        ui.Place(OneImage(fields));
        auto& drawn = ui.Frame();
        // An ASSERT cannot be used in a function that returns a value, so the count is only
        // expected here, and an empty sprite is returned when nothing was drawn.
        EXPECT_EQ(drawn.sprites.size(), 1u);
        return drawn.sprites.empty() ? ui_testing::DrawnSprite{} : drawn.sprites[0];
    }
};

TEST_F(UiDraw, ASlicedPictureKeepsItsCornersAndStretchesTheRest) {
    // 20-unit margins, at 2 picture units per canvas unit: corners of 10 canvas units.
    auto s = One(
        R"("sprite": "Sprites/Test/Square", "drawMode": 1, "border": [20, 20, 20, 20], "pixelsPerUnit": 2)");
    // Three rows of three pieces: index 0 is a corner and index 4 the middle. The middle gets what
    // the corners leave, 400 - 2 × 10 = 380 by 200 - 2 × 10 = 180.
    ASSERT_EQ(s.quads.size(), 9u);
    const Box corner = Extent(s.quads[0]);
    EXPECT_NEAR(corner.x1 - corner.x0, 10, 1e-4f);
    EXPECT_NEAR(corner.y1 - corner.y0, 10, 1e-4f);
    const Box middle = Extent(s.quads[4]);
    EXPECT_NEAR(middle.x1 - middle.x0, 380, 1e-4f);
    EXPECT_NEAR(middle.y1 - middle.y0, 180, 1e-4f);
    // The middle shows the picture's middle, 20 to 80 each way.
    EXPECT_NEAR(s.quads[4].corners[0].picture.x, 20, 1e-4f);
    // Corners 0 and 2 are diagonal opposites, so together they span the piece.
    EXPECT_NEAR(s.quads[4].corners[2].picture.x, 80, 1e-4f);
    // The scale is that of the unstretched corners, 1 / 2 = 0.5, although the middle is stretched
    // far more: 380 units show 60 of the picture.
    EXPECT_NEAR(s.worldPerUnit.x, 0.5f, 1e-6f) << "rasterised for its corners' scale";
}

TEST_F(UiDraw, LineFillsCutThePictureFromEitherEnd) {
    struct Case {
        const char* fields;
        Box want;
        float u0, u1;  // the part of the picture shown across
    };
    // Method 1 cuts across and method 2 upwards; origin 1 fills from the far end. A quarter of 400
    // is 100 wide and shows the picture from 0 to 25, or from 75 to 100 at the far end. The
    // picture is cut, not squeezed, and an upward fill still shows its full width.
    const Case cases[] = {
        {R"("fillMethod": 1, "fillAmount": 0.25)", {0, 0, 100, 200}, 0, 25},
        {R"("fillMethod": 1, "fillOrigin": 1, "fillAmount": 0.25)", {300, 0, 400, 200}, 75, 100},
        {R"("fillMethod": 2, "fillAmount": 0.5)", {0, 0, 400, 100}, 0, 100},
        {R"("fillMethod": 2, "fillOrigin": 1, "fillAmount": 0.5)", {0, 100, 400, 200}, 0, 100},
    };
    for (const Case& c : cases) {
        // A fresh run for each case hides the fixture's own, so exactly one image is on screen
        // each time.
        UiRun ui;
        ui->Sprites().Add("Sprites/Test/Square", kSquare);
        ui.Place(OneImage(R"("sprite": "Sprites/Test/Square", )" + std::string(c.fields)));
        auto& drawn = ui.Frame();
        ASSERT_EQ(drawn.sprites.size(), 1u) << c.fields;
        const SpriteQuad& q = drawn.sprites[0].quads.at(0);
        const Box b = Extent(q);
        EXPECT_NEAR(b.x0, c.want.x0, 1e-3f) << c.fields;
        EXPECT_NEAR(b.x1, c.want.x1, 1e-3f) << c.fields;
        EXPECT_NEAR(b.y0, c.want.y0, 1e-3f) << c.fields;
        EXPECT_NEAR(b.y1, c.want.y1, 1e-3f) << c.fields;
        EXPECT_NEAR(q.corners[0].picture.x, c.u0, 1e-3f) << c.fields;
        EXPECT_NEAR(q.corners[1].picture.x, c.u1, 1e-3f) << c.fields;
    }
    // A sliced bar cut at 60 %: its right-hand corner pieces are gone.
    UiRun sliced;
    sliced->Sprites().Add("Sprites/Test/Square", kSquare);
    sliced.Place(OneImage(
        R"("sprite": "Sprites/Test/Square", "drawMode": 1, "border": [40, 40, 40, 40], "fillMethod": 1, "fillAmount": 0.6)"));
    auto& drawn = sliced.Frame();
    ASSERT_EQ(drawn.sprites.size(), 1u);
    // The cut at 0.6 × 400 = 240 falls in the middle column. The right column disappears and two
    // pieces remain in each of the three rows.
    EXPECT_EQ(drawn.sprites[0].quads.size(), 6u);
    float right = 0;
    for (const auto& q : drawn.sprites[0].quads) right = std::max(right, Extent(q).x1);
    EXPECT_NEAR(right, 240, 1e-3f);
}

TEST_F(UiDraw, ARadialFillSweepsFromItsOriginRoundTheCentre) {
    struct Case {
        const char* fields;
        float share;   // of the rectangle's area
        Vec2 inside;   // a point the fill covers
        Vec2 outside;  // and one it does not
    };
    // The sweep is shared out over the rectangle's shape and not by true angle. An eighth from the
    // right ends at the lower-right corner, a triangle of 200 × 100 / 2 = 10000, which is 0.125 of
    // 80000. A true 45 degrees would reach (300, 0) and cover 15000.
    const Case cases[] = {
        {R"("fillAmount": 0.25, "fillOrigin": 2)", 0.25f, {300, 150}, {100, 150}},  // from the top, clockwise
        {R"("fillAmount": 0.25, "fillOrigin": 2, "fillClockwise": false)", 0.25f, {100, 150}, {300, 150}},
        {R"("fillAmount": 0.5, "fillOrigin": 0)",
         0.5f,
         {100, 100},
         {300, 100}},  // from the bottom, up the left
        {R"("fillAmount": 0.125, "fillOrigin": 1)", 0.125f, {390, 60}, {390, 140}},  // from the right, down
        {R"("fillAmount": 1)", 1, {10, 10}, {-10, -10}},
    };
    // A point is inside when it lies on the same side of all three edges, whichever way they wind;
    // points on an edge count as inside. Only corners 0 to 2 are read, so each piece is taken to
    // be a triangle.
    auto covers = [](const std::vector<SpriteQuad>& quads, Vec2 p) {
        for (const auto& q : quads) {
            const Vec2 a = q.corners[0].world, b = q.corners[1].world, c = q.corners[2].world;
            // The sign of the cross product tells the side: for an edge from (0, 0) to (10, 0),
            // the point (0, 5) gives +50 and (0, -5) gives -50.
            auto side = [&](Vec2 u, Vec2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
            const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
            if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
        }
        return false;
    };
    for (const Case& c : cases) {
        UiRun ui;
        ui->Sprites().Add("Sprites/Test/Square", kSquare);
        ui.Place(OneImage(R"("sprite": "Sprites/Test/Square", "fillMethod": 3, )" + std::string(c.fields)));
        auto& drawn = ui.Frame();
        ASSERT_EQ(drawn.sprites.size(), 1u) << c.fields;
        float area = 0;
        for (const auto& q : drawn.sprites[0].quads) area += Area(q);
        // The right area alone could belong to a fan turned the wrong way, so the two points below
        // check where it lies.
        EXPECT_NEAR(area, c.share * 400 * 200, 1) << c.fields;
        EXPECT_TRUE(covers(drawn.sprites[0].quads, c.inside)) << c.fields;
        EXPECT_FALSE(covers(drawn.sprites[0].quads, c.outside)) << c.fields;
    }
    // Empty is nothing at all; a flat colour fills the same fan.
    UiRun flat;
    // An image without a sprite is drawn as a polygon, which is why this part looks at polygons
    // and not at sprites.
    flat.Place(OneImage(R"("fillMethod": 3, "fillAmount": 0.25, "fillOrigin": 2, "color": [1, 0, 0, 1])"));
    auto& shape = flat.Frame();
    ASSERT_EQ(shape.polygons.size(), 1u);
    EXPECT_EQ(shape.polygons[0].front(), (Vec2{200, 100})) << "the fan starts at the centre";
    // At 0 the shape must be left out of the frame altogether, not sent as an empty or flattened
    // polygon.
    flat.Get<Image>("Canvas/I")->SetFillAmount(0);
    EXPECT_TRUE(flat.Frame().polygons.empty());
}

TEST_F(UiDraw, PreserveAspectCentresThePictureInItsShape) {
    auto s = One(R"("sprite": "Sprites/Test/Square", "preserveAspect": true)");
    const Box b = Extent(s.quads.at(0));
    // The largest square in 400 × 200 has sides of 200, leaving (400 - 200) / 2 = 100 free on the
    // left and right. The scale is then 200 / 100 = 2 both ways.
    EXPECT_NEAR(b.x0, 100, 1e-3f);
    EXPECT_NEAR(b.x1, 300, 1e-3f);
    EXPECT_NEAR(b.y1 - b.y0, 200, 1e-3f);
    EXPECT_NEAR(s.worldPerUnit.x, 2, 1e-5f);
}

TEST_F(UiDraw, HierarchyOrderGroupsAndNestedCanvasesDecideWhatIsDrawnOverWhat) {
    // A level sprite on the default layer, drawn first whatever order things were made in.
    ui.Place(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Back", "components": [{"type": "RectTransform"}, {"type": "Text", "wrap": false, "text": "back"}],
         "children": [{"name": "Child", "components": [{"type": "RectTransform"}, {"type": "Text", "wrap": false, "text": "child"}]}]},
        {"name": "Faded", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "alpha": 0.5}],
         "children": [{"name": "Inner", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "alpha": 0.5}],
                       "children": [{"name": "Deep", "components": [{"type": "RectTransform"},
                                        {"type": "Text", "wrap": false, "text": "deep", "color": [1, 1, 1, 0.8]}]}]}]},
        {"name": "Off", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text", "wrap": false, "text": "off"}]},
        {"name": "Popup", "components": [{"type": "Canvas", "sortingOrder": 10}],
         "children": [{"name": "Top", "components": [{"type": "RectTransform"}, {"type": "Text", "wrap": false, "text": "popup"}]}]},
        {"name": "Front", "components": [{"type": "RectTransform"}, {"type": "Text", "wrap": false, "text": "front"}]}]})");
    auto* sprite = ui->CreateObject("Rock")->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = "Sprites/Test/Square";
    // Disabling one component hides only that text: its child is still drawn, as "text:child"
    // below shows.
    ui.Get<engine::ui::Text>("Canvas/Back")->SetEnabled(false);
    ui.Frame();
    auto& drawn = ui.Frame();
    // Popup comes before Front in the hierarchy but is drawn last, because its nested canvas has
    // sortingOrder 10. Within one canvas the order is that of the hierarchy.
    EXPECT_EQ(drawn.order,
              (std::vector<std::string>{"sprite", "text:child", "text:deep", "text:front", "text:popup"}));
    for (const auto& t : drawn.texts) {
        if (t.text == "deep") {
            // Nested group alphas multiply with the text's own: 0.8 × 0.5 × 0.5 = 0.2.
            EXPECT_NEAR(t.color.a, 0.2f, 1e-5f) << "0.8 under two halves";
        }
    }
}

TEST_F(UiDraw, ALookPutsItsPictureOnTheButtonWhilePressedAndWhileDisabled) {
    ui->Sprites().Add("Sprites/Test/Pressed", kSquare);
    ui->Sprites().Add("Sprites/Test/Off", kSquare);
    ui.Place(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "B", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
            {"type": "Image", "sprite": "Sprites/Test/Square"},
            {"type": "Button", "transition": 2, "pressedSprite": "Sprites/Test/Pressed", "disabledSprite": "Sprites/Test/Off"}]}]})");
    // The three names hold the same drawing, so the pictures can only be told apart by their
    // Sprite pointers.
    const engine::Sprite* square = ui->Sprites().Get("Sprites/Test/Square");
    const engine::Sprite* pressed = ui->Sprites().Get("Sprites/Test/Pressed");
    const engine::Sprite* off = ui->Sprites().Get("Sprites/Test/Off");
    EXPECT_EQ(ui.Frame().sprites.at(0).sprite, square);
    // Pushed input takes effect in the next Frame(), so each push comes before the frame that is
    // checked. The point has to lie over the button, or the press would not reach it.
    ui->GetInput().Push(engine::PointerInput{engine::PointerPhase::Down, {270, 480}});
    EXPECT_EQ(ui.Frame().sprites.at(0).sprite, pressed);
    ui->GetInput().Push(engine::PointerInput{engine::PointerPhase::Up, {270, 480}});
    EXPECT_EQ(ui.Frame().sprites.at(0).sprite, square);
    // Done after the release, so the disabled picture replaces the normal one and not the pressed
    // one.
    ui.Get<engine::ui::Button>("Canvas/B")->SetInteractable(false);
    EXPECT_EQ(ui.Frame().sprites.at(0).sprite, off);
}

}  // namespace
