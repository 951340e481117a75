/*
 * Runs the screen at the end of a level, from the banner to the player's next step. InitData fills
 * in the result, schedules a win's coins and starts DOEffect; the banner's arrival leads to
 * AnimationButton, which fades in the rest and sees to the screen lock. The buttons go to the
 * level manager or ask for a reward video, whose reward comes back to DoubleReward or SkipLevel
 * through receivers set in Awake. IQ changes, refilled hearts and the start of a level arrive on
 * their own, through listeners that OnDestroy must take away again.
 */
#include "ui/result_panel.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "core/event_dispatcher.h"
#include "core/game_state.h"
#include "data/saver_data.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "engine/tween.h"
#include "engine/ui/ui.h"
#include "level/constants.h"
#include "level/count_down_manager.h"
#include "level/ingame_process.h"
#include "level/item_gift_percent.h"
#include "level/level_manager.h"
#include "level/life_remain_infor.h"
#include "level/normal_life_shower.h"
#include "level/resources_data.h"
#include "services/admanager.h"
#include "services/sound_manager.h"
#include "services/tracking.h"
#include "ui/coin_flight.h"
#include "ui/currency_infor.h"
#include "ui/hero_camera.h"
#include "ui/home_panel.h"
#include "ui/panel_parts.h"
#include "ui/term.h"
#include "ui/utility_ripple_button.h"

namespace {

// The shared instance is kept in GameState and not in a static, so it belongs to the game's state.
struct Held {
    engine::Ref<ResultPanel> instance;
};

// All these times are seconds of real time. On a win, the gift and button delays both count from
// the end of the information's fade, not from each other.
constexpr float kInfoFadeWin = 0.4f;
constexpr float kGiftAfterInfo = 0.5f;
constexpr float kButtonsFadeWin = 0.3f;
constexpr float kButtonsDelayWin = 1.0f;
constexpr float kFadeLose = 0.5f;
constexpr float kResumeCheck = 0.2f;
const engine::Vec2 kBannerStart{0, -1000};

// The reward multiplied and rounded up; the bonus is a float that sits a hair above or below
// its decimal value, which must not tip 1.3 × 50 over to 66.
int Bonus(int reward) {
    // With a bonus of 1.3, a reward of 51 gives 66.3 and is rounded up to 67, while 50 gives about
    // 65 and, less the 0.001, stays at 65.
    return static_cast<int>(std::ceil(Constants::CoinBonus() * static_cast<float>(reward) - 1e-3f));
}

int CurrentLevel() {
    // The manager knows the level being played; the saved level stands in when there is no
    // manager. Both are counted from 0, and the texts add one.
    if (LevelManager* levels = panel_parts::Existing<LevelManager>()) return levels->CurrentLevel();
    return SaverData::Level();
}

int MaxLevel() {
    if (ResourcesData* resources = panel_parts::Existing<ResourcesData>()) return resources->MaxLevel();
    return Constants::MaximumLevel;
}

}  // namespace

ResultPanel* ResultPanel::Instance() {
    // Null until a first panel has woken, and again once that panel is destroyed.
    return GameState::Get<Held>().instance.Get();
}

void ResultPanel::Fields(engine::Archive& a) {
    Panel::Fields(a);
    a.Field("level", level);
    a.Field("homeButton", homeButton);
    a.Field("replayButton", replayButton);
    a.Field("doubleRewardButton", doubleRewardButton);
    a.Field("nextLevelButton", nextLevelButton);
    a.Field("skipLevelButton", skipLevelButton);
    a.Field("replayOnLoseButton", replayOnLoseButton);
    a.Field("nextLeveltxt", nextLeveltxt);
    a.Field("process", process);
    a.Field("mainInfo", mainInfo);
    a.Field("cgButtons", cgButtons);
    a.Field("cgtops", cgtops);
    a.Field("itemGiftPercent", itemGiftPercent);
    a.Field("storyBubble", storyBubble);
    a.Field("normalLife", normalLife);
    a.Field("lifeRemainInfor", lifeRemainInfor);
    a.Field("rewardWatchAds", rewardWatchAds);
    a.Field("loseMessage", loseMessage);
    a.Field("WinGameBottom", WinGameBottom);
    a.Field("LoseGameBottom", LoseGameBottom);
    a.Field("WinGameContent", WinGameContent);
    a.Field("LoseGameContent", LoseGameContent);
    a.Field("effectCoin", effectCoin);
    a.Field("effectCoinMore", effectCoinMore);
    a.Field("coinTarget", coinTarget);
    a.Field("currencyInfor", currencyInfor);
    a.Field("iqText", iqText);
    a.Field("bonusCoin", bonusCoin);
    // The scale at which DOEffect starts the banner, before it goes to 1.
    a.Field("firstSizeMask", firstSizeMask);
    a.Field("firstSizeResulth", firstSizeResulth);
    // How far the font size of the IQ text moves from its base when the value changes.
    a.Field("iqPulse", iqPulse);
    a.Field("maskWin", maskWin);
    a.Field("maskLose", maskLose);
    a.Field("rectResulth", rectResulth);
}

