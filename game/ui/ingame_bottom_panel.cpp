/*
 * Shows the remaining hearts and handles skipping a level. One bar is registered in the game state
 * through Slot, and Instance returns it, or null when none is registered. Heart pictures are
 * redrawn only when SetHeart is called, by the owning panel or shortly after the game resumes. A
 * skip goes from SkipLevel to SkipReward, which reports it and moves on after a delay.
 */
#include "ui/ingame_bottom_panel.h"

#include "core/game_state.h"
#include "data/saver_data.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "level/level_manager.h"
#include "level/resources_data.h"
#include "services/tracking.h"

namespace {
struct Slot {
    engine::Ref<IngameBottomPanel> instance;
};
}  // namespace

IngameBottomPanel* IngameBottomPanel::Instance() {
    return GameState::Get<Slot>().instance.Get();
}

void IngameBottomPanel::Fields(engine::Archive& a) {
    a.Field("emptyHeart", emptyHeart);
    a.Field("heart", heart);
    a.Field("hearts", hearts);
    a.Field("btnSkip", btnSkip);
}

void IngameBottomPanel::Awake() {
    engine::Ref<IngameBottomPanel> self(this);
    if (engine::ui::Button* skip = btnSkip.Get())
        skip->OnClick().AddListener([self] {
            if (self) self->SkipLevel();
        });
}

void IngameBottomPanel::Start() {
    engine::Ref<IngameBottomPanel>& slot = GetGameObject().GetRuntime().State().Get<Slot>().instance;
    // The first bar keeps the slot; one started later does not replace it while it lives.
    if (!slot) slot = this;
}

void IngameBottomPanel::OnDestroy() {
    engine::Ref<IngameBottomPanel>& slot = GetGameObject().GetRuntime().State().Get<Slot>().instance;
    // Only the registered bar clears the slot, so destroying another one leaves the registration
    // alone.
    if (slot.Id() == Id()) slot.Reset();
}

void IngameBottomPanel::OnApplicationPause(bool paused) {
    // Hearts may have come back while the game was away.
    if (paused) return;
    GetGameObject().GetRuntime().GetScheduler().Delay(
        ResumeDelay, [this] { SetHeart(); }, engine::TimeKind::Real, this);
}

void IngameBottomPanel::SetHeart() {
    const int live = SaverData::Heart();
    for (size_t i = 0; i < hearts.size(); ++i)
        if (engine::ui::Image* image = hearts[i].Get())
            image->sprite = static_cast<int>(i) < live ? heart : emptyHeart;
}

void IngameBottomPanel::SetActiveVideo() {
    engine::ui::Button* skip = btnSkip.Get();
    if (!skip) return;
    ResourcesData* resources = ResourcesData::Instance();
    const int maxLevel = resources ? resources->MaxLevel() : 0;
    // Levels count from 0, so with 10 of them the button shows up to level 8 and is hidden on 9,
    // the last. Without resources the maximum is 0 and the button is hidden.
    skip->GetGameObject().SetActive(SaverData::Level() < maxLevel - 1);
}

void IngameBottomPanel::SkipLevel() {
    // A level that has just ended belongs to the result screen that is on its way.
    if (LevelManager* levels = LevelManager::Instance(); !levels || levels->HasFinish()) return;
    // No advertising network is wired in: the video counts as watched at once.
    SkipReward();
}

void IngameBottomPanel::SkipReward() {
    GetGameObject().GetRuntime().GetScheduler().Delay(
        SkipRewardDelay,
        [] {
            // The manager is looked up again because it may have gone during the half second. Both
            // reports come before NextLevel, so that CurrentLevel still names the level being
            // skipped.
            LevelManager* levels = LevelManager::Instance();
            if (!levels) return;
            Tracking::SkipLevel(levels->CurrentLevel());
            Tracking::AdWatch(SaverData::LevelUnlocked(), ContentVideo::SkipLvl);
            levels->NextLevel();
        },
        engine::TimeKind::Real, this);
}
