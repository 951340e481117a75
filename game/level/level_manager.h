#pragma once
// Places one level at a time, judges it from the events its objects send, and keeps the profile
// up to date with the outcome: progress, IQ, hearts, the gift bar. Also paces the full-screen
// advert breaks between levels and decides when to ask for a rating.
#include <climits>
#include <functional>
#include <string>

#include "core/event_key.h"
#include "core/singleton_free.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/scheduler.h"
#include "engine/serialize.h"
#include "level/level_data.h"

class LevelManager : public SingletonFreeAlive<LevelManager> {
    ENGINE_COMPONENT(LevelManager)
public:
    // From this many level loads since the scene was loaded on, advancing reloads the scene.
    static constexpr int LoadsBeforeSceneReload = 5;
    static constexpr int GameSceneIndex = 1;
    static constexpr int NumberLevelShowAdsReplay = 2;
    // Written into the daily win count by the rate prompt, so it cannot reach 3 again that day.
    static constexpr int DailyWinsAfterRatePrompt = INT_MIN;

    void Fields(engine::Archive& a) override;

    // The level last picked, spawned or won (−1: none yet), kept for the run; the level select
    // reads it as its own.
    static int& LastLevelPicker();

    // lvl −1 replays the level on screen. Replays and loads that ignore the reload never
    // reload the scene.
    void LoadLevel(int lvl, bool isReload, bool ignoreReloadScene);
    void NextLevel();
    void PreviousLevel();
    void InitLevel(int lvl);
    // Takes the level off the screen at once.
    void Clear();

    void ActiveObject(const EventKey::ActiveObject& data);
    void InteractiveToObject(const EventKey::EffectToObject& data);

    void ChangeIQ(bool isWin);
    void AddPercentGift(int multiple);
    void BonusPercentGift();
    void ShowRateMe();

    // Advert breaks: the action runs when the break is over (or at once when there is none);
    // the panels' input is locked until then.
    void CheckShowInterstitial(std::function<void()> action);
    void CheckShowInterstitialReplay(std::function<void()> action);
    void ShowInterstitial(const std::string& position, std::function<void()> onComplete,
                          std::function<void()> onFail);

    void LumoClose();
    void LumoExit();
    void LumoLink();

    int CurrentLevel() const { return currentLevel; }
    engine::GameObject* LevelGo() const;
    LevelData* Level() const { return curLvlGO.Get(); }
    ::Condition Condition() const;
    int Target() const;
    int ActiveRequired() const;
    int NumberLevelShowAds() const;
    bool AlreadyShowVideo() const { return alreadyShowVideo; }
    void SetAlreadyShowVideo(bool v) { alreadyShowVideo = v; }

    // Progress of the level on screen; −1 means lost.
    int CurrentTarget() const { return currentTarget; }
    bool HasFinish() const { return hasFinish; }
    int CurrentActived() const { return currentActived; }
    int CurrentPlay() const { return currentPlay; }
    int LastPlayShowAds() const { return lastPlayShowAds; }
    int LastPlayShowAdsReplay() const { return lastPlayShowAdsReplay; }
    bool LastTimePlayIsOld() const { return lastTimePlayIsOld; }
    bool LastTimePlayIsWin() const { return lastTimePlayIsWin; }

    // The IQ change of a finished play (old: the level had been won before; lossesBefore: the
    // losses counted on the frontier level before this play).
    static int IQChange(bool isOld, bool isWin, int level, int lossesBefore);

protected:
    void OnAwake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    bool SpawnLevel(int lvl);
    void CheckFinish();
    void Win();
    void Lose();
    // The camera's zoom target at the end of a level: the hero, else this manager.
    void SendPositionTarget();
    engine::Routine ReloadSceneThenInit(int lvl);
    void AfterDelay(float seconds, std::function<void()> fn);
    // The level on screen, or the one found in the scene when none was placed by this manager.
    LevelData* KnownLevel();

    int currentLevel = 0;
    engine::Ref<LevelData> curLvlGO;
    int currentTarget = 0;
    bool hasFinish = false;
    int currentActived = 0;
    int currentPlay = 0;
    int lastPlayShowAds = 0;
    int lastPlayShowAdsReplay = 0;
    bool alreadyShowVideo = false;
    bool lastTimePlayIsOld = false;
    bool lastTimePlayIsWin = false;
    engine::Ref<engine::GameObject> heroPosDemo;
    bool forCreatingLevel = true;
    engine::Ref<engine::GameObject> lumo;
    engine::Ref<engine::GameObject> closeButton;
    std::string lumoLink;  // the other app's store page
    bool listening = false;
};
