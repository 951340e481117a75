#pragma once
// A booted game scene without a window, for the screens' rules: the panel manager, the level
// manager and the profile as the game makes them, a screen of any size, presses played through
// the interface's own pointer path, and the log to read what the stand-in services were asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/event_dispatcher.h"
#include "core/morvo_logs.h"
#include "core/screen_flow.h"
#include "data/saver_data.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/ui/rect_transform.h"
#include "level/level_gifts.h"
#include "level/level_manager.h"
#include "level/resources_data.h"
#include "session.h"
#include "ui/ui_manager_system.h"

namespace screens_testing {

inline void ResetShared() {
    if (LevelGifts::Exists()) LevelGifts::Instance()->Dispose();
    if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    SaverData::OnHeartChanged() = nullptr;
    Morvo::Logs::Settings() = {};
}

struct ScreensRun {
    engine::ManualClock clock;
    std::unique_ptr<engine::Backend> backend;
    std::unique_ptr<Session> session;
    engine::LogCapture logs;

    explicit ScreensRun(int width = 540, int height = 960, bool boot = true) {
        ResetShared();
        backend = engine::MakeHeadlessBackend(width, height);
        SessionOptions o;
        o.assetsRoot = PINFALL_ASSETS_DIR;
        o.clock = &clock;
        o.backend = backend.get();
        o.boot = boot;
        session = std::make_unique<Session>(o);
        // The first frame starts the level manager, which opens home.
        if (boot) Step(0.02f);
    }
    ~ScreensRun() {
        session.reset();
        ResetShared();
    }
    engine::Runtime& Run() { return session->Runtime(); }
    engine::Runtime* operator->() { return &session->Runtime(); }
    void Step(float seconds) { Run().RunFor(seconds); }

    static UIManagerSystem& Ui() { return *UIManagerSystem::Instance(); }
    static LevelManager& Levels() { return *LevelManager::Instance(); }
    template <class P>
    static P* Panel() {
        return Ui().GetPanel<P>();
    }
    static bool Open(const ::Panel* p) { return p && p->GetGameObject().ActiveInHierarchy(); }

    engine::GameObject* Element(engine::GameObject& root, const std::string& path) {
        engine::Transform* t = root.GetTransform().Find(path);
        EXPECT_NE(t, nullptr) << "no element " << path << " below " << root.Name();
        return t ? &t->Owner() : nullptr;
    }
    template <class C>
    C* Get(engine::GameObject& root, const std::string& path) {
        engine::GameObject* g = Element(root, path);
        C* c = g ? g->GetComponent<C>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return c;
    }
    // A tap on an element where it is drawn, through the pointer's way into the interface.
    void Tap(engine::GameObject* element) {
        ASSERT_NE(element, nullptr);
        auto* rect = element->GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rect, nullptr) << element->Name();
        const engine::Rect r = rect->ScreenRect();
        const engine::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
        Run().GetInput().Push(engine::PointerInput{engine::PointerPhase::Down, at});
        Run().Frame(0.02f);
        Run().GetInput().Push(engine::PointerInput{engine::PointerPhase::Up, at});
        Run().Frame(0.02f);
    }
    void Tap(engine::GameObject& root, const std::string& path) { Tap(Element(root, path)); }
};

}  // namespace screens_testing
