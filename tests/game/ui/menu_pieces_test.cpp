// The small pieces menus are made of: the steady spin and the child that stays upright on it,
// and the test menu's buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/templates.h"
#include "engine/transform.h"
#include "engine/ui/input_field.h"
#include "level/constants.h"
#include "screens_fixture.h"
#include "ui/always_face_up.h"
#include "ui/hack_mode.h"
#include "ui/ingame_panel.h"
#include "ui/rotate.h"

namespace {

using screens_testing::ScreensRun;

// Drives the spinner and the test menu through ScreensRun: each test builds its object, advances
// game time with Step or Tap, then reads the state that results. Turn measures a spin by rotating
// the up vector and taking its angle, counter-clockwise positive and wrapped to -180..180, so 225
// degrees reads as -135. The menu tests share one fixture, whose Press unfolds the menu when
// needed before tapping a button, so each check builds on the level the earlier presses left.
float Turn(const engine::Transform& t) {
    const engine::Vec3 up = t.Rotation() * engine::Vec3{0, 1, 0};
    return std::atan2(-up.x, up.y) * 180 / 3.14159265f;
}

TEST(MenuMotion, ASpinTurnsHalfWayRoundEveryTwoSecondsUntilItIsHiddenAndItsLabelStaysUpright) {
    ScreensRun run(540, 960, false);
    engine::OwnedTemplate badge = run->Templates().Parse(
        R"({"name": "Badge", "components": [{"type": "Rotate"}],
            "children": [{"name": "Label", "components": [{"type": "AlwaysFaceUp"}]}]})",
        "spinning badge");
    ASSERT_TRUE(badge);
    engine::GameObject* spin = run->Instantiate(*badge);
    engine::Transform& label = *spin->GetTransform().Find("Label");
    run.Step(0.5f);
    EXPECT_NEAR(Turn(spin->GetTransform()), 45, 2);
    run.Step(1.0f);
    EXPECT_NEAR(Turn(spin->GetTransform()), 135, 2);
    // Far tighter than the spin's 2 degrees: the label has to cancel its parent's 135 degrees
    // within the same step, not trail a frame behind.
    EXPECT_NEAR(Turn(label), 0, 1e-3f);
    run.Step(1.0f);  // past the half turn it carries on, never back
    EXPECT_NEAR(std::fabs(Turn(spin->GetTransform())), 180 - 45, 2);

    spin->SetActive(false);
    const float stopped = Turn(spin->GetTransform());
    run.Step(1.0f);
    EXPECT_FLOAT_EQ(Turn(spin->GetTransform()), stopped);
    spin->SetActive(true);
    run.Step(0.5f);
    // Carrying on at 90 degrees a second from about -135 gives about -90, 45 away and clear of the
    // wrap at 180.
    EXPECT_GT(std::fabs(Turn(spin->GetTransform()) - stopped), 30);
}

struct TestMenu : ::testing::Test {
    ScreensRun run;
    HackMode* menu = nullptr;
    engine::GameObject* root = nullptr;
    // A constructor cannot use ASSERT, so a failed load leaves menu null for the test to check
    // first.
    TestMenu() {
        root = run->InstantiateTemplate("Prefabs/UI/TestMenu/TestMenu");
        menu = root ? root->GetComponent<HackMode>() : nullptr;
        run.Step(0.02f);
    }
    void Press(const char* button) {
        // Toggle also folds an open menu, so it is tapped only when the menu is closed.
        if (!menu->MenuOpen()) run.Tap(*root, "Toggle");
        run.Tap(*root, std::string("Menu/") + button);
    }
};

TEST_F(TestMenu, ItsButtonsHandOutCoinsAndHeartsAndMoveBetweenLevels) {
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->MenuOpen()) << "folded until its button is pressed";
    Press("AddCoin");
    EXPECT_EQ(SaverData::Coin(), HackMode::CoinGift);
    SaverData::SetHeart(0);
    Press("FullHeart");
    EXPECT_EQ(SaverData::Heart(), Constants::MaxLives());

    Press("Next");
    EXPECT_EQ(ScreensRun::Levels().CurrentLevel(), 1);
    EXPECT_TRUE(ScreensRun::Open(ScreensRun::Panel<IngamePanel>()));
    Press("Next");
    Press("Previous");
    // Next goes to 2 and Previous back to 1; a Previous that did nothing would leave 2.
    EXPECT_EQ(ScreensRun::Levels().CurrentLevel(), 1);
    Press("Replay");
    EXPECT_EQ(ScreensRun::Levels().CurrentLevel(), 1);

    auto* field = run.Get<engine::ui::InputField>(*root, "Menu/Input");
    field->SetText("7");
    Press("Go");
    EXPECT_EQ(ScreensRun::Levels().CurrentLevel(), 7) << "the index as typed, from 0";
    EXPECT_EQ(ScreensRun::Panel<IngamePanel>()->Level(), 7);
    field->SetText("");
    Press("Go");
    EXPECT_EQ(ScreensRun::Levels().CurrentLevel(), 7) << "an empty field asks for nothing";

    // One tap folds the menu only because Go left it open.
    run.Tap(*root, "Toggle");
    EXPECT_FALSE(menu->MenuOpen());
}

}  // namespace
