#pragma once
// A headless run with preferences in memory, a fresh event dispatcher and no countdown hooks,
// so each test starts as a first launch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "data/saver_data.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "event_recorder.h"
#include "test_runtime.h"

struct DataFixture : ::testing::Test {
    testing_support::TestRun run;
    engine::LogCapture logs;

    DataFixture() {
        ResetShared();
        SaverData::LoadAll();  // empty store: every record fresh
    }
    ~DataFixture() override { ResetShared(); }

    static void ResetShared() {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
        SaverData::OnHeartChanged() = nullptr;
        SaverData::OnGiftSkipChanged() = nullptr;
    }

    engine::Prefs& Prefs() { return run->GetPrefs(); }

    // What boot does with the saved records.
    static void Launch() {
        SaverData::LoadAll();
        SaverData::UpdateDailyValues();
    }
};

template <class T>
using EventRecorder = testing_support::EventRecorder<T>;
