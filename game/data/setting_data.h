#pragma once
// Sound, music and vibration switches, stored as one JSON text. All on for a new player.
#include "engine/serialize.h"

class SettingData {
public:
    bool Sound() const { return sound; }
    void SetSound(bool v) { sound = v; }
    bool Music() const { return music; }
    void SetMusic(bool v) { music = v; }
    bool Vibrate() const { return vibrate; }
    void SetVibrate(bool v) { vibrate = v; }

    void Fields(engine::Archive& a) {
        a.Field("sound", sound);
        a.Field("music", music);
        a.Field("vibrate", vibrate);
    }

private:
    bool sound = true;
    bool music = true;
    bool vibrate = true;
};
