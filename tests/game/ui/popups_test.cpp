// The small popups over the booted game: the rating prompt's stars and its reward, the settings
// and what survives a restart, the gift announcement's take, the free heart and the
// no-connection strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/saver_data.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "level/count_down_manager.h"
#include "level/level_gifts.h"
#include "popups_session.h"
#include "services/sound_manager.h"
#include "ui/announce_popup.h"
#include "ui/bonus_life_popup.h"
#include "ui/device_vibration.h"
#include "ui/home_panel.h"
#include "ui/no_internet_panel.h"
#include "ui/rate_me.h"
#include "ui/rate_me_star.h"
#include "ui/setting_popup.h"

namespace {

using screens_testing::DataFolder;
using screens_testing::GameSession;

// Plays the small popups through a headless GameSession: a popup is shown, given half a second to
// settle, tapped or dragged at screen positions, and then judged by its elements, by SaverData and
// by the services it drives. Time moves only when a test steps it, and each tap itself takes two
// fixed steps, so delayed effects are checked shortly before and shortly after they fall due.
// Popup pointers last only as long as the run that made them, which matters where a test restarts
// the game.
constexpr const char* kStars = "MainPanel/Main/Stars";

// Boots a fresh in-memory game for each test with the rating prompt already open, so saved ratings
// and immunity never carry over from one test to the next.
struct Rating : ::testing::Test {
    GameSession game;
    RateMe* rate = nullptr;
    RateMeStar* stars = nullptr;

    // stars is looked up only when the prompt opened, so a test that asserts stars is not null has
    // covered rate as well.
    Rating() {
        rate = game.Ui()->Show<RateMe>({}, ShowType::KeepCurrent);
        game.Step(0.5f);
        if (rate) stars = GameSession::Part<RateMeStar>(*rate, kStars);
    }
    // Gives the star's centre in screen coordinates, which is what TapAt and Pointer take.
    // CheckStart and StarClose take canvas positions instead, so the two must not be mixed. Stars
    // count from 0, so the fifth is 4.
    engine::Vec2 StarOnScreen(int i) {
        auto* rect = GameSession::Part<engine::ui::RectTransform>(
            *rate, std::string(kStars) + "/Star" + std::to_string(i));
        const engine::Rect r = rect->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Counts stars by the sprite they show rather than asking RateMeStar, so the picture is
    // checked apart from the stored choice. The result is a count while CurrentStar is an index:
    // four stars give 4 here and 3 there.
    int Lit() const {
        int n = 0;
        for (int i = 0; i < 5; ++i)
            n +=
                GameSession::Part<engine::ui::Image>(*rate, std::string(kStars) + "/Star" + std::to_string(i))
                    ->sprite == "Sprites/UI/Icons/Star";
        return n;
    }
    // Looks at the whole parent chain, so an element that is itself active still counts as hidden
    // when the view around it is off.
    bool Shown(const std::string& path) { return GameSession::Part(*rate, path)->ActiveInHierarchy(); }
};

TEST_F(Rating, FiveStarsGiveImmunityOnceMarkTheGameRatedAndOpenTheStorePage) {
    ASSERT_NE(stars, nullptr);
    ASSERT_FALSE(SaverData::WasRate());
    // The tap takes only two fixed steps, so the reward can be checked at once while the store
    // page is still waiting.
    game.TapAt(StarOnScreen(4));
    EXPECT_EQ(Lit(), 5);
    EXPECT_EQ(SaverData::TimeImmune(), 300);
    EXPECT_EQ(CountDownManager::Instance()->TimeImmune(), 300) << "the immunity clock restarted";
    EXPECT_TRUE(SaverData::WasRate());
    EXPECT_EQ(rate->StorePagesOpened(), 0) << "the store page opens a moment later";
    EXPECT_FALSE(Shown("MainPanel/Close")) << "the way out is the thank-you view's";
    game.Step(0.1f);
    EXPECT_EQ(rate->StorePagesOpened(), 1);
    EXPECT_TRUE(game.logs.Contains("[RateMe] Open https://")) << game.logs.Text();
    EXPECT_TRUE(Shown("MainPanel/Finish"));
    EXPECT_FALSE(Shown("MainPanel/Main"));

    // Once per showing: five stars again only insist.
    SaverData::SetTimeImmune(10);
    // The main view is hidden by now and a tap could not reach the stars, so the choice is made
    // directly, at a point far enough right of the bar's pivot for the last star to be the
    // nearest.
    stars->CheckStart(stars->GetComponent<engine::ui::RectTransform>()->CanvasPivot() + engine::Vec2{400, 0});
    game.Step(0.5f);
    // A second reward would have put this back to 300.
    EXPECT_EQ(SaverData::TimeImmune(), 10);
    EXPECT_EQ(rate->StorePagesOpened(), 1);

    game.Tap(*rate, "MainPanel/Finish/Ok");
    EXPECT_EQ(game.Open<RateMe>(), nullptr);
}

TEST_F(Rating, FourStarsOnlyInsistAndNeverOpenTheStorePage) {
    ASSERT_NE(stars, nullptr);
    EXPECT_FALSE(Shown("MainPanel/Main/Rate"));
    game.TapAt(StarOnScreen(3));
    game.Step(0.5f);
    EXPECT_EQ(Lit(), 4);
    // The index of the last lit star, one less than the count above.
    EXPECT_EQ(stars->CurrentStar(), 3);
    EXPECT_EQ(GameSession::TextOf(*rate, "MainPanel/Main/Sub"), "Five stars would make our day!");
    EXPECT_TRUE(Shown("MainPanel/Main/Rate"));
    EXPECT_EQ(SaverData::TimeImmune(), 0);
    EXPECT_FALSE(SaverData::WasRate());
    EXPECT_EQ(rate->StorePagesOpened(), 0);
    game.Tap(*rate, "MainPanel/Main/Rate");
    EXPECT_EQ(game.Open<RateMe>(), nullptr) << "the rate button only closes";
}

TEST_F(Rating, ADragAlongTheBarLightsUpToTheNearestStarAtEveryMove) {
    ASSERT_NE(stars, nullptr);
    int choices = 0;
    // The counter is captured by reference, so this handler must not be called after the test's
    // locals are gone.
    stars->SetAction([&] { ++choices; });
    const engine::Vec2 a = StarOnScreen(0), b = StarOnScreen(2);
    game.Pointer(engine::PointerPhase::Down, a);
    EXPECT_EQ(choices, 0) << "a press alone chooses nothing";
    std::vector<int> seen;
    // Fractions of the way from the first star to the third. With the stars evenly spaced these
    // are 0.4, 0.9, 1.4 and 2.0 star widths, whose nearest stars are 0, 1, 1 and 2.
    for (float t : {0.2f, 0.45f, 0.7f, 1.0f}) {
        game.Pointer(engine::PointerPhase::Move, a + (b - a) * t);
        seen.push_back(stars->CurrentStar());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 2}));
    // Four moves give four calls although the second and third chose the same star: the action
    // follows each move, not each change.
    EXPECT_EQ(choices, 4);
    EXPECT_EQ(Lit(), 3);
    // Between two stars exactly, the first is nearer.
    const engine::Vec2 mid =
        (GameSession::Part<engine::ui::RectTransform>(*rate, std::string(kStars) + "/Star1")->CanvasPivot() +
         GameSession::Part<engine::ui::RectTransform>(*rate, std::string(kStars) + "/Star2")->CanvasPivot()) /
        2;
    EXPECT_EQ(stars->StarClose(mid), 1);
    game.Pointer(engine::PointerPhase::Up, b);
    EXPECT_EQ(choices, 5) << "the release is a click too";
}

