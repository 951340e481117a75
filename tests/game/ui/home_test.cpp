// The home screen's rules: the level line at the end of the levels, the badge on every third
// opening, what play does with and without hearts, the shop's coming-soon strip, the suggested
// skin and the menu music.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "screens_fixture.h"
#include "services/tracking.h"
#include "ui/bonus_life_popup.h"
#include "ui/calculate_hero_show.h"
#include "ui/home_panel.h"
#include "ui/immune_life_popup.h"
#include "ui/ingame_panel.h"
#include "ui/select_level_panel.h"
#include "ui/setting_popup.h"

namespace {

using screens_testing::ScreensRun;

// Starts with the whole game at home. That start already counts as one showing of the home panel,
// which matters to the badge test.
struct HomeTest : ::testing::Test {
    ScreensRun run;
    HomePanel* home = nullptr;

    HomeTest() {
        home = ScreensRun::Panel<HomePanel>();
        EXPECT_TRUE(ScreensRun::Open(home)) << "the game opens at home";
    }
    // Gives an empty string when the panel has no level text, so a missing label fails the
    // comparison instead of crashing the test.
    std::string LevelLine() const { return home->LevelText() ? home->LevelText()->Shown() : ""; }
    // Home shown again, as coming back from a level does.
    void Reopen() {
        // Everything is hidden first, so that home is really opened again and its opening code
        // runs, instead of the panel simply staying up.
        ScreensRun::Ui().HideAll();
        ScreensRun::Ui().Show<HomePanel>({}, ShowType::DissmissCurrent);
    }
};

// The number shown is the unlocked index plus one, held to the highest level. Index 498 gives 499,
// while 499 and 500 both give 500. The total after the slash does not follow the registry: with a
// maximum of 20 the line still ends in /500.
TEST_F(HomeTest, TheLevelLineNamesTheNextLevelAndStopsAtTheLast) {
    struct Case {
        int unlocked, maxLevel;
        const char* line;
    };
    const Case cases[] = {
        {0, 500, "Level 1/500"},     {498, 500, "Level 499/500"}, {499, 500, "Level 500/500"},
        {500, 500, "Level 500/500"}, {19, 20, "Level 20/500"},    {20, 20, "Level 20/500"},
    };
    for (const Case& c : cases) {
        // The maximum and the unlocked level are both set before reopening, because the line is
        // written when home opens.
        ResourcesData::Instance()->SetMaxLevel(c.maxLevel);
        SaverData::SetLevelUnlocked(c.unlocked);
        Reopen();
        EXPECT_EQ(LevelLine(), c.line) << c.unlocked << " of " << c.maxLevel;
    }
}

// Each round takes the badge down before reopening home, so a badge found up afterwards was raised
// by that opening and is not left over from an earlier one.
TEST_F(HomeTest, TheBadgeComesUpOnEveryThirdOpeningInTheStoredCount) {
    engine::GameObject* badge = home->Notification();
    ASSERT_NE(badge, nullptr);
    // The game's own start was the first opening.
    EXPECT_FALSE(badge->ActiveSelf());
    std::vector<int> withBadge;
    for (int opening = 2; opening <= 10; ++opening) {
        badge->SetActive(false);  // whatever the player opened next took it away
        Reopen();
        if (badge->ActiveSelf()) withBadge.push_back(opening);
    }
    EXPECT_EQ(withBadge, (std::vector<int>{3, 6, 9}));
    // After ten openings the stored count is 11, one ahead of the openings made.
    EXPECT_FLOAT_EQ(run->GetPrefs().GetFloat(HomePanel::OpeningsKey), 11);

    // It stays up until something else takes it down: this screen never does.
    Reopen();
    Reopen();
    // The two calls above are openings 11 and 12, and the twelfth is again a third one.
    EXPECT_TRUE(badge->ActiveSelf());
}

// The group must be empty beforehand, since it is the first play that fills it in. The unlocked
// value is itself a level index, so 3 opens level index 3, and the HUD is then the only panel left
// open.
TEST_F(HomeTest, PlayOpensTheFrontierLevelAndAFirstPlayPicksTheExperimentGroup) {
    ASSERT_TRUE(SaverData::Scenary().empty());
    SaverData::SetLevelUnlocked(3);
    run.logs.Clear();
    run.Tap(home->GetGameObject(), "Play");
    EXPECT_EQ(SaverData::Scenary(), "Scenary_0");
    EXPECT_EQ(ScreensRun::Levels().CurrentLevel(), 3);
    EXPECT_NE(ScreensRun::Levels().LevelGo(), nullptr);
    EXPECT_EQ(ScreensRun::Ui().ActivingPanels(), (std::vector<Panel*>{ScreensRun::Panel<IngamePanel>()}));
    EXPECT_EQ(run.logs.Count("[admanager] full-screen advert asked for"), 1u) << run.logs.Text();
}

// The group decides the offer: Scenary_2 gets the immunity popup and the other two get the extra
// heart. The advert is asked for in every case, although no level is loaded.
TEST_F(HomeTest, WithoutHeartsPlayOffersAHeartOrImmunityAndLoadsNothing) {
    struct Case {
        const char* group;
        bool immunity;
    };
    for (const Case& c : {Case{"Scenary_0", false}, Case{"Scenary_1", false}, Case{"Scenary_2", true}}) {
        SaverData::SetScenary(c.group);
        SaverData::SetHeart(0);
        // Any level is cleared first, so a null LevelGo afterwards shows that the press on play
        // loaded nothing.
        ScreensRun::Levels().Clear();
        Reopen();
        run.logs.Clear();
        run.Tap(home->GetGameObject(), "Play");
        EXPECT_EQ(ScreensRun::Levels().LevelGo(), nullptr) << c.group;
        const std::vector<Panel*> open = ScreensRun::Ui().ActivingPanels();
        ASSERT_EQ(open.size(), 2u) << c.group;
        EXPECT_EQ(open[0], home) << "home stays behind the offer";
        if (c.immunity)
            EXPECT_NE(dynamic_cast<ImmuneLifePopup*>(open[1]), nullptr) << c.group;
        else
            EXPECT_NE(dynamic_cast<BonusLifePopup*>(open[1]), nullptr) << c.group;
        EXPECT_EQ(run.logs.Count("[admanager] full-screen advert asked for"), 1u) << c.group;
    }
}

// The last entry in the list of open panels is the topmost one. Home is reopened between the two
// presses to put the settings popup away before Levels is pressed.
TEST_F(HomeTest, TheOtherButtonsOpenTheirScreensOverHome) {
    run.Tap(home->GetGameObject(), "Settings");
    EXPECT_NE(dynamic_cast<SettingPopup*>(ScreensRun::Ui().ActivingPanels().back()), nullptr);
    EXPECT_TRUE(ScreensRun::Open(home));
    Reopen();
    run.Tap(home->GetGameObject(), "Levels");
    EXPECT_NE(dynamic_cast<SelectLevelPanel*>(ScreensRun::Ui().ActivingPanels().back()), nullptr);
    EXPECT_TRUE(ScreensRun::Open(home));
}

// The strip fades in over ComingSoonFade, stays for ComingSoonSeconds and then fades out and is
// switched off. The alpha is read just after the first fade, while it is at its full value of 1.
TEST_F(HomeTest, TheShopSaysItIsComingAndTheStripGoesAwayByItself) {
    engine::ui::CanvasGroup* strip = home->ComingSoon();
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->GetGameObject().ActiveSelf());
    run.Tap(home->GetGameObject(), "Shop");
    EXPECT_EQ(ScreensRun::Ui().ActivingPanels(), (std::vector<Panel*>{home})) << "no shop panel yet";
    EXPECT_TRUE(strip->GetGameObject().ActiveSelf());
    run.Step(HomePanel::ComingSoonFade + 0.1f);
    EXPECT_FLOAT_EQ(strip->Alpha(), 1);
    // The strip lets presses through to the buttons under it.
    run.Tap(home->GetGameObject(), "Levels");
    EXPECT_NE(dynamic_cast<SelectLevelPanel*>(ScreensRun::Ui().ActivingPanels().back()), nullptr);
    run.Step(HomePanel::ComingSoonSeconds + HomePanel::ComingSoonFade + 0.1f);
    EXPECT_FALSE(strip->GetGameObject().ActiveSelf());
}

