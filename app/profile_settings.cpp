/*
 * Parses, applies and prints the player's settings around one table of names, which the help and
 * the error messages also list. ParseSettingChange turns text into a change that points at a row
 * of the table, and ApplySettingChange then carries it out by that row's name. Sound and music go
 * through the sound manager when there is one and to SaverData otherwise, while the volumes are
 * reached only through the manager.
 */
#include "profile_settings.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "data/saver_data.h"
#include "option_checks.h"
#include "services/sound_manager.h"

namespace {

using Kind = ProfileSetting::Kind;

bool ParseVolume(const std::string& text, float& out) {
    // strtod skips leading blanks, and for empty text it returns 0 with end already at the
    // terminator, so both are refused before it runs.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The end test refuses trailing text such as 0.5x. NaN compares false with both bounds, so
    // only isfinite stops it. Out is left alone on failure.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0 || v > 1) return false;
    out = static_cast<float>(v);
    return true;
}

std::string Names() {
    std::string names;
    for (const ProfileSetting& s : ProfileSettings())
        names += (names.empty() ? "" : ", ") + std::string(s.name);
    return names;
}

}  // namespace

const std::vector<ProfileSetting>& ProfileSettings() {
    // Built on first use and never changed, so the pointers a SettingChange keeps into it hold for
    // the whole run. ApplySettingChange and SettingValue match these names by their text, so a new
    // or renamed row needs its branch there too.
    static const std::vector<ProfileSetting> settings = {
        {"sound", Kind::OnOff, "sound effects", "settings.sound"},
        {"music", Kind::OnOff, "music", "settings.music"},
        {"vibrate", Kind::OnOff, "vibration", "settings.vibrate"},
        {"sound-volume", Kind::Volume, "the sound effects' volume", "soundEffectVolume"},
        {"music-volume", Kind::Volume, "the music's volume", "backgroundVolume"},
    };
    return settings;
}

std::string ParseSettingChange(const std::string& text, SettingChange& out) {
    // Split at the first equals sign: sound=a=b gives the value a=b, which is then refused.
    const auto eq = text.find('=');
    if (eq == std::string::npos) return "expected NAME=VALUE, got '" + text + "'";
    const std::string name = text.substr(0, eq), value = text.substr(eq + 1);
    // Cleared first, so a change used before cannot carry its old setting past the unknown name
    // test.
    out.setting = nullptr;
    for (const ProfileSetting& s : ProfileSettings())
        if (name == s.name) out.setting = &s;
    if (!out.setting) return "unknown setting '" + name + "' (settings: " + Names() + ")";
    if (out.setting->kind == Kind::OnOff) {
        const std::optional<bool> on = ParseOnOff(value);
        if (!on) return "'" + name + "' takes on or off, got '" + value + "'";
        out.on = *on;
        return {};
    }
    if (!ParseVolume(value, out.volume))
        return "'" + name + "' takes a number from 0 to 1, got '" + value + "'";
    return {};
}

// Needs a change that ParseSettingChange accepted, since the setting pointer is followed at once
// and only the field for its kind was filled in.
void ApplySettingChange(const SettingChange& c) {
    SoundManager* sound = SoundManager::Instance();
    const std::string_view name = c.setting->name;
    if (name == "sound") {
        if (sound)
            sound->SetSoundEffectEnable(c.on);
        else
            SaverData::SetSound(c.on);
    } else if (name == "music") {
        if (sound)
            sound->SetBackgroundMusicEnable(c.on);
        else
            SaverData::SetMusic(c.on);
    } else if (name == "vibrate") {
        SaverData::SetVibrate(c.on);
    } else if (name == "sound-volume") {
        if (sound) sound->SetSoundEffectVolume(c.volume);
    } else if (name == "music-volume") {
        if (sound) sound->SetBackgroundVolume(c.volume);
    }
}

std::string SettingValue(const ProfileSetting& setting) {
    const std::string_view name = setting.name;
    if (setting.kind == Kind::OnOff) {
        const bool on = name == "sound"   ? SaverData::Sound()
                        : name == "music" ? SaverData::Music()
                                          : SaverData::Vibrate();
        return on ? "on" : "off";
    }
    SoundManager* sound = SoundManager::Instance();
    // Without a sound manager a volume reads as 1, full.
    const float v = !sound                   ? 1
                    : name == "sound-volume" ? sound->SoundEffectVolume()
                                             : sound->BackgroundVolume();
    // Stored as floats; shown to six places so 0.3 reads 0.3 and not its binary neighbour.
    char text[32];
    // 0.3 held as a float widens to about 0.300000012, rounds to 300000 millionths and prints as
    // 0.3.
    std::snprintf(text, sizeof text, "%g", std::round(double(v) * 1e6) / 1e6);
    return text;
}

std::string SettingsHelp() {
    std::string out = "Settings, as the summary names them (--set NAME=VALUE):\n";
    for (const ProfileSetting& s : ProfileSettings()) {
        char line[160];
        std::snprintf(line, sizeof line, "  %-14s %-10s %s (%s in --json)\n", s.name,
                      s.kind == Kind::OnOff ? "on or off" : "0 to 1", s.about, s.jsonName);
        out += line;
    }
    out += "On and off may also be written true/false, yes/no or 1/0, in any case.";
    return out;
}
