// Two runs alive in one process share nothing: each has its own managers, saved records, screen
// flags, event dispatcher and log switches, whichever of them is being played.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "core/morvo_logs.h"
#include "core/pool_manager.h"
#include "core/screen_flow.h"
#include "data/saver_data.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "event_recorder.h"
#include "level/level_manager.h"
#include "level/resources_data.h"
#include "session.h"
#include "ui/ui_manager_system.h"

namespace {

// The clock is declared before the session because members are built in that order and destroyed
// in reverse: the session is handed the clock's address and must not outlive it.
struct BootedRun {
    engine::ManualClock clock;
    Session session;
    explicit BootedRun(uint64_t seed) : session(Options(seed, clock)) {}
    // Static, since it runs while the session member is still being built; the clock is passed in
    // because it already exists by then.
    static SessionOptions Options(uint64_t seed, engine::ManualClock& clock) {
        SessionOptions o;
        o.assetsRoot = PINFALL_ASSETS_DIR;
        o.seed = seed;
        o.clock = &clock;
        o.boot = true;
        return o;
    }
};

TEST(TwoRuns, ShareNoManagerRecordFlagOrListener) {
    // Declared before the runs so that messages logged while they boot are captured as well.
    engine::LogCapture logs;
    BootedRun a(1);
    BootedRun b(2);
    ASSERT_TRUE(a.session.Booted());
    ASSERT_TRUE(b.session.Booted());

    // The static calls below act on whichever run is current, so this must come before them.
    a.session.MakeCurrent();
    LevelManager* levelsA = LevelManager::Instance();
    PoolManager* poolA = PoolManager::Instance();
    SaverData::SetCoin(777);
    ScreenFlow::SetIsLock(true);
    Morvo::Logs::Settings().ObserverLogEnable = true;
    // The recorder listens on the dispatcher of the run that is current when it is built, which is
    // why it stands after a is made current and before b is.
    testing_support::EventRecorder<EventKey::CoinChanged> heardInA;

    b.session.MakeCurrent();
    EXPECT_NE(LevelManager::Instance(), levelsA);
    EXPECT_NE(PoolManager::Instance(), poolA);
    // Being different from a's manager does not yet show whose it is; this ties the manager to b's
    // own runtime.
    EXPECT_EQ(&LevelManager::Instance()->GetGameObject().GetRuntime(), &b.session.Runtime());
    EXPECT_NE(SaverData::Coin(), 777);
    EXPECT_FALSE(ScreenFlow::IsLock());
    EXPECT_FALSE(Morvo::Logs::Settings().ObserverLogEnable);
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::CoinChanged{5});
    EXPECT_EQ(heardInA.size(), 0u) << "an event of one run reached the other";

    // Frames of each run find their own state even when the other was made current last.
    for (int i = 0; i < 10; ++i) {
        // No MakeCurrent between the frames: b is still current when a's first frame runs, so each
        // frame has to switch to its own run.
        a.session->Frame(0.02f);
        b.session->Frame(0.02f);
    }
    a.session.MakeCurrent();
    EXPECT_EQ(SaverData::Coin(), 777);
    EXPECT_TRUE(ScreenFlow::IsLock());
    EXPECT_EQ(LevelManager::Instance(), levelsA);

    // Placing a level in one run leaves the other's screen empty.
    levelsA->LoadLevel(0, false, true);
    ASSERT_NE(levelsA->LevelGo(), nullptr);
    b.session.MakeCurrent();
    EXPECT_EQ(LevelManager::Instance()->LevelGo(), nullptr);
    // A lookup that made up an empty manager would also satisfy the pointer comparisons above, so
    // the log has to rule that out.
    EXPECT_FALSE(logs.Contains("not found! Create empty instance")) << logs.Text();
}

TEST(TwoRuns, TheOneLeftGoesOnWhenTheOtherEnds) {
    // Held by pointer so that it can end while b, an ordinary local, goes on.
    auto a = std::make_unique<BootedRun>(1);
    BootedRun b(2);
    // b is already current when a ends, so the end of a must neither clear nor replace the current
    // run.
    b.session.MakeCurrent();
    SaverData::SetCoin(42);
    a.reset();
    // The surviving run is the one being played now, its managers and records intact.
    EXPECT_EQ(engine::Runtime::Current(), &b.session.Runtime());
    EXPECT_EQ(SaverData::Coin(), 42);
    ASSERT_NE(LevelManager::Instance(), nullptr);
    LevelManager::Instance()->LoadLevel(0, false, true);
    b.session->RunFor(0.5f);
    EXPECT_NE(LevelManager::Instance()->LevelGo(), nullptr);
}

TEST(TwoRuns, ABootedRunHasEveryManagerTheGameLooksFor) {
    engine::LogCapture logs;
    BootedRun run(1);
    EXPECT_NE(run.session->FindObjectOfType<PoolManager>(), nullptr);
    EXPECT_NE(run.session->FindObjectOfType<ResourcesData>(), nullptr);
    EXPECT_NE(run.session->FindObjectOfType<UIManagerSystem>(), nullptr);
    EXPECT_NE(run.session->FindObjectOfType<LevelManager>(), nullptr);
    LevelManager::Instance()->LoadLevel(0, false, true);
    // A second of play gives lookups made during frames, not just those at boot, the chance to log
    // a warning.
    run.session->RunFor(1.0f);
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Warning, "not found")) << logs.Text();
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Error, "")) << logs.Text();
}

}  // namespace
