// Where elements land: anchors, pivots, sizes and offsets inside their parents, the canvas's
// scale and letterbox on portrait and landscape windows, scale and turn about the pivot, and the
// layout groups placing their children.
#include <gtest/gtest.h>

#include <string>

#include "ui_fixture.h"

namespace {

using engine::Rect;
using engine::Vec2;
using engine::ui::RectTransform;
using ui_testing::UiRun;

// The checks are not fatal, so one bad rectangle reports each wrong side and the remaining cases
// still run. The tolerance absorbs float rounding.
void ExpectRect(Rect got, Rect want, const std::string& what, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
    EXPECT_NEAR(got.width, want.width, eps) << what;
    EXPECT_NEAR(got.height, want.height, eps) << what;
}

// A canvas holding a 600 × 400 parent whose lower-left corner is at (100, 200).
constexpr const char* kParent = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Parent", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "anchoredPosition": [100, 200], "sizeDelta": [600, 400]}],
     "children": [{"name": "Child", "components": [{"type": "RectTransform"}]}]}]})";

TEST(UiRect, AnchorsPivotsSizesAndOffsetsPlaceTheRectangle) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        // x and y are the lower-left corner, with y growing upward.
        Rect want;  // canvas units
    };
    // The anchors mark a box inside the parent; sizeDelta is added to that box's size, and
    // anchoredPosition moves the pivot from its matching point in the box. For the split anchors,
    // the box runs from 100 + 0.25 × 600 = 250 to 550 across and from 200 to 400 up, giving 300 ×
    // 200; moved by (10, 10) it starts at (260, 210). In the last case the width is held at 0
    // before the pivot is applied, so x is 400, not 405.
    const Case cases[] = {
        {"a point anchor in the middle, centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {350, 375, 100, 50}},
        {"moved from its anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -20},
         {100, 50},
         {380, 355, 100, 50}},
        {"the pivot at its top-right corner, anchored top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {100, 50},
         {590, 540, 100, 50}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 600, 400}},
        {"stretched, 20 smaller each way",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {120, 220, 560, 360}},
        {"stretched across, a fixed 80 tall at the top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, 0},
         {0, 80},
         {100, 520, 600, 80}},
        {"split anchors, the pivot off centre",
         {0.25f, 0},
         {0.75f, 0.5f},
         {0, 0},
         {10, 10},
         {0, 0},
         {260, 210, 300, 200}},
        {"a size below nothing is nothing",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {-10, 40},
         {400, 380, 0, 40}},
    };
    for (const Case& c : cases) {
        // A fresh run for each case, so no setting carries over from the one before.
        UiRun ui;
        ui.Place(kParent);
        RectTransform* child = ui.RectOf("Parent/Child");
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        child->SetAnchoredPosition(c.anchoredPosition);
        child->SetSizeDelta(c.sizeDelta);
        // No frame has run since the setters, so the rectangle must be worked out when asked for.
        ExpectRect(child->CanvasRect(), c.want, c.what);
    }
}

TEST(UiRect, OffsetsMoveOneCornerAndLeaveTheOther) {
    UiRun ui;
    // The pivot is off centre on purpose: offsets describe corners, so the pivot must not shift
    // the result. The parent spans 100 to 700 and 200 to 600; the insets bring that to 110 to 670
    // and 220 to 560, which is 560 × 340.
    ui.Place(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Parent", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [100, 200], "sizeDelta": [600, 400]}],
         "children": [{"name": "Inset", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
             "anchorMax": [1, 1], "pivot": [0.3, 0.8], "offsetMin": [10, 20], "offsetMax": [-30, -40]}]}]}]})");
    RectTransform* inset = ui.RectOf("Parent/Inset");
    ExpectRect(inset->CanvasRect(), {110, 220, 560, 340}, "offsets from the template");
    // The upper-right corner goes back to the parent's (700, 600), so the size grows by 30 and 40
    // while x and y stay.
    inset->SetOffsetMax({0, 0});
    ExpectRect(inset->CanvasRect(), {110, 220, 590, 380}, "only the upper-right corner moved");
    // The lower-left offset must read back unchanged, although the size and the pivot's place have
    // both changed.
    EXPECT_NEAR(inset->OffsetMin().x, 10, 1e-4f);
    EXPECT_NEAR(inset->OffsetMin().y, 20, 1e-4f);
    // Replaces both earlier offsets with the same inset on each side: 600 − 10 by 400 − 10.
    inset->Stretch(5);
    ExpectRect(inset->CanvasRect(), {105, 205, 590, 390}, "stretched with an inset");
}

