#pragma once
// The whole persistent state of the game: the profile ("PD"), the settings ("SD") and the
// counters ("CG"), each one JSON text in the preference store. Everything else reads and
// changes them only through here. Setters change memory only; the stores happen at the
// save points (going to the background, shutdown).
//
// Loading replaces the records in memory: a reference or pointer into them (a hero or pet
// entry, a list) does not survive a load.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "data/other_config_ingame.h"
#include "data/player_data.h"
#include "data/setting_data.h"

class SaverData {
public:
    static constexpr const char* KeyPlayer = "PD";
    static constexpr const char* KeySetting = "SD";
    static constexpr const char* KeyConfig = "CG";

    // The heart setter left fewer hearts than the cap: the heart countdown should run. The
    // countdown manager sets this, so this store needs nothing of it.
    static std::function<void()>& OnHeartChanged() { return Records().onHeartChanged; }
    // A reward id joined the skip list: the level-gift list should drop it.
    static std::function<void()>& OnGiftSkipChanged() { return Records().onGiftSkipChanged; }

    // ---- loading and saving -----------------------------------------------------------------
    static void LoadPlayerInfo();
    static void LoadSettingInfo();
    static void LoadConfigInGame();
    static void SavePlayerInfo();
    static void SaveSettingInfo();
    static void SaveConfigInGame();

    // At boot: the counters first, since a fresh profile's hearts depend on the experiment group.
    static void LoadAll();
    // Counts today's launch and starts the day's counters afresh on a new day; once, after LoadAll.
    static void UpdateDailyValues();
    // The daily win count starts again on a day the rate prompt was not shown.
    static void ResetDailyWinsIfNewDay();
    // Save points: each stores the three records and writes the store to disk. False (and one
    // line in the log) when the file was not written; the state in memory is kept either way.
    static bool SaveOnPause();     // profile, counters, settings
    static bool SaveOnShutdown();  // profile, settings, counters
    // Back from the background: profile, counters, settings.
    static void ReloadOnResume();

    // ---- profile ----------------------------------------------------------------------------
    static int Coin() { return Player().Coin(); }
    static void SetCoin(int v) { Player().SetCoin(v); }
    // Gains and costs: the sum saturates, and never goes below 0.
    static void AddCoin(int delta);
    static int Level() { return Player().Level(); }
    static void SetLevel(int v) { Player().SetLevel(v); }
    static int LevelUnlocked() { return Player().LevelUnlocked(); }
    static void SetLevelUnlocked(int v) { Player().SetLevelUnlocked(v); }
    // Full while immune, whatever is stored.
    static int Heart();
    static void SetHeart(int v);
    static int64_t UpdateHeartTime() { return Player().UpdateHeartTime(); }
    static void SetUpdateHeartTime(int64_t v) { Player().SetUpdateHeartTime(v); }
    static int NumberTimePlay() { return Player().NumberTimePlay(); }
    static void SetNumberTimePlay(int v) { Player().SetNumberTimePlay(v); }
    static int64_t TimeRemainHeart() { return Player().TimeRemainHeart(); }
    static void SetTimeRemainHeart(int64_t v) { Player().SetTimeRemainHeart(v); }
    static int IQ() { return Player().IQ(); }
    static void SetIQ(int v) { Player().SetIQ(v); }
    // The sum saturates at the int's ends rather than wrapping.
    static void AddIQ(int delta);
    static int IndexGift() { return Player().IndexGift(); }
    static void SetIndexGift(int v) { Player().SetIndexGift(v); }
    static float PercentGift() { return Player().PercentGift(); }
    static void SetPercentGift(float v) { Player().SetPercentGift(v); }

    // ---- heroes and pets --------------------------------------------------------------------
    static int CurrentHeroSelect() { return Player().Heroes().CurrentHeroSelect(); }
    static int CurrentSkinHeroSelect() { return Player().Heroes().CurrentSkinHeroSelect(); }
    static HeroSoftDataInfo* GetHero(int idHero) { return Player().Heroes().GetHero(idHero); }
    static int GetCurrentSkinHero(int idHero) { return Player().Heroes().GetCurrentSkinHero(idHero); }
    static bool SkinHeroOwned(int idHero, int idSkin) { return Player().Heroes().SkinOwned(idHero, idSkin); }
    // Also takes the skin out of the level-gift list.
    static bool BuyHeroSkin(int idHero, int idSkin);
    // Tells the hero's looks to refresh, whether or not the skin changed.
    static bool SetCurrentHeroSkin(int idHero, int idSkin);