TEST(Settings, SwitchesAndVolumesSurviveARestartAndVibrationBuzzesOnlyWhenTurnedOn) {
    // Declared before the game so that it is destroyed after it: the folder has to outlast the
    // session that saves into it.
    DataFolder folder("settings_restart");
    GameSession game(folder.Path());
    SettingPopup* popup = game.Ui()->Show<SettingPopup>({}, ShowType::KeepCurrent);
    ASSERT_NE(popup, nullptr);
    game.Step(0.5f);
    ASSERT_TRUE(popup->SoundShownOn());
    ASSERT_TRUE(popup->VibrateShownOn());
    EXPECT_EQ(DeviceVibration::Count(), 0) << "opening with vibration on does not buzz";

    game.Tap(*popup, "MainPanel/Sound/Switch");
    EXPECT_FALSE(popup->SoundShownOn());
    EXPECT_FALSE(SaverData::Sound());
    game.Tap(*popup, "MainPanel/Vibration/Switch");
    EXPECT_FALSE(SaverData::Vibrate());
    EXPECT_EQ(DeviceVibration::Count(), 0);
    game.Tap(*popup, "MainPanel/Vibration/Switch");
    EXPECT_EQ(DeviceVibration::Count(), 1) << "turned on: one buzz";
    // The third tap leaves vibration off, which is the state expected after the restart.
    game.Tap(*popup, "MainPanel/Vibration/Switch");
    // The music volume dragged down to nothing: the switch shows off with it.
    auto* music = GameSession::Part<engine::ui::RectTransform>(*popup, "MainPanel/MusicLevel");
    // A copy of the rectangle, reused for every press on the track below.
    const engine::Rect track = music->ScreenRect();
    game.Pointer(engine::PointerPhase::Down, {track.x + track.width * 0.3f, track.y + track.height / 2});
    game.Pointer(engine::PointerPhase::Up, {track.x + track.width * 0.3f, track.y + track.height / 2});
    // Kept for the comparison after the restart. The tolerance below allows for the slider not
    // mapping the track's full width exactly, so the value read is used rather than 0.3.
    const float volume = SoundManager::Instance()->BackgroundVolume();
    EXPECT_NEAR(volume, 0.3f, 0.06f);
    // The press starts just inside the left edge so the slider takes it, then the drag runs 40
    // past the edge, where the volume must stop at 0 rather than go negative.
    game.Pointer(engine::PointerPhase::Down, {track.x + 1, track.y + track.height / 2});
    game.Pointer(engine::PointerPhase::Move, {track.x - 40, track.y + track.height / 2});
    game.Pointer(engine::PointerPhase::Up, {track.x - 40, track.y + track.height / 2});
    EXPECT_FLOAT_EQ(SoundManager::Instance()->BackgroundVolume(), 0);
    EXPECT_FALSE(popup->MusicShownOn());
    // Its switch turns it on again at a volume that is heard.
    game.Tap(*popup, "MainPanel/Music/Switch");
    EXPECT_TRUE(popup->MusicShownOn());
    // The switch restores full volume, not the 0.3 set before the drag.
    EXPECT_FLOAT_EQ(SoundManager::Instance()->BackgroundVolume(), 1);
    // The same point as the first press, so the slider should end at the volume recorded then.
    game.Pointer(engine::PointerPhase::Down, {track.x + track.width * 0.3f, track.y + track.height / 2});
    game.Pointer(engine::PointerPhase::Up, {track.x + track.width * 0.3f, track.y + track.height / 2});

    // Ends the old run and boots another over the same folder. popup and music belong to the ended
    // run, so the popup is fetched anew.
    game.Restart();
    SettingPopup* again = game.Ui()->Show<SettingPopup>({}, ShowType::KeepCurrent);
    ASSERT_NE(again, nullptr);
    game.Step(0.5f);
    EXPECT_FALSE(again->SoundShownOn());
    EXPECT_TRUE(again->MusicShownOn());
    EXPECT_FALSE(again->VibrateShownOn());
    EXPECT_NEAR(GameSession::Part<engine::ui::Slider>(*again, "MainPanel/MusicLevel")->Value(), volume,
                1e-4f);
    // The earlier run had counted one buzz, so this also needs the count to start afresh with each
    // launch.
    EXPECT_EQ(DeviceVibration::Count(), 0) << "a new run, no buzz";
}