// ---- creation -------------------------------------------------------------------------------

void ResultPanel::Awake() {
    engine::Ref<ResultPanel>& instance = GameState::Get<Held>().instance;
    // Only the first panel takes the slot and the video rewards. A further one still hooks its own
    // buttons and listeners, but a reward is not paid to both.
    if (!instance) {
        instance = this;
        admanager::SetRewardReceiver(admanager::TagDoubleReward, this, [this] { DoubleReward(); });
        admanager::SetRewardReceiver(admanager::TagSkipOrHeart, this, [this] { SkipLevel(); });
    }
    using panel_parts::OnTap;
    // These taps are ignored while the screens are locked, so the buttons do nothing until the
    // entrance has lifted the lock.
    OnTap(homeButton, [this] { GoHome(); });
    OnTap(replayButton, [this] { RePlayGame(); });
    OnTap(replayOnLoseButton, [this] { RePlayGame(); });
    OnTap(doubleRewardButton, [this] { DoubleRewardClick(); });
    OnTap(nextLevelButton, [this] { NextLevel(); });
    OnTap(skipLevelButton, [this] { SkipReward(); });
    if (CurrencyInfor* coins = currencyInfor.Get()) coins->OnAwake();

    WriteIQ(static_cast<float>(SaverData::IQ()));
    // Read before any pulse has touched the text, because ShowIQ returns to this size and must not
    // take a swollen one for the base.
    if (engine::ui::Text* text = iqText.Get()) baseSize = text->fontSize;

    auto* events = Morvo::EventDispatcher::Instance();
    events->AddListener<EventKey::IQChanged>(this, &ResultPanel::GetDataIQ);
    events->AddListener<EventKey::StartNewLevel>(this, &ResultPanel::HidePanel);
    listening = true;
    if (CountDownManager* countdowns = panel_parts::Existing<CountDownManager>()) {
        // OnDestroy has to pass the same key, object and method to take this handler away again.
        countdowns->AssignCount(CountDownKey::Normal_Heart, nullptr,
                                CountDownManager::CompleteHandler(this, &ResultPanel::CheckHeartToActive));
        countdownAttached = true;
    }
    if (!effectCoinMore.empty())
        if (engine::ui::RectTransform* first = effectCoinMore.front().Get())
            coinBonusPos = first->AnchoredPosition();
}

void ResultPanel::OnDestroy() {
    // Both removals hang on flags set in Awake, so a panel that never woke takes nothing away.
    if (listening && Morvo::EventDispatcher::Exists()) {
        auto* events = Morvo::EventDispatcher::Instance();
        events->RemoveListener<EventKey::IQChanged>(this, &ResultPanel::GetDataIQ);
        events->RemoveListener<EventKey::StartNewLevel>(this, &ResultPanel::HidePanel);
    }
    listening = false;
    if (CurrencyInfor* coins = currencyInfor.Get()) coins->OnKill();
    if (countdownAttached)
        if (auto* countdowns = GetGameObject().GetRuntime().FindObjectOfType<CountDownManager>(true))
            countdowns->UnAssignCount(
                CountDownKey::Normal_Heart, nullptr,
                CountDownManager::CompleteHandler(this, &ResultPanel::CheckHeartToActive));
    countdownAttached = false;
    engine::Ref<ResultPanel>& instance = GameState::Get<Held>().instance;
    // A second panel being destroyed must not empty the slot that the first one holds.
    if (instance.Id() == Id()) instance.Reset();
}

void ResultPanel::OnDisable() {
    // Opens the once-only guard of InitData, so the next showing can grant its coins.
    wasCalculate = false;
}

void ResultPanel::OnApplicationPause(bool paused) {
    // The hearts may have changed while the game was away, so the replay buttons are matched to
    // them shortly after the return.
    if (!paused) Delay(kResumeCheck, [this] { CheckHeartToActive(); });
}