// Both messages go to the same log, so their positions in the text show which came first. The log
// is cleared after play, because the music started at launch would otherwise be found as well.
// Both positions are checked against npos before they are compared.
TEST_F(HomeTest, HomeStartsTheMenuMusicAndStopsTheLevels) {
    run.Tap(home->GetGameObject(), "Play");
    run.logs.Clear();
    run.Tap(ScreensRun::Panel<IngamePanel>()->GetGameObject(), "TopBar/Home");
    EXPECT_TRUE(ScreensRun::Open(home));
    const std::string log = run.logs.Text();
    const size_t stop = log.find("[SoundManager] Stop in-game music");
    const size_t play = log.find("[SoundManager] Play background music");
    ASSERT_NE(play, std::string::npos) << log;
    ASSERT_NE(stop, std::string::npos) << log;
    EXPECT_LT(stop, play) << "the level's music stops before the menu's starts";
}

// ---- the suggested skin --------------------------------------------------------------------

struct SuggestedSkin : HomeTest {
    CalculateHeroShow* widget = nullptr;
    // The HomeTest constructor has already run at this point, so home is set when the widget is
    // looked up under it.
    SuggestedSkin() { widget = run.Get<CalculateHeroShow>(home->GetGameObject(), "SuggestedSkin"); }
    // What the catalogue offers of hero 0, by the rule the widget follows.
    static std::vector<int> Expected() {
        const HeroHardDataInfo* hero = ResourcesData::Instance()->Heroes()->GetHeroDataIndex(0);
        std::vector<int> out;
        // Starts at 1 because the first skin is never suggested.
        for (size_t i = 1; i < hero->skins.size(); ++i) {
            const SkinInfo& s = hero->skins[i];
            // One reason is enough for a skin to be listed. The 3 is a position in the catalogue
            // and not a skin id, whereas the list itself holds ids. A skin whose cost equals the
            // coins counts as within reach.
            if (s.IsGift() || i == 3 || SaverData::SkinHeroOwned(hero->id, s.id) ||
                SaverData::Coin() >= s.cost)
                out.push_back(s.id);
        }
        // The worn skin is taken out last, so it is missing even when it is a gift, owned or
        // affordable.
        std::erase(out, SaverData::GetCurrentSkinHero(hero->id));
        return out;
    }
};