// The reference layout on screen: 1080 × 1920 canvas units.
TEST(UiCanvas, ScalesTheReferenceLayoutToPortraitAndLandscapeWindows) {
    struct Case {
        const char* what;
        Vec2 screen;
        engine::ui::Canvas::ScaleMode mode;
        // Pixels per canvas unit.
        float scale;
        Vec2 size;    // canvas units
        Rect area;    // pixels, top-left corner and size
        Rect corner;  // a 100 × 100 element in the canvas's top-left corner, on screen
    };
    using Mode = engine::ui::Canvas::ScaleMode;
    // Fit takes the smaller of the two ratios. At 1280 × 720 they are 1280 / 1080 ≈ 1.185 and 720
    // / 1920 = 0.375, so the layout is 1080 × 0.375 = 405 pixels wide and the 875 left over is
    // split into 437.5 on each side. Expand keeps the 0.375 but widens the canvas to 1280 / 0.375
    // ≈ 3413 units, leaving no bars.
    const Case cases[] = {
        {"the portrait window: no bars",
         {540, 960},
         Mode::Fit,
         0.5f,
         {1080, 1920},
         {0, 0, 540, 960},
         {0, 0, 50, 50}},
        {"a landscape window: bars left and right",
         {1280, 720},
         Mode::Fit,
         0.375f,
         {1080, 1920},
         {437.5f, 0, 405, 720},
         {437.5f, 0, 37.5f, 37.5f}},
        {"a squat portrait window: bars top and bottom",
         {540, 800},
         Mode::Fit,
         800.0f / 1920,
         {1080, 1920},
         {45, 0, 450, 800},
         {45, 0, 41.6667f, 41.6667f}},
        {"landscape, expanded to cover the window",
         {1280, 720},
         Mode::Expand,
         0.375f,
         {1280 / 0.375f, 1920},
         {0, 0, 1280, 720},
         {0, 0, 37.5f, 37.5f}},
    };
    for (const Case& c : cases) {
        UiRun ui(c.screen);
        // Corner hangs from the canvas's top-left, which is y = 1920 in canvas units but the top
        // edge in pixels, so it shows that the vertical axis is flipped. Full covers the whole
        // canvas, so its screen rectangle must equal the canvas's area.
        ui.Place(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Corner", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                "pivot": [0, 1], "sizeDelta": [100, 100]}]},
            {"name": "Full", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                "sizeDelta": [0, 0]}]}]})");
        auto* canvas = ui.Get<engine::ui::Canvas>("Canvas");
        // Set after the canvas is placed and with no frame in between, so the answers below must
        // follow the current mode.
        canvas->scaleMode = c.mode;
        EXPECT_NEAR(canvas->Scale(), c.scale, 1e-5f) << c.what;
        EXPECT_NEAR(canvas->Size().x, c.size.x, 1e-2f) << c.what;
        EXPECT_NEAR(canvas->Size().y, c.size.y, 1e-2f) << c.what;
        ExpectRect(canvas->ScreenArea(), c.area, c.what);
        ExpectRect(ui.RectOf("Full")->ScreenRect(), c.area, std::string(c.what) + ": a stretched element");
        ExpectRect(ui.RectOf("Corner")->ScreenRect(), c.corner, std::string(c.what) + ": the corner");
        // The pointer and the drawing share one mapping.
        const Vec2 p = canvas->ScreenToCanvas(canvas->CanvasToScreen({123, 456}));
        // The round trip only shows that the two conversions undo each other; the screen
        // rectangles above pin down where points really land.
        EXPECT_NEAR(p.x, 123, 1e-3f);
        EXPECT_NEAR(p.y, 456, 1e-3f);
    }
}

