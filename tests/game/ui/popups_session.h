#pragma once
// The booted game, headless, over the repository's assets: the game scene with its managers and
// the real screen templates, a profile of its own (in memory, or in a data folder to restart
// from), and taps played on the screens' elements at the fixed step.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "core/morvo_logs.h"
#include "data/saver_data.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "event_recorder.h"
#include "level/level_manager.h"
#include "services/admanager.h"
#include "test_runtime.h"
#include "ui/ui_manager_system.h"

namespace screens_testing {

template <class T>
using Recorder = testing_support::EventRecorder<T>;

class GameSession {
public:
    explicit GameSession(std::string dataDir = {}) { Start(std::move(dataDir)); }

    // A new launch over the same data folder (the old run quits and saves first).
    void Restart() {
        const std::string dir = folder;
        Quit();
        Start(dir);
    }
    void Quit() {
        if (!run) return;
        (*run)->Quit();
        run.reset();
    }

    engine::Runtime& Run() { return **run; }
    UIManagerSystem* Ui() { return UIManagerSystem::Instance(); }
    LevelManager* Levels() { return LevelManager::Instance(); }
    admanager* Ads() { return admanager::Instance(); }

    void Step(float seconds) { run->Step(seconds); }

    void PlayLevel(int level) {
        Levels()->LoadLevel(level, false, true);
        Step(0.1f);
    }
    void EndLevel(bool win) {
        LevelManager* levels = Levels();
        auto send = [](Condition type, Interactive what) {
            Morvo::EventDispatcher::Instance()->Dispatch(EventKey::EffectToObject{type, what});
        };
        if (win) {
            const bool enemy = levels->Condition() == Condition::Enemy;
            for (int i = 0; i < levels->Target(); ++i)
                send(levels->Condition(), enemy ? Interactive::Destroy : Interactive::Rescure);
        } else {
            send(Condition::Hero, Interactive::Destroy);
        }
    }

    // The panel of that class open in front or behind, or nullptr.
    template <class P>
    P* Open() {
        for (Panel* p : Ui()->ActivingPanels())
            if (auto* panel = dynamic_cast<P*>(p)) return panel;
        return nullptr;
    }

    static engine::GameObject* Part(const engine::Component& panel, const std::string& path) {
        engine::Transform* t = panel.GetGameObject().GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? &t->Owner() : nullptr;
    }
    template <class T>
    static T* Part(const engine::Component& panel, const std::string& path) {
        engine::GameObject* g = Part(panel, path);
        T* c = g ? g->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return c;
    }
    static std::string TextOf(const engine::Component& panel, const std::string& path) {
        auto* text = Part<engine::ui::Text>(panel, path);
        return text ? text->Shown() : std::string();
    }

    // A press and a release on the middle of an element, as a finger would give them.
    void Tap(const engine::Component& panel, const std::string& path) {
        auto* rect = Part<engine::ui::RectTransform>(panel, path);
        if (!rect) return;
        const engine::Rect r = rect->ScreenRect();
        TapAt({r.x + r.width / 2, r.y + r.height / 2});
    }
    void TapAt(engine::Vec2 at) {
        Pointer(engine::PointerPhase::Down, at);
        Pointer(engine::PointerPhase::Up, at);
    }
    void Pointer(engine::PointerPhase phase, engine::Vec2 at) {
        Run().GetInput().Push(engine::PointerInput{phase, at});
        Step(engine::Time::kFixedDeltaTime);
    }

    engine::LogCapture logs;

private:
    void Start(std::string dataDir) {
        folder = std::move(dataDir);
        run = std::make_unique<testing_support::TestRun>(PINFALL_ASSETS_DIR, 1, folder, true);
        // The advert stand-in and the analytics hooks only report through the diagnostic log.
        Morvo::Logs::Settings().LogEnable = true;
        Step(engine::Time::kFixedDeltaTime);
    }

    std::string folder;
    std::unique_ptr<testing_support::TestRun> run;
};

// A data folder of the test's own, removed when the test ends.
class DataFolder {
public:
    explicit DataFolder(const std::string& name)
        : path(std::filesystem::path(::testing::TempDir()) / ("pinfall_" + name)) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string Path() const { return path.string(); }

private:
    std::filesystem::path path;
};

}  // namespace screens_testing