// The list is worked out from the current save on each call, so the test changes coins, ownership
// and the worn skin in turn and asks again. The repeated comparison with Expected() also ties the
// order of the list to the catalogue's order.
TEST_F(SuggestedSkin, SuggestsGiftsTheFeaturedSkinOwnedOnesAndWhatTheCoinsReachButNotTheOneWorn) {
    const HeroHardDataInfo* hero = ResourcesData::Instance()->Heroes()->GetHeroDataIndex(0);
    ASSERT_GT(hero->skins.size(), 4u);
    const std::vector<int> poor = CalculateHeroShow::IndexHeroShow();
    EXPECT_EQ(poor, Expected());
    EXPECT_NE(std::find(poor.begin(), poor.end(), hero->skins[3].id), poor.end()) << "the featured skin";
    EXPECT_EQ(std::find(poor.begin(), poor.end(), hero->skins[0].id), poor.end()) << "never the first";

    // The catalogue must have a skin of hero 0 that costs at most 1000 and is not listed already,
    // or the list would not grow.
    SaverData::SetCoin(1000);
    const std::vector<int> richer = CalculateHeroShow::IndexHeroShow();
    EXPECT_GT(richer.size(), poor.size());
    EXPECT_EQ(richer, Expected());

    // Buying the skin would put it on the list as an owned one, so its absence afterwards can only
    // come from its being worn.
    SaverData::BuyHeroSkin(hero->id, hero->skins[1].id);
    SaverData::SetCurrentHeroSkin(hero->id, hero->skins[1].id);
    const std::vector<int> wearing = CalculateHeroShow::IndexHeroShow();
    EXPECT_EQ(std::find(wearing.begin(), wearing.end(), hero->skins[1].id), wearing.end());
}

// The widget goes by the index of the level loaded last, which is kept after the level is cleared.
// Indexes 0 and 1 leave it inactive; 2 and 5 make it active. A skin from the list is chosen in
// both states, so Shown() is valid even while the button cannot be pressed.
TEST_F(SuggestedSkin, StaysInactiveOnTheFirstTwoLevelsAndShowsASkinFromTheListAfter) {
    for (int level : {0, 1, 2, 5}) {
        ScreensRun::Levels().LoadLevel(level, false, true);
        ScreensRun::Levels().Clear();
        Reopen();
        EXPECT_EQ(widget->Active(), level > 1) << "level index " << level;
        auto* button = widget->GetGameObject().GetComponent<engine::ui::Button>();
        EXPECT_EQ(button->Interactable(), level > 1);
        const std::vector<int> list = CalculateHeroShow::IndexHeroShow();
        EXPECT_NE(std::find(list.begin(), list.end(), widget->Shown()), list.end());
    }
    // Its button is the shop's: the coming-soon strip for now.
    run.Tap(home->GetGameObject(), "SuggestedSkin");
    EXPECT_TRUE(home->ComingSoon()->GetGameObject().ActiveSelf());
}

}  // namespace
