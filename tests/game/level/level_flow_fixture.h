#pragma once
// A headless run over the fixture levels (tests/fixtures/Levels) with a fresh profile, a fresh
// event dispatcher and the level manager made on first use, as the game scene's boot leaves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "core/morvo_logs.h"
#include "core/screen_flow.h"
#include "data/saver_data.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "event_recorder.h"
#include "level/level_gifts.h"
#include "level/level_manager.h"
#include "test_runtime.h"
#include "ui/select_level_panel.h"
#include "ui/ui_manager_system.h"

template <class T>
using Recorder = testing_support::EventRecorder<T>;

inline void ResetLevelFlowShared() {
    if (LevelGifts::Exists()) LevelGifts::Instance()->Dispose();
    if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    Morvo::Logs::Settings() = {};
    SaverData::OnHeartChanged() = nullptr;
    SaverData::OnGiftSkipChanged() = nullptr;
    UIManagerSystem::SetIsLock(false);
    ScreenFlow::SetConditionSource(nullptr);
    SelectLevelPanel::lastLevelPicker() = -1;
}

struct LevelFlowFixture : ::testing::Test {
    testing_support::TestRun run;
    engine::LogCapture logs;
    LevelManager* levels = nullptr;

    explicit LevelFlowFixture(std::string dataDir = {}) : run(PINFALL_FIXTURES_DIR, 1, std::move(dataDir)) {
        ResetLevelFlowShared();
        // Build index 1 is the game scene, as the boot sets it.
        run->SetSceneList({"Scenes/CoreEmpty", "Scenes/LevelFlowGame"});
        SaverData::LoadAll();
        SaverData::UpdateDailyValues();
        UIManagerSystem::Instance();
        levels = LevelManager::Instance();
    }
    ~LevelFlowFixture() override { ResetLevelFlowShared(); }

    static void Send(Condition type, Interactive what) {
        Morvo::EventDispatcher::Instance()->Dispatch(EventKey::EffectToObject{type, what});
    }
    static void Pull(bool active = true) {
        Morvo::EventDispatcher::Instance()->Dispatch(EventKey::ActiveObject{nullptr, active});
    }
    // Plays a level from the home screen (never a scene reload) and ends it.
    void Play(int level, bool win) {
        levels->LoadLevel(level, false, true);
        Finish(win);
    }
    // Ends the level on screen the plain way, then lets the follow-up run.
    void Finish(bool win) {
        if (win) {
            Send(levels->Condition(),
                 levels->Condition() == Condition::Enemy ? Interactive::Destroy : Interactive::Rescure);
            for (int i = 1; i < levels->Target(); ++i) Send(Condition::Enemy, Interactive::Destroy);
        } else {
            Send(Condition::Hero, Interactive::Destroy);
        }
        run.Step(1.0f);
    }
    template <class P>
    P* Open() const {
        UIManagerSystem* ui = UIManagerSystem::Instance();
        for (Panel* p : ui->ActivingPanels())
            if (auto* panel = dynamic_cast<P*>(p)) return panel;
        return nullptr;
    }
};
