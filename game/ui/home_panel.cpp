/*
 * Runs the home screen: it shows the level reached, counts its own openings to raise a badge, and
 * sends button presses on to popups or into a level. Awake hooks the buttons, OnEnable does the
 * counting, and Show refreshes the label and swaps the music. Progress, hearts and the player's
 * group come from SaverData and are read when needed, not cached. The opening count is kept in the
 * preferences, so it carries over between runs.
 */
#include "ui/home_panel.h"

#include <cmath>
#include <string>

#include "data/saver_data.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/skeleton.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/localization.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "level/constants.h"
#include "level/level_manager.h"
#include "level/resources_data.h"
#include "services/admanager.h"
#include "services/sound_manager.h"
#include "services/tracking.h"
#include "ui/bonus_life_popup.h"
#include "ui/select_level_panel.h"
#include "ui/setting_popup.h"
#include "ui/ui_manager_system.h"

namespace {
template <class F>
void Hook(engine::ui::Button* button, engine::Ref<HomePanel> home, F action) {
    if (!button) return;
    button->OnClick().AddListener([home, action] {
        // The panel is resolved at the click, so a button that outlives it does nothing.
        if (HomePanel* h = home.Get()) (h->*action)();
    });
}
}  // namespace

void HomePanel::Fields(engine::Archive& a) {
    Panel::Fields(a);
    a.Field("animator", animator);
    a.Field("settingButton", settingButton);
    a.Field("startGameButton", startGameButton);
    a.Field("buttonShop", buttonShop);
    a.Field("buttonSelectLevel", buttonSelectLevel);
    a.Field("bonusCoinButton", bonusCoinButton);
    a.Field("levelText", levelText);
    a.Field("animDefault", animDefault);
    a.Field("animIdle", animIdle);
    a.Field("animOut", animOut);
    a.Field("number", number);
    a.Field("firstTime", firstTime);
    a.Field("notification", notification);
    a.Field("comingSoon", comingSoon);
}

void HomePanel::Awake() {
    engine::Ref<HomePanel> self(this);
    Hook(settingButton.Get(), self, &HomePanel::OpenSettingPopup);
    Hook(startGameButton.Get(), self, &HomePanel::StartGame);
    Hook(buttonShop.Get(), self, &HomePanel::ButtonShop);
    Hook(buttonSelectLevel.Get(), self, &HomePanel::ButtonSelectLevel);
    Hook(bonusCoinButton.Get(), self, &HomePanel::OpenShopCoin);
    // The strip stays off until ButtonShop turns it on.
    if (engine::ui::CanvasGroup* strip = comingSoon.Get()) strip->GetGameObject().SetActive(false);
}

void HomePanel::OnEnable() {
    engine::Prefs& prefs = GetGameObject().GetRuntime().GetPrefs();
    // A missing preference reads as 1, so the first opening is number 1.
    const float stored = prefs.GetFloat(OpeningsKey, 1);
    number = stored;
    // On opening 3 the badge comes on and number becomes 4, while the preference is written from
    // stored, also as 4. Writing it from the bumped number would give 5 and skip an opening, and
    // the badge would no longer come at 3, 6 and 9.
    if (std::fmod(number, static_cast<float>(BadgeEvery)) == 0) {
        number += 1;
        // Shown, never hidden here: it waits for whatever the player opens next.
        if (engine::GameObject* badge = notification.Get()) badge->SetActive(true);
    }
    prefs.SetFloat(OpeningsKey, stored + 1);
}

void HomePanel::Show(const std::any& data, bool isDuplicated) {
    Panel::Show(data, isDuplicated);
    UpdateUI();
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopBackgroundIngameMusic(false, 0);
        sound->PlayBackgroundMusic(false, false, 1.0f);
    }
}

