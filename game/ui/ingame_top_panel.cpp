/*
 * Shows where the player is in the current group of levels and lets them restart or leave. Awake
 * hooks the two buttons once, and their taps run OnReplay and OnGoGome, which both refuse once the
 * level has ended. LoadTopBar rewrites the markers and the level text from the index it is given,
 * so it has to be called again for each new level.
 */
#include "ui/ingame_top_panel.h"

#include <string>

#include "core/event_dispatcher.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/localization.h"
#include "engine/ui/text.h"
#include "level/ingame_process.h"
#include "level/level_manager.h"
#include "level/resources_data.h"
#include "ui/home_panel.h"
#include "ui/ui_manager_system.h"

void IngameTopPanel::Fields(engine::Archive& a) {
    a.Field("topbar", topbar);
    a.Field("process", process);
    a.Field("txtLevel", txtLevel);
    a.Field("replayButton", replayButton);
    a.Field("homeButton", homeButton);
}

void IngameTopPanel::Awake() {
    engine::Ref<IngameTopPanel> self(this);
    if (engine::ui::Button* replay = replayButton.Get())
        replay->OnClick().AddListener([self] {
            if (self) self->OnReplay();
        });
    if (engine::ui::Button* home = homeButton.Get())
        home->OnClick().AddListener([self] {
            if (self) self->OnGoGome();
        });
}

void IngameTopPanel::LoadTopBar(int level) {
    ResourcesData* resources = ResourcesData::Instance();
    // The second modulo keeps the place from 0 up to BlockSize - 1 even for a negative index: in
    // groups of five, level 7 gives 2 and -1 gives 4.
    const int inGroup =
        ((level % ResourcesData::BlockSize) + ResourcesData::BlockSize) % ResourcesData::BlockSize;
    if (resources) {
        const auto group = resources->GetProcess(level);
        for (size_t i = 0; i < group.size() && i < process.size(); ++i) {
            IngameProcess* marker = process[i].Get();
            if (!marker) continue;
            // A group entry without level data leaves the marker's former target as it was; the
            // two flags below are still written.
            if (LevelData* data = group[i]) marker->SetTarget(data->TargetSpr());
            const int at = static_cast<int>(i);
            // With level 7 at place 2, markers 0 and 1 are finished, 2 is current, and 3 and 4 are
            // neither.
            marker->SetFinish(at < inGroup);
            marker->SetCurrent(at == inGroup);
        }
    }
    if (engine::ui::Text* text = txtLevel.Get())
        text->SetText(engine::ui::Localize("Level") + " " + std::to_string(level + 1));
}

namespace {
// A level that has just ended belongs to the result screen that is on its way.
bool Ended(LevelManager* levels) {
    // A missing manager counts as ended, so callers may use the pointer once this has returned
    // false.
    return !levels || levels->HasFinish();
}
}  // namespace

void IngameTopPanel::OnReplay() {
    LevelManager* levels = LevelManager::Instance();
    if (Ended(levels)) return;
    engine::Ref<LevelManager> manager(levels);
    levels->CheckShowInterstitialReplay([manager] {
        if (manager) manager->LoadLevel(-1, true, false);
    });
}

void IngameTopPanel::OnGoGome() {
    LevelManager* levels = LevelManager::Instance();
    if (Ended(levels)) return;
    // The level is cleared before TurnOff goes out and the home screen is asked for.
    levels->Clear();
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::TurnOff{});
    if (UIManagerSystem* ui = UIManagerSystem::Instance()) ui->Show<HomePanel>({}, ShowType::DissmissCurrent);
}