    static int CurrentPetSelect() { return Player().Pets().CurrentPetSelect(); }
    static int CurrentSkinPetSelect() { return Player().Pets().CurrentSkinPetSelect(); }
    static PetSoftData* GetPet(int idPet) { return Player().Pets().GetPet(idPet); }
    static int GetCurrentSkinPet(int idPet) { return Player().Pets().GetCurrentSkinPet(idPet); }
    static bool SkinPetOwned(int idPet, int idSkin) { return Player().Pets().SkinOwned(idPet, idSkin); }
    static bool BuyPetSkin(int idPet, int idSkin);
    static bool SetCurrentPetSkin(int idPet, int idSkin);

    // True when the id was listed already.
    static bool AddNewIDRewardSkip(const std::string& id);

    // ---- settings ---------------------------------------------------------------------------
    static bool Sound() { return Setting().Sound(); }
    static void SetSound(bool v) { Setting().SetSound(v); }
    static bool Music() { return Setting().Music(); }
    static void SetMusic(bool v) { Setting().SetMusic(v); }
    static bool Vibrate() { return Setting().Vibrate(); }
    static void SetVibrate(bool v) { Setting().SetVibrate(v); }

    // ---- counters ---------------------------------------------------------------------------
    static int LastTimeShowPopupRate() { return Config().LastTimeShowPopupRate(); }
    static void SetLastTimeShowPopupRate(int v) { Config().SetLastTimeShowPopupRate(v); }
    static int64_t TimeImmune() { return Config().TimeImmune(); }
    static void SetTimeImmune(int64_t v) { Config().SetTimeImmune(v); }
    static int NumberTimePlayOnDay() { return Config().NumberTimePlayOnDay(); }
    static void SetNumberTimePlayOnDay(int v) { Config().SetNumberTimePlayOnDay(v); }
    static int64_t LastDayPlayGame() { return Config().LastDayPlayGame(); }
    static void SetLastDayPlayGame(int64_t v) { Config().SetLastDayPlayGame(v); }
    static int LevelGetSkin() { return Config().LevelGetSkin(); }
    static void SetLevelGetSkin(int v) { Config().SetLevelGetSkin(v); }
    static int TimePlayPerDay() { return Config().TimePlayPerDay(); }
    static void SetTimePlayPerDay(int v) { Config().SetTimePlayPerDay(v); }
    static bool WasRate() { return Config().WasRate(); }
    static void SetWasRate(bool v) { Config().SetWasRate(v); }
    static std::vector<int>& GiftHaveNotGot() { return Config().GiftDontGet(); }
    static void SetGiftHaveNotGot(std::vector<int> v) { Config().GiftDontGet() = std::move(v); }
    static std::vector<std::string>& GiftSkipID() { return Config().GiftSkipID(); }
    static void SetGiftSkipID(std::vector<std::string> v) { Config().GiftSkipID() = std::move(v); }
    static int64_t LastTimeShowPopupAds() { return Config().LastTimeShowPopupAds(); }
    static void SetLastTimeShowPopupAds(int64_t v) { Config().SetLastTimeShowPopupAds(v); }
    static const std::string& Scenary() { return Config().Scenary(); }
    static void SetScenary(std::string v) { Config().SetScenary(std::move(v)); }

    // The heart cap: 2 in experiment group "Scenary_1", else 3.
    static int MaxLives();

    // Today's local midnight as a file time, the form LastDayPlayGame keeps.
    static int64_t TodayFileTime();
    static int TodayDayOfMonth();

private:
    // The records in memory belong to the run being played (one profile per run).
    struct Held {
        PlayerData playerData;
        SettingData settingData;
        OtherConfigIngame configInGame;
        std::function<void()> onHeartChanged;
        std::function<void()> onGiftSkipChanged;
    };
    static Held& Records() { return GameState::Get<Held>(); }
    static PlayerData& Player() { return Records().playerData; }
    static SettingData& Setting() { return Records().settingData; }
    static OtherConfigIngame& Config() { return Records().configInGame; }
};
