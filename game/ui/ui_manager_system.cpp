#include "ui/ui_manager_system.h"

#include "core/event_dispatcher.h"
#include "core/logs.h"
#include "data/saver_data.h"
#include "engine/runtime.h"
#include "engine/scheduler.h"
#include "engine/ui/event_system.h"
#include "level/constants.h"
#include "services/admanager.h"
#include "services/sound_manager.h"
#include "ui/announce_popup.h"
#include "ui/home_panel.h"
#include "ui/immune_life_popup.h"
#include "ui/ingame_panel.h"
#include "ui/rate_me.h"
#include "ui/result_panel.h"

namespace {
// The level that leads into the story scene (0-based).
constexpr int kStoryLevel = 1;
}  // namespace

void UIManagerSystem::Fields(engine::Archive& a) {
    UIPanels::Fields(a);
    a.Field("lumo", lumo);
    a.Field("closeButton", closeButton);
    a.Field("lumoLink", lumoLink);
}

void UIManagerSystem::OnAwake() {
    auto* events = Morvo::EventDispatcher::Instance();
    events->AddListener<EventKey::StartNewLevel>(this, &UIManagerSystem::StartNewGame);
    events->AddListener<EventKey::EndGame>(this, &UIManagerSystem::FinishLevel);
    listening = true;
    // The level flow asks for screens by what they are for; this manager answers while it exists.
    engine::Ref<UIManagerSystem> self(this);
    ScreenFlow::Screens screens;
    screens.showHome = [self] {
        // The level manager asks for home when it starts; a level placed before that (a scripted
        // play straight after boot) keeps its HUD.
        if (!self) return;
        for (Panel* open : self->ActivingPanels())
            if (dynamic_cast<IngamePanel*>(open)) return;
        self->Show<HomePanel>({}, ShowType::DissmissCurrent);
    };
    screens.showRateMe = [self] {
        if (self) self->ShowRateMe();
    };
    screens.showImmune = [self](bool changed) {
        if (self) self->ShowImmune(changed);
    };
    screens.showAnnounceGift = [self](ScreenFlow::GiftShown gift, std::function<void()> action) {
        if (self)
            self->ShowAnnounceGift(gift, std::move(action));
        else if (action)
            action();
    };
    ScreenFlow::SetScreens(std::move(screens));
    // Every button and switch of the screens clicks the same way.
    engine::ui::EventSystem::Of(GetGameObject().GetRuntime()).SetClickSound([](const std::string&) {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayClickEffect();
    });
}

void UIManagerSystem::OnDestroy() {
    if (listening && Morvo::EventDispatcher::Exists()) {
        auto* events = Morvo::EventDispatcher::Instance();
        events->RemoveListener<EventKey::StartNewLevel>(this, &UIManagerSystem::StartNewGame);
        events->RemoveListener<EventKey::EndGame>(this, &UIManagerSystem::FinishLevel);
    }
    if (listening) {
        ScreenFlow::SetScreens({});
        engine::ui::EventSystem::Of(GetGameObject().GetRuntime()).SetClickSound(nullptr);
    }
    listening = false;
    UIPanels::OnDestroy();
}

void UIManagerSystem::StartNewGame(const EventKey::StartNewLevel& data) {
    if (auto* ingame = Show<IngamePanel>({}, ShowType::DissmissCurrent)) ingame->InitData(data.Level);
}

void UIManagerSystem::FinishLevel(const EventKey::EndGame& data) {
    // Without a story scene in the game nothing would take over: that level ends like the others.
    const bool storyWaits = Morvo::EventDispatcher::Instance()->ListenerCount<EventKey::Story>() > 0;
    if (data.isWin && !data.IgnoreForStory && SaverData::Level() == kStoryLevel && storyWaits) {
        // The story scene takes over and ends with a result of its own.
        Hide<IngamePanel>();
        Hide<ResultPanel>();
        PlaySound(true);
        return;
    }
    SetIsLock(true);
    ShowResult(data);
}

void UIManagerSystem::ShowResult(const EventKey::EndGame& data) {
    GetGameObject().GetRuntime().GetScheduler().Delay(
        Constants::TimeDelayFinishLevel,
        [this, data] {
            Hide<IngamePanel>();
            Hide<AnnouncePopup>();
            if (auto* result = Show<ResultPanel>({}, ShowType::DissmissCurrent))
                result->InitData(data.isWin, data.IgnoreForStory, data.Reward);
            PlaySound(data.isWin);
            if (admanager* ads = admanager::Instance()) ads->ShowGenericVideoAd();
        },
        engine::TimeKind::Real, this);
}

void UIManagerSystem::PlaySound(bool isWin) {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    if (!isWin) {
        sound->PlayAudioClip(AudioClipDefine::LevelFail, PlaySoundType::Override);
        return;
    }
    const bool princess = ScreenFlow::LevelCondition() == Condition::Princess;
    sound->PlayAudioClip(princess ? AudioClipDefine::LevelPassPrincess : AudioClipDefine::LevelPass,
                         PlaySoundType::Override);
}

void UIManagerSystem::ShowRateMe() {
    Show<RateMe>({}, ShowType::KeepCurrent);
}

void UIManagerSystem::ShowImmune(bool isChangeValueImmune) {
    SetIsLock(false);
    Show<ImmuneLifePopup>(isChangeValueImmune, ShowType::KeepCurrent);
}

void UIManagerSystem::ShowAnnounceGift(std::optional<std::tuple<int, int, bool>> tuple,
                                       std::function<void()> action) {
    if (auto* popup = Show<AnnouncePopup>({}, ShowType::KeepCurrent))
        popup->InitData(tuple, std::move(action));
}

// Its wait ended in nothing: the close button it would reveal is the level manager's.
void UIManagerSystem::LumoClose() {}

void UIManagerSystem::LumoExit() {}

void UIManagerSystem::LumoLink() {
    // No browser to hand the address to on this platform yet.
    Logs::LogFormat("[Menu] Open {0}", lumoLink);
}