TEST(Settings, ClosingAlwaysBringsBackTheHomeScreen) {
    GameSession game;
    game.PlayLevel(2);  // the home screen is gone for the level
    ASSERT_EQ(game.Open<HomePanel>(), nullptr);
    SettingPopup* popup = game.Ui()->Show<SettingPopup>({}, ShowType::KeepCurrent);
    ASSERT_NE(popup, nullptr);
    game.Step(0.5f);
    EXPECT_NE(GameSession::TextOf(*popup, "MainPanel/Version").find("version 0."), std::string::npos);
    game.Tap(*popup, "MainPanel/Close");
    EXPECT_EQ(game.Open<SettingPopup>(), nullptr);
    // The home screen was not open when the popup was shown, so closing must open it rather than
    // just uncover it.
    EXPECT_NE(game.Open<HomePanel>(), nullptr);
}

TEST(GiftAnnouncement, TakingAnAnnouncedPetWearsItAndClearsItFromThePendingGifts) {
    GameSession game;
    const int pet = 1, skin = 0;
    ASSERT_FALSE(SaverData::SkinPetOwned(pet, skin));
    // Pending gifts are saved as positions in the gift list, not as pet and skin pairs, so the
    // pair is translated first.
    const int index = LevelGifts::Instance()->GetIndexGift(pet, skin);
    ASSERT_GE(index, 0) << "the shipped gift list holds this pet";
    // The 7 is a second pending gift that must still be there after the first is taken.
    SaverData::SetGiftHaveNotGot({index, 7});
    int followed = 0;
    // The last value is false for a pet; the next test passes true for a hero skin.
    game.Ui()->ShowAnnounceGift(std::tuple{pet, skin, false}, [&] { ++followed; });
    auto* popup = game.Open<AnnouncePopup>();
    ASSERT_NE(popup, nullptr);
    game.Step(0.5f);
    EXPECT_NE(popup->Title().find("found"), std::string::npos) << popup->Title();
    EXPECT_TRUE(GameSession::Part(*popup, "MainPanel/Equip/Get")->ActiveSelf());

    game.Tap(*popup, "MainPanel/Equip");
    // 0.4 and then 0.2 seconds bracket the half-second delay: nothing may be owned after the first
    // step, and everything must be settled after the second.
    game.Step(0.4f);
    EXPECT_FALSE(SaverData::SkinPetOwned(pet, skin)) << "taken half a second after the tap";
    game.Step(0.2f);
    EXPECT_TRUE(SaverData::SkinPetOwned(pet, skin));
    EXPECT_EQ(SaverData::CurrentPetSelect(), pet);
    EXPECT_EQ(SaverData::GiftHaveNotGot(), std::vector<int>{7});
    EXPECT_EQ(game.Open<AnnouncePopup>(), nullptr);
    EXPECT_EQ(followed, 1) << "the follow-up runs once";
}

