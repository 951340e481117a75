// Pictures of the logo, the home screen and the HUD over a level, in a portrait phone's window and
// in a landscape desktop one, drawn by the real window backend from the screens' own SVG art.
// Each picture is checked where the layout must hold: the screens cover the window, the HUD's
// buttons sit inside it, a wide window keeps the screens in a portrait column over the level.
#include <gtest/gtest.h>

#include <string>

#include "data/saver_data.h"
#include "engine/prefs.h"
#include "engine/ui/canvas.h"
#include "screens_window.h"
#include "ui/home_panel.h"
#include "ui/ingame_panel.h"

namespace {

using screens_testing::ScreensWindow;

struct Size {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

class ScreensPictures : public ::testing::TestWithParam<Size> {};

bool Inside(engine::Rect r, engine::Vec2 screen) {
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x + 0.5f && r.y + r.height <= screen.y + 0.5f;
}

TEST_P(ScreensPictures, LogoHomeAndTheHudOverALevel) {
    const Size size = GetParam();
    const engine::Vec2 screen{float(size.width), float(size.height)};
    ScreensWindow w;
    ASSERT_TRUE(w.Open(size.width, size.height));
    w.Frames(1.2f);
    w.Shot("pinfall_logo_" + size.Name());

    ASSERT_TRUE(w.Until([&] { return w.Shown("HomePanel"); }, 5)) << "no home screen after the logo";
    w.Frames(1.0f);
    w.Shot("pinfall_home_" + size.Name());
    for (const char* button :
         {"HomePanel/Play", "HomePanel/Settings", "HomePanel/Levels", "HomePanel/Shop"}) {
        const engine::Rect r = w.Ui(button)->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        EXPECT_TRUE(Inside(r, screen)) << button << " lies outside the window";
    }

    w.ClickUi("HomePanel/Play");
    ASSERT_TRUE(w.Shown("IngamePanel")) << "play did not open the level";
    // Mid-level: the first pin out and the rock on its way down.
    w.Frames(0.5f);
    w.ClickLevel("Pin_1");
    w.Frames(0.4f);
    w.Shot("pinfall_hud_" + size.Name());
    for (const char* button :
         {"IngamePanel/TopBar/Home", "IngamePanel/TopBar/Replay", "IngamePanel/BottomBar/Skip"}) {
        const engine::Rect r = w.Ui(button)->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        EXPECT_TRUE(Inside(r, screen)) << button << " lies outside the window";
    }
    // The screens keep to the same column the level is framed in.
    auto* canvas = UIManagerSystem::Instance()->GetGameObject().GetComponent<engine::ui::Canvas>();
    const engine::Rect column = canvas->ScreenArea();
    const engine::Vec2 hero = w.OnLevel("Hero");
    EXPECT_GT(hero.x, column.x);
    EXPECT_LT(hero.x, column.x + column.width);
    if (size.width > size.height) {
        EXPECT_NEAR(column.height, screen.y, 1);
        EXPECT_NEAR(column.width, screen.y * 9 / 16, 1);
    }
}

// Home with all it can show: a player some levels in with coins to spend, on the third opening
// (the badge), a suggested skin, the shop's coming-soon strip; then the test menu over a level.
TEST(ScreensPicturesMore, HomeWithItsBadgeSkinAndStripAndTheTestMenu) {
    ScreensWindow w;
    ASSERT_TRUE(w.Open(540, 960, {}, false));
    w.Frame();
    SaverData::SetLevelUnlocked(6);
    SaverData::SetCoin(1250);
    w.Run().GetPrefs().SetFloat(HomePanel::OpeningsKey, 3);
    LevelManager::Instance()->LoadLevel(5, false, true);
    w.ClickUi("IngamePanel/TopBar/Home");
    ASSERT_TRUE(w.Shown("HomePanel"));
    EXPECT_TRUE(w.Shown("HomePanel/Shop/Badge"));
    EXPECT_TRUE(w.Shown("HomePanel/SuggestedSkin/Portrait"));
    w.Frames(0.7f);
    w.Shot("pinfall_home_more_540x960");
    w.ClickUi("HomePanel/Shop");
    w.Frames(0.4f);
    EXPECT_TRUE(w.Shown("HomePanel/ComingSoon"));
    w.Shot("pinfall_home_soon_540x960");

    engine::GameObject* menu = w.Run().InstantiateTemplate("Prefabs/UI/TestMenu/TestMenu");
    ASSERT_NE(menu, nullptr);
    w.Frames(2.0f);
    w.ClickUi("HomePanel/Play");
    w.Frame();
    w.Click(w.Middle(menu->GetTransform().Find("Toggle")->Owner()));
    w.Frames(0.5f);
    EXPECT_TRUE(menu->GetTransform().Find("Menu")->Owner().ActiveSelf());
    w.Shot("pinfall_test_menu_540x960");
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreensPictures, ::testing::Values(Size{540, 960}, Size{1280, 720}),
                         [](const auto& info) { return info.param.Name(); });

}  // namespace
