// The analytics hooks and the local service behind them: what a report line holds, that
// nothing is written unless asked for, that a broken file never stops the game, and the
// remote configuration's settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/log.h"
#include "services/analytics_service.h"
#include "services/morvo_events.h"
#include "services/tracking.h"
#include "test_runtime.h"

namespace fs = std::filesystem;
using Morvo::Common::Events;

namespace {

// One report line as written: the event, its version and its parameters.
struct Report {
    std::string event;
    // Starts at 0 while the tests expect 1, so a line that lacks its version cannot pass by
    // accident.
    int version = 0;
    int64_t time = 0;
    std::string text;  // the whole line, for parameter checks
};

// Gives each test a run with its own save folder and reports switched on, and undoes both
// afterwards. The log capture is a member, so it already listens while the constructor body
// creates the run.
struct AnalyticsTest : ::testing::Test {
    fs::path dir;
    std::unique_ptr<testing_support::TestRun> run;
    engine::LogCapture logs;

    AnalyticsTest() {
        // The process id and the test name keep tests running side by side out of each other's
        // files. Clearing the folder first drops anything left by an earlier process with the same
        // id.
        dir = fs::temp_directory_path() / ("pinfall_analytics_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        run = std::make_unique<testing_support::TestRun>(PINFALL_ASSETS_DIR, 1, dir.string());
        AnalyticsService::SetEnabledOverride(true);
    }
    ~AnalyticsTest() override {
        // The override is static and outlives the fixture, so it must be cleared or it would leak
        // into the next test in this process.
        AnalyticsService::SetEnabledOverride(std::nullopt);
        // The run was given this folder, so it is ended before the folder is deleted.
        run.reset();
        fs::remove_all(dir);
    }

    // Parses the file line by line, since each report must be a complete JSON text by itself. A
    // file that does not exist gives an empty list, not a failure.
    std::vector<Report> Reports() const {
        std::vector<Report> out;
        std::ifstream in(dir / AnalyticsService::FileName);
        for (std::string line; std::getline(in, line);) {
            Report r;
            r.text = line;
            std::string error;
            // A line that does not parse fails the test but is still added, so the counts match
            // the lines in the file. The fatal ASSERT form cannot be used in a function that
            // returns a value.
            EXPECT_TRUE(engine::ReadJson(
                line,
                [&](engine::Archive& a) {
                    a.Field("event", r.event);
                    a.Field("version", r.version);
                    a.Field("time", r.time);
                },
                &error))
                << error << "\n"
                << line;
            out.push_back(r);
        }
        return out;
    }
};

TEST(EventTexts, EnumerationsReadInLowerCaseAndUnknownValuesWarn) {
    engine::LogCapture logs;
    EXPECT_EQ(Events::FastToString(Events::Currency::Crystal), "crystal");
    EXPECT_EQ(Events::FastToString(Events::Screen::GamePlay), "game_play");
    EXPECT_EQ(Events::FastToString(Events::Category::Support), "support");
    // Checked before the unknown values are tried, since the same capture holds their warnings
    // afterwards.
    EXPECT_FALSE(logs.Contains("Please set"));
    // A value outside the known names falls back to its number as text and warns with the
    // enumeration's name, so a forgotten entry still gives a usable report.
    EXPECT_EQ(Events::FastToString(static_cast<Events::Currency>(9)), "9");
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "Please set FastToString of Currency enum 9 "));
    EXPECT_EQ(Events::FastToString(static_cast<Events::Screen>(-1)), "-1");
    EXPECT_TRUE(logs.Contains("Please set FastToString of Screen enum -1 "));
}

TEST(EventHooks, EveryHookReturnsWithNoRunAndNoService) {
    // Reports are forced on so that the hooks are not simply stopped by the switch: they have to
    // cope with having no run to write for.
    AnalyticsService::SetEnabledOverride(true);
    Tracking::StartLevel(0);
    Tracking::FinishLevel(0, true, 0);
    Tracking::SkipLevel(0);
    Tracking::AdWatch(0, ContentVideo::FreeLife);
    Tracking::UnlockContent(0, "pet_1");
    Tracking::SendType(RemoteConfigKey::Scenary0);
    Events::Log("x");
    Events::LogException(std::runtime_error("boom"));
    EXPECT_EQ(AnalyticsService::FilePath(), "");
    EXPECT_EQ(AnalyticsService::GetString(RemoteConfigKey::Scenary), RemoteConfigKey::Scenary0);
    AnalyticsService::SetEnabledOverride(std::nullopt);
}

