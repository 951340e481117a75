#include "quick_play.h"

#include <algorithm>

#include "core/event_dispatcher.h"
#include "data/saver_data.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/key.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "level/constants.h"
#include "level/level_manager.h"
#include "level/resources_data.h"

namespace {
constexpr float kTextPixels = 15;
constexpr float kMargin = 10;
}  // namespace

void QuickPlay::Awake() {
    // The registry names 500 levels; only those with a file can be played.
    const engine::TemplateStore& store = GetGameObject().GetRuntime().Templates();
    while (shipped < Constants::MaximumLevel && store.Exists(ResourcesData::LevelPath(shipped))) ++shipped;
    auto* events = Morvo::EventDispatcher::Instance();
    events->AddListener<EventKey::EndGame>(this, &QuickPlay::OnEnd);
    events->AddListener<EventKey::StartNewLevel>(this, &QuickPlay::OnStart);
    listening = true;
}

void QuickPlay::OnDestroy() {
    if (!listening || !Morvo::EventDispatcher::Exists()) return;
    auto* events = Morvo::EventDispatcher::Instance();
    events->RemoveListener<EventKey::EndGame>(this, &QuickPlay::OnEnd);
    events->RemoveListener<EventKey::StartNewLevel>(this, &QuickPlay::OnStart);
    listening = false;
}

void QuickPlay::OnEnd(const EventKey::EndGame& e) {
    outcome = e.isWin ? Outcome::Won : Outcome::Lost;
}

void QuickPlay::OnStart(const EventKey::StartNewLevel&) {
    outcome = Outcome::Playing;
}

void QuickPlay::PlayFrontier() {
    LevelManager* levels = LevelManager::Instance();
    if (!levels || shipped == 0) return;
    // A player who has won every shipped level gets the last one again.
    levels->LoadLevel(std::min(SaverData::LevelUnlocked(), shipped - 1), false, true);
}

void QuickPlay::Restart() {
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadLevel(-1, true, true);
}

void QuickPlay::Next() {
    LevelManager* levels = LevelManager::Instance();
    if (!levels || shipped == 0) return;
    // Past the last shipped level there is nothing to go to: the last one stays.
    const int next = std::min(levels->CurrentLevel() + 1, shipped - 1);
    if (next != levels->CurrentLevel() || !levels->LevelGo()) levels->LoadLevel(next, false, true);
}

void QuickPlay::Previous() {
    if (LevelManager* levels = LevelManager::Instance()) levels->PreviousLevel();
}

void QuickPlay::Update() {
    const engine::Input& input = GetGameObject().GetRuntime().GetInput();
    if (input.GetKeyDown(engine::Key::Escape)) {
        if (quit) quit();
        return;
    }
    if (input.GetKeyDown(engine::Key::R)) Restart();
    if (input.GetKeyDown(engine::Key::N)) Next();
    if (input.GetKeyDown(engine::Key::P)) Previous();
}

std::string QuickPlay::HelpLine() const {
    std::string state;
    if (LevelManager* levels = LevelManager::Instance(); levels && levels->LevelGo()) {
        const int shown = levels->CurrentLevel() + 1;
        state = "Level " + std::to_string(shown) + " of " + std::to_string(shipped);
        if (outcome == Outcome::Won) state += " - won!";
        if (outcome == Outcome::Lost) state += " - lost";
        state += "    ";
    }
    return state + "R restart   N next   P previous   Esc quit";
}

void QuickPlay::Draw(engine::Renderer& r) {
    const engine::Vec2 screen = r.ScreenSize();
    const float band = kTextPixels + 2 * kMargin;
    r.ScreenFillRect({0, screen.y - band, screen.x, band}, engine::Color{0.05f, 0.06f, 0.12f, 0.72f});
    r.ScreenText(HelpLine(), {screen.x / 2, screen.y - band / 2 - kTextPixels / 2}, kTextPixels,
                 engine::Color::White(), engine::TextAlign::Center);
}
