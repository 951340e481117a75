/*
 * Offers a heart to a player who has run out and then thanks them for taking it. Show resets the
 * popup to the offer, and WatchAds, after a delay, adds the heart and swaps to the thank-you view.
 * Both set the header and message terms and call Write, which puts their translations on screen.
 */
#include "ui/bonus_life_popup.h"

#include "data/saver_data.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "level/life_remain_infor.h"
#include "level/lives_text.h"
#include "services/tracking.h"
#include "ui/panel_parts.h"
#include "ui/ui_manager_system.h"

namespace {
constexpr float kRewardDelay = 0.5f;
}  // namespace

void BonusLifePopup::Fields(engine::Archive& a) {
    HeroPanel::Fields(a);
    a.Field("content", content);
    a.Field("thanks", thanks);
    a.Field("remain", remain);
    a.Field("watchAds", watchAds);
    a.Field("back", back);
    a.Field("close", close);
    a.Field("headerText", headerText);
    a.Field("messageText", messageText);
}

void BonusLifePopup::Awake() {
    panel_parts::OnTapAlways(watchAds, [this] { WatchAds(); });
    panel_parts::OnTapAlways(back, [this] { Close(); });
    panel_parts::OnTapAlways(close, [this] { Close(); });
}

// The members keep the untranslated terms, and translation happens here. An empty message blanks
// the text without a lookup.
void BonusLifePopup::Write() {
    panel_parts::SetText(headerText, panel_parts::Localized(*this, header));
    panel_parts::SetText(messageText,
                         message.empty() ? std::string() : panel_parts::Localized(*this, message));
}

// Resets both views and both terms on every showing, because WatchAds leaves the thank-you view on
// and the offer off.
void BonusLifePopup::Show(const std::any& data, bool duplicated) {
    HeroPanel::Show(data, duplicated);
    if (engine::GameObject* offer = content.Get()) offer->SetActive(true);
    if (engine::GameObject* done = thanks.Get()) done->SetActive(false);
    header = LivesText::Term("OUT OF LIFE");
    message.clear();
    Write();
    if (LifeRemainInfor* row = remain.Get()) row->UpdateUI();
}

void BonusLifePopup::WatchAds() {
    // The heart, the report and the view change all happen together after half a second of real
    // time; until then the offer stays up.
    GetGameObject().GetRuntime().GetScheduler().Delay(
        kRewardDelay,
        [this] {
            Tracking::AdWatch(SaverData::LevelUnlocked(), ContentVideo::FreeLife);
            // Adds to the count read at this moment, not at the tap, so a heart change during the
            // delay is kept.
            SaverData::SetHeart(SaverData::Heart() + 1);
            if (engine::GameObject* done = thanks.Get()) done->SetActive(true);
            if (engine::GameObject* offer = content.Get()) offer->SetActive(false);
            header = LivesText::Term("Message");
            message = LivesText::Term("You receive a heart, let's play now");
            Write();
        },
        engine::TimeKind::Real, this);
}

void BonusLifePopup::Close() {
    panel_parts::Close(*this);
}
