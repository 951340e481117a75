#pragma once
// A headless run over tests/fixtures with the core components registered, a fresh event
// dispatcher and the diagnostic log switches back at their defaults afterwards.
#include <gtest/gtest.h>

#include "core/core_components.h"
#include "core/event_dispatcher.h"
#include "core/morvo_logs.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/runtime.h"
#include "test_runtime.h"

struct CoreFixture : ::testing::Test {
    testing_support::TestRun run{PINFALL_FIXTURES_DIR};
    engine::LogCapture logs;

    CoreFixture() {
        RegisterCoreComponents(run->Registry());
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
        Morvo::Logs::Settings() = {};
        Morvo::EventDispatcher::Instance();  // made fresh while the diagnostic log is quiet
    }
    ~CoreFixture() override {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
        Morvo::Logs::Settings() = {};
    }
};
