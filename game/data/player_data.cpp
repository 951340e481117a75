#include "data/player_data.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/event_dispatcher.h"
#include "core/event_key.h"
#include "data/stored_range.h"
#include "data/profile_limits.h"

void PlayerData::SetCoin(int value) {
    const int old = coin;
    coin = value;
    // Both ends are the game's own, but a difference of two ints need not fit one.
    const int64_t change = int64_t{value} - old;
    Morvo::EventDispatcher::Instance()->Dispatch(EventKey::CoinChanged{static_cast<int>(
        std::clamp<int64_t>(change, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))});
}

void PlayerData::CheckRanges(const StoredRange& check, int maxLives) {
    constexpr int64_t kLongMax = std::numeric_limits<int64_t>::max();
    check.Fresh("coin", coin, 0, std::numeric_limits<int>::max(), 0);
    // One past the last level is where winning the last one leaves the frontier.
    check.Clamp("level", level, 0, ProfileLimits::MaximumLevel);
    check.Clamp("levelUnlocked", levelUnlocked, 0, ProfileLimits::MaximumLevel);
    check.Clamp("heart", heart, 0, maxLives);
    // A Unix time, or -1 while the hearts are full; the catch-up subtracts it from the clock.
    check.Fresh("updateHeartTime", updateHeartTime, int64_t{-1}, kLongMax, int64_t{-1});
    check.Fresh("nr", nr, 0, StoredRange::CountLimit, 0);
    // Seconds left of one heart's period; no pet makes the period longer than the plain one.
    check.Fresh("reh", reh, int64_t{0}, int64_t{ProfileLimits::TimePerHeart}, int64_t{0});
    check.Fresh("ig", ig, 0, StoredRange::CountLimit, 0);
    check.Clamp("pg", pg, 0.0f, 100.0f);
}
