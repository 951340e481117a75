#pragma once
// The settings popup: sound, music and vibration switches, the two volumes and the version. Each
// change is made through the store the game keeps it in (the switches in the saved settings,
// the volumes in the enciphered preferences), so it survives the next launch.
#include <any>

#include "core/hero_panel.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/serialize.h"

namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui

class SettingPopup : public HeroPanel {
    ENGINE_COMPONENT(SettingPopup)
public:
    void Fields(engine::Archive& a) override;

    // Shows the settings as they are now (run each time the popup opens).
    void Init();
    void OnClickSound();
    void OnClickMusic();
    void OnClickVibrate();
    void OnSoundVolume(float value);
    void OnMusicVolume(float value);
    // The close button: the popup goes and the home screen comes back.
    void OnClose();

    void UpdateUISound(bool turnOn);
    void UpdateUIMusic(bool turnOn);
    // Turning vibration on buzzes once, unless it is only being shown as it already was.
    void UpdateUIVibrate(bool turnOn, bool init);

    bool SoundShownOn() const { return soundShown; }
    bool MusicShownOn() const { return musicShown; }
    bool VibrateShownOn() const { return vibrateShown; }

protected:
    void Awake() override;
    void OnEnable() override { Init(); }

private:
    engine::Ref<engine::ui::Button> soundButton;
    engine::Ref<engine::ui::Button> musicButton;
    engine::Ref<engine::ui::Button> vibrateButton;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::GameObject> soundOn;
    engine::Ref<engine::GameObject> soundOff;
    engine::Ref<engine::GameObject> musicOn;
    engine::Ref<engine::GameObject> musicOff;
    engine::Ref<engine::GameObject> vibrateOn;
    engine::Ref<engine::GameObject> vibrateOff;
    engine::Ref<engine::ui::Slider> soundVolume;
    engine::Ref<engine::ui::Slider> musicVolume;
    engine::Ref<engine::ui::Text> versionText;

    bool soundShown = false;
    bool musicShown = false;
    bool vibrateShown = false;
};
