// pinfall profile, run as a player's script would run it: the first launch's records, a
// setting changed in one run and read back in the next, and mistakes that change nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/other_config_ingame.h"
#include "data/player_data.h"
#include "data/setting_data.h"
#include "engine/json.h"
#include "run_pinfall.h"

namespace fs = std::filesystem;

namespace {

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

    Ran Run(std::vector<std::string> args, std::vector<std::string> env = {}) {
        args.insert(args.begin(), {"profile", "--data-dir", data.string()});
        std::map<std::string, std::string> vars;
        for (const auto& e : env) {
            auto eq = e.find('=');
            vars[e.substr(0, eq)] = eq == std::string::npos ? std::string() : e.substr(eq + 1);
        }
        return pinfall_run::Run(dir, args, vars);
    }

    // A successful run and its parsed output.
    Output RunOk(std::vector<std::string> args = {}, std::vector<std::string> env = {}) {
        Ran r = Run(std::move(args), std::move(env));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Output o;
        std::string error;
        EXPECT_TRUE(engine::FromJson(r.out, o, &error, true)) << error << "\n" << r.out;
        return o;
    }
};

TEST_F(ProfileTest, AFirstLaunchShowsFreshRecordsOneLaunchAndFullVolumes) {
    Output o = RunOk();
    EXPECT_EQ(o.profile.Heart(), 3);
    EXPECT_EQ(o.profile.IQ(), 50);
    EXPECT_EQ(o.profile.LevelUnlocked(), 0);
    EXPECT_EQ(o.profile.Heroes().CurrentHeroSelect(), 0);
    EXPECT_EQ(o.profile.Pets().CurrentPetSelect(), -1);
    EXPECT_TRUE(o.settings.Sound());
    EXPECT_TRUE(o.settings.Music());
    EXPECT_TRUE(o.settings.Vibrate());
    EXPECT_EQ(o.config.TimePlayPerDay(), 1);
    EXPECT_EQ(o.config.LevelGetSkin(), 14);
    EXPECT_EQ(o.config.Scenary(), "");
    EXPECT_GT(o.config.LastDayPlayGame(), 0);
    // The gift rebuild put the skin every profile owns on the skip list.
    EXPECT_EQ(o.config.GiftSkipID(), std::vector<std::string>{"h00"});
    EXPECT_EQ(o.soundEffectVolume, 1);
    EXPECT_EQ(o.backgroundVolume, 1);
    EXPECT_TRUE(fs::exists(data / "prefs.json"));
}

TEST_F(ProfileTest, SettingsChangedInOneRunAreThereInTheNext) {
    Output changed = RunOk({"--set", "sound=false", "--set=music=false", "--set", "vibrate=false", "--set",
                            "sound-volume=0.25", "--set", "music-volume=0.5", "--set", "music-volume=0.75"});
    EXPECT_FALSE(changed.settings.Sound());
    EXPECT_DOUBLE_EQ(changed.backgroundVolume, 0.75) << "the last of two wins";

    Output again = RunOk();
    EXPECT_FALSE(again.settings.Sound());
    EXPECT_FALSE(again.settings.Music());
    EXPECT_FALSE(again.settings.Vibrate());
    EXPECT_DOUBLE_EQ(again.soundEffectVolume, 0.25);
    EXPECT_DOUBLE_EQ(again.backgroundVolume, 0.75);
    EXPECT_EQ(again.config.TimePlayPerDay(), 2) << "every run is a launch";

    // The volumes are in the store only in enciphered form.
    const std::string stored = ReadAll(data / "prefs.json");
    EXPECT_EQ(stored.find("Volume"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("0.25"), std::string::npos) << stored;

    // The cipher's key comes from the application identifier: another one cannot read them.
    Output other = RunOk({}, {"PINFALL_APP_ID=com.example.other"});
    EXPECT_EQ(other.backgroundVolume, 1);
    EXPECT_FALSE(other.settings.Music()) << "the plain records are the same store";

    Output back = RunOk({"--set", "sound=true", "--set", "sound-volume=0"});
    EXPECT_TRUE(back.settings.Sound());
    EXPECT_EQ(back.soundEffectVolume, 0);
}

TEST_F(ProfileTest, AMistakeExitsTwoWithOneLineAndChangesNothing) {
    RunOk({"--set", "music-volume=0.5"});
    const std::string before = ReadAll(data / "prefs.json");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--set", "loud=true"}, "unknown setting 'loud'"},
        {{"--set", "sound=yes"}, "'sound' takes true or false"},
        {{"--set", "vibrate=TRUE"}, "'vibrate' takes true or false"},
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
        EXPECT_EQ(r.err.rfind("pinfall: ", 0), 0u) << shown << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << shown << "\n" << r.err;
        EXPECT_EQ(ReadAll(data / "prefs.json"), before) << shown;
    }
    Output o = RunOk();
    EXPECT_TRUE(o.settings.Sound());
    EXPECT_DOUBLE_EQ(o.backgroundVolume, 0.5);
    EXPECT_EQ(o.config.TimePlayPerDay(), 2) << "the refused runs were no launches";
}

}  // namespace