TEST(UiCanvas, FollowsTheWindowWhenItIsResized) {
    UiRun ui;
    ui.Place(R"({"name": "Canvas", "components": [{"type": "Canvas", "letterboxColor": [0, 0, 0, 1]}],
        "children": [{"name": "Full", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
            "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]}]})");
    auto& drawn = ui.Frame();
    // The image is the only polygon here, because bars are drawn through ScreenFillRect. The check
    // is fatal in this test since later lines index into the list.
    ASSERT_EQ(drawn.polygons.size(), 1u);
    EXPECT_EQ(std::count(drawn.order.begin(), drawn.order.end(), "screenRect"), 0) << "no bars at 540 × 960";

    // Only the reported size changes and nothing notifies the canvas, so it has to read the size
    // again.
    ui.backend.renderer.size = {1280, 720};
    auto& wide = ui.Frame();
    ExpectRect(ui.RectOf("Full")->ScreenRect(), {437.5f, 0, 405, 720}, "after the resize");
    // Counted from the second frame alone, as the recorder was emptied before it.
    EXPECT_EQ(std::count(wide.order.begin(), wide.order.end(), "screenRect"), 2) << "a bar each side";
    // Drawn in canvas units through the new view: still the whole reference layout.
    ASSERT_EQ(wide.polygons.size(), 1u);
    // Point 2 is the corner opposite the origin. It stays at (1080, 1920) although the scale fell
    // from 0.5 to 0.375, since polygons are recorded before the view is applied.
    EXPECT_NEAR(wide.polygons[0][2].x, 1080, 1e-3f);
    EXPECT_NEAR(wide.polygons[0][2].y, 1920, 1e-3f);
}

TEST(UiRect, TheObjectsScaleAndTurnActAboutThePivotOnEverythingBelow) {
    UiRun ui;
    ui.Place(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [200, 100]}],
         "children": [{"name": "Badge", "components": [{"type": "RectTransform", "anchorMin": [1, 1],
             "anchorMax": [1, 1], "sizeDelta": [20, 20]}]}]}]})");
    engine::GameObject* panel = ui.Object("Panel");
    // The badge sits on the panel's upper-right corner, (200, 100) from the pivot. Scaling makes
    // that (400, 50), so its middle lands on (500, 150), and its own 20 × 20 becomes 40 × 10.
    panel->GetTransform().SetLocalScale({2, 0.5f, 1});
    ExpectRect(ui.RectOf("Panel")->CanvasRect(), {100, 100, 400, 50}, "scaled from its lower-left pivot");
    ExpectRect(ui.RectOf("Panel/Badge")->CanvasRect(), {480, 145, 40, 10}, "the child's corner goes with it");

    // The scale is reset first, so the next figures come from the turn alone.
    panel->GetTransform().SetLocalScale({1, 1, 1});
    // A positive angle turns counterclockwise, taking an offset (x, y) to (−y, x). The far corner
    // at (200, 100) goes to (−100, 200), which is (0, 300) on the canvas. CanvasRect then gives
    // the upright box around the turned panel.
    panel->GetTransform().SetLocalEulerAngles({0, 0, 90});
    // Turned a quarter about (100, 100): the panel now stands up and to the left of its pivot.
    ExpectRect(ui.RectOf("Panel")->CanvasRect(), {0, 100, 100, 200}, "turned");
    // The badge's pivot is its middle, so it follows the panel's corner exactly.
    EXPECT_NEAR(ui.RectOf("Panel/Badge")->CanvasPivot().x, 0, 1e-3f);
    EXPECT_NEAR(ui.RectOf("Panel/Badge")->CanvasPivot().y, 300, 1e-3f);
}

