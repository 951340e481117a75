// The settings popup and the rating prompt over a level, drawn by the real window backend.
#include <gtest/gtest.h>

#include "data/saver_data.h"
#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "popups_window.h"
#include "ui/announce_popup.h"
#include "ui/bonus_life_popup.h"
#include "ui/immune_life_popup.h"
#include "ui/rate_me.h"
#include "ui/rate_me_star.h"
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

    // Four stars given: the prompt insists, and its rate button comes up over the frame's edge.
    window.Resize(540, 960);
    RateMe* rate = ui->GetPanel<RateMe>();
    engine::Transform* stars = rate->GetTransform().Find("MainPanel/Main/Stars");
    engine::Transform* fourth = rate->GetTransform().Find("MainPanel/Main/Stars/Star3");
    ASSERT_TRUE(stars && fourth);
    stars->Owner().GetComponent<RateMeStar>()->CheckStart(
        fourth->Owner().GetComponent<engine::ui::RectTransform>()->CanvasPivot());
    window.Seconds(0.5f);
    ASSERT_TRUE(window.Picture("rating_four_stars_540x960"));
}

// The other popups, in the phone window only: the gift announcement, the free heart and the
// offer of immunity.
TEST(PopupsPictures, TheGiftTheHeartAndTheImmunityOffers) {
    ScreenWindow window(540, 960, "offers");
    ASSERT_TRUE(window.Ready());
    window.PlayLevel(5);
    UIManagerSystem* ui = UIManagerSystem::Instance();
    ui->ShowAnnounceGift(std::tuple{1, 0, false}, nullptr);
    window.Seconds(1);
    ASSERT_TRUE(window.Picture("announce_540x960"));
    ui->Hide<AnnouncePopup>();

    SaverData::SetHeart(0);
    ASSERT_NE(ui->Show<BonusLifePopup>({}, ShowType::KeepCurrent), nullptr);
    window.Seconds(1);
    ASSERT_TRUE(window.Picture("bonus_life_540x960"));
    ui->Hide<BonusLifePopup>();

    ui->ShowImmune(true);
    window.Seconds(1);
    ASSERT_TRUE(window.Picture("immune_540x960"));
}

}  // namespace
