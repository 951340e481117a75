#include "data/saver_data.h"

#include <algorithm>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "core/logs.h"
#include "engine/clock.h"
#include "engine/json.h"
#include "engine/prefs.h"
#include "engine/runtime.h"

namespace {

engine::Prefs& Store() {
    return GameState::Run()->GetPrefs();
}

const engine::Clock& WallClock() {
    if (auto* run = GameState::Run()) return run->GetClock();
    static const engine::SystemClock system;
    return system;
}

// Keeps an unreadable record where a person can still recover it, under the first free
// "<key>.corruptN"; the same text found aside already is not copied again.
void KeepAside(const std::string& key, const std::string& text, const std::string& reason) {
    engine::Prefs& prefs = Store();
    std::string aside;
    for (int n = 1;; ++n) {
        std::string candidate = key + ".corrupt" + std::to_string(n);
        if (!prefs.HasKey(candidate)) {
            prefs.SetString(candidate, text);
            aside = candidate;
            break;
        }
        if (prefs.GetString(candidate) == text) {
            aside = candidate;
            break;
        }
    }
    Logs::LogErrorFormat(
        "[SaverData] Stored {0} is unreadable ({1}); kept aside under {2}, starting it fresh", key, reason,
        aside);
}

// Reads the record under key over `record`, which holds the fresh values, so members missing
// from the text keep them. False when there is nothing usable (the record is then untouched).
template <class T>
bool ReadRecord(const std::string& key, T& record) {
    const std::string text = Store().GetString(key);
    if (text.empty()) return false;
    std::string error;
    if (engine::FromJson(text, record, &error)) return true;
    KeepAside(key, text, error);
    return false;
}

template <class T>
void WriteRecord(const std::string& key, T& record) {
    Store().SetString(key, engine::ToJson(record));
}

// Windows file time of the Unix epoch, in 100 ns ticks since 1601-01-01 UTC.
constexpr int64_t kFileTimeUnixEpoch = 116'444'736'000'000'000;
constexpr int64_t kTicksPerSecond = 10'000'000;

}  // namespace

// ---- loading and saving ---------------------------------------------------------------------

void SaverData::LoadPlayerInfo() {
    PlayerData fresh;
    fresh.SetHeart(MaxLives());
    if (!ReadRecord(KeyPlayer, fresh)) {
        fresh = PlayerData{};
        fresh.SetHeart(MaxLives());
        // Through the setter, so the coin displays hear about the new profile.
        fresh.SetCoin(0);
    }
    Player() = std::move(fresh);
}

void SaverData::LoadSettingInfo() {
    SettingData fresh;
    if (!ReadRecord(KeySetting, fresh)) fresh = SettingData{};
    Setting() = fresh;
}

void SaverData::LoadConfigInGame() {
    OtherConfigIngame fresh;
    if (!ReadRecord(KeyConfig, fresh)) fresh = OtherConfigIngame{};
    Config() = std::move(fresh);
    ResetDailyWinsIfNewDay();
}

void SaverData::SavePlayerInfo() {
    WriteRecord(KeyPlayer, Player());
}
void SaverData::SaveSettingInfo() {
    WriteRecord(KeySetting, Setting());
}
void SaverData::SaveConfigInGame() {
    WriteRecord(KeyConfig, Config());
}

void SaverData::LoadAll() {
    LoadConfigInGame();
    LoadPlayerInfo();
    LoadSettingInfo();
}

void SaverData::UpdateDailyValues() {
    const int64_t today = TodayFileTime();
    if (today != LastDayPlayGame()) {
        SetLastDayPlayGame(today);
        SetTimePlayPerDay(0);
    }
    SetTimePlayPerDay(TimePlayPerDay() + 1);
    ResetDailyWinsIfNewDay();
}

void SaverData::ResetDailyWinsIfNewDay() {
    if (LastTimeShowPopupRate() != TodayDayOfMonth()) SetNumberTimePlayOnDay(0);
}

void SaverData::SaveOnPause() {
    SavePlayerInfo();
    SaveConfigInGame();
    SaveSettingInfo();
    Store().Save();
}

void SaverData::SaveOnShutdown() {
    SavePlayerInfo();
    SaveSettingInfo();
    SaveConfigInGame();
    Store().Save();
}

void SaverData::ReloadOnResume() {
    LoadPlayerInfo();
    LoadConfigInGame();
    LoadSettingInfo();
}

// ---- hearts ---------------------------------------------------------------------------------

int SaverData::MaxLives() {
    return Scenary() == "Scenary_1" ? 2 : 3;
}

int SaverData::Heart() {
    return TimeImmune() > 0 ? MaxLives() : Player().Heart();
}

void SaverData::SetHeart(int v) {
    const int max = MaxLives();
    const int n = TimeImmune() > 0 ? max : std::min(v, max);
    if (UpdateHeartTime() == -1 && n < max) SetUpdateHeartTime(WallClock().UnixSeconds());
    if (n >= max) SetUpdateHeartTime(-1);
    Player().SetHeart(v < 1 ? 0 : n);
    if (Player().Heart() < max && OnHeartChanged()) OnHeartChanged()();
}

// ---- heroes and pets ------------------------------------------------------------------------

bool SaverData::BuyHeroSkin(int idHero, int idSkin) {
    const bool bought = Player().Heroes().BuySkin(idHero, idSkin);
    AddNewIDRewardSkip("h" + std::to_string(idHero) + std::to_string(idSkin));
    if (OnGiftSkipChanged()) OnGiftSkipChanged()();
    return bought;
}

bool SaverData::SetCurrentHeroSkin(int idHero, int idSkin) {
    const bool changed = Player().Heroes().SetCurrentSkin(idHero, idSkin);
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::ChangeSkinHero{});
    return changed;
}

bool SaverData::BuyPetSkin(int idPet, int idSkin) {
    const bool bought = Player().Pets().BuySkin(idPet, idSkin);
    AddNewIDRewardSkip("p" + std::to_string(idPet) + std::to_string(idSkin));
    if (OnGiftSkipChanged()) OnGiftSkipChanged()();
    return bought;
}

bool SaverData::SetCurrentPetSkin(int idPet, int idSkin) {
    const bool changed = Player().Pets().SetCurrentSkin(idPet, idSkin);
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::ChangeSkinPet{});
    return changed;
}

bool SaverData::AddNewIDRewardSkip(const std::string& id) {
    auto& skip = GiftSkipID();
    if (std::find(skip.begin(), skip.end(), id) != skip.end()) return true;
    skip.push_back(id);
    return false;
}

// ---- dates ----------------------------------------------------------------------------------

int64_t SaverData::TodayFileTime() {
    const engine::Clock& clock = WallClock();
    return clock.LocalMidnight(clock.UnixSeconds()) * kTicksPerSecond + kFileTimeUnixEpoch;
}

int SaverData::TodayDayOfMonth() {
    return WallClock().LocalNow().day;
}
