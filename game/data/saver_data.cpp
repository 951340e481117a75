/*
 * Moves the profile, the settings and the counters between memory and the preference store, and
 * applies the game's rules to changes on the way. A load fills a local record, falls back to
 * defaults when the read fails, and then replaces the record in memory. The profile leans on the
 * counters, since the heart cap comes from Scenary and immunity from TimeImmune, so LoadAll reads
 * the counters first. Skin purchases and heart changes also notify the rest of the game through
 * callbacks or events.
 */
#include "data/saver_data.h"

#include <algorithm>
#include <limits>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "data/stored_range.h"
#include "data/stored_record.h"
#include "engine/clock.h"
#include "engine/prefs.h"
#include "engine/runtime.h"

namespace {

engine::Prefs& Store() {
    return GameState::Run()->GetPrefs();
}

// Works without a current run too, on a system clock built at first use, whereas Store needs a
// run.
const engine::Clock& WallClock() {
    if (auto* run = GameState::Run()) return run->GetClock();
    static const engine::SystemClock system;
    return system;
}

// Two ints can overflow only when their signs agree, so the sign of b names the end to stop at:
// 2,147,483,000 + 1,000 gives 2,147,483,647.
int SaturatingAdd(int a, int b) {
    int sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// Windows file time of the Unix epoch, in 100 ns ticks since 1601-01-01 UTC.
constexpr int64_t kFileTimeUnixEpoch = 116'444'736'000'000'000;
constexpr int64_t kTicksPerSecond = 10'000'000;

}  // namespace

// ---- loading and saving ---------------------------------------------------------------------

void SaverData::LoadPlayerInfo() {
    PlayerData record;
    record.SetHeart(MaxLives());
    if (StoredRecord::Read(KeyPlayer, record)) {
        record.CheckRanges(StoredRange(KeyPlayer), MaxLives());
    } else {
        // Starts again from defaults, so nothing a failed read left in the record is kept.
        record = PlayerData{};
        record.SetHeart(MaxLives());
        // Through the setter, so the coin displays hear about the new profile.
        record.SetCoin(0);
    }
    Player() = std::move(record);
}

void SaverData::LoadSettingInfo() {
    SettingData record;
    if (!StoredRecord::Read(KeySetting, record)) record = SettingData{};
    Setting() = record;
}

void SaverData::LoadConfigInGame() {
    OtherConfigIngame record;
    if (StoredRecord::Read(KeyConfig, record))
        record.CheckRanges(StoredRange(KeyConfig));
    else
        record = OtherConfigIngame{};
    Config() = std::move(record);
    // Has to follow the assignment, since it reads and changes the counters through Config.
    ResetDailyWinsIfNewDay();
}

void SaverData::SavePlayerInfo() {
    StoredRecord::Write(KeyPlayer, Player());
}
void SaverData::SaveSettingInfo() {
    StoredRecord::Write(KeySetting, Setting());
}
void SaverData::SaveConfigInGame() {
    StoredRecord::Write(KeyConfig, Config());
}

void SaverData::LoadAll() {
    LoadConfigInGame();
    LoadPlayerInfo();
    LoadSettingInfo();
}

void SaverData::UpdateDailyValues() {
    const int64_t today = TodayFileTime();
    // Tests for a different day, not a later one, so a clock set back restarts the count as well.
    // The first launch of a day goes to 0, then 1.
    if (today != LastDayPlayGame()) {
        SetLastDayPlayGame(today);
        SetTimePlayPerDay(0);
    }
    SetTimePlayPerDay(SaturatingAdd(TimePlayPerDay(), 1));
    ResetDailyWinsIfNewDay();
}

void SaverData::ResetDailyWinsIfNewDay() {
    if (LastTimeShowPopupRate() != TodayDayOfMonth()) SetNumberTimePlayOnDay(0);
}

bool SaverData::SaveOnPause() {
    SavePlayerInfo();
    SaveConfigInGame();
    SaveSettingInfo();
    return Store().Save();
}

bool SaverData::SaveOnShutdown() {
    SavePlayerInfo();
    SaveSettingInfo();
    SaveConfigInGame();
    return Store().Save();
}

void SaverData::ReloadOnResume() {
    LoadPlayerInfo();
    LoadConfigInGame();
    LoadSettingInfo();
}

// ---- sums that saturate ----------------------------------------------------------------------

void SaverData::AddCoin(int delta) {
    // With 30 coins, a delta of -50 sums to -20 and is stored as 0.
    SetCoin(std::max(SaturatingAdd(Coin(), delta), 0));
}

void SaverData::AddIQ(int delta) {
    SetIQ(SaturatingAdd(IQ(), delta));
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
    // The countdown starts at the first heart lost and a later loss keeps that start, because the
    // time is no longer -1. With a cap of 3 and no immunity, going from 3 to 2 stores the current
    // time, going on to 1 leaves it, and setting 5 stores 3 hearts and -1.
    if (UpdateHeartTime() == -1 && n < max) SetUpdateHeartTime(WallClock().UnixSeconds());
    if (n >= max) SetUpdateHeartTime(-1);
    Player().SetHeart(v < 1 ? 0 : n);
    if (Player().Heart() < max && OnHeartChanged()) OnHeartChanged()();
}

// ---- heroes and pets ------------------------------------------------------------------------

bool SaverData::BuyHeroSkin(int idHero, int idSkin) {
    const bool bought = Player().Heroes().BuySkin(idHero, idSkin);
    // Hero 2 with skin 5 is listed as "h25", the letter keeping it apart from pet ids. This
    // happens whatever BuySkin returned.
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
    // Midnight stays the same number through a local day, which lets UpdateDailyValues compare for
    // equality. A midnight at Unix second 86,400 becomes 864,000,000,000 ticks, plus the epoch
    // 116,445,600,000,000,000.
    return clock.LocalMidnight(clock.UnixSeconds()) * kTicksPerSecond + kFileTimeUnixEpoch;
}

int SaverData::TodayDayOfMonth() {
    return WallClock().LocalNow().day;
}
