// The result screen over a level, drawn by the real window backend: after a first win and after a
// loss, in a portrait phone window and a landscape one.
#include <gtest/gtest.h>

#include "data/saver_data.h"
#include "popups_window.h"
#include "ui/result_panel.h"
#include "ui/ui_manager_system.h"

namespace {

using screens_testing::ScreenWindow;

TEST(ResultPictures, AFirstWinAndALossOverTheLevelInBothWindowShapes) {
    for (bool win : {true, false}) {
        ScreenWindow window(540, 960, win ? "result_win" : "result_loss");
        ASSERT_TRUE(window.Ready());
        SaverData::SetCoin(1240);
        SaverData::SetIQ(72);
        SaverData::SetLevelUnlocked(6);
        SaverData::SetHeart(2);
        // The rating prompt would open over a first win; it has a picture of its own.
        SaverData::SetWasRate(true);
        window.PlayLevel(6);
        window.Seconds(0.5f);
        window.EndLevel(win);
        window.Seconds(5);
        const char* shape = win ? "result_win" : "result_loss";
        ASSERT_TRUE(window.Picture(std::string(shape) + "_540x960"));
        window.Resize(1280, 720);
        ASSERT_TRUE(window.Picture(std::string(shape) + "_1280x720"));
    }
}

}  // namespace
