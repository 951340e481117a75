// pinfall profile: the saved profile, settings and counters as the game sees them at launch,
// optionally changed the way the settings popup changes them.
//
//     pinfall profile [--data-dir DIR] [--json] [--set NAME=VALUE ...]
//
// Reading stores nothing: the records are read into a store kept in memory, so the hearts the
// game would credit, the counters a launch moves and any repair of a damaged record all stay
// there. Only --set writes, and then only the settings.
#include <CLI/App.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "data/other_config_ingame.h"
#include "data/player_data.h"
#include "data/saver_data.h"
#include "data/setting_data.h"
#include "engine/json.h"
#include "engine/json_value.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "level/count_down_manager.h"
#include "option_checks.h"
#include "profile_settings.h"
#include "profile_summary.h"
#include "services/sound_manager.h"

namespace {

constexpr const char* kName = "profile";

struct ProfileArgs {
    std::string dataDir;  // empty: the program's
    std::vector<std::string> changes;
    bool json = false;
};

// The record as it was stored, read back through its own class so the output is its JSON.
template <class T>
T Stored(engine::Prefs& prefs, const char* key) {
    T record;
    engine::FromJson(prefs.GetString(key), record);
    return record;
}

std::string StoredJson(engine::Prefs& prefs) {
    PlayerData profile = Stored<PlayerData>(prefs, SaverData::KeyPlayer);
    SettingData settings = Stored<SettingData>(prefs, SaverData::KeySetting);
    OtherConfigIngame config = Stored<OtherConfigIngame>(prefs, SaverData::KeyConfig);
    SoundManager* sound = SoundManager::Instance();
    // Stored as floats; shown to six places so 0.3 reads 0.3 and not its binary neighbour.
    double soundVolume = std::round((sound ? sound->SoundEffectVolume() : 1) * 1e6) / 1e6;
    double musicVolume = std::round((sound ? sound->BackgroundVolume() : 1) * 1e6) / 1e6;
    return engine::WriteJson(
        [&](engine::Archive& a) {
            a.Field("profile", profile);
            a.Field("settings", settings);
            a.Field("config", config);
            a.Field("soundEffectVolume", soundVolume);
            a.Field("backgroundVolume", musicVolume);
        },
        2);
}

// The stored entries copied into the run's own store, which has no file to write to. A file
// the store could not use is left where it is (the game would move it aside) and the profile
// reads as fresh.
void CopyStore(const AppContext& app, engine::Prefs& into) {
    const std::filesystem::path path = std::filesystem::path(app.dataDir) / "prefs.json";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::optional<engine::JsonValue> doc = in ? engine::JsonValue::Parse(text.str()) : std::nullopt;
    if (!doc || !doc->IsObject()) {
        std::fprintf(stderr, "%s: profile: %s cannot be read; showing a fresh profile\n", app.program.c_str(),
                     path.c_str());
        return;
    }
    engine::Prefs file(path.string());
    file.Load();
    for (const auto& [key, value] : file.Entries()) {
        if (const auto* i = std::get_if<int32_t>(&value))
            into.SetInt(key, *i);
        else if (const auto* f = std::get_if<float>(&value))
            into.SetFloat(key, *f);
        else
            into.SetString(key, std::get<std::string>(value));
    }
}

int RunProfile(const AppContext& appIn, const ProfileArgs& args) {
    AppContext app = appIn;
    if (!args.dataDir.empty()) app.dataDir = args.dataDir;
    std::vector<SettingChange> changes;
    for (const std::string& text : args.changes) {
        SettingChange change;
        // Checked by the parser already; read again here into the change itself.
        if (std::string error = ParseSettingChange(text, change); !error.empty())
            return UsageError(app, kName, "--set: " + error);
        changes.push_back(change);
    }
    const bool writes = !changes.empty();
    if (writes && !app.EnsureDataDir()) return 1;

    // The loaders' progress lines and warnings (managers made on first use, outside a scene) are
    // for the game's log, not for this command's reader; errors such as a record kept aside stay.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    SessionOptions options = app.RunOptions();
    if (writes) options.dataDir = app.dataDir;
    Session session(options);
    engine::Runtime& runtime = session.Runtime();
    engine::Prefs& prefs = runtime.GetPrefs();
    if (!writes && !app.dataDir.empty()) CopyStore(app, prefs);

    SaverData::LoadAll();
    // Credits the hearts earned since the last launch, as the game's start does, in memory.
    CountDownManager::Instance();

    if (writes) {
        for (const SettingChange& c : changes) ApplySettingChange(c);
        SaverData::SaveSettingInfo();
        if (!prefs.Save()) {
            std::fprintf(stderr, "%s: cannot save the profile in %s\n", app.program.c_str(),
                         app.dataDir.c_str());
            return 1;
        }
    }
    const std::string text = args.json ? StoredJson(prefs) : ProfileSummary(app.assetsDir);
    runtime.Quit();
    std::fputs(text.c_str(), stdout);
    if (args.json) std::fputc('\n', stdout);
    return 0;
}

CommandRun DefineProfile(CLI::App& command) {
    auto args = std::make_shared<ProfileArgs>();
    command.add_option("--data-dir", args->dataDir, "where the profile is kept (as for pinfall)")
        ->option_text("DIR")
        ->check(option_checks::NonEmpty());
    command.add_flag("--json", args->json, "print the stored records as JSON instead")
        ->disable_flag_override();
    command
        .add_option("--set", args->changes,
                    "change a setting (below); may be given again, the last\nchange of a setting wins")
        ->option_text("NAME=VALUE")
        ->allow_extra_args(false)
        ->check(CLI::Validator(
            [](std::string& text) {
                SettingChange change;
                return ParseSettingChange(text, change);
            },
            ""));
    command.footer(
        "Shows the level, coins, IQ, hearts, skins, pets and settings as the game would see them if\n"
        "it started now. Reading changes nothing; --set changes the settings and saves only them.\n"
        "\n" +
        SettingsHelp() +
        "\n\n"
        "Exit status: 0 shown, 1 the profile could not be saved, 2 a mistake on the command line.");
    return [args](const AppContext& app) { return RunProfile(app, *args); };
}

const CommandRegistration registerProfile{
    {kName, "show the saved profile and settings; --set NAME=VALUE changes a setting", DefineProfile}};

}  // namespace