TEST(UiRect, SetCanvasPivotPutsThePivotOnACanvasPointThroughScaledParents) {
    UiRun ui;
    ui.Place(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "scale": [0.5, 0.5, 1], "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}],
         "children": [{"name": "Coin", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
             "anchorMax": [0, 0], "sizeDelta": [40, 40]}]}]}]})");
    RectTransform* coin = ui.RectOf("Panel/Coin");
    // The target is in canvas units while the coin's position counts in its parent's units. Under
    // a scale of 0.5, a move of 100 on the canvas needs 200 in the panel, so the setter has to
    // undo the parent's scale.
    coin->SetCanvasPivot({900, 1700});
    EXPECT_NEAR(coin->CanvasPivot().x, 900, 1e-3f);
    EXPECT_NEAR(coin->CanvasPivot().y, 1700, 1e-3f);
}

// ---- layout groups ---------------------------------------------------------------------------

std::string Group(const std::string& group, int children, const std::string& childRect) {
    std::string kids;
    // childRect is pasted after a comma, so it must hold at least one field; an empty one would
    // leave a trailing comma, which JSON does not allow.
    for (int i = 0; i < children; ++i)
        kids += std::string(i ? "," : "") + R"({"name": "C)" + std::to_string(i) +
                R"(", "components": [{"type": "RectTransform", )" + childRect + "}]}";
    // The group's lower-left corner lies on the canvas origin, so a place inside its 500 × 300 is
    // also a canvas place. The group argument is one whole component object.
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "G", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "sizeDelta": [500, 300]}, )" +
           group + R"(], "children": [)" + kids + "]}]}";
}

TEST(UiLayout, GroupsPlaceTheirActiveChildren) {
    struct Case {
        const char* what;
        std::string group;
        int children;
        // Left empty for the grids, where cellSize decides the children's size.
        std::string childRect;
        // In child order: entry i belongs to the object named C followed by i.
        std::vector<Rect> want;  // each child, canvas units
    };
    // Padding begins left, right, top: in the first row x starts at 10 and y is 300 − 20 − 50 =
    // 230. Alignments count from the top-left, row by row, so 2 is top right, 4 the middle and 7
    // bottom centre. The fitting grid gets three columns, since 3 × 150 + 2 × 20 = 490 fits in 500
    // and a fourth would need 660. In the centred grid the 200 × 200 block is centred as a whole,
    // so the lone third child stays in the left column.
    const Case cases[] = {
        {"a row from the top-left, padded and spaced",
         R"({"type": "HorizontalLayoutGroup", "padding": [10, 0, 20, 0], "spacing": 5})",
         3,
         R"("sizeDelta": [100, 50])",
         {{10, 230, 100, 50}, {115, 230, 100, 50}, {220, 230, 100, 50}}},
        {"a row centred in the group",
         R"({"type": "HorizontalLayoutGroup", "spacing": 10, "childAlignment": 4})",
         2,
         R"("sizeDelta": [100, 50])",
         {{145, 125, 100, 50}, {255, 125, 100, 50}}},
        {"a row sharing the width and filling the height",
         R"({"type": "HorizontalLayoutGroup", "spacing": 20, "childControlWidth": true, "childControlHeight": true})",
         2,
         R"("sizeDelta": [10, 10])",
         {{0, 0, 240, 300}, {260, 0, 240, 300}}},
        {"a column from the top, right-aligned",
         R"({"type": "VerticalLayoutGroup", "spacing": 10, "childAlignment": 2, "padding": [0, 5, 0, 0]})",
         2,
         R"("sizeDelta": [100, 40])",
         {{395, 260, 100, 40}, {395, 210, 100, 40}}},
        {"a column at the bottom, full width",
         R"({"type": "VerticalLayoutGroup", "childAlignment": 7, "childControlWidth": true})",
         2,
         R"("sizeDelta": [100, 40])",
         {{0, 40, 500, 40}, {0, 0, 500, 40}}},
        {"children's own anchors do not matter",
         R"({"type": "HorizontalLayoutGroup"})",
         2,
         R"("anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [0.2, 0.9], "sizeDelta": [100, 50])",
         {{0, 250, 100, 50}, {100, 250, 100, 50}}},
        {"a grid of as many columns as fit",
         R"({"type": "GridLayoutGroup", "cellSize": [150, 100], "spacing": [20, 10]})",
         5,
         "",
         {{0, 200, 150, 100},
          {170, 200, 150, 100},
          {340, 200, 150, 100},
          {0, 90, 150, 100},
          {170, 90, 150, 100}}},
        {"a grid of two columns, centred",
         R"({"type": "GridLayoutGroup", "cellSize": [100, 100], "constraint": 1, "constraintCount": 2, "childAlignment": 4})",
         3,
         "",
         {{150, 150, 100, 100}, {250, 150, 100, 100}, {150, 50, 100, 100}}},
        {"a grid of one row",
         R"({"type": "GridLayoutGroup", "cellSize": [50, 50], "constraint": 2, "constraintCount": 1})",
         3,
         "",
         {{0, 250, 50, 50}, {50, 250, 50, 50}, {100, 250, 50, 50}}},
    };
    for (const Case& c : cases) {
        UiRun ui;
        // Stands in for an empty childRect to keep the JSON valid; the grid replaces this size.
        ui.Place(Group(c.group, c.children, c.childRect.empty() ? R"("sizeDelta": [1, 1])" : c.childRect));
        for (size_t i = 0; i < c.want.size(); ++i)
            ExpectRect(ui.RectOf("G/C" + std::to_string(i))->CanvasRect(), c.want[i],
                       std::string(c.what) + ", child " + std::to_string(i));
    }
}

