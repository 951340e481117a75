// pinfall profile: the saved profile, settings and counters as the game sees them after a
// launch, optionally changed the way the settings popup changes them.
//
//     pinfall profile [--data-dir DIR] [--set NAME=VALUE ...]
//
// It boots exactly as the game scene does (so it counts as a launch for the daily counters),
// applies the settings, saves as the game does at shutdown and prints one JSON object.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands.h"
#include "data/other_config_ingame.h"
#include "data/player_data.h"
#include "data/saver_data.h"
#include "data/setting_data.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "game_components.h"
#include "services/sound_manager.h"
#include "ui/bootstrap.h"

namespace {

enum class Setting { Sound, Music, Vibrate, SoundVolume, MusicVolume };

struct Change {
    Setting setting;
    bool flag = false;
    float volume = 0;
};

constexpr const char* kKnownNames = "sound, music, vibrate, sound-volume, music-volume";

bool ParseFlag(const std::string& text, bool& out) {
    if (text == "true")
        out = true;
    else if (text == "false")
        out = false;
    else
        return false;
    return true;
}

bool ParseVolume(const std::string& text, float& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0 || v > 1) return false;
    out = static_cast<float>(v);
    return true;
}

// NAME=VALUE into a change; an empty string, or the message for the one line of error.
std::string ParseChange(const std::string& text, Change& out) {
    const auto eq = text.find('=');
    if (eq == std::string::npos) return "--set needs NAME=VALUE, got '" + text + "'";
    const std::string name = text.substr(0, eq), value = text.substr(eq + 1);
    if (name == "sound" || name == "music" || name == "vibrate") {
        out.setting = name == "sound" ? Setting::Sound : name == "music" ? Setting::Music : Setting::Vibrate;
        if (!ParseFlag(value, out.flag)) return "'" + name + "' takes true or false, got '" + value + "'";
        return {};
    }
    if (name == "sound-volume" || name == "music-volume") {
        out.setting = name == "sound-volume" ? Setting::SoundVolume : Setting::MusicVolume;
        if (!ParseVolume(value, out.volume))
            return "'" + name + "' takes a number from 0 to 1, got '" + value + "'";
        return {};
    }
    return "unknown setting '" + name + "' (known: " + kKnownNames + ")";
}

// As the settings popup does it: through the sound manager, so the volumes are enciphered.
void Apply(const Change& c) {
    SoundManager* sound = SoundManager::Instance();
    switch (c.setting) {
        case Setting::Sound:
            if (sound)
                sound->SetSoundEffectEnable(c.flag);
            else
                SaverData::SetSound(c.flag);
            break;
        case Setting::Music:
            if (sound)
                sound->SetBackgroundMusicEnable(c.flag);
            else
                SaverData::SetMusic(c.flag);
            break;
        case Setting::Vibrate:
            SaverData::SetVibrate(c.flag);
            break;
        case Setting::SoundVolume:
            if (sound) sound->SetSoundEffectVolume(c.volume);
            break;
        case Setting::MusicVolume:
            if (sound) sound->SetBackgroundVolume(c.volume);
            break;
    }
}

// The record as it was stored, read back through its own class so the output is its JSON.
template <class T>
T Stored(engine::Prefs& prefs, const char* key) {
    T record;
    engine::FromJson(prefs.GetString(key), record);
    return record;
}

int UsageError(const AppContext& app, const std::string& message) {
    std::fprintf(stderr, "%s: %s (see %s --help)\n", app.program.c_str(), message.c_str(),
                 app.program.c_str());
    return 2;
}

int RunProfile(const AppContext& appIn, const std::vector<std::string>& args) {
    AppContext app = appIn;
    std::vector<Change> changes;
    // Everything is checked before anything is booted, so a mistake changes nothing.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i], value;
        bool inlineValue = false;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        if (arg != "--data-dir" && arg != "--set")
            return UsageError(app, "profile: unknown option '" + arg + "'");
        if (!inlineValue) {
            if (i + 1 >= args.size()) return UsageError(app, "profile: option '" + arg + "' needs a value");
            value = args[++i];
        }
        if (value.empty()) return UsageError(app, "profile: option '" + arg + "' needs a value");
        if (arg == "--data-dir") {
            app.dataDir = value;
            continue;
        }
        Change change;
        if (std::string error = ParseChange(value, change); !error.empty())
            return UsageError(app, "profile: " + error);
        changes.push_back(change);
    }
    if (!app.EnsureDataDir()) return 1;

    // The boot's progress lines and warnings (managers made on first use, outside a scene) are
    // for the game's log, not for this command's reader; errors such as a record kept aside stay.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::RuntimeOptions options;
    options.assetsRoot = app.assetsDir;
    options.dataDir = app.dataDir;
    options.appId = app.appId;
    engine::Runtime runtime(options);
    RegisterGameComponents(runtime.Registry());
    runtime.CreateObject("Bootstrap")->AddComponent<Bootstrap>();

    for (const Change& c : changes) Apply(c);
    SaverData::SaveOnShutdown();

    engine::Prefs& prefs = runtime.GetPrefs();
    PlayerData profile = Stored<PlayerData>(prefs, SaverData::KeyPlayer);
    SettingData settings = Stored<SettingData>(prefs, SaverData::KeySetting);
    OtherConfigIngame config = Stored<OtherConfigIngame>(prefs, SaverData::KeyConfig);
    SoundManager* sound = SoundManager::Instance();
    // Stored as floats; shown to six places so 0.3 reads 0.3 and not its binary neighbour.
    double soundVolume = std::round((sound ? sound->SoundEffectVolume() : 1) * 1e6) / 1e6;
    double musicVolume = std::round((sound ? sound->BackgroundVolume() : 1) * 1e6) / 1e6;
    const std::string text = engine::WriteJson(
        [&](engine::Archive& a) {
            a.Field("profile", profile);
            a.Field("settings", settings);
            a.Field("config", config);
            a.Field("soundEffectVolume", soundVolume);
            a.Field("backgroundVolume", musicVolume);
        },
        2);
    runtime.Quit();
    if (!prefs.FilePath().empty() && prefs.Dirty() && !prefs.Save()) {
        std::fprintf(stderr, "%s: cannot save the profile in %s\n", app.program.c_str(), app.dataDir.c_str());
        return 1;
    }
    std::printf("%s\n", text.c_str());
    return 0;
}

const CommandRegistration registerProfile{
    {"profile", "show the saved profile and settings; --set NAME=VALUE changes a setting", RunProfile}};

}  // namespace
