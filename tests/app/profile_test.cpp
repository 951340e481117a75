// pinfall profile, run as a player's script would run it: a summary of a stored profile as the
// game would see it at launch, reading that leaves the files as they were, settings changed in
// one run and read back in the next, and mistakes that change nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/other_config_ingame.h"
#include "data/player_data.h"
#include "data/setting_data.h"
#include "engine/json.h"
#include "engine/json_value.h"
#include "run_pinfall.h"

namespace fs = std::filesystem;

namespace {

// What --json prints.
struct Output {
    PlayerData profile;
    SettingData settings;
    OtherConfigIngame config;
    double soundEffectVolume = -1;
    double backgroundVolume = -1;
    void Fields(engine::Archive& a) {
        a.Field("profile", profile);
        a.Field("settings", settings);
        a.Field("config", config);
        a.Field("soundEffectVolume", soundEffectVolume);
        a.Field("backgroundVolume", backgroundVolume);
    }
};

using Ran = pinfall_run::Result;
using pinfall_run::ReadAll;

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The summary's lines by name: "hearts        3 of 3, full" → {"hearts", "3 of 3, full"}.
std::map<std::string, std::string> Summary(const std::string& text) {
    std::map<std::string, std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const size_t gap = line.find("  ");
        EXPECT_NE(gap, std::string::npos) << line;
        if (gap == std::string::npos) continue;
        lines[line.substr(0, gap)] = line.substr(line.find_first_not_of(' ', gap));
    }
    return lines;
}

class ProfileTest : public ::testing::Test {
protected:
    fs::path dir, data;

    void SetUp() override {
        dir = fs::temp_directory_path() / ("pinfall_profile_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "home");
        data = dir / "data";
    }
    void TearDown() override { fs::remove_all(dir); }

    Ran Run(std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
        args.insert(args.begin(), {"profile", "--data-dir", data.string()});
        return pinfall_run::Run(dir, args, env);
    }

    // A successful run's summary lines.
    std::map<std::string, std::string> RunSummary(std::vector<std::string> args = {}) {
        Ran r = Run(std::move(args));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return Summary(r.out);
    }

    // A successful --json run, parsed.
    Output RunJson(std::vector<std::string> args = {}, std::map<std::string, std::string> env = {}) {
        args.push_back("--json");
        Ran r = Run(std::move(args), std::move(env));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Output o;
        std::string error;
        EXPECT_TRUE(engine::FromJson(r.out, o, &error, true)) << error << "\n" << r.out;
        return o;
    }

    // A stored profile: the records as the game writes them, each one JSON text in the store.
    void Store(std::string player, std::string config = "") {
        fs::create_directories(data);
        std::ofstream(data / "prefs.json") << engine::WriteJson([&](engine::Archive& a) {
            a.Field("PD", player);
            if (!config.empty()) a.Field("CG", config);
        });
    }
    std::string Stored() { return ReadAll(data / "prefs.json"); }
};

TEST_F(ProfileTest, AFreshProfileReadsAsNewAndNothingIsMade) {
    const auto lines = RunSummary();
    EXPECT_EQ(lines.at("level").rfind("1 (highest unlocked 1; ", 0), 0u) << lines.at("level");
    EXPECT_EQ(lines.at("coins"), "0");
    EXPECT_EQ(lines.at("IQ"), "50");
    EXPECT_EQ(lines.at("hearts"), "3 of 3, full");
    EXPECT_EQ(lines.at("immunity"), "none");
    EXPECT_EQ(lines.at("pet"), "none");
    EXPECT_EQ(lines.at("pets"), "none");
    for (const char* on : {"sound", "music", "vibrate"}) EXPECT_EQ(lines.at(on), "on") << on;
    EXPECT_EQ(lines.at("sound-volume"), "1");
    EXPECT_EQ(lines.at("music-volume"), "1");

    Output o = RunJson();
    EXPECT_EQ(o.profile.Heart(), 3);
    EXPECT_EQ(o.profile.IQ(), 50);
    EXPECT_EQ(o.profile.Heroes().CurrentHeroSelect(), 0);
    EXPECT_EQ(o.profile.Pets().CurrentPetSelect(), -1);
    EXPECT_TRUE(o.settings.Sound());
    EXPECT_EQ(o.config.TimePlayPerDay(), 0) << "a read is no launch";
    EXPECT_EQ(o.soundEffectVolume, 1);
    EXPECT_FALSE(fs::exists(data)) << "reading made the data folder";
}

// A profile last saved long ago: the summary credits the hearts earned since, as the game's
// start would, and names what the profile owns; the stored records stay exactly as they were.
TEST_F(ProfileTest, TheSummaryIsTheProfileAtLaunchAndReadingChangesNothing) {
    Store(R"({"coin": 120, "level": 2, "levelUnlocked": 4, "heart": 0, "updateHeartTime": 1000, "reh": 900,
              "iq": 61, "hr": {"ch": 0, "hr": [{"id": 0, "cs": 3, "lss": [0, 3]}]},
              "pt": {"cp": 4, "hr": [{"id": 0, "cs": 2, "lss": [0, 2]}, {"id": 4, "cs": 1, "lss": [0, 1]}]}})",
          R"({"tpd": 4, "ldpg": 1000, "lgs": 14})");
    const std::string before = Stored();

    const auto lines = RunSummary();
    EXPECT_EQ(lines.at("level").rfind("3 (highest unlocked 5; ", 0), 0u) << lines.at("level");
    EXPECT_EQ(lines.at("coins"), "120");
    EXPECT_EQ(lines.at("IQ"), "61");
    EXPECT_EQ(lines.at("hearts"), "3 of 3, full");
    EXPECT_EQ(lines.at("hero"), "Knight, skin Samurai");
    EXPECT_EQ(lines.at("hero skins"), "Knight: Knight, Samurai");
    EXPECT_EQ(lines.at("pet"), "Fairy, skin Moon Fairy");
    EXPECT_EQ(lines.at("pets"), "Dragon: Red Dragon, Night Dragon; Fairy: Spring Fairy, Moon Fairy");
    EXPECT_EQ(Stored(), before);

    // The raw records are what is stored, not what the game would make of them.
    Output o = RunJson();
    EXPECT_EQ(o.profile.Heart(), 0);
    EXPECT_EQ(o.config.TimePlayPerDay(), 4);
    RunSummary();
    EXPECT_EQ(Stored(), before) << "every read leaves the file byte for byte";

    // A damaged store is not moved aside or repaired by a read either; it reads as fresh.
    std::ofstream(data / "prefs.json") << "{\"PD\": ";
    Ran r = Run({});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Summary(r.out).at("coins"), "0");
    EXPECT_EQ(pinfall_run::Lines(r.err), 1u) << r.err;
    EXPECT_EQ(Stored(), "{\"PD\": ");
    EXPECT_EQ(std::distance(fs::directory_iterator(data), fs::directory_iterator()), 1) << "a file was added";
}