TEST(GiftAnnouncement, TheCloseButtonTakesNothing) {
    GameSession game;
    int followed = 0;
    game.Ui()->ShowAnnounceGift(std::tuple{0, 5, true}, [&] { ++followed; });
    auto* popup = game.Open<AnnouncePopup>();
    ASSERT_NE(popup, nullptr);
    game.Step(0.5f);
    game.Tap(*popup, "MainPanel/Close");
    // Waits well past the half-second delay, so a take started by mistake would have landed by
    // now.
    game.Step(1.0f);
    EXPECT_FALSE(SaverData::SkinHeroOwned(0, 5));
    // Closing without taking still runs the follow-up, so whatever waits on the announcement can
    // go on.
    EXPECT_EQ(followed, 1);
}

TEST(BonusLife, TheFreeHeartComesHalfASecondAfterTheTapWithItsThanks) {
    GameSession game;
    // Starting from none makes the single heart checked below the gift itself.
    SaverData::SetHeart(0);
    auto* popup = game.Ui()->Show<BonusLifePopup>({}, ShowType::KeepCurrent);
    ASSERT_NE(popup, nullptr);
    game.Step(0.5f);
    EXPECT_EQ(GameSession::TextOf(*popup, "MainPanel/Ribbon/Text"), "Out of lives");
    game.Tap(*popup, "MainPanel/Content/Watch");
    game.Step(0.4f);
    EXPECT_EQ(SaverData::Heart(), 0);
    game.Step(0.2f);
    EXPECT_EQ(SaverData::Heart(), 1);
    EXPECT_TRUE(GameSession::Part(*popup, "MainPanel/Thanks")->ActiveSelf());
    EXPECT_EQ(GameSession::TextOf(*popup, "MainPanel/Thanks/Message"),
              "You received a heart.\nLet's play now!");
    game.Tap(*popup, "MainPanel/Thanks/Back");
    EXPECT_EQ(game.Open<BonusLifePopup>(), nullptr);
}

TEST(NoConnection, TheStripsButtonsDoWhatItWasOpenedWith) {
    GameSession game;
    // The strip is part of the announcement popup, so that is opened only to reach it, with no
    // follow-up.
    game.Ui()->ShowAnnounceGift(std::tuple{0, 5, true}, nullptr);
    auto* popup = game.Open<AnnouncePopup>();
    ASSERT_NE(popup, nullptr);
    auto* strip = GameSession::Part<NoInternetPanel>(*popup, "MainPanel/NoInternet");
    ASSERT_FALSE(strip->GetGameObject().ActiveSelf());
    int watched = 0, later = 0;
    strip->Open([&] { ++watched; }, [&] { ++later; });
    game.Step(0.5f);
    game.Tap(*popup, "MainPanel/NoInternet/Later");
    // Watch still answers after Later was tapped: the buttons run their handlers and leave the
    // strip open until Close.
    game.Tap(*popup, "MainPanel/NoInternet/Watch");
    EXPECT_EQ(later, 1);
    EXPECT_EQ(watched, 1);
    // Adding 10 tells the handlers apart: 1 + 10 is 11, while an old handler still attached would
    // make it 12.
    strip->Open([&] { watched += 10; }, nullptr);  // opened afresh, the old handlers go
    game.Tap(*popup, "MainPanel/NoInternet/Watch");
    // Later was given no handler this time, so the tap must do nothing and the count stays at 1.
    game.Tap(*popup, "MainPanel/NoInternet/Later");
    EXPECT_EQ(watched, 11);
    EXPECT_EQ(later, 1);
    strip->Close();
    EXPECT_FALSE(strip->GetGameObject().ActiveSelf());
}

}  // namespace
