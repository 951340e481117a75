// The sound manager's two volumes: clamped, kept enciphered, and there again in the next run.
// What the switches and volumes let play is in sound_effects_test and sound_music_test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/event_dispatcher.h"
#include "core/morvo_logs.h"
#include "data/saver_data.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "services/sound_manager.h"
#include "test_runtime.h"

namespace {

// Sets the two volumes through the sound manager and reads them back directly, from the raw stored
// entries and in a later run. The fixture loads the saved data before the manager is first used,
// and resets the log settings and event dispatcher on both sides of a test because they outlive a
// single run. The reload test stays outside the fixture, as it needs two runs, one after the
// other, over the same directory.
struct SoundVolumeTest : ::testing::Test {
    testing_support::TestRun run;
    engine::LogCapture logs;

    SoundVolumeTest() {
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
        Morvo::Logs::Settings() = {};
        SaverData::LoadAll();
    }
    ~SoundVolumeTest() override {
        Morvo::Logs::Settings() = {};
        if (Morvo::EventDispatcher::Exists()) Morvo::EventDispatcher::Instance()->Dispose();
    }
    static SoundManager& Sound() { return *SoundManager::Instance(); }
};

TEST_F(SoundVolumeTest, VolumesStartFullAndAreClampedWhenSet) {
    EXPECT_EQ(Sound().SoundEffectVolume(), 1);
    EXPECT_EQ(Sound().BackgroundVolume(), 1);
    struct Case {
        float set, stored;
    };
    // 1.5 comes back as 1 and -0.2 as 0, while 0.35 and the two ends pass through unchanged.
    for (const Case c : {Case{1.5f, 1}, Case{-0.2f, 0}, Case{0.35f, 0.35f}, Case{0, 0}, Case{1, 1}}) {
        Sound().SetBackgroundVolume(c.set);
        Sound().SetSoundEffectVolume(c.set);
        EXPECT_FLOAT_EQ(Sound().BackgroundVolume(), c.stored) << c.set;
        EXPECT_FLOAT_EQ(Sound().SoundEffectVolume(), c.stored) << c.set;
    }
}

TEST_F(SoundVolumeTest, VolumesAreEncipheredInTheStore) {
    Sound().SetSoundEffectVolume(0.25f);
    Sound().SetBackgroundVolume(0.75f);
    for (const auto& [key, value] : run->GetPrefs().Entries()) {
        EXPECT_EQ(key.find("Volume"), std::string::npos) << key;
        if (const auto* text = std::get_if<std::string>(&value)) {
            EXPECT_EQ(text->find("0.25"), std::string::npos) << key;
        }
    }
    // The key is changed as well as the value, so looking it up by its plain name finds nothing,
    // yet the manager still reads 0.25 back.
    EXPECT_FALSE(run->GetPrefs().HasKey(SoundManager::KeySoundEffectVolume));
    EXPECT_FLOAT_EQ(Sound().SoundEffectVolume(), 0.25f);
}

TEST(SoundVolumeStore, AVolumeSurvivesASaveAndAReload) {
    // The process id keeps test processes running side by side out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pinfall_volume_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        // The inner block ends this run before the next one opens the same directory.
        testing_support::TestRun run(PINFALL_ASSETS_DIR, 1, dir.string());
        SaverData::LoadAll();
        SoundManager::Instance()->SetBackgroundVolume(0.4f);
        SaverData::SaveOnShutdown();
    }
    {
        testing_support::TestRun run(PINFALL_ASSETS_DIR, 1, dir.string());
        // 0.4 differs from the starting volume of 1, so a lost value cannot pass for a saved one.
        EXPECT_FLOAT_EQ(SoundManager::Instance()->BackgroundVolume(), 0.4f);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
