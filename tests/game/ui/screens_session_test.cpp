// A whole session with the mouse through the real window backend: the logo, the home screen,
// play, the first level won with clicks on its pins (its winning script), the result screen, the
// next level, home, the level select, a won level picked again, home and the settings, where the
// sound goes off. The game closes; what it saved in its data folder holds the progress and the
// setting, and a second launch over the same folder opens home one level further on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/event_key.h"
#include "data/player_data.h"
#include "data/saver_data.h"
#include "data/setting_data.h"
#include "engine/json.h"
#include "engine/prefs.h"
#include "engine/ui/text.h"
#include "event_recorder.h"
#include "screens_window.h"
#include "ui/cell_view_select_level.h"
#include "ui/home_panel.h"
#include "ui/item_cell_view.h"
#include "ui/result_panel.h"
#include "ui/select_level_panel.h"
#include "ui/setting_popup.h"

namespace {

using screens_testing::ScreensWindow;

struct TempDir {
    std::string path = (std::filesystem::temp_directory_path() / "pinfall-session-XXXXXX").string();
    TempDir() {
        if (!mkdtemp(path.data())) path.clear();
    }
    ~TempDir() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
};

// A record as the game stored it in the data folder, read by its own class.
template <class T>
T Stored(engine::Prefs& prefs, const char* key) {
    T record;
    engine::FromJson(prefs.GetString(key), record);
    return record;
}

std::string Shown(engine::GameObject* element) {
    auto* text = element ? element->GetComponent<engine::ui::Text>() : nullptr;
    return text ? text->Shown() : std::string();
}

TEST(ScreensSession, FromTheLogoThroughAWinTheLevelSelectAndSettingsToTheSavedProfile) {
    TempDir data;
    ASSERT_FALSE(data.path.empty());
    {
        ScreensWindow w;
        ASSERT_TRUE(w.Open(540, 960, data.path));
        // The logo scene comes first and hands over to the game scene, which opens home.
        EXPECT_EQ(w.Run().ActiveSceneIndex(), 0);
        ASSERT_TRUE(w.Until([&] { return w.Shown("HomePanel"); }, 5));
        EXPECT_EQ(w.Run().ActiveSceneIndex(), 1);
        EXPECT_EQ(Shown(w.Ui("HomePanel/LevelRibbon/Text")), "Level 1/500");
        w.Frames(0.5f);

        testing_support::EventRecorder<EventKey::EndGame> ends;
        testing_support::EventRecorder<EventKey::StartNewLevel> starts;
        w.ClickUi("HomePanel/Play");
        ASSERT_TRUE(w.Shown("IngamePanel"));
        EXPECT_FALSE(w.Shown("HomePanel"));
        EXPECT_EQ(Shown(w.Ui("IngamePanel/TopBar/LevelText")), "Level 1");
        w.PlayScript(std::string(PINFALL_FIXTURES_DIR) + "/../levels/Lv_001.win.json");
        ASSERT_TRUE(w.Until([&] { return ends.size() > 0; }, 20)) << "the level did not end";
        EXPECT_TRUE(ends.got[0].isWin);

        ASSERT_TRUE(w.Until([&] { return w.Shown("ResultPanel"); }, 2)) << "no result screen";
        EXPECT_FALSE(w.Shown("IngamePanel"));
        EXPECT_TRUE(UIManagerSystem::Instance()->GetPanel<ResultPanel>()->LastResult());
        // The buttons fade in once the banner has landed; a click before then is a click too,
        // but a player waits for them.
        w.Frames(3.5f);
        w.Shot("pinfall_session_won_540x960");
        EXPECT_EQ(SaverData::LevelUnlocked(), 1);

        // Next level: the second level's HUD.
        starts.got.clear();
        w.ClickUi("ResultPanel/Content/Buttons/WinBottom/Next");
        ASSERT_TRUE(w.Until([&] { return w.Shown("IngamePanel") && !w.Shown("ResultPanel"); }, 3))
            << "the next level did not start";
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts.got[0].Level, 1);
        EXPECT_EQ(Shown(w.Ui("IngamePanel/TopBar/LevelText")), "Level 2");
        w.Frames(1.2f);
        w.Shot("pinfall_session_next_540x960");

        // Home from the HUD, then the level select.
        w.ClickUi("IngamePanel/TopBar/Home");
        ASSERT_TRUE(w.Until([&] { return w.Shown("HomePanel"); }, 2));
        EXPECT_FALSE(w.Shown("IngamePanel"));
        EXPECT_EQ(Shown(w.Ui("HomePanel/LevelRibbon/Text")), "Level 2/500");
        w.Frames(0.5f);
        w.ClickUi("HomePanel/Levels");
        ASSERT_TRUE(w.Until([&] { return w.Shown("SelectLevelPanel"); }, 2)) << "no level select";
        w.Frames(0.5f);
        auto* select = UIManagerSystem::Instance()->GetPanel<SelectLevelPanel>();
        ASSERT_NE(select, nullptr);
        engine::GameObject* firstRow = select->Scroller()->RowObject(0);
        ASSERT_NE(firstRow, nullptr);
        ItemCellView* won = firstRow->GetComponent<CellViewSelectLevel>()->Cells()[0].Get();
        ASSERT_NE(won, nullptr);
        EXPECT_EQ(won->Shown(), ItemCellView::Look::Played);

        // The won level, picked again, starts at once.
        starts.got.clear();
        w.Click(ScreensWindow::Middle(won->GetGameObject()));
        ASSERT_TRUE(w.Until([&] { return starts.size() > 0; }, 2)) << "the picked level did not start";
        EXPECT_EQ(starts.got[0].Level, 0);
        EXPECT_TRUE(w.Shown("IngamePanel"));
        EXPECT_FALSE(w.Shown("SelectLevelPanel"));
        EXPECT_EQ(Shown(w.Ui("IngamePanel/TopBar/LevelText")), "Level 1");
        w.Frames(0.5f);

        // Home again and the settings: the sound goes off.
        w.ClickUi("IngamePanel/TopBar/Home");
        ASSERT_TRUE(w.Until([&] { return w.Shown("HomePanel"); }, 2));
        w.Frames(0.5f);
        w.ClickUi("HomePanel/Settings");
        ASSERT_TRUE(w.Until([&] { return w.Shown("SettingPopup"); }, 2)) << "no settings popup";
        w.Frames(0.5f);
        auto* settings = UIManagerSystem::Instance()->GetPanel<SettingPopup>();
        ASSERT_TRUE(settings->SoundShownOn());
        w.ClickUi("SettingPopup/MainPanel/Sound/Switch");
        EXPECT_FALSE(settings->SoundShownOn());
        EXPECT_FALSE(SaverData::Sound());
        w.ClickUi("SettingPopup/MainPanel/Close");
        ASSERT_TRUE(w.Until([&] { return !w.Shown("SettingPopup"); }, 2));
        EXPECT_TRUE(w.Shown("HomePanel"));
    }

    // What the game left in its data folder when it closed.
    engine::Prefs saved((std::filesystem::path(data.path) / "prefs.json").string());
    saved.Load();
    const PlayerData profile = Stored<PlayerData>(saved, SaverData::KeyPlayer);
    const SettingData setting = Stored<SettingData>(saved, SaverData::KeySetting);
    EXPECT_EQ(profile.LevelUnlocked(), 1) << "the first level won";
    EXPECT_EQ(profile.Level(), 0) << "the level played last";
    EXPECT_GT(profile.Coin(), 0) << "the win's reward";
    EXPECT_FALSE(setting.Sound());
    EXPECT_TRUE(setting.Music());

    // The next launch opens home one level further on, with the sound still off.
    ScreensWindow again;
    ASSERT_TRUE(again.Open(540, 960, data.path));
    ASSERT_TRUE(again.Until([&] { return again.Shown("HomePanel"); }, 5));
    EXPECT_EQ(Shown(again.Ui("HomePanel/LevelRibbon/Text")), "Level 2/500");
    EXPECT_EQ(SaverData::LevelUnlocked(), 1);
    EXPECT_FALSE(SaverData::Sound());
}

}  // namespace