void ResultPanel::Delay(float seconds, std::function<void()> fn) {
    // Real time lets rewards and the entrance go on while the game's own time is stopped.
    GetGameObject().GetRuntime().GetScheduler().Delay(seconds, std::move(fn), engine::TimeKind::Real, this);
}

// ---- a result -------------------------------------------------------------------------------

void ResultPanel::InitData(bool isWin, bool ignoreForStory, int reward) {
    using panel_parts::Localized;
    using panel_parts::SetText;
    using panel_parts::Show;
    lastResult = isWin;
    this->ignoreForStory = ignoreForStory;
    this->reward = reward;
    const int current = CurrentLevel();
    Tracking::FinishLevel(current, isWin, SaverData::NumberTimePlay());

    panel_parts::ShowObjectOf(doubleRewardButton, true);
    // DoubleReward switches this button off after paying, so each result has to switch it on
    // again.
    UtilityRippleButton::ChangeInteractive(doubleRewardButton.Get(), true);
    // Both halves are written for either result, so a loss after a win leaves nothing of the win
    // on screen.
    Show(WinGameBottom, isWin);
    Show(WinGameContent, isWin);
    panel_parts::ShowObjectOf(maskWin, isWin);
    Show(LoseGameBottom, !isWin);
    Show(LoseGameContent, !isWin);
    panel_parts::ShowObjectOf(maskLose, !isWin);
    CheckHeartToActive();

    // Indices start at 0: with 100 levels, 98 still has a next one, while 99 disables the button
    // and reads as coming soon.
    const bool more = current < MaxLevel() - 1;
    if (engine::ui::Button* next = nextLevelButton.Get()) next->SetInteractable(more);
    SetText(nextLeveltxt, Localized(*this, more ? Term::Next_level : Term::Coming_soon));
    SetText(level, Localized(*this, Term::Level) + " " + std::to_string(current + 1));
    // The same button offers two things. With no hearts its video brings a heart and another try,
    // otherwise it skips the level; SkipLevel makes the same test.
    SetText(rewardWatchAds, Localized(*this, SaverData::Heart() <= 0 ? Term::Try_Again : Term::Skip_level));
    // Without a level manager the goal is taken to be the princess, so there is still a message to
    // write.
    const Condition goal = panel_parts::Existing<LevelManager>()
                               ? panel_parts::Existing<LevelManager>()->Condition()
                               : Condition::Princess;
    const char* cry = goal == Condition::Princess ? Term::My_queen
                      : goal == Condition::Enemy  ? Term::Too_stronk
                                                  : Term::My_gold;
    SetText(loseMessage, Localized(*this, cry));
    // The count starts from what the player had; a change on its way counts from there.
    WriteIQ(static_cast<float>(SaverData::IQ()));

    // During immunity the plain life display takes the place of the remaining-life row, which is
    // then not updated.
    if (SaverData::TimeImmune() > 0) {
        panel_parts::ShowObjectOf(normalLife, true);
        panel_parts::ShowObjectOf(lifeRemainInfor, false);
    } else {
        if (LifeRemainInfor* row = lifeRemainInfor.Get()) row->UpdateUI();
        panel_parts::ShowObjectOf(lifeRemainInfor, true);
        panel_parts::ShowObjectOf(normalLife, false);
    }

    // A second call within one showing renews the texts and the entrance but neither sends out
    // coins nor pays again.
    if (!wasCalculate) {
        wasCalculate = true;
        // Only the first win of the frontier level is celebrated with coins in the air.
        ShowEffectCoin(isWin && SaverData::Level() >= SaverData::LevelUnlocked(), false);
        lastTimeCoin = Bonus(reward);
        SetText(bonusCoin, "+" + std::to_string(lastTimeCoin));
        if (isWin) {
            // Copied, so the amount paid is the one shown now, even if lastTimeCoin changes during
            // the delay.
            const int granted = lastTimeCoin;
            Delay(GrantDelay, [granted] { SaverData::AddCoin(granted); });
        }
    }
    LoadTopBar(current, isWin);
    // Runs after the contents are filled in, because it hides them and starts fading them in.
    DOEffect(isWin);
    ShowStory(ignoreForStory);
}

