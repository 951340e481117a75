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
    static inline std::function<void()> OnHeartChanged;
    // A reward id joined the skip list: the level-gift list should drop it.
    static inline std::function<void()> OnGiftSkipChanged;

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
    // Save points: each stores the three records and writes the store to disk.
    static void SaveOnPause();     // profile, counters, settings
    static void SaveOnShutdown();  // profile, settings, counters
    // Back from the background: profile, counters, settings.
    static void ReloadOnResume();

    // ---- profile ----------------------------------------------------------------------------
    static int Coin() { return playerData.Coin(); }
    static void SetCoin(int v) { playerData.SetCoin(v); }
    static int Level() { return playerData.Level(); }
    static void SetLevel(int v) { playerData.SetLevel(v); }
    static int LevelUnlocked() { return playerData.LevelUnlocked(); }
    static void SetLevelUnlocked(int v) { playerData.SetLevelUnlocked(v); }
    // Full while immune, whatever is stored.
    static int Heart();
    static void SetHeart(int v);
    static int64_t UpdateHeartTime() { return playerData.UpdateHeartTime(); }
    static void SetUpdateHeartTime(int64_t v) { playerData.SetUpdateHeartTime(v); }
    static int NumberTimePlay() { return playerData.NumberTimePlay(); }
    static void SetNumberTimePlay(int v) { playerData.SetNumberTimePlay(v); }
    static int64_t TimeRemainHeart() { return playerData.TimeRemainHeart(); }
    static void SetTimeRemainHeart(int64_t v) { playerData.SetTimeRemainHeart(v); }
    static int IQ() { return playerData.IQ(); }
    static void SetIQ(int v) { playerData.SetIQ(v); }
    static int IndexGift() { return playerData.IndexGift(); }
    static void SetIndexGift(int v) { playerData.SetIndexGift(v); }
    static float PercentGift() { return playerData.PercentGift(); }
    static void SetPercentGift(float v) { playerData.SetPercentGift(v); }

    // ---- heroes and pets --------------------------------------------------------------------
    static int CurrentHeroSelect() { return playerData.Heroes().CurrentHeroSelect(); }
    static int CurrentSkinHeroSelect() { return playerData.Heroes().CurrentSkinHeroSelect(); }
    static HeroSoftDataInfo* GetHero(int idHero) { return playerData.Heroes().GetHero(idHero); }
    static int GetCurrentSkinHero(int idHero) { return playerData.Heroes().GetCurrentSkinHero(idHero); }
    static bool SkinHeroOwned(int idHero, int idSkin) {
        return playerData.Heroes().SkinOwned(idHero, idSkin);
    }
    // Also takes the skin out of the level-gift list.
    static bool BuyHeroSkin(int idHero, int idSkin);
    // Tells the hero's looks to refresh, whether or not the skin changed.
    static bool SetCurrentHeroSkin(int idHero, int idSkin);

    static int CurrentPetSelect() { return playerData.Pets().CurrentPetSelect(); }
    static int CurrentSkinPetSelect() { return playerData.Pets().CurrentSkinPetSelect(); }
    static PetSoftData* GetPet(int idPet) { return playerData.Pets().GetPet(idPet); }
    static int GetCurrentSkinPet(int idPet) { return playerData.Pets().GetCurrentSkinPet(idPet); }
    static bool SkinPetOwned(int idPet, int idSkin) { return playerData.Pets().SkinOwned(idPet, idSkin); }
    static bool BuyPetSkin(int idPet, int idSkin);
    static bool SetCurrentPetSkin(int idPet, int idSkin);

    // True when the id was listed already.
    static bool AddNewIDRewardSkip(const std::string& id);

    // ---- settings ---------------------------------------------------------------------------
    static bool Sound() { return settingData.Sound(); }
    static void SetSound(bool v) { settingData.SetSound(v); }
    static bool Music() { return settingData.Music(); }
    static void SetMusic(bool v) { settingData.SetMusic(v); }
    static bool Vibrate() { return settingData.Vibrate(); }
    static void SetVibrate(bool v) { settingData.SetVibrate(v); }

    // ---- counters ---------------------------------------------------------------------------
    static int LastTimeShowPopupRate() { return configInGame.LastTimeShowPopupRate(); }
    static void SetLastTimeShowPopupRate(int v) { configInGame.SetLastTimeShowPopupRate(v); }
    static int64_t TimeImmune() { return configInGame.TimeImmune(); }
    static void SetTimeImmune(int64_t v) { configInGame.SetTimeImmune(v); }
    static int NumberTimePlayOnDay() { return configInGame.NumberTimePlayOnDay(); }
    static void SetNumberTimePlayOnDay(int v) { configInGame.SetNumberTimePlayOnDay(v); }
    static int64_t LastDayPlayGame() { return configInGame.LastDayPlayGame(); }
    static void SetLastDayPlayGame(int64_t v) { configInGame.SetLastDayPlayGame(v); }
    static int LevelGetSkin() { return configInGame.LevelGetSkin(); }
    static void SetLevelGetSkin(int v) { configInGame.SetLevelGetSkin(v); }
    static int TimePlayPerDay() { return configInGame.TimePlayPerDay(); }
    static void SetTimePlayPerDay(int v) { configInGame.SetTimePlayPerDay(v); }
    static bool WasRate() { return configInGame.WasRate(); }
    static void SetWasRate(bool v) { configInGame.SetWasRate(v); }
    static std::vector<int>& GiftHaveNotGot() { return configInGame.GiftDontGet(); }
    static void SetGiftHaveNotGot(std::vector<int> v) { configInGame.GiftDontGet() = std::move(v); }
    static std::vector<std::string>& GiftSkipID() { return configInGame.GiftSkipID(); }
    static void SetGiftSkipID(std::vector<std::string> v) { configInGame.GiftSkipID() = std::move(v); }
    static int64_t LastTimeShowPopupAds() { return configInGame.LastTimeShowPopupAds(); }
    static void SetLastTimeShowPopupAds(int64_t v) { configInGame.SetLastTimeShowPopupAds(v); }
    static const std::string& Scenary() { return configInGame.Scenary(); }
    static void SetScenary(std::string v) { configInGame.SetScenary(std::move(v)); }

    // The heart cap: 2 in experiment group "Scenary_1", else 3.
    static int MaxLives();

    // Today's local midnight as a file time, the form LastDayPlayGame keeps.
    static int64_t TodayFileTime();
    static int TodayDayOfMonth();

private:
    static inline PlayerData playerData;
    static inline SettingData settingData;
    static inline OtherConfigIngame configInGame;
};
