/*
 * Runs one level at a time from loading to win or loss and books the result in the saved profile.
 * SpawnLevel places a copy of the stored template and points curLvlGO at it; events then drive
 * ActiveObject, which sends the hero off, and InteractiveToObject, which moves the tally
 * currentTarget and calls CheckFinish. Win and Lose set hasFinish at once but leave IQ and
 * unlocking to ChangeIQ after a delay. BonusPercentGift reads the flags ChangeIQ leaves behind, so
 * it must come after it.
 */
#include "level/level_manager.h"

#include <algorithm>
#include <memory>

#include "core/event_dispatcher.h"
#include "core/logs.h"
#include "core/screen_flow.h"
#include "data/saver_data.h"
#include "engine/runtime.h"
#include "engine/transform.h"
#include "level/constants.h"
#include "level/count_down_manager.h"
#include "level/resources_data.h"
#include "services/sound_manager.h"
#include "services/tracking.h"

namespace {
// Leads into the story scene when won (0-based).
constexpr int kStoryLevel = 1;
// With this pet selected, ShowInterstitial calls back at once instead of after kAdBreakWait.
constexpr int kPetWithoutAdBreakWait = 2;
constexpr float kAdBreakWait = 0.15f;
constexpr float kRatePromptDelay = 0.5f;
constexpr float kLevelScale = 0.95f;
const engine::Vec3 kLevelPosition{0, -0.15f, 0};
// The rate prompt is asked for from this many unlocked levels on.
constexpr int kRateFromUnlocked = 7;
// Measured against a count that only wins on the newest unlocked level raise; replays of older
// levels add nothing to it.
constexpr int kRateDailyWins = 3;
}  // namespace

int& LevelManager::LastLevelPicker() {
    struct Held {
        int level = -1;
    };
    // Kept in the game state and not in the manager; -1 until a level has been placed.
    return GameState::Get<Held>().level;
}

void LevelManager::Fields(engine::Archive& a) {
    a.Field("forCreatingLevel", forCreatingLevel);
    a.Field("lumo", lumo);
    a.Field("closeButton", closeButton);
    a.Field("lumoLink", lumoLink);
}

void LevelManager::OnAwake() {
    auto* events = Morvo::EventDispatcher::Instance();
    events->AddListener<EventKey::ActiveObject>(this, &LevelManager::ActiveObject);
    events->AddListener<EventKey::EffectToObject>(this, &LevelManager::InteractiveToObject);
    listening = true;
    // The win stinger depends on the goal of the level on screen.
    ScreenFlow::SetConditionSource([] {
        LevelManager* manager = CurrentInstance();
        return manager ? manager->Condition() : ::Condition::Princess;
    });
}

void LevelManager::Start() {
    if (!forCreatingLevel) ScreenFlow::ShowHome();
}

void LevelManager::OnDestroy() {
    // The manager lives for the run; at its end the dispatcher must not keep calling it.
    if (listening && Morvo::EventDispatcher::Exists()) {
        auto* events = Morvo::EventDispatcher::Instance();
        events->RemoveListener<EventKey::ActiveObject>(this, &LevelManager::ActiveObject);
        events->RemoveListener<EventKey::EffectToObject>(this, &LevelManager::InteractiveToObject);
    }
    // An instance that never reached OnAwake leaves the source set by another one in place.
    if (listening) ScreenFlow::SetConditionSource(nullptr);
    listening = false;
    SingletonFreeAlive::OnDestroy();
}

void LevelManager::OnApplicationPause(bool paused) {
    if (paused) {
        SaverData::SaveOnPause();
        return;
    }
    // The reload comes before the countdowns and the daily reset; run later, it could undo what
    // they change in the profile.
    SaverData::ReloadOnResume();
    if (CountDownManager* countdowns = CountDownManager::Instance()) {
        countdowns->HeartCountDown(true);
        countdowns->HeartImmuneCountDown(true);
    }
    SaverData::ResetDailyWinsIfNewDay();
}

