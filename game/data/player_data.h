#pragma once
// The player profile, stored as one JSON text. Member names are short because they are the
// stored form; a default-constructed record is the fresh profile (hearts set by the loader).
#include <cstdint>

#include "data/heroes_soft_data.h"
#include "data/pets_soft_data.h"
#include "engine/serialize.h"

class StoredRange;

class PlayerData {
public:
    int Coin() const { return coin; }
    // Tells the coin displays how much was gained or spent.
    void SetCoin(int value);

    int Level() const { return level; }
    void SetLevel(int v) { level = v; }
    int LevelUnlocked() const { return levelUnlocked; }
    void SetLevelUnlocked(int v) { levelUnlocked = v; }
    int Heart() const { return heart; }
    void SetHeart(int v) { heart = v; }
    int64_t UpdateHeartTime() const { return updateHeartTime; }
    void SetUpdateHeartTime(int64_t v) { updateHeartTime = v; }
    int NumberTimePlay() const { return nr; }
    void SetNumberTimePlay(int v) { nr = v; }
    int64_t TimeRemainHeart() const { return reh; }
    void SetTimeRemainHeart(int64_t v) { reh = v; }
    int IQ() const { return iq; }
    void SetIQ(int v) { iq = v; }
    int IndexGift() const { return ig; }
    void SetIndexGift(int v) { ig = v; }
    float PercentGift() const { return pg; }
    void SetPercentGift(float v) { pg = v; }

    HeroesSoftData& Heroes() { return hr; }
    const HeroesSoftData& Heroes() const { return hr; }
    ListPetSoftData& Pets() { return pt; }
    const ListPetSoftData& Pets() const { return pt; }

    // Brings members read from a stored text back into what the game can have written.
    void CheckRanges(const StoredRange& check, int maxLives);

    void Fields(engine::Archive& a) {
        a.Field("coin", coin);
        a.Field("level", level);
        a.Field("levelUnlocked", levelUnlocked);
        a.Field("heart", heart);
        a.Field("updateHeartTime", updateHeartTime);
        a.Field("nr", nr);
        a.Field("reh", reh);
        a.Field("iq", iq);
        a.Field("ig", ig);
        a.Field("pg", pg);
        a.Field("hr", hr);
        a.Field("pt", pt);
    }

private:
    int coin = 0;
    int level = 0;
    int levelUnlocked = 0;
    int heart = 3;
    int64_t updateHeartTime = -1;
    int nr = 0;
    int64_t reh = 0;
    int iq = 50;
    int ig = 0;
    float pg = 0;
    HeroesSoftData hr;
    ListPetSoftData pt;
};