void ResultPanel::CheckHeartToActive() {
    // At zero hearts the losing side's replay button vanishes altogether, while the other one
    // stays visible but disabled. InitData, a completed heart countdown and a resume all come
    // through here.
    const bool hearts = SaverData::Heart() > 0;
    if (engine::ui::Button* replay = replayButton.Get()) replay->SetInteractable(hearts);
    panel_parts::ShowObjectOf(replayOnLoseButton, hearts);
    if (engine::ui::Button* replay = replayOnLoseButton.Get()) replay->SetInteractable(hearts);
}

void ResultPanel::ShowStory(bool isShow) {
    panel_parts::Show(storyBubble, isShow);
}

void ResultPanel::LoadTopBar(int current, bool isWin) {
    ResourcesData* resources = panel_parts::Existing<ResourcesData>();
    // Starts as all nulls, so without resources the markers lose their targets but still show the
    // progress.
    std::array<LevelData*, ResourcesData::BlockSize> group{};
    if (resources) group = resources->GetProcess(current);
    // Level 7 has place 2. A win finishes markers 0 to 2 and runs the process on 2; a loss
    // finishes 0 and 1 and marks none as current.
    const int place = ((current % 5) + 5) % 5;
    for (size_t i = 0; i < process.size() && i < group.size(); ++i) {
        IngameProcess* marker = process[i].Get();
        if (!marker) continue;
        const int at = static_cast<int>(i);
        marker->SetTarget(group[i] ? group[i]->TargetSpr() : std::string());
        marker->SetFinish((isWin && place >= at) || (!isWin && at < place));
        const bool now = isWin && place == at;
        marker->SetCurrent(now);
        if (now) marker->RunProcess();
    }
}

// ---- the entrance ---------------------------------------------------------------------------

void ResultPanel::FadeIn(const engine::Ref<engine::ui::CanvasGroup>& group, float seconds, float delay) {
    engine::ui::CanvasGroup* g = group.Get();
    if (!g) return;
    // The fade starts from the opacity the group has, which DOEffect has set to 0.
    engine::ui::FadeTo(*g, 1, seconds).SetDelay(delay).SetUpdate(engine::TimeKind::Real);
}

void ResultPanel::DOEffect(bool isWin) {
    engine::Tweens& tweens = GetGameObject().GetRuntime().GetTweens();
    for (const auto* group : {&cgButtons, &mainInfo, &cgtops})
        if (engine::ui::CanvasGroup* g = group->Get()) {
            // A fade left from an earlier result would go on raising the opacity that is set to 0
            // here.
            tweens.Kill(g);
            g->SetAlpha(0);
        }
    if (engine::ui::RectTransform* decoration = rectResulth.Get())
        decoration->GetGameObject().SetActive(false);
    engine::ui::RectTransform* mask = (isWin ? maskWin : maskLose).Get();
    // With no banner there is no arrival to wait for. The next stage is called directly, or the
    // buttons would stay invisible and the lock in place.
    if (!mask) {
        AnimationButton(isWin);
        return;
    }
    tweens.Kill(mask);
    // Size and position run side by side for the same time, and only the movement carries the
    // completion, so the next stage starts once.
    mask->GetGameObject().GetTransform().SetLocalScale(engine::Vec3::One() * firstSizeMask);
    mask->SetAnchoredPosition(kBannerStart);
    engine::ui::ScaleTo(*mask, {1, 1}, BannerSeconds)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(engine::TimeKind::Real);
    engine::ui::MoveAnchoredTo(*mask, {0, 0}, BannerSeconds)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(engine::TimeKind::Real)
        .OnComplete([this, isWin] { AnimationButton(isWin); });
}