TEST_F(ProfileTest, HeartsShowTheTimeToTheNextOneAndImmunityItsTimeLeft) {
    struct Case {
        std::string player, config;
        const char* hearts;  // a pattern
        const char* immunity;
    };
    const std::string now = std::to_string(Now());
    const Case cases[] = {
        // Counted this very second: the stored rest of the period stands (a slow machine may
        // have passed a second or two).
        {R"({"heart": 1, "updateHeartTime": )" + now + R"(, "reh": 600})", "",
         "1 of 3, next in (10:00|9:5[0-9])", "none"},
        // Immune: the hearts are full whatever is stored.
        {R"({"heart": 0, "updateHeartTime": )" + now + R"(, "reh": 600})", R"({"thi": 299})", "3 of 3, full",
         "4:59 left"},
        // The second experiment group plays with two hearts.
        {R"({"heart": 2})", R"({"scen": "Scenary_1"})", "2 of 2, full", "none"},
    };
    for (const Case& c : cases) {
        Store(c.player, c.config);
        const auto lines = RunSummary();
        EXPECT_TRUE(std::regex_match(lines.at("hearts"), std::regex(c.hearts))) << lines.at("hearts");
        EXPECT_EQ(lines.at("immunity"), c.immunity) << c.config;
    }
}

TEST_F(ProfileTest, SettingsChangedInOneRunAreThereInTheNext) {
    Store(R"({"coin": 7, "heart": 1, "updateHeartTime": 1000, "reh": 900})", R"({"tpd": 2, "ldpg": 1000})");
    const std::string before = Stored();
    const auto changed =
        RunSummary({"--set", "sound=false", "--set=music=off", "--set", "vibrate=No", "--set",
                    "sound-volume=0.25", "--set", "music-volume=0.5", "--set", "music-volume=0.75"});
    EXPECT_EQ(changed.at("sound"), "off");
    EXPECT_EQ(changed.at("music-volume"), "0.75") << "the last of two wins";

    const auto again = RunSummary();
    EXPECT_EQ(again.at("sound"), "off");
    EXPECT_EQ(again.at("music"), "off");
    EXPECT_EQ(again.at("vibrate"), "off");
    EXPECT_EQ(again.at("sound-volume"), "0.25");
    EXPECT_EQ(again.at("music-volume"), "0.75");

    // Only the settings were saved: the profile and the counters are as they were.
    Output o = RunJson();
    EXPECT_EQ(o.profile.Heart(), 1);
    EXPECT_EQ(o.profile.Coin(), 7);
    EXPECT_EQ(o.config.TimePlayPerDay(), 2) << "a change is no launch";
    EXPECT_DOUBLE_EQ(o.soundEffectVolume, 0.25);
    EXPECT_DOUBLE_EQ(o.backgroundVolume, 0.75);
    auto record = [](const std::string& store, const char* key) {
        std::optional<engine::JsonValue> doc = engine::JsonValue::Parse(store);
        const engine::JsonValue* v = doc ? doc->Find(key) : nullptr;
        return v ? v->String() : std::string("(missing)");
    };
    EXPECT_EQ(record(Stored(), "PD"), record(before, "PD"));
    EXPECT_EQ(record(Stored(), "CG"), record(before, "CG"));

    // The volumes are in the store only in enciphered form.
    const std::string stored = Stored();
    EXPECT_EQ(stored.find("Volume"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("0.25"), std::string::npos) << stored;

    // The cipher's key comes from the application identifier: another one cannot read them.
    Output other = RunJson({}, {{"PINFALL_APP_ID", "com.example.other"}});
    EXPECT_EQ(other.backgroundVolume, 1);
    EXPECT_FALSE(other.settings.Music()) << "the plain records are the same store";

    const auto back = RunSummary({"--set", "sound=true", "--set", "sound-volume=0"});
    EXPECT_EQ(back.at("sound"), "on");
    EXPECT_EQ(back.at("sound-volume"), "0");
}

TEST_F(ProfileTest, OnAndOffTakeTheUsualSpellings) {
    const std::pair<const char*, bool> spellings[] = {{"true", true}, {"FALSE", false}, {"on", true},
                                                      {"Off", false}, {"yes", true},    {"NO", false},
                                                      {"1", true},    {"0", false}};
    for (const auto& [text, on] : spellings) {
        Output o = RunJson({"--set", std::string("vibrate=") + text});
        EXPECT_EQ(o.settings.Vibrate(), on) << text;
    }
}

// Every setting the summary shows is one --set takes and the help lists, with its values.
TEST_F(ProfileTest, TheHelpListsEverySettingTheSummaryShows) {
    Ran help = pinfall_run::Run(dir, {"profile", "--help"});
    ASSERT_EQ(help.exitCode, 0);
    const std::map<std::string, const char*> values = {{"sound", "on or off"},
                                                       {"music", "on or off"},
                                                       {"vibrate", "on or off"},
                                                       {"sound-volume", "0 to 1"},
                                                       {"music-volume", "0 to 1"}};
    const auto lines = RunSummary();
    for (const auto& [name, takes] : values) {
        EXPECT_TRUE(lines.count(name)) << name << " is not in the summary";
        EXPECT_TRUE(std::regex_search(help.out, std::regex("\n  " + name + " +" + takes + " ")))
            << name << "\n"
            << help.out;
    }
    EXPECT_NE(help.out.find("soundEffectVolume"), std::string::npos) << "the --json name of sound-volume";
}

TEST_F(ProfileTest, AMistakeExitsTwoWithOneLineAndChangesNothing) {
    RunSummary({"--set", "music-volume=0.5"});
    const std::string before = Stored();
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--set", "loud=true"}, "unknown setting 'loud'"},
        {{"--set", "sound=maybe"}, "'sound' takes on or off"},
        {{"--set", "vibrate=2"}, "'vibrate' takes on or off"},
        {{"--set", "music-volume=1.5"}, "from 0 to 1"},
        {{"--set", "sound-volume=-0.1"}, "from 0 to 1"},
        {{"--set", "sound-volume=0.5x"}, "from 0 to 1"},
        {{"--set", "sound-volume=nan"}, "from 0 to 1"},
        {{"--set", "sound-volume="}, "from 0 to 1"},
        {{"--set", "music"}, "NAME=VALUE"},
        {{"--set"}, "needs a value"},
        {{"--level", "3"}, "unknown option '--level'"},
        // A good change before a bad one is not applied either.
        {{"--set", "sound=false", "--set", "music-volume=2"}, "'music-volume'"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        Ran r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << "\n" << r.err;
        EXPECT_EQ(r.err.rfind("pinfall: profile: ", 0), 0u) << shown << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << shown << "\n" << r.err;
        EXPECT_EQ(Stored(), before) << shown;
    }
    const auto lines = RunSummary();
    EXPECT_EQ(lines.at("sound"), "on");
    EXPECT_EQ(lines.at("music-volume"), "0.5");
}

}  // namespace
