/*
 * Offers a spell of immunity and, when accepted, stores its length and starts the countdown. Show
 * picks the longer or the shorter spell and resets the layout, growing the popup from nothing.
 * Accepting works after a short delay and then closes the popup; cancelling closes it at once.
 * Both the growth and the delay use real time, so they run even if game time is slowed or stopped.
 */
#include "ui/immune_life_popup.h"

#include <algorithm>

#include "data/saver_data.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "level/constants.h"
#include "level/count_down_manager.h"
#include "ui/no_internet_panel.h"
#include "ui/panel_parts.h"
#include "ui/ui_manager_system.h"

namespace {
constexpr float kAcceptDelay = 0.5f;
constexpr float kScaleIn = 0.3f;
}  // namespace

void ImmuneLifePopup::Fields(engine::Archive& a) {
    HeroPanel::Fields(a);
    a.Field("noInternetPanel", noInternetPanel);
    a.Field("content", content);
    a.Field("okButton", okButton);
    a.Field("cancelButton", cancelButton);
}

void ImmuneLifePopup::Awake() {
    panel_parts::OnTapAlways(okButton, [this] { OnButtonDongYClick(); });
    panel_parts::OnTapAlways(cancelButton, [this] { Cancel(); });
}

void ImmuneLifePopup::Show(const std::any& data, bool duplicated) {
    HeroPanel::Show(data, duplicated);
    // The pointer form of any_cast gives null for empty data or another type, so anything but a
    // bool holding true means the shorter spell.
    const bool* longer = std::any_cast<bool>(&data);
    IsFollowIndia = longer && *longer;
    if (engine::GameObject* body = content.Get()) body->SetActive(true);
    if (engine::GameObject* strip = noInternetPanel.Get()) {
        // A strip with its own panel component is closed through it; a plain object is just
        // switched off.
        if (auto* panel = strip->GetComponent<NoInternetPanel>())
            panel->Close();
        else
            strip->SetActive(false);
    }
    engine::GameObject& self = GetGameObject();
    self.GetTransform().SetLocalScale(engine::Vec3::Zero());
    self.GetRuntime()
        .GetTweens()
        .Scale(self, engine::Vec3::One(), kScaleIn)
        .SetUpdate(engine::TimeKind::Real);
}

void ImmuneLifePopup::OnButtonDongYClick() {
    GetGameObject().GetRuntime().GetScheduler().Delay(
        kAcceptDelay,
        [this] {
            // The immunity gift counts as claimed.
            auto& unclaimed = SaverData::GiftHaveNotGot();
            // Takes out the first 0 if there is one. The check matters because erasing at end() is
            // undefined.
            if (auto it = std::find(unclaimed.begin(), unclaimed.end(), 0); it != unclaimed.end())
                unclaimed.erase(it);
            // The length is stored before the countdown is told to start. The longer spell is 600
            // seconds, ten minutes.
            SaverData::SetTimeImmune(IsFollowIndia ? LongImmuneSeconds : Constants::TimeImmuneHeart);
            if (CountDownManager* countdowns = CountDownManager::Instance())
                countdowns->HeartImmuneCountDown(true);
            Close();
        },
        engine::TimeKind::Real, this);
}

void ImmuneLifePopup::Cancel() {
    Close();
}

void ImmuneLifePopup::Close() {
    panel_parts::Close(*this);
}