void LevelManager::OnApplicationQuit() {
    SaverData::SaveOnShutdown();
}

// ---- loading --------------------------------------------------------------------------------

void LevelManager::LoadLevel(int lvl, bool isReload, bool ignoreReloadScene) {
    // Every call counts, reloads too, though a reload never starts the scene load itself.
    ++currentPlay;
    if (currentPlay >= LoadsBeforeSceneReload && !ignoreReloadScene && !isReload) {
        // The coroutine calls InitLevel once the scene is done, so the level must not be placed
        // here as well.
        GetGameObject().GetRuntime().GetScheduler().Start(ReloadSceneThenInit(lvl), this);
        return;
    }
    InitLevel(lvl);
}

engine::Routine LevelManager::ReloadSceneThenInit(int lvl) {
    std::shared_ptr<engine::SceneLoad> load = GetGameObject().GetRuntime().LoadSceneAsync(GameSceneIndex);
    // The frame keeps the load alive. A capture that owns something would be released twice:
    // GCC 12 destroys the awaited temporary's lambda once too often.
    const engine::SceneLoad* progress = load.get();
    co_await engine::WaitUntil([progress] { return progress->done; });
    InitLevel(lvl);
}

void LevelManager::NextLevel() {
    LoadLevel(currentLevel + 1, false, false);
}

void LevelManager::InitLevel(int lvl) {
    hasFinish = false;
    // -1 asks for the current level again.
    if (lvl == -1) lvl = currentLevel;
    Clear();
    // On failure the old level is already gone and no StartNewLevel is sent.
    if (!SpawnLevel(lvl)) return;
    currentTarget = 0;
    // Sends currentLevel and not lvl, because SpawnLevel may have clamped the number.
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::StartNewLevel{currentLevel});
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->StopBackgroundMusic(false, 1.0f);
        sound->PlayBackgroundIngameMusic(false, false, 1.0f);
    }
    alreadyShowVideo = false;
}

// Goes straight to SpawnLevel, so unlike LoadLevel it leaves currentPlay, the music and
// alreadyShowVideo as they are.
void LevelManager::PreviousLevel() {
    // There is nothing before the first level: the test menu's button leaves it on screen.
    if (currentLevel <= 0) {
        Logs::LogWarning("[LevelManager] No level before the first one");
        return;
    }
    hasFinish = false;
    Clear();
    if (!SpawnLevel(currentLevel - 1)) return;
    currentTarget = 0;
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::StartNewLevel{currentLevel});
}

void LevelManager::Clear() {
    currentActived = 0;
    // Destroyed at once, so that the old level is gone before the next one is placed and a search
    // by type cannot find it.
    if (engine::GameObject* level = LevelGo()) GetGameObject().GetRuntime().DestroyImmediate(level);
    curLvlGO.Reset();
}

bool LevelManager::SpawnLevel(int lvl) {
    ResourcesData* resources = ResourcesData::Instance();
    // Levels count from 0: with MaxLevel() at 50 the highest is 49, so NextLevel from 49 asks for
    // 50 and places 49 again. With no levels at all the result is 0.
    lvl = std::clamp(lvl, 0, std::max(resources->MaxLevel() - 1, 0));
    // This number and the saved one are set before the template is looked up, so both keep the new
    // value even when placing fails.
    currentLevel = lvl;
    SaverData::SetLevel(lvl);
    LevelData* stored = resources->GetLevel(lvl);
    if (!stored) {
        Logs::LogErrorFormat("[LevelManager] Level {0} cannot be placed: {1} is missing or faulty", lvl,
                             ResourcesData::LevelPath(lvl));
        return false;
    }
    engine::GameObject* copy =
        GetGameObject().GetRuntime().Instantiate(stored->GetGameObject(), kLevelPosition, engine::Quat{});
    if (!copy) return false;
    copy->GetTransform().SetLocalScale(engine::Vec3::One() * kLevelScale);
    // Refers to the placed copy, not the stored template, so Clear destroys only the copy.
    curLvlGO = copy->GetComponent<LevelData>();
    LastLevelPicker() = lvl;
    Tracking::StartLevel(currentLevel);
    return true;
}

