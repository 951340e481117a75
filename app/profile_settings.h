#pragma once
// The settings `pinfall profile` shows and `--set NAME=VALUE` changes, under one name each: the
// summary prints that name, --set takes it and the help lists it with the values it takes.
#include <string>
#include <vector>

struct ProfileSetting {
    enum class Kind { OnOff, Volume };
    const char* name;  // "sound-volume"
    Kind kind;
    const char* about;     // "the sound effects' volume"
    const char* jsonName;  // where --json shows it: "settings.sound", "soundEffectVolume"
};

const std::vector<ProfileSetting>& ProfileSettings();

struct SettingChange {
    const ProfileSetting* setting = nullptr;
    bool on = false;
    float volume = 0;
};

// NAME=VALUE read into a change; "" when it is one, else the message for the error line.
std::string ParseSettingChange(const std::string& text, SettingChange& out);
// As the settings popup does it: through the sound manager, so the volumes are enciphered.
void ApplySettingChange(const SettingChange& change);
// The value as the summary prints it: "on", "off", or a volume to six places ("0.25").
std::string SettingValue(const ProfileSetting& setting);
// The settings' part of `pinfall profile --help`.
std::string SettingsHelp();