void ResultPanel::AnimationButton(bool isWin) {
    engine::ui::RectTransform* decoration = rectResulth.Get();
    // A win unfolds in steps: the information takes 0.4 seconds, the gift bar starts at 0.9, and
    // the buttons fade in from 1.4 to 1.7.
    if (isWin) {
        if (decoration) decoration->GetGameObject().SetActive(true);
        auto afterInfo = [this] {
            Delay(kGiftAfterInfo, [this] {
                // The bar unlocks the screens when it is done; without one nothing else would.
                if (ItemGiftPercent* bar = itemGiftPercent.Get();
                    bar && bar->GetGameObject().ActiveInHierarchy())
                    bar->UpdateData();
                else
                    UIManagerSystem::SetIsLock(false);
            });
            FadeIn(cgButtons, kButtonsFadeWin, kButtonsDelayWin);
            FadeIn(cgtops, kButtonsFadeWin, kButtonsDelayWin);
        };
        // The next step hangs on the end of this fade, so a missing group has to call it by hand.
        if (engine::ui::CanvasGroup* info = mainInfo.Get())
            engine::ui::FadeTo(*info, 1, kInfoFadeWin)
                .SetUpdate(engine::TimeKind::Real)
                .OnComplete(afterInfo);
        else
            afterInfo();
        return;
    }
    // No gift bar runs after a loss, so the lock goes at once and the buttons take taps while they
    // are still fading in.
    UIManagerSystem::SetIsLock(false);
    if (engine::ui::CanvasGroup* info = mainInfo.Get()) {
        // The decoration appears only after the fade and may be gone by then, hence a reference
        // instead of the pointer.
        engine::Ref<engine::ui::RectTransform> shown(decoration);
        engine::ui::FadeTo(*info, 1, kFadeLose).SetUpdate(engine::TimeKind::Real).OnComplete([shown] {
            if (engine::ui::RectTransform* d = shown.Get()) d->GetGameObject().SetActive(true);
        });
    } else if (decoration) {
        decoration->GetGameObject().SetActive(true);
    }
    FadeIn(cgButtons, kFadeLose);
    FadeIn(cgtops, kFadeLose);
}

// ---- IQ -------------------------------------------------------------------------------------

void ResultPanel::WriteIQ(float value) {
    // Rounded to the nearest whole number, so 99.6 in the middle of a count reads 100.
    panel_parts::SetText(iqText, panel_parts::Localized(*this, Term::IQ) + " " +
                                     std::to_string(static_cast<int>(std::lround(value))));
}

void ResultPanel::GetDataIQ(const EventKey::IQChanged& changed) {
    oldIQ = changed.OldValue;
    newIQ = changed.NewValue;
    ShowIQ();
}

void ResultPanel::ShowIQ() {
    engine::ui::Text* text = iqText.Get();
    if (!text) return;
    engine::Tweens& tweens = GetGameObject().GetRuntime().GetTweens();
    // Stops a count still under way. It may leave the font at any size, which is why the new
    // sequence sets the base size again before it starts.
    tweens.Kill(text);
    engine::Ref<engine::ui::Text> ref(text);
    const float from = static_cast<float>(oldIQ), to = static_cast<float>(newIQ);
    // With a pulse of 6 on a base of 40, a rise goes from 40 to 46 and back, a fall to 34 and
    // back. An unchanged value moves like a fall.
    const float d = newIQ > oldIQ ? iqPulse : -iqPulse;
    const float base = baseSize;
    // Shared by the callbacks below, which run long after this function has returned.
    auto value = std::make_shared<float>(from);
    auto size = [ref](float target, float seconds, engine::Tweens& t) {
        return t.Float([ref] { return ref ? ref->fontSize : 0.0f; },
                       [ref](float v) {
                           if (ref) ref->fontSize = v;
                       },
                       target, seconds);
    };
    // After the delay, the count and the first half of the pulse start together. The second half
    // is placed at the very moment the first one ends, so the two never drive the font size at the
    // same time.
    tweens.Sequence()
        .AppendInterval(IQDelay)
        .AppendCallback([ref, base, value, from] {
            if (ref) ref->fontSize = base;
            *value = from;
        })
        .Append(tweens
                    .Float([value] { return *value; },
                           [this, value](float v) {
                               *value = v;
                               WriteIQ(v);
                           },
                           to, IQCountSeconds)
                    .SetEase(engine::Ease::Linear))
        .Join(size(base + d, IQPulseSeconds, tweens))
        .Insert(IQDelay + IQPulseSeconds, size(base, IQPulseSeconds, tweens))
        .SetUpdate(engine::TimeKind::Real)
        .SetTarget(text);
}

// ---- coins ----------------------------------------------------------------------------------

void ResultPanel::ShowEffectCoin(bool isWin, bool isMore) {
    if (!isWin) return;
    engine::ui::RectTransform* target = coinTarget.Get();
    engine::Random& rng = GetGameObject().GetRuntime().Rng();
    for (const engine::Ref<engine::ui::RectTransform>& picture : isMore ? effectCoinMore : effectCoin) {
        engine::ui::RectTransform* coin = picture.Get();
        // Without a target no coin flies and no sound plays; the coins themselves are added
        // elsewhere and do not depend on this.
        if (!coin || !target) continue;
        // One value serves both axes, so the coins start spread along a diagonal: a value of 20
        // shifts a coin by 20 across and 20 up or down alike.
        const float r = rng.Range(-CoinScatter, CoinScatter);
        coin->SetAnchoredPosition((isMore ? coinBonusPos : engine::Vec2{}) + engine::Vec2{r, r});
        // Each coin waits a random time of its own, which spreads out the landings and their
        // sounds.
        CoinFlight::Launch(*coin, *target, rng.Range(0.0f, CoinDelayMax), [] {
            if (SoundManager* sound = SoundManager::Instance())
                sound->PlayAudioClip(AudioClipDefine::CoinApply, PlaySoundType::Override);
        });
    }
}

