#pragma once
// The test menu: buttons that move between levels and hand out coins and hearts, and a field
// for a level index to jump to. Only a debug run of the game places it.
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace engine::ui {
class Button;
class InputField;
}  // namespace engine::ui

class HackMode : public engine::Component {
    ENGINE_COMPONENT(HackMode)
public:
    static constexpr int CoinGift = 1000;

    void Fields(engine::Archive& a) override;

    void AddCoin();
    // The level whose index (from 0) is typed in the field.
    void LoadLevel();
    void ReverseLevel();
    void ReloadLevel();
    void NextLevel();
    void FullHeart();
    // Opens or folds the list of buttons.
    void ToggleMenu();

    bool MenuOpen() const;

protected:
    void Awake() override;

private:
    engine::Ref<engine::ui::InputField> input;
    engine::Ref<engine::GameObject> menu;
    engine::Ref<engine::ui::Button> toggleButton;
    engine::Ref<engine::ui::Button> addCoinButton;
    engine::Ref<engine::ui::Button> fullHeartButton;
    engine::Ref<engine::ui::Button> reverseButton;
    engine::Ref<engine::ui::Button> reloadButton;
    engine::Ref<engine::ui::Button> nextButton;
    engine::Ref<engine::ui::Button> loadLevelButton;
};