TEST_F(AnalyticsTest, EachHookAppendsOneLineWithItsEventAndParameters) {
    // A fixed clock lets the time of every line be compared exactly.
    run->clock.Set(1'800'000'000);
    Tracking::StartLevel(4);
    Tracking::FinishLevel(4, true, 0);
    Tracking::FinishLevel(5, false, 2);
    Tracking::SkipLevel(6);
    Tracking::AdWatch(7, ContentVideo::SkipLvl);
    Tracking::UnlockContent(8, "hero_3");
    Tracking::SendType("Scenary_0");

    const std::vector<Report> r = Reports();
    // Seven calls must give seven lines in call order, as the names below are matched by index.
    ASSERT_EQ(r.size(), 7u);
    const char* names[] = {"level_start", "level_finish",   "level_finish", "level_skip",
                           "ad_watch",    "content_unlock", "ab_test"};
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].event, names[i]);
        EXPECT_EQ(r[i].version, 1);
        EXPECT_EQ(r[i].time, 1'800'000'000);
    }
    // The closing brace is part of the text looked for, so the level must be the only parameter.
    EXPECT_NE(r[0].text.find(R"("params":{"level":4})"), std::string::npos) << r[0].text;
    // The win with 0 as last argument reads result 1, firstWin 1 and id 0; the loss with 2 below
    // reads 0, 0 and 2. The order of the keys is checked as well.
    EXPECT_NE(r[1].text.find(R"("result":1,"firstWin":1,"id":0)"), std::string::npos) << r[1].text;
    EXPECT_NE(r[2].text.find(R"("level":5,"result":0,"firstWin":0,"id":2)"), std::string::npos) << r[2].text;
    EXPECT_NE(r[4].text.find(R"("type":"skiplvl")"), std::string::npos) << r[4].text;
    EXPECT_NE(r[5].text.find(R"("level":8,"id":"hero_3")"), std::string::npos) << r[5].text;
    EXPECT_NE(r[6].text.find(R"("scenary":"Scenary_0")"), std::string::npos) << r[6].text;
}

TEST_F(AnalyticsTest, TheBuilderKeepsTypesAndLeavesOutEmptyTexts) {
    Events::Log("shop_open", Events::ParameterBuilder::Create()
                                 .Add("coins", 120)
                                 .Add("ratio", 0.5)
                                 .Add("from", "home")
                                 .Add("note", ""));
    Events::Log("tap", "button");  // a bare parameter counts once
    Events::Log("quote", "text", "say \"hi\"\n");
    const std::vector<Report> r = Reports();
    ASSERT_EQ(r.size(), 3u);
    // The whole parameter object is compared, so the numbers must stand without quotes and the
    // empty note must be gone, key included.
    EXPECT_NE(r[0].text.find(R"("params":{"coins":120,"ratio":0.5,"from":"home"})"), std::string::npos)
        << r[0].text;
    EXPECT_NE(r[1].text.find(R"("params":{"button":1})"), std::string::npos) << r[1].text;
    // In this raw string the backslashes are real characters: the file must hold the escaped
    // forms. An unescaped line break would split the report in two and neither half would parse.
    EXPECT_NE(r[2].text.find(R"("text":"say \"hi\"\n")"), std::string::npos) << r[2].text;
}

TEST_F(AnalyticsTest, NothingIsWrittenUnlessReportsAreOn) {
    // Overrides what the fixture switched on. The file must not even be created, which is stricter
    // than finding it empty.
    AnalyticsService::SetEnabledOverride(false);
    Tracking::StartLevel(1);
    Events::Log("anything");
    EXPECT_FALSE(fs::exists(dir / AnalyticsService::FileName));
}

TEST_F(AnalyticsTest, AnUnwritableFileIsReportedOnceAndTheHooksCarryOn) {
    // A folder where the file should be: every append fails.
    fs::create_directories(dir / AnalyticsService::FileName);
    for (int i = 0; i < 3; ++i) Tracking::StartLevel(i);
    // Three failed appends give a single message, so a lasting fault does not flood the log.
    EXPECT_EQ(logs.Count("Cannot write"), 1u) << logs.Text();
    fs::remove_all(dir / AnalyticsService::FileName);
    Tracking::StartLevel(9);
    // One line, not four: reports that failed are dropped, not kept for later, and writing resumes
    // without a restart.
    EXPECT_EQ(Reports().size(), 1u) << "it works again once the file can be written";
}

TEST_F(AnalyticsTest, TheExperimentGroupComesFromTheSettingsFileOrTheDefaults) {
    // With no settings file, this key has a built-in default. For a name without one, such as
    // "Other" below, the caller's fallback is returned.
    EXPECT_EQ(AnalyticsService::GetString(RemoteConfigKey::Scenary), "Scenary_0");
    EXPECT_EQ(AnalyticsService::GetInt(RemoteConfigKey::MaxLives, 3), 3) << "the caller's default";
    EXPECT_EQ(AnalyticsService::GetString("Other", "fallback"), "fallback");

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line asks for it. The new values then apply within the same run.
    std::ofstream(dir / AnalyticsService::RemoteConfigFileName)
        << R"({"Scenary": "Scenary_2", "Max_Life": 2})";
    EXPECT_EQ(AnalyticsService::GetString(RemoteConfigKey::Scenary), "Scenary_2");
    EXPECT_EQ(AnalyticsService::GetInt(RemoteConfigKey::MaxLives, 3), 2);

    // The closing brace is missing, so this is not valid JSON. The answer goes back to the
    // default, not to the Scenary_2 read a moment ago, and a log message says so.
    std::ofstream(dir / AnalyticsService::RemoteConfigFileName) << R"({"Scenary": 7)";
    EXPECT_EQ(AnalyticsService::GetString(RemoteConfigKey::Scenary), "Scenary_0");
    EXPECT_TRUE(logs.Contains("the defaults apply"));
}

}  // namespace
