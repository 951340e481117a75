// A whole session with the mouse through the real window backend: the logo, the home screen,
// play, the first level won with clicks on its pins (its winning script), the result screen; the
// game closes and a second launch over the same data folder finds the progress saved.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/event_key.h"
#include "data/saver_data.h"
#include "engine/ui/text.h"
#include "event_recorder.h"
#include "screens_window.h"
#include "ui/home_panel.h"
#include "ui/result_panel.h"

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

std::string Shown(engine::GameObject* element) {
    auto* text = element ? element->GetComponent<engine::ui::Text>() : nullptr;
    return text ? text->Shown() : std::string();
}

TEST(ScreensSession, FromTheLogoToAWonLevelAndBackOnTheNextLaunch) {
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
        w.Frames(1.5f);
        w.Shot("pinfall_session_won_540x960");
        EXPECT_EQ(SaverData::LevelUnlocked(), 1);
    }
    // Closing the window saved the profile: the next launch opens home one level further on.
    ScreensWindow again;
    ASSERT_TRUE(again.Open(540, 960, data.path));
    ASSERT_TRUE(again.Until([&] { return again.Shown("HomePanel"); }, 5));
    EXPECT_EQ(Shown(again.Ui("HomePanel/LevelRibbon/Text")), "Level 2/500");
    EXPECT_EQ(SaverData::LevelUnlocked(), 1);
}

}  // namespace
