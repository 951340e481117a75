/*
 * Keeps the switches and sliders for sound, music and vibration in step with the sound manager and
 * the saved settings. Init fills the controls from the current state, a tap flips a setting, and a
 * slider move sets the volume and then redraws its switch. Slider values written from code skip
 * the change notice, so they do not come back through the volume handlers. Without a sound manager
 * the sound and music handlers do nothing, while vibration works from the saved data alone.
 */
#include "ui/setting_popup.h"

#include "data/saver_data.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "services/sound_manager.h"
#include "ui/device_vibration.h"
#include "ui/home_panel.h"
#include "ui/panel_parts.h"
#include "ui/term.h"

#ifndef PINFALL_VERSION
#define PINFALL_VERSION "0"
#endif

namespace {
// A switch turned on over a volume of nothing would stay silent: it comes back at full.
constexpr float kVolumeWhenTurnedOn = 1.0f;
}  // namespace

void SettingPopup::Fields(engine::Archive& a) {
    HeroPanel::Fields(a);
    a.Field("soundButton", soundButton);
    a.Field("musicButton", musicButton);
    a.Field("vibrateButton", vibrateButton);
    a.Field("closeButton", closeButton);
    a.Field("soundOn", soundOn);
    a.Field("soundOff", soundOff);
    a.Field("musicOn", musicOn);
    a.Field("musicOff", musicOff);
    a.Field("vibrateOn", vibrateOn);
    a.Field("vibrateOff", vibrateOff);
    a.Field("soundVolume", soundVolume);
    a.Field("musicVolume", musicVolume);
    a.Field("versionText", versionText);
}

void SettingPopup::Awake() {
    using panel_parts::OnTapAlways;
    OnTapAlways(soundButton, [this] { OnClickSound(); });
    OnTapAlways(musicButton, [this] { OnClickMusic(); });
    OnTapAlways(vibrateButton, [this] { OnClickVibrate(); });
    OnTapAlways(closeButton, [this] { OnClose(); });
    if (engine::ui::Slider* slider = soundVolume.Get())
        slider->OnValueChanged().AddListener([this](float v) { OnSoundVolume(v); });
    if (engine::ui::Slider* slider = musicVolume.Get())
        slider->OnValueChanged().AddListener([this](float v) { OnMusicVolume(v); });
}

void SettingPopup::Init() {
    SoundManager* sound = SoundManager::Instance();
    // With no manager the saved flags still give the switches a state, but the sliders keep the
    // values they had.
    UpdateUISound(sound ? sound->SoundEffectEnable() : SaverData::Sound());
    UpdateUIMusic(sound ? sound->BackgroundMusicEnable() : SaverData::Music());
    // Passing true for init keeps the device from buzzing each time the controls are filled.
    UpdateUIVibrate(SaverData::Vibrate(), true);
    if (sound) {
        if (engine::ui::Slider* slider = soundVolume.Get())
            slider->SetValueWithoutNotify(sound->SoundEffectVolume());
        if (engine::ui::Slider* slider = musicVolume.Get())
            slider->SetValueWithoutNotify(sound->BackgroundVolume());
    }
    panel_parts::SetText(versionText, panel_parts::Localized(*this, Term::version) + " " + PINFALL_VERSION);
}

void SettingPopup::OnClickSound() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    // Zero volume counts as off even when the saved flag is on. Flag on at volume 0 gives turnOn
    // true and the volume goes to 1; flag on at 0.5 gives false and leaves 0.5 in place for the
    // next tap.
    const bool turnOn = !SaverData::Sound() || sound->SoundEffectVolume() <= 0;
    if (turnOn && sound->SoundEffectVolume() <= 0) {
        sound->SetSoundEffectVolume(kVolumeWhenTurnedOn);
        if (engine::ui::Slider* slider = soundVolume.Get())
            slider->SetValueWithoutNotify(kVolumeWhenTurnedOn);
    }
    sound->SetSoundEffectEnable(turnOn);
    UpdateUISound(turnOn);
}

void SettingPopup::OnClickMusic() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    const bool turnOn = !SaverData::Music() || sound->BackgroundVolume() <= 0;
    // Only a volume of zero or less is replaced: music switched off at 0.3 comes back at 0.3.
    if (turnOn && sound->BackgroundVolume() <= 0) {
        sound->SetBackgroundVolume(kVolumeWhenTurnedOn);
        if (engine::ui::Slider* slider = musicVolume.Get())
            slider->SetValueWithoutNotify(kVolumeWhenTurnedOn);
    }
    sound->SetBackgroundMusicEnable(turnOn);
    UpdateUIMusic(turnOn);
}

void SettingPopup::OnClickVibrate() {
    const bool turnOn = !SaverData::Vibrate();
    // Stored before the switch is redrawn, because the redraw may buzz the device and the new
    // setting should be in place by then.
    SaverData::SetVibrate(turnOn);
    UpdateUIVibrate(turnOn, false);
}

void SettingPopup::OnSoundVolume(float value) {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    sound->SetSoundEffectVolume(value);
    // The switch follows the manager's own answer after the change, not the slider value.
    UpdateUISound(sound->SoundEffectEnable());
}

void SettingPopup::OnMusicVolume(float value) {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    sound->SetBackgroundVolume(value);
    UpdateUIMusic(sound->BackgroundMusicEnable());
}

void SettingPopup::UpdateUISound(bool turnOn) {
    soundShown = turnOn;
    panel_parts::Show(soundOn, turnOn);
    panel_parts::Show(soundOff, !turnOn);
}

void SettingPopup::UpdateUIMusic(bool turnOn) {
    musicShown = turnOn;
    panel_parts::Show(musicOn, turnOn);
    panel_parts::Show(musicOff, !turnOn);
}

void SettingPopup::UpdateUIVibrate(bool turnOn, bool init) {
    vibrateShown = turnOn;
    panel_parts::Show(vibrateOn, turnOn);
    panel_parts::Show(vibrateOff, !turnOn);
    // The buzz confirms a tap that turned vibration on; turning it off stays still.
    if (turnOn && !init) DeviceVibration::Vibrate();
}

void SettingPopup::OnClose() {
    panel_parts::Close(*this);
    // The popup closes either way; the home panel is shown only if there is a UI manager.
    if (UIManagerSystem* ui = UIManagerSystem::Instance()) ui->Show<HomePanel>({}, ShowType::DissmissCurrent);
}
