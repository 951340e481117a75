// The settings popup and the rating prompt over a level, drawn by the real window backend.
#include <gtest/gtest.h>

#include "data/saver_data.h"
#include "popups_window.h"
#include "ui/rate_me.h"
#include "ui/setting_popup.h"
#include "ui/ui_manager_system.h"

namespace {

using screens_testing::ScreenWindow;

TEST(PopupsPictures, SettingsAndTheRatingPromptInBothWindowShapes) {
    ScreenWindow window(540, 960, "popups");
    ASSERT_TRUE(window.Ready());
    window.PlayLevel(4);
    UIManagerSystem* ui = UIManagerSystem::Instance();
    ASSERT_NE(ui->Show<SettingPopup>({}, ShowType::KeepCurrent), nullptr);
    window.Seconds(1);
    ASSERT_TRUE(window.Picture("settings_540x960"));
    window.Resize(1280, 720);
    ASSERT_TRUE(window.Picture("settings_1280x720"));
    ui->Hide<SettingPopup>();

    window.Resize(540, 960);
    ASSERT_NE(ui->Show<RateMe>({}, ShowType::KeepCurrent), nullptr);
    window.Seconds(1);
    ASSERT_TRUE(window.Picture("rating_540x960"));
    window.Resize(1280, 720);
    ASSERT_TRUE(window.Picture("rating_1280x720"));
}

}  // namespace
