/*
 * Keeps what the gift bar shows and holds a fill change until it is asked to play it. SaveData
 * stores the change and marks it as waiting; UpdateReward draws the bar at the change's start
 * value; UpdateData clears the mark and animates to the end value. A bar that reaches 100 goes on
 * to HandOutGift, which updates the saved gift data and redraws for the next gift after a short
 * delay. The screen lock is held from the start of such a fill until the hand-over begins.
 */
#include "level/item_gift_percent.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "core/event_dispatcher.h"
#include "core/screen_flow.h"
#include "data/saver_data.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "level/level_gifts.h"

namespace {

std::string Upper(std::string text) {
    // Taken as unsigned char because toupper has no defined result for other negative values than
    // EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The bar's number, whole and rounded half away from zero as the "{0:#0}" pattern writes it.
std::string WholePercent(float value) {
    return std::to_string(std::lround(value));
}

}  // namespace

void ItemGiftPercent::Fields(engine::Archive& a) {
    a.Field("imgReward", imgReward);
    a.Field("questionMark", questionMark);
    a.Field("percentGift", percentGift);
    a.Field("percentGiftSymbol", percentGiftSymbol);
    a.Field("announce", announce);
    a.Field("announceFinish", announceFinish);
    a.Field("slider", slider);
}

void ItemGiftPercent::Awake() {
    // From creation, not from enabling: the change arrives while the result screen is hidden.
    Morvo::EventDispatcher::Instance()->AddListener<EventKey::PercentGiftChange>(this,
                                                                                 &ItemGiftPercent::SaveData);
    listening = true;
}

void ItemGiftPercent::OnDestroy() {
    // With no dispatcher left there is no listener to remove, and Instance() is not called.
    if (listening && Morvo::EventDispatcher::Exists())
        Morvo::EventDispatcher::Instance()->RemoveListener<EventKey::PercentGiftChange>(
            this, &ItemGiftPercent::SaveData);
    listening = false;
}

void ItemGiftPercent::OnEnable() {
    UpdateReward();
}

void ItemGiftPercent::OnApplicationPause(bool paused) {
    if (paused) return;
    GetGameObject().GetRuntime().GetScheduler().Delay(
        kResumeRefreshDelay, [this] { UpdateReward(); }, engine::TimeKind::Real, this);
}

void ItemGiftPercent::SaveData(const EventKey::PercentGiftChange& change) {
    giftData = change;
    // Lets UpdateData run again for the new change.
    isActive = false;
    // Set after the copy, which would overwrite it.
    giftData.updateFollowData = true;
}

void ItemGiftPercent::Show(const engine::Ref<engine::GameObject>& part, bool shown) {
    if (engine::GameObject* g = part.Get()) g->SetActive(shown);
}

// Only the slider is clamped: 130 would read "130" beside a slider at 100.
void ItemGiftPercent::ShowPercent(float value) {
    view.percent = WholePercent(value);
    view.slider = std::clamp(value, 0.0f, 100.0f);
}

void ItemGiftPercent::UpdateReward() {
    LevelGifts* gifts = LevelGifts::Instance();
    if (gifts->NumberGift() <= 0) {
        ScreenFlow::SetIsLock(false);
        view.rewardShown = view.percentShown = view.questionMarkShown = view.sliderShown = false;
        view.announceFinishShown = true;
        view.announce.clear();
        Show(imgReward, false);
        Show(percentGift, false);
        Show(percentGiftSymbol, false);
        Show(questionMark, false);
        Show(slider, false);
        Show(announceFinish, true);
        return;
    }
    view.rewardShown = view.percentShown = view.sliderShown = true;
    view.announceFinishShown = false;
    Show(percentGift, true);
    Show(percentGiftSymbol, true);
    Show(imgReward, true);
    Show(slider, true);
    Show(announceFinish, false);

    if (const GiftFollowLevel* gift = gifts->GetGift()) {
        // The term is its own text until the game has a localisation table.
        view.announce = Upper(gift->announce);
        view.reward = gift->sprBorder;
    }
    // While a change waits, the bar stands at its start, so a move from 20 to 40 is still seen to
    // begin at 20.
    ShowPercent(giftData.updateFollowData ? giftData.From : SaverData::PercentGift());
}

void ItemGiftPercent::UpdateData() {
    const float from = giftData.From;
    const float to = giftData.To;
    giftData.updateFollowData = false;
    // Either there is no change, or it was already played: isActive stays set until the next
    // SaveData, so a repeated call does not fill the bar and give the gift twice.
    if ((from == 0 && to == 0) || isActive) {
        ScreenFlow::SetIsLock(false);
        return;
    }
    isActive = true;
    const float target = std::min(to, 100.0f);
    // A full bar ends in a popup: the player must not leave the result screen before it.
    ScreenFlow::SetIsLock(to >= 100);

    engine::Runtime& run = GetGameObject().GetRuntime();
    engine::GameObject& self = GetGameObject();
    // Stops a pulse or fill still running on this bar, so that two do not write to it at once.
    run.GetTweens().Kill(this);
    run.GetTweens()
        .Sequence()
        .Append(run.GetTweens().Scale(self, engine::Vec3{kPulseScale, kPulseScale, kPulseScale}, kPulseHalf))
        .Append(run.GetTweens().Scale(self, engine::Vec3{1, 1, 1}, kPulseHalf))
        .SetTarget(this);
    // Both lambdas of the fill share this value, which has to outlive the function.
    auto value = std::make_shared<float>(from);
    ShowPercent(from);
    run.GetTweens()
        .Float([value] { return *value; },
               [this, value](float v) {
                   *value = v;
                   ShowPercent(v);
               },
               target, kFillSeconds)
        .SetTarget(this)
        .OnComplete([this, target] {
            // target was capped at exactly 100, so a change to 130 passes as well.
            if (target >= 100) HandOutGift();
        });
}

void ItemGiftPercent::HandOutGift() {
    ScreenFlow::SetIsLock(false);
    LevelGifts* gifts = LevelGifts::Instance();
    const GiftFollowLevel* found = gifts->GetGift();
    // Tests the index before it moves on below; at level 20 this saves 24.
    if (SaverData::IndexGift() == 1 && SaverData::LevelUnlocked() > 14)
        SaverData::SetLevelGetSkin(SaverData::LevelUnlocked() + 4);
    if (!found) return;
    // The popup and the list update below may move the entry; the action is all that is needed.
    const std::shared_ptr<ActionGiftLevel> action = found->action;

    auto& notGot = SaverData::GiftHaveNotGot();
    notGot.push_back(SaverData::IndexGift());
    if (action) {
        // The id must be in the skip list before the gifts are updated, as
        // GiftFinishLevel::UpdateData filters by it.
        SaverData::AddNewIDRewardSkip(action->GetID());
        action->MakeAction(false);
    }
    gifts->UpdateDataGift();
    SaverData::SetIndexGift(SaverData::IndexGift() + 1);
    // The next bar starts empty; whatever went past 100 is not carried over.
    SaverData::SetPercentGift(0);
    GetGameObject().GetRuntime().GetScheduler().Delay(
        kNextGiftDelay, [this] { UpdateReward(); }, engine::TimeKind::Real, this);
}
