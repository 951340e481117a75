#pragma once
// Counters, dates and flags behind prompts, daily resets, the gift list and the experiment
// group, stored as one JSON text. A default-constructed record is the fresh one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/serialize.h"

class StoredRange;

class OtherConfigIngame {
public:
    // Day of the month (1–31) the rate prompt was last shown; −1 never.
    int LastTimeShowPopupRate() const { return lts; }
    void SetLastTimeShowPopupRate(int v) { lts = v; }
    int64_t TimeImmune() const { return thi; }
    void SetTimeImmune(int64_t v) { thi = v; }
    int NumberTimePlayOnDay() const { return ntp; }
    void SetNumberTimePlayOnDay(int v) { ntp = v; }
    // Local midnight of the last launch day as a file time (100 ns ticks since 1601 UTC).
    int64_t LastDayPlayGame() const { return ldpg; }
    void SetLastDayPlayGame(int64_t v) { ldpg = v; }
    int LevelGetSkin() const { return lgs; }
    void SetLevelGetSkin(int v) { lgs = v; }
    int TimePlayPerDay() const { return tpd; }
    void SetTimePlayPerDay(int v) { tpd = v; }
    bool WasRate() const { return wrt; }
    void SetWasRate(bool v) { wrt = v; }
    std::vector<int>& GiftDontGet() { return gdg; }
    std::vector<std::string>& GiftSkipID() { return gsi; }
    int64_t LastTimeShowPopupAds() const { return ltspa; }
    void SetLastTimeShowPopupAds(int64_t v) { ltspa = v; }
    const std::string& Scenary() const { return scen; }
    void SetScenary(std::string v) { scen = std::move(v); }

    // Brings members read from a stored text back into what the game can have written.
    void CheckRanges(const StoredRange& check);

    void Fields(engine::Archive& a) {
        a.Field("lts", lts);
        a.Field("thi", thi);
        a.Field("ntp", ntp);
        a.Field("ldpg", ldpg);
        a.Field("lgs", lgs);
        a.Field("tpd", tpd);
        a.Field("wrt", wrt);
        a.Field("gdg", gdg);
        a.Field("gsi", gsi);
        a.Field("ltspa", ltspa);
        a.Field("scen", scen);
    }

private:
    int lts = -1;
    int64_t thi = 0;
    int ntp = 0;
    int64_t ldpg = -1;
    int lgs = 14;
    int tpd = 0;
    bool wrt = false;
    std::vector<int> gdg;
    std::vector<std::string> gsi;
    int64_t ltspa = 0;
    std::string scen;
};
