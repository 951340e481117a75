// The interface's properties move through the run's tweens: a fade on real time carries on
// while the game is paused, one on game time waits; fills, positions and scales get there with
// their eases; a tween goes with the component it moves.
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace {

using engine::TimeKind;
using engine::Vec2;
using ui_testing::UiRun;

constexpr const char* kPopup = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Popup", "components": [{"type": "RectTransform", "sizeDelta": [600, 400]}, {"type": "CanvasGroup"},
        {"type": "Image"}],
     "children": [{"name": "Bar", "components": [{"type": "RectTransform", "sizeDelta": [500, 40]},
                     {"type": "Image", "fillMethod": 1, "fillAmount": 0}]}]}]})";

TEST(UiTween, AFadeOnRealTimeRunsWhileTheGameIsPausedAndOneOnGameTimeWaits) {
    UiRun ui;
    ui.Place(kPopup);
    auto* group = ui.Get<engine::ui::CanvasGroup>("Canvas/Popup");
    auto* image = ui.Get<engine::ui::Image>("Canvas/Popup");
    group->SetAlpha(0);
    engine::ui::FadeTo(*group, 1, 0.5f).SetUpdate(TimeKind::Real).SetEase(engine::Ease::Linear);
    engine::ui::FadeTo(*image, 0.2f, 0.5f);  // game time
    ui->SetPaused(true);

    ui.Frames(10);  // 0.2 s
    EXPECT_NEAR(group->Alpha(), 0.4f, 1e-3f);
    EXPECT_EQ(image->Alpha(), 1) << "game time stands still";
    // What is drawn fades with it: the popup's image at 0.4 of its opacity.
    auto& drawn = ui.Frame();
    ASSERT_FALSE(drawn.polygonColors.empty());
    EXPECT_NEAR(drawn.polygonColors[0].a, 0.44f, 1e-3f);
    ui.Frames(20);
    EXPECT_EQ(group->Alpha(), 1);

    ui->SetPaused(false);
    ui.Frames(25);
    EXPECT_NEAR(image->Alpha(), 0.2f, 1e-4f);
}

TEST(UiTween, FillPositionSizeAndScaleGetThereWithTheirEases) {
    UiRun ui;
    ui.Place(kPopup);
    auto* bar = ui.Get<engine::ui::Image>("Canvas/Popup/Bar");
    auto* popup = ui.RectOf("Canvas/Popup");
    engine::ui::FillTo(*bar, 0.75f, 0.4f).SetEase(engine::Ease::Linear);
    engine::ui::MoveAnchoredTo(*popup, {0, -1000}, 0.4f).SetEase(engine::Ease::OutQuad);
    engine::ui::SizeTo(*popup, {800, 400}, 0.4f);
    engine::ui::ScaleTo(*popup, {1.2f, 1.2f}, 0.4f).SetEase(engine::Ease::InBack);
    ui.Frames(10);
    EXPECT_NEAR(bar->FillAmount(), 0.375f, 1e-3f);
    EXPECT_NEAR(popup->AnchoredPosition().y, -1000 * engine::Evaluate(engine::Ease::OutQuad, 0.5f), 1e-2f);
    ui.Frames(10);
    EXPECT_EQ(bar->FillAmount(), 0.75f);
    EXPECT_EQ(popup->AnchoredPosition(), (Vec2{0, -1000}));
    EXPECT_EQ(popup->SizeDelta(), (Vec2{800, 400}));
    EXPECT_NEAR(ui.Object("Canvas/Popup")->GetTransform().LocalScale().x, 1.2f, 1e-5f);
    // The bar draws three quarters of itself, from the left.
    auto& drawn = ui.Frame();
    ASSERT_EQ(drawn.polygons.size(), 2u);
    const auto& cut = drawn.polygons[1];
    EXPECT_NEAR(cut[1].x - cut[0].x, 500 * 0.75f * 1.2f, 1e-2f);
}

TEST(UiTween, ATweenGoesWithTheComponentItMoves) {
    UiRun ui;
    ui.Place(kPopup);
    auto* bar = ui.Get<engine::ui::Image>("Canvas/Popup/Bar");
    engine::Tween t = engine::ui::FillTo(*bar, 1, 1).SetUpdate(TimeKind::Real);
    ui.Frames(2);
    EXPECT_TRUE(t.Active());
    ui->DestroyImmediate(ui.Object("Canvas/Popup"));
    ui.Frames(2);
    EXPECT_FALSE(t.Active());
}

}  // namespace