// ---- the level on screen --------------------------------------------------------------------

engine::GameObject* LevelManager::LevelGo() const {
    LevelData* level = curLvlGO.Get();
    return level ? &level->GetGameObject() : nullptr;
}

::Condition LevelManager::Condition() const {
    LevelData* level = curLvlGO.Get();
    return level ? level->Condition() : ::Condition::Princess;
}

int LevelManager::Target() const {
    LevelData* level = curLvlGO.Get();
    // The fallback of 1 keeps CheckFinish from taking a tally of 0 as a win when there is no
    // level.
    return level ? level->Target() : 1;
}

int LevelManager::ActiveRequired() const {
    LevelData* level = curLvlGO.Get();
    return level ? level->ActiveRequired() : 0;
}

LevelData* LevelManager::KnownLevel() {
    // A level that SpawnLevel did not place, such as one already in the scene, is found by type
    // and remembered.
    if (!curLvlGO) curLvlGO = GetGameObject().GetRuntime().FindObjectOfType<LevelData>();
    return curLvlGO.Get();
}

void LevelManager::ActiveObject(const EventKey::ActiveObject& data) {
    // Switching off takes back a switching on. With two required, on, off, on, on counts 1, 0, 1,
    // 2 and sends MovePlayer at the 2; a third activation sends nothing, as only an exact match
    // counts.
    currentActived += data.Active ? 1 : -1;
    LevelData* level = KnownLevel();
    if (level && currentActived == level->ActiveRequired())
        Morvo::EventDispatcher::Instance()->Dispatch(EventKey::MovePlayer{level->Direction()});
}

void LevelManager::InteractiveToObject(const EventKey::EffectToObject& data) {
    LevelData* level = KnownLevel();
    if (!level) return;
    const bool rescued = data.Interactive == Interactive::Rescure;
    if (data.Type == level->Condition()) {
        // Enemies count when killed; everything else when saved.
        const bool success = data.Type == ::Condition::Enemy ? !rescued : rescued;
        // With three enemies to kill, three kills bring the tally to 3 and win. A failure takes
        // one off, so at 0 it gives -1 and loses, while at 2 it only leaves 1.
        currentTarget += success ? 1 : -1;
    } else if (!rescued && data.Type != ::Condition::Enemy) {
        // Losing a character that is neither the goal nor an enemy ends the level whatever the
        // tally was. Killing an enemy that is not the goal, or saving something that is not,
        // changes nothing.
        currentTarget = -1;
    }
    CheckFinish();
}

void LevelManager::CheckFinish() {
    // Events keep arriving during the delay after the end; this keeps a level from being won or
    // lost twice.
    if (hasFinish) return;
    // An exact test is enough: the tally moves down by one at most or is set to -1, and it is
    // checked after each event.
    if (currentTarget == -1) {
        Lose();
    } else if (currentTarget >= Target()) {
        Win();
    }
}

void LevelManager::AfterDelay(float seconds, std::function<void()> fn) {
    // Real time, so a paused or slowed game clock does not hold the action back.
    GetGameObject().GetRuntime().GetScheduler().Delay(seconds, std::move(fn), engine::TimeKind::Real, this);
}

void LevelManager::Lose() {
    hasFinish = true;
    // No heart is lost while immunity lasts. Otherwise the count is first capped: if MaxLives() is
    // 5, 7 saved hearts become 4, not 6.
    if (SaverData::TimeImmune() <= 0)
        SaverData::SetHeart(std::min(SaverData::Heart(), Constants::MaxLives()) - 1);
    Morvo::EventDispatcher::Instance()->Dispatch(
        EventKey::EndGame{SaverData::LevelUnlocked(), false, false, 0});
    AfterDelay(Constants::TimeDelayFinishLevel, [this] {
        SendPositionTarget();
        ChangeIQ(false);
    });
}

