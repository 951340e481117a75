// The level select drawn by the real window backend, scrolled to level 100: played tiles up to
// the frontier, the frontier lit, locked ones after it.
#include <gtest/gtest.h>

#include "data/saver_data.h"
#include "level/resources_data.h"
#include "popups_window.h"
#include "ui/select_level_panel.h"
#include "ui/ui_manager_system.h"

namespace {

using screens_testing::ScreenWindow;

TEST(SelectLevelPictures, ScrolledToLevelOneHundredInBothWindowShapes) {
    ScreenWindow window(540, 960, "select_level");
    ASSERT_TRUE(window.Ready());
    // The registry counts the levels that ship; the whole game's 500 are only tiles here.
    ResourcesData::Instance()->SetMaxLevel(500);
    SaverData::SetLevelUnlocked(99);
    window.PlayLevel(3);
    // As if the frontier had been played last, so it is the tile lit.
    SelectLevelPanel::lastLevelPicker() = 99;
    SelectLevelPanel* panel = UIManagerSystem::Instance()->Show<SelectLevelPanel>({}, ShowType::KeepCurrent);
    ASSERT_NE(panel, nullptr);
    window.Frames(2);
    panel->Scroller()->ScrollToRow(99 / 4 - 2);
    window.Frames(2);
    ASSERT_TRUE(window.Picture("select_level_540x960"));
    window.Resize(1280, 720);
    ASSERT_TRUE(window.Picture("select_level_1280x720"));
}

}  // namespace