// ---- the buttons ----------------------------------------------------------------------------

void ResultPanel::Close() {
    panel_parts::Close(*this);
    // The level's end zoomed onto the hero; whatever comes next sees the whole level again.
    if (HeroCamera* camera = panel_parts::Existing<HeroCamera>()) camera->ResetZoom();
}

void ResultPanel::GoHome() {
    LevelManager* levels = LevelManager::Instance();
    if (!levels) return;
    engine::Ref<ResultPanel> self(this);
    // The rest waits for the advert check. The level is cleared and the panel closed before the
    // home screen is asked for, and home is shown even if this panel has gone by then.
    levels->CheckShowInterstitial([self] {
        if (LevelManager* manager = panel_parts::Existing<LevelManager>()) manager->Clear();
        if (ResultPanel* panel = self.Get()) panel->Close();
        if (UIManagerSystem* ui = UIManagerSystem::Instance())
            ui->Show<HomePanel>({}, ShowType::DissmissCurrent);
    });
}

void ResultPanel::RePlayGame() {
    LevelManager* levels = LevelManager::Instance();
    if (!levels) return;
    // The callback holds nothing of the panel and looks the manager up afresh. Closing is left to
    // HidePanel, when StartNewLevel arrives.
    levels->CheckShowInterstitialReplay([] {
        if (LevelManager* manager = panel_parts::Existing<LevelManager>())
            manager->LoadLevel(-1, true, false);
    });
}

void ResultPanel::NextLevel() {
    if (LevelManager* levels = LevelManager::Instance()) levels->NextLevel();
}

void ResultPanel::DoubleRewardClick() {
    // This only asks for the video; the coins come from DoubleReward, called through the receiver
    // with the same tag.
    if (admanager* ads = admanager::Instance()) ads->ShowRewardedVideAdGeneric(admanager::TagDoubleReward);
}

void ResultPanel::DoubleReward() {
    Delay(VideoRewardDelay, [this] {
        if (LevelManager* levels = panel_parts::Existing<LevelManager>()) levels->SetAlreadyShowVideo(true);
        Tracking::AdWatch(SaverData::LevelUnlocked(), ContentVideo::Reward);
        // The payout is a fixed amount and does not depend on the reward given to InitData.
        SaverData::AddCoin(DoubleRewardCoins);
        // Keeps the offer to one payout until InitData turns the button on again.
        UtilityRippleButton::ChangeInteractive(doubleRewardButton.Get(), false);
        ShowEffectCoin(true, true);
    });
}

void ResultPanel::SkipReward() {
    if (admanager* ads = admanager::Instance()) ads->ShowRewardedVideAdGeneric(admanager::TagSkipOrHeart);
}

void ResultPanel::SkipLevel() {
    // Decided before the delay, so a heart that refills during the wait changes neither what is
    // reported nor what the player gets.
    const bool empty = SaverData::Heart() <= 0;
    const char* kind = empty ? ContentVideo::FreeLife : ContentVideo::SkipLvl;
    Delay(SkipDelay, [this, empty, kind] {
        Tracking::AdWatch(SaverData::LevelUnlocked(), kind);
        LevelManager* levels = LevelManager::Instance();
        if (empty) {
            // Stored before the load, so the level starts with the new heart already counted.
            SaverData::SetHeart(SaverData::Heart() + 1);
            if (LifeRemainInfor* row = lifeRemainInfor.Get()) row->UpdateUI();
            if (levels) levels->LoadLevel(-1, false, false);
            return;
        }
        // Read before NextLevel moves on, or the report would name the level after the skipped
        // one.
        const int skipped = CurrentLevel();
        if (levels) levels->NextLevel();
        Tracking::SkipLevel(skipped);
    });
}

void ResultPanel::HidePanel(const EventKey::StartNewLevel&) {
    // A level can also start while this panel is hidden, and Close would then still reset the
    // camera's zoom.
    if (GetGameObject().ActiveSelf()) Close();
}
