/*
 * Adjusts coin rewards, the heart cap and the time per heart to the selected pet or experiment
 * group, read from SaverData on each call, so a change counts from the next call.
 */
#include "level/constants.h"

#include "data/saver_data.h"

float Constants::CoinBonus() {
    switch (SaverData::CurrentPetSelect()) {
        case 0:
            return 1.3f;
        case 2:
            return 1.2f;
        case 4:
            // A reward of 40 coins becomes 50.
            return 1.25f;
        default:
            return 1.0f;
    }
}

int Constants::MaxLives() {
    return SaverData::Scenary() == "Scenary_1" ? 2 : maxLives;
}

int Constants::TimePerHeartAfterEffect() {
    // 20 % and 15 % off 900 s, written out: 900 * 0.8f rounded up in floats would give 721.
    switch (SaverData::CurrentPetSelect()) {
        case 1:
            return 720;
        case 4:
            return 765;
        default:
            return TimePerHeart;
    }
}