void HomePanel::UpdateUI() {
    ResourcesData* resources = ResourcesData::Instance();
    const int maxLevel = resources ? resources->MaxLevel() : Constants::MaximumLevel;
    const int unlocked = SaverData::LevelUnlocked();
    // LevelUnlocked is an index from 0 and the label counts from 1, capped at the last level: with
    // 10 levels, 4 shows as 5, and both 9 and 10 show as 10.
    const int shown = unlocked < maxLevel ? unlocked + 1 : maxLevel;
    if (engine::ui::Text* text = levelText.Get())
        text->SetText(engine::ui::Localize("Level") + " " + std::to_string(shown) + "/" +
                      std::to_string(Constants::MaximumLevel));
}

void HomePanel::StartGame() {
    // The group must be settled before the hearts are checked, since the offer below depends on
    // it. It is assigned and reported only while none is stored, so later presses keep the same
    // group.
    if (SaverData::Scenary().empty()) {
        SaverData::SetScenary(RemoteConfigKey::Scenary0);
        Tracking::SendType(SaverData::Scenary());
    }
    UIManagerSystem* ui = UIManagerSystem::Instance();
    if (SaverData::Heart() <= 0) {
        if (ui) {
            // Only the Scenary2 group is offered immunity, with true asking for the longer one.
            // Every other group gets the bonus life popup over this panel.
            if (SaverData::Scenary() == RemoteConfigKey::Scenary2) {
                ui->ShowImmune(true);
            } else {
                ui->Show<BonusLifePopup>({}, ShowType::KeepCurrent);
            }
        }
    } else {
        if (ui) ui->HideAll();
        if (LevelManager* levels = LevelManager::Instance())
            levels->LoadLevel(SaverData::LevelUnlocked(), false, true);
    }
    // Reached on both paths, whether a level was started or an offer was shown.
    if (admanager* ads = admanager::Instance()) ads->ShowGenericVideoAd();
}

void HomePanel::OpenSettingPopup() {
    if (UIManagerSystem* ui = UIManagerSystem::Instance()) ui->Show<SettingPopup>({}, ShowType::KeepCurrent);
}

void HomePanel::ButtonSelectLevel() {
    if (UIManagerSystem* ui = UIManagerSystem::Instance())
        ui->Show<SelectLevelPanel>({}, ShowType::KeepCurrent);
}

void HomePanel::ButtonShop() {
    engine::ui::CanvasGroup* strip = comingSoon.Get();
    if (!strip) return;
    engine::Tweens& tweens = GetGameObject().GetRuntime().GetTweens();
    // A second tap restarts the strip. Without the kill, the first sequence would go on and its
    // last callback would switch the strip off in the middle of the new showing.
    tweens.Kill(strip);
    strip->GetGameObject().SetActive(true);
    strip->SetAlpha(0);
    engine::Ref<engine::ui::CanvasGroup> ref(strip);
    // Fades in for 0.25 seconds, holds for 1.6 and fades out for 0.25, so the strip is switched
    // off after 2.1 seconds of real time.
    tweens.Sequence()
        .Append(engine::ui::FadeTo(*strip, 1, ComingSoonFade))
        .AppendInterval(ComingSoonSeconds)
        .Append(engine::ui::FadeTo(*strip, 0, ComingSoonFade))
        .AppendCallback([ref] {
            if (ref) ref->GetGameObject().SetActive(false);
        })
        .SetTarget(strip)
        .SetUpdate(engine::TimeKind::Real);
}

// Plays the opening animation once on track 0, then starts the looping idle on track 1 when its
// duration has passed. If no entry comes back the delay is zero. The skeleton is checked again
// when the delay ends, because it may have gone by then.
void HomePanel::ShowIconAnimation() {
    engine::SkeletonAnimation* skeleton = animator.Get();
    if (!skeleton || !skeleton->State()) return;
    engine::TrackEntry* in = skeleton->State()->SetAnimation(0, animDefault, false);
    const float length = in ? in->duration : 0;
    engine::Ref<engine::SkeletonAnimation> ref(skeleton);
    const std::string idle = animIdle;
    GetGameObject().GetRuntime().GetScheduler().Delay(
        length,
        [ref, idle] {
            if (ref && ref->State()) ref->State()->SetAnimation(1, idle, true);
        },
        engine::TimeKind::Game, this);
}
