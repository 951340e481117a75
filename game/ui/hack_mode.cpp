/*
 * Wires a set of buttons to test actions on the saved coins and hearts and on the level manager.
 * Awake attaches one handler to each assigned button, and each handler calls a method of the
 * component. No game state is kept here: the methods act directly on SaverData, LevelManager and
 * the UI manager. The singletons are fetched at each press and checked, so a press without them
 * has no effect.
 */
#include "ui/hack_mode.h"

#include <charconv>
#include <string>

#include "data/saver_data.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "level/constants.h"
#include "level/level_manager.h"
#include "ui/ingame_panel.h"
#include "ui/ui_manager_system.h"

namespace {
template <class F>
void Hook(engine::ui::Button* button, engine::Ref<HackMode> menu, F action) {
    // A layout may leave a button out. The handler holds a Ref instead of a raw pointer and
    // resolves it at the click, so a click after the component has gone does nothing.
    if (!button) return;
    button->OnClick().AddListener([menu, action] {
        if (HackMode* m = menu.Get()) (m->*action)();
    });
}
}  // namespace

void HackMode::Fields(engine::Archive& a) {
    a.Field("input", input);
    a.Field("menu", menu);
    a.Field("toggleButton", toggleButton);
    a.Field("addCoinButton", addCoinButton);
    a.Field("fullHeartButton", fullHeartButton);
    a.Field("reverseButton", reverseButton);
    a.Field("reloadButton", reloadButton);
    a.Field("nextButton", nextButton);
    a.Field("loadLevelButton", loadLevelButton);
}

void HackMode::Awake() {
    engine::Ref<HackMode> self(this);
    Hook(toggleButton.Get(), self, &HackMode::ToggleMenu);
    Hook(addCoinButton.Get(), self, &HackMode::AddCoin);
    Hook(fullHeartButton.Get(), self, &HackMode::FullHeart);
    Hook(reverseButton.Get(), self, &HackMode::ReverseLevel);
    Hook(reloadButton.Get(), self, &HackMode::ReloadLevel);
    Hook(nextButton.Get(), self, &HackMode::NextLevel);
    Hook(loadLevelButton.Get(), self, &HackMode::LoadLevel);
}

bool HackMode::MenuOpen() const {
    const engine::GameObject* list = menu.Get();
    return list && list->ActiveSelf();
}

void HackMode::ToggleMenu() {
    if (engine::GameObject* list = menu.Get()) list->SetActive(!list->ActiveSelf());
}

void HackMode::AddCoin() {
    SaverData::AddCoin(CoinGift);
}

void HackMode::FullHeart() {
    // Sets the count to the maximum instead of adding to it, so repeated presses change nothing
    // more.
    SaverData::SetHeart(Constants::MaxLives());
}

void HackMode::LoadLevel() {
    engine::ui::InputField* field = input.Get();
    if (!field) return;
    const std::string& typed = field->GetText();
    int index = 0;
    // The whole text must parse: "12" gives 12, while "12a" stops early and is ignored. A number
    // too large for an int reports an error and is ignored too.
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), index);
    // The field only takes digits; an empty one asks for nothing.
    if (error != std::errc() || end != typed.data() + typed.size()) return;
    // The in-game panel is put up in place of the current one before the level is loaded.
    if (UIManagerSystem* ui = UIManagerSystem::Instance())
        ui->Show<IngamePanel>({}, ShowType::DissmissCurrent);
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadLevel(index, false, false);
}

void HackMode::ReverseLevel() {
    if (LevelManager* levels = LevelManager::Instance()) levels->PreviousLevel();
}

void HackMode::ReloadLevel() {
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadLevel(-1, true, false);
}

void HackMode::NextLevel() {
    if (LevelManager* levels = LevelManager::Instance()) levels->NextLevel();
}