TEST(UiLayout, AnInactiveChildLeavesNoGapAndTheGroupFollowsAtOnce) {
    UiRun ui;
    ui.Place(Group(R"({"type": "HorizontalLayoutGroup", "spacing": 10})", 3, R"("sizeDelta": [100, 50])"));
    // An inactive child takes neither a slot nor spacing, so the third moves from 2 × 110 = 220 to
    // 110. The place is asked for with no frame in between.
    ui.Object("G/C1")->SetActive(false);
    ExpectRect(ui.RectOf("G/C2")->CanvasRect(), {110, 250, 100, 50}, "the third moved up to the first");
    ui.Object("G/C1")->SetActive(true);
    ExpectRect(ui.RectOf("G/C2")->CanvasRect(), {220, 250, 100, 50}, "back in its place");
    // Drawing lays out the same way the questions do.
    ui.Frame();
    // A second layout pass must give the same answer and not add to the first.
    ExpectRect(ui.RectOf("G/C2")->CanvasRect(), {220, 250, 100, 50}, "after a frame");
}

TEST(UiLayout, BadValuesInATemplateAreFaults) {
    UiRun ui;
    engine::AssetFaults faults;
    // Parsed directly and not through Place, which would fail the test when the template is
    // refused.
    auto t = ui->Templates().Parse(
        R"({"components": [{"type": "GridLayoutGroup", "constraintCount": 0}, {"type": "Image", "fillAmount": 2},
            {"type": "Text", "alignment": 9}, {"type": "Canvas", "referenceResolution": [0, 1920]}]})",
        "bad", &faults);
    EXPECT_FALSE(t);
    // Joined into one text, so neither the order nor the number of faults matters.
    std::string all;
    for (const auto& f : faults) all += f.what + "\n";
    // All four fields must be named after a single parse, so loading cannot stop at the first bad
    // value.
    for (const char* field : {"constraintCount", "fillAmount", "alignment", "referenceResolution"})
        EXPECT_NE(all.find(field), std::string::npos) << field << " in:\n" << all;
}

}  // namespace
