#pragma once
// The level flow's and the lives' numbers.
#include "data/profile_limits.h"

class Constants {
public:
    // Between the end of a level and what follows it (result screen, camera, IQ), in real time.
    static constexpr float TimeDelayFinishLevel = 0.75f;
    static constexpr int CoinPerLevel = 50;
    // The last level the home screen names.
    static constexpr int MaximumLevel = ProfileLimits::MaximumLevel;
    static constexpr int BonusVideo = 3;
    // Multiplier of coin rewards for the current pet (callers round up).
    static float CoinBonus();

    // Hearts when full; the cap in use is MaxLives().
    static constexpr int maxLives = 3;
    // 2 in experiment group "Scenary_1".
    static int MaxLives();
    static constexpr int TimePerHeart = ProfileLimits::TimePerHeart;
    // Seconds per heart as the current pet shortens it.
    static int TimePerHeartAfterEffect();
    // Immunity given by a good rating and by the immunity gift.
    static constexpr int TimeImmuneHeart = 300;
};