void LevelManager::Win() {
    // SpawnLevel stored the level being played, so winning level 4 leaves 5 here.
    LastLevelPicker() += 1;
    hasFinish = true;
    // LevelUnlocked() still holds the value from before this win, as ChangeIQ raises it only after
    // the delay.
    Morvo::EventDispatcher::Instance()->Dispatch(
        EventKey::EndGame{SaverData::LevelUnlocked(), true, false, Constants::CoinPerLevel});
    AfterDelay(Constants::TimeDelayFinishLevel, [this] {
        // The story level sends Story in place of the hero's position.
        if (currentLevel == kStoryLevel) {
            Morvo::EventDispatcher::Instance()->Dispatch(EventKey::Story{0});
        } else {
            SendPositionTarget();
        }
        ChangeIQ(true);
    });
}

void LevelManager::SendPositionTarget() {
    engine::GameObject* hero = GetGameObject().GetRuntime().FindWithTag("Player");
    heroPosDemo = hero;
    // Without a hero the manager's own position is sent, so listeners still get a point.
    const engine::Vec3 at = hero ? hero->GetTransform().Position() : GetTransform().Position();
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::PositionTarget{at});
}

// ---- the profile ----------------------------------------------------------------------------

int LevelManager::IQChange(bool isOld, bool isWin, int level, int lossesBefore) {
    // Replays of levels already passed neither gain nor cost IQ.
    if (isOld) return 0;
    if (isWin) return level < 100 ? 5 : 4;
    // Only the first loss on the frontier costs IQ.
    if (lossesBefore > 0) return 0;
    // The first loss on level 60 costs 4, while a win there gives 5; from level 100 on the figures
    // are 5 and 4.
    if (level < 50) return -3;
    if (level < 100) return -4;
    return -5;
}

void LevelManager::ChangeIQ(bool isWin) {
    // Read before the count goes up below: a first loss must reach IQChange as 0, or it would cost
    // nothing.
    const int lossesBefore = SaverData::NumberTimePlay();
    // Must be settled before SetLevelUnlocked: winning level 4 with 4 unlocked raises that to 5,
    // and the same play would then look old.
    lastTimePlayIsOld = SaverData::Level() < SaverData::LevelUnlocked();
    lastTimePlayIsWin = isWin;
    if (!lastTimePlayIsOld) {
        if (isWin) {
            AddPercentGift(1);
            SaverData::SetNumberTimePlay(0);
            SaverData::SetNumberTimePlayOnDay(SaverData::NumberTimePlayOnDay() + 1);
            SaverData::SetLevelUnlocked(SaverData::Level() + 1);
        } else {
            SaverData::SetNumberTimePlay(SaverData::NumberTimePlay() + 1);
        }
    }
    const int oldIQ = SaverData::IQ();
    SaverData::AddIQ(IQChange(lastTimePlayIsOld, isWin, currentLevel, lossesBefore));
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::IQChanged{SaverData::IQ(), oldIQ});

    // ShowRateMe stores today's day of the month, which holds back a second prompt on the same
    // day.
    const bool promptable = SaverData::LastTimeShowPopupRate() != SaverData::TodayDayOfMonth() &&
                            !SaverData::WasRate() && SaverData::LevelUnlocked() >= kRateFromUnlocked;
    // True after winning level 6, which unlocks 7, and also after a loss on level 7 while it is
    // the newest.
    const bool justReachedRateLevel = !lastTimePlayIsOld && SaverData::LevelUnlocked() == kRateFromUnlocked;
    const bool goodDay = isWin && SaverData::NumberTimePlayOnDay() >= kRateDailyWins;
    if (promptable && (justReachedRateLevel || goodDay)) ShowRateMe();
}

void LevelManager::ShowRateMe() {
    // Recorded now and not when the prompt appears, so another finish during the delay does not
    // ask again.
    SaverData::SetLastTimeShowPopupRate(SaverData::TodayDayOfMonth());
    SaverData::SetNumberTimePlayOnDay(DailyWinsAfterRatePrompt);
    AfterDelay(kRatePromptDelay, [] { ScreenFlow::ShowRateMe(); });
}

void LevelManager::AddPercentGift(int multiple) {
    ResourcesData* resources = ResourcesData::Instance();
    // With no gift to aim at, the bar stays put and no event goes out.
    if (!resources->GetGift()) return;
    const float step = static_cast<float>(multiple * resources->GetPercent(SaverData::IndexGift()));
    // Capped at 100: from 80, four steps of 10 would make 120 and store 100.
    const float value = std::min(SaverData::PercentGift() + step, 100.0f);
    SaverData::SetPercentGift(value);
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::PercentGiftChange{value - step, value, false});
}

void LevelManager::BonusPercentGift() {
    // Comes on top of the single step ChangeIQ added for the same win, five in all.
    if (!lastTimePlayIsOld && lastTimePlayIsWin) AddPercentGift(4);
}

// ---- advert breaks --------------------------------------------------------------------------

int LevelManager::NumberLevelShowAds() const {
    // The number of counted calls between two breaks, which shrinks as the levels go up.
    if (currentLevel < 5) return 5;
    if (currentLevel < 10) return 3;
    if (currentLevel < 50) return 2;
    return 1;
}

void LevelManager::CheckShowInterstitial(std::function<void()> action) {
    ScreenFlow::SetIsLock(true);
    // The lock is released only after the action has run, so the action itself runs under it.
    auto done = [action = std::move(action)] {
        if (action) action();
        ScreenFlow::SetIsLock(false);
    };
    // Levels 0 to 2, and a level whose video was already shown, neither break nor add to the
    // count.
    if (!alreadyShowVideo && currentLevel > 2) {
        ++lastPlayShowAds;
        // Level 3 breaks whatever the count. With one call per level after that, levels 4, 5 and 6
        // count 1, 2 and 3 against limits of 5, 3 and 3, so the next break comes at 6.
        if (currentLevel == 3 || lastPlayShowAds >= NumberLevelShowAds()) {
            lastPlayShowAds = 0;
            ShowInterstitial("", std::move(done), nullptr);
            return;
        }
    }
    done();
}

void LevelManager::CheckShowInterstitialReplay(std::function<void()> action) {
    ScreenFlow::SetIsLock(true);
    auto done = [action = std::move(action)] {
        if (action) action();
        ScreenFlow::SetIsLock(false);
    };
    // Replays have their own counter and a fixed gap, so they do not bring the break between
    // levels closer.
    if (++lastPlayShowAdsReplay >= NumberLevelShowAdsReplay) {
        lastPlayShowAdsReplay = 0;
        ShowInterstitial("", std::move(done), nullptr);
        return;
    }
    done();
}

void LevelManager::ShowInterstitial(const std::string& /*position*/, std::function<void()> onComplete,
                                    std::function<void()> /*onFail*/) {
    if (!onComplete) return;
    // Both paths end in onComplete, which must run because the callers' screen lock is released
    // inside it.
    if (SaverData::CurrentPetSelect() == kPetWithoutAdBreakWait) {
        onComplete();
        return;
    }
    AfterDelay(kAdBreakWait, std::move(onComplete));
}

// ---- cross-promotion ------------------------------------------------------------------------

void LevelManager::LumoClose() {
    AfterDelay(2.0f, [this] {
        // Looked up when the two seconds are over, since the button may be gone by then.
        if (engine::GameObject* button = closeButton.Get()) button->SetActive(true);
    });
}

void LevelManager::LumoExit() {
    if (engine::GameObject* button = closeButton.Get()) button->SetActive(false);
    if (engine::GameObject* panel = lumo.Get()) panel->SetActive(false);
}

void LevelManager::LumoLink() {
    // No browser to hand the address to on this platform yet.
    Logs::LogFormat("[LevelManager] Open {0}", lumoLink);
}
