// The saved profile, settings and counters: first launch, hearts, daily values, the stored
// texts and what survives a damaged record.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "data_fixture.h"
#include "engine/clock.h"

namespace {

// File time of Unix second s: 100 ns ticks since 1601-01-01 UTC.
constexpr int64_t FileTime(int64_t unixSeconds) {
    // One second is ten million ticks, and the constant is the span from 1601 to 1970 in ticks.
    // Unix second 0 thus gives the constant itself, and each later day adds 864,000,000,000.
    return unixSeconds * 10'000'000 + 116'444'736'000'000'000;
}
constexpr int64_t kNewYear2026 = 1'767'225'600;  // 2026-01-01 00:00 UTC, Thursday
constexpr int64_t kDay = 86'400;

// The ordered JSON type keeps members as they stand in the text, where the plain one would sort
// them by name, so comparing these lists checks the stored order too.
std::vector<std::string> MemberNames(const nlohmann::ordered_json& j) {
    std::vector<std::string> names;
    for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
    return names;
}

using Names = std::vector<std::string>;

}  // namespace

using SaveStore = DataFixture;

TEST_F(SaveStore, FirstLaunchIsAFreshProfileAndNothingIsStoredYet) {
    // The fixture has already loaded the records once before this recorder exists, so the single
    // event counted below comes from Launch.
    EventRecorder<EventKey::CoinChanged> coins;
    Launch();

    EXPECT_EQ(SaverData::Heart(), 3);
    EXPECT_EQ(SaverData::IQ(), 50);
    EXPECT_EQ(SaverData::Coin(), 0);
    EXPECT_EQ(SaverData::Level(), 0);
    EXPECT_EQ(SaverData::LevelUnlocked(), 0);
    // -1 stands for none: no regeneration under way here, and further down no pet selected and no
    // rate prompt shown yet.
    EXPECT_EQ(SaverData::UpdateHeartTime(), -1);
    EXPECT_EQ(SaverData::NumberTimePlay(), 0);
    EXPECT_EQ(SaverData::IndexGift(), 0);
    EXPECT_EQ(SaverData::PercentGift(), 0.0f);
    EXPECT_EQ(SaverData::CurrentHeroSelect(), 0);
    EXPECT_EQ(SaverData::CurrentSkinHeroSelect(), 0);
    EXPECT_TRUE(SaverData::SkinHeroOwned(0, 0));
    EXPECT_EQ(SaverData::CurrentPetSelect(), -1);
    EXPECT_EQ(SaverData::CurrentSkinPetSelect(), -1);
    EXPECT_TRUE(SaverData::Sound());
    EXPECT_TRUE(SaverData::Music());
    EXPECT_TRUE(SaverData::Vibrate());
    EXPECT_EQ(SaverData::LastTimeShowPopupRate(), -1);
    EXPECT_EQ(SaverData::TimeImmune(), 0);
    EXPECT_EQ(SaverData::LevelGetSkin(), 14);
    EXPECT_FALSE(SaverData::WasRate());
    EXPECT_TRUE(SaverData::GiftHaveNotGot().empty());
    EXPECT_TRUE(SaverData::GiftSkipID().empty());
    EXPECT_EQ(SaverData::Scenary(), "");
    // The launch being made is itself counted, so the first one of a day gives 1, not 0.
    EXPECT_EQ(SaverData::TimePlayPerDay(), 1);
    EXPECT_EQ(SaverData::LastDayPlayGame(), FileTime(kNewYear2026));

    // The new profile's coins go through the setter, so the displays hear of it.
    ASSERT_EQ(coins.got.size(), 1u);
    EXPECT_EQ(coins.got[0].Value, 0);
    // The setters never save: the store is written at the save points only.
    EXPECT_FALSE(Prefs().HasKey("PD"));
    EXPECT_FALSE(Prefs().HasKey("SD"));
    EXPECT_FALSE(Prefs().HasKey("CG"));
}

TEST_F(SaveStore, ExperimentGroupOneStartsAFreshProfileWithTwoHearts) {
    // The counters load first precisely so that this works.
    Prefs().SetString("CG", R"({"scen":"Scenary_1"})");
    Launch();
    EXPECT_EQ(SaverData::MaxLives(), 2);
    EXPECT_EQ(SaverData::Heart(), 2);
    // The setter caps at MaxLives rather than at a fixed 3, so the third heart is dropped.
    SaverData::SetHeart(3);
    EXPECT_EQ(SaverData::Heart(), 2);
}

TEST_F(SaveStore, HeartSetterCapsStampsAndStartsTheCountdown) {
    struct Case {
        const char* name;
        int64_t immune;
        int64_t stampBefore;
        int value;
        int stored;  // read back once immunity is over
        // What Heart answers while immunity is still on, which can differ from the stored count.
        int readWhileSet;
        int64_t stampAfter;  // kNow stands for the clock's time
        // Whether the setter called the OnHeartChanged hook.
        bool countdown;
    };
    // A marker for the table, chosen apart from -1 because -1 is itself an expected stamp, meaning
    // none.
    constexpr int64_t kNow = -2;
    // Below full, the setter stamps the current time unless a stamp is already running; at full or
    // above it caps at 3 and clears the stamp. Under immunity a count of 1 is stored as 3, while 0
    // stays 0, reads as 3, calls the hook and yet leaves the missing stamp at -1.
    const Case cases[] = {
        {"zero", 0, -1, 0, 0, 0, kNow, true},
        {"negative", 0, -1, -4, 0, 0, kNow, true},
        {"one below full", 0, -1, 2, 2, 2, kNow, true},
        {"already regenerating keeps its stamp", 0, 1000, 1, 1, 1, 1000, true},
        {"full", 0, 1000, 3, 3, 3, -1, false},
        {"above full", 0, 1000, 7, 3, 3, -1, false},
        {"immune, any positive count fills", 300, 1000, 1, 3, 3, -1, false},
        {"immune, zero stores zero yet reads full", 300, -1, 0, 0, 3, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int started = 0;
        SaverData::OnHeartChanged() = [&] { ++started; };
        // Immunity and stamp are set before the heart count because the setter's result depends on
        // both.
        SaverData::SetTimeImmune(c.immune);
        SaverData::SetUpdateHeartTime(c.stampBefore);
        SaverData::SetHeart(c.value);
        EXPECT_EQ(SaverData::Heart(), c.readWhileSet);
        EXPECT_EQ(SaverData::UpdateHeartTime(),
                  c.stampAfter == kNow ? run.clock.UnixSeconds() : c.stampAfter);
        EXPECT_EQ(started, c.countdown ? 1 : 0);
        // Ending immunity uncovers the stored count: in the last case Heart answers 3 above and 0
        // below.
        SaverData::SetTimeImmune(0);
        EXPECT_EQ(SaverData::Heart(), c.stored);
    }
}

TEST_F(SaveStore, HeartSetterWithoutACountdownManagerStillStores) {
    // The hook is optional: with none set, the setter skips the call and the count is stored all
    // the same.
    SaverData::OnHeartChanged() = nullptr;
    SaverData::SetHeart(1);
    EXPECT_EQ(SaverData::Heart(), 1);
}

TEST_F(SaveStore, LaunchesAreCountedPerLocalDay) {
    // In a UTC+5 zone, 1 January 20:00 UTC is already 2 January 01:00 local.
    run.clock.SetUtcOffset(5 * 3600);
    run.clock.Set(kNewYear2026 + 20 * 3600);
    Launch();
    EXPECT_EQ(SaverData::TimePlayPerDay(), 1);
    // Local midnight of 2 January is 1 January 19:00 UTC.
    EXPECT_EQ(SaverData::LastDayPlayGame(), FileTime(kNewYear2026 + 19 * 3600));
    // The next Launch reads the day and the count from the store; without this save it would be a
    // first launch again and count 1.
    SaverData::SaveOnPause();

    // 23:00 UTC, which is 04:00 on 2 January locally.
    run.clock.Advance(3 * 3600);  // still 2 January locally
    Launch();
    EXPECT_EQ(SaverData::TimePlayPerDay(), 2);
    SaverData::SaveOnPause();

    // Now 3 January, 04:00 local time: the day differs from the stored one, so the count starts
    // over at 1 and the stamp moves on by one day.
    run.clock.Advance(kDay);
    Launch();
    EXPECT_EQ(SaverData::TimePlayPerDay(), 1);
    EXPECT_EQ(SaverData::LastDayPlayGame(), FileTime(kNewYear2026 + 19 * 3600 + kDay));
}

TEST_F(SaveStore, DailyWinsSurviveOnlyTheDayOfTheRatePrompt) {
    // The prompt was shown today (1 January) and blocked the count for the rest of the day.
    Prefs().SetString("CG", R"({"lts":1,"ntp":-2147483648})");
    Launch();
    EXPECT_EQ(SaverData::NumberTimePlayOnDay(), INT_MIN);
    // Coming back on the same day applies the same rule as a launch and keeps the count.
    SaverData::ReloadOnResume();
    EXPECT_EQ(SaverData::NumberTimePlayOnDay(), INT_MIN);

    // The day of the month is now 2 while the stored prompt day is 1, so the count is reset to 0
    // in memory; the store is not written.
    run.clock.Advance(kDay);
    SaverData::ReloadOnResume();  // reads the store, which still holds the old count
    EXPECT_EQ(SaverData::NumberTimePlayOnDay(), 0);

    // Only the day of the month is compared: the 1st of next month counts as the same day.
    run.clock.Set(kNewYear2026 + 31 * kDay);
    Launch();
    // Thirty-one days after 1 January is 1 February, day 1 again. Nothing was saved after the
    // reset, so the old count comes back from the store.
    EXPECT_EQ(SaverData::NumberTimePlayOnDay(), INT_MIN);
}

TEST_F(SaveStore, StoredTextsArePlainJsonWithTheirMembersInOrder) {
    Launch();
    SaverData::SetCoin(1234);
    // Level and unlocked level get different numbers so that a mix-up between the two members
    // would show.
    SaverData::SetLevel(41);
    SaverData::SetLevelUnlocked(42);
    // Set before immunity is switched on further down: with immunity running, a count of 1 would
    // be stored as 3.
    SaverData::SetHeart(1);
    SaverData::SetNumberTimePlay(2);
    SaverData::SetTimeRemainHeart(612);
    SaverData::SetIQ(77);
    SaverData::SetIndexGift(3);
    SaverData::SetPercentGift(37.5f);
    // The order of the calls matters: the two purchases and the added id "ulh" are expected in the
    // gift list in this sequence.
    SaverData::BuyHeroSkin(0, 12);
    SaverData::SetCurrentHeroSkin(0, 12);
    SaverData::BuyPetSkin(2, 1);
    SaverData::SetCurrentPetSkin(2, 1);
    SaverData::SetSound(false);
    SaverData::SetVibrate(false);
    SaverData::SetLastTimeShowPopupRate(17);
    SaverData::SetTimeImmune(45);
    SaverData::SetLevelGetSkin(19);
    SaverData::SetWasRate(true);
    SaverData::GiftHaveNotGot().push_back(2);
    SaverData::AddNewIDRewardSkip("ulh");
    // Too large for 32 bits, so a narrower member or a narrower read would lose it.
    SaverData::SetLastTimeShowPopupAds(9'000'000'000);
    SaverData::SetScenary("Scenary_2");
    // Kept now, because memory is overwritten with -1 before the read-back.
    const int64_t day = SaverData::LastDayPlayGame();
    SaverData::SaveOnPause();

    auto pd = nlohmann::ordered_json::parse(Prefs().GetString("PD"));
    auto sd = nlohmann::ordered_json::parse(Prefs().GetString("SD"));
    auto cg = nlohmann::ordered_json::parse(Prefs().GetString("CG"));
    // These short names are the save format. A renamed member would be missing from saves already
    // stored and would silently fall back to its fresh value.
    EXPECT_EQ(MemberNames(pd), (Names{"coin", "level", "levelUnlocked", "heart", "updateHeartTime", "nr",
                                      "reh", "iq", "ig", "pg", "hr", "pt"}));
    EXPECT_EQ(MemberNames(pd["hr"]), (Names{"ch", "hr"}));
    EXPECT_EQ(MemberNames(pd["hr"]["hr"][0]), (Names{"id", "cs", "lss"}));
    EXPECT_EQ(MemberNames(pd["pt"]), (Names{"cp", "hr"}));
    EXPECT_EQ(MemberNames(pd["pt"]["hr"][0]), (Names{"id", "cs", "lss"}));
    EXPECT_EQ(MemberNames(sd), (Names{"sound", "music", "vibrate"}));
    EXPECT_EQ(MemberNames(cg),
              (Names{"lts", "thi", "ntp", "ldpg", "lgs", "tpd", "wrt", "gdg", "gsi", "ltspa", "scen"}));

    EXPECT_EQ(pd["coin"], 1234);
    // 37.5 has an exact binary form, so it can be compared for equality here as a double and again
    // as a float after the reload.
    EXPECT_EQ(pd["pg"], 37.5);
    EXPECT_EQ(pd["hr"]["hr"][0]["lss"], nlohmann::json::parse("[0, 12]"));
    EXPECT_EQ(pd["pt"]["cp"], 2);
    EXPECT_EQ(pd["pt"]["hr"][0]["lss"], nlohmann::json::parse("[0, 1]"));
    EXPECT_EQ(sd["sound"], false);
    EXPECT_EQ(cg["gsi"], nlohmann::json::parse(R"(["h012", "p21", "ulh"])"));
    // A file time needs all 64 bits: a double would round it.
    EXPECT_EQ(cg["ldpg"].get<int64_t>(), day);

    // Scramble memory, then read back what was saved.
    SaverData::SetCoin(0);
    SaverData::SetPercentGift(0);
    SaverData::SetSound(true);
    SaverData::SetScenary("");
    // GiftSkipID hands out the list itself, not a copy, so clearing it empties the record.
    SaverData::GiftSkipID().clear();
    SaverData::SetLastDayPlayGame(-1);
    SaverData::ReloadOnResume();
    EXPECT_EQ(SaverData::Coin(), 1234);
    EXPECT_EQ(SaverData::Level(), 41);
    EXPECT_EQ(SaverData::LevelUnlocked(), 42);
    EXPECT_EQ(SaverData::NumberTimePlay(), 2);
    EXPECT_EQ(SaverData::TimeRemainHeart(), 612);
    EXPECT_EQ(SaverData::IQ(), 77);
    EXPECT_EQ(SaverData::IndexGift(), 3);
    EXPECT_EQ(SaverData::PercentGift(), 37.5f);
    EXPECT_EQ(SaverData::CurrentSkinHeroSelect(), 12);
    EXPECT_EQ(SaverData::CurrentPetSelect(), 2);
    EXPECT_EQ(SaverData::CurrentSkinPetSelect(), 1);
    EXPECT_FALSE(SaverData::Sound());
    EXPECT_TRUE(SaverData::Music());
    EXPECT_FALSE(SaverData::Vibrate());
    EXPECT_EQ(SaverData::LastTimeShowPopupRate(), 17);
    EXPECT_EQ(SaverData::TimeImmune(), 45);
    EXPECT_EQ(SaverData::LevelGetSkin(), 19);
    EXPECT_TRUE(SaverData::WasRate());
    EXPECT_EQ(SaverData::GiftHaveNotGot(), std::vector<int>{2});
    EXPECT_EQ(SaverData::GiftSkipID(), (Names{"h012", "p21", "ulh"}));
    EXPECT_EQ(SaverData::LastTimeShowPopupAds(), 9'000'000'000);
    EXPECT_EQ(SaverData::Scenary(), "Scenary_2");
    EXPECT_EQ(SaverData::LastDayPlayGame(), day);
    // Immunity was saved as 45 and hides the count; it has to end before the stored single heart
    // can be read.
    SaverData::SetTimeImmune(0);
    EXPECT_EQ(SaverData::Heart(), 1);
}

// Without the fixture, which would bring its own run with preferences in memory. The shared hooks
// and dispatcher are therefore reset by hand, before and after.
TEST(SaveStoreOnDisk, ShutdownWritesTheStoreThatTheNextLaunchReads) {
    // mkdtemp replaces the six X in place with a unique name, so the string must be writable and
    // holds the real path afterwards.
    std::string dir = (std::filesystem::temp_directory_path() / "pinfall-data-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    DataFixture::ResetShared();
    {
        // The inner scope ends this run before the second opens the same directory, as if the
        // program had closed and started again.
        testing_support::TestRun first(PINFALL_ASSETS_DIR, 1, dir);
        DataFixture::Launch();
        SaverData::SetCoin(300);
        SaverData::BuyPetSkin(4, 1);
        SaverData::SetMusic(false);
        SaverData::SaveOnShutdown();
    }
    {
        testing_support::TestRun second(PINFALL_ASSETS_DIR, 1, dir);
        // The new run's clock starts over; one hour on is still the same day, so this launch is
        // counted as the second.
        second.clock.Advance(3600);
        DataFixture::Launch();
        EXPECT_EQ(SaverData::Coin(), 300);
        EXPECT_TRUE(SaverData::SkinPetOwned(4, 1));
        EXPECT_FALSE(SaverData::Music());
        EXPECT_EQ(SaverData::TimePlayPerDay(), 2);
    }
    DataFixture::ResetShared();
    std::filesystem::remove_all(dir);
}

TEST_F(SaveStore, MembersMissingFromAStoredRecordTakeTheirFreshValues) {
    // A null is treated like a missing member: the text and the list come out empty, while the
    // level given beside them is kept.
    Prefs().SetString("CG", R"({"lgs":30,"scen":null,"gdg":null})");
    // Missing members are filled in at each depth: the pet record keeps its selection of 1 though
    // its list is absent, and the absent hero record starts fresh with hero 0 and skin 0.
    Prefs().SetString("PD", R"({"coin":7,"pt":{"cp":1}})");
    Prefs().SetString("SD", R"({"music":false})");
    Launch();
    EXPECT_EQ(SaverData::Coin(), 7);
    EXPECT_EQ(SaverData::Heart(), 3);
    EXPECT_EQ(SaverData::IQ(), 50);
    EXPECT_EQ(SaverData::UpdateHeartTime(), -1);
    EXPECT_TRUE(SaverData::SkinHeroOwned(0, 0));
    EXPECT_EQ(SaverData::CurrentPetSelect(), 1);
    EXPECT_TRUE(SaverData::Sound());
    EXPECT_FALSE(SaverData::Music());
    EXPECT_EQ(SaverData::LevelGetSkin(), 30);
    EXPECT_EQ(SaverData::LastTimeShowPopupRate(), -1);
    EXPECT_EQ(SaverData::Scenary(), "");
    EXPECT_TRUE(SaverData::GiftHaveNotGot().empty());
    // An incomplete record is not a damaged one, so filling the gaps logs no error.
    EXPECT_FALSE(logs.Contains(engine::LogLevel::Error, "SaverData"));
}

TEST_F(SaveStore, AnUnreadableRecordIsKeptAsideAndOnlyThatRecordStartsFresh) {
    // Cut off in the middle of a member. The coin value before the break is legible but not
    // rescued: the whole record starts fresh with 0 coins.
    const std::string bad = R"({"coin": 99, "heart": )";
    Prefs().SetString("PD", bad);
    Prefs().SetString("SD", R"({"sound":false,"music":true,"vibrate":false})");
    Prefs().SetString("CG", R"({"wrt":true,"lgs":20})");
    EventRecorder<EventKey::CoinChanged> coins;
    Launch();

    EXPECT_EQ(SaverData::Coin(), 0);
    EXPECT_EQ(SaverData::Heart(), 3);
    EXPECT_EQ(coins.got.size(), 1u);
    // The copy holds the damaged text unchanged, under the record's key with a numbered ending.
    EXPECT_EQ(Prefs().GetString("PD.corrupt1"), bad);
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "PD.corrupt1")) << logs.Text();
    EXPECT_FALSE(SaverData::Sound());
    EXPECT_FALSE(SaverData::Vibrate());
    EXPECT_TRUE(SaverData::WasRate());
    EXPECT_EQ(SaverData::LevelGetSkin(), 20);

    // A second launch before any save finds the same text: it is not copied again.
    Launch();
    // The text is compared with the copy already kept; otherwise each launch before a save would
    // add another one.
    EXPECT_FALSE(Prefs().HasKey("PD.corrupt2"));

    // Another damaged text never overwrites the first copy; a value of the wrong kind is as
    // unusable as broken JSON.
    const std::string wrongKind = R"({"coin":"lots"})";
    Prefs().SetString("PD", wrongKind);
    Launch();
    EXPECT_EQ(Prefs().GetString("PD.corrupt1"), bad);
    EXPECT_EQ(Prefs().GetString("PD.corrupt2"), wrongKind);
    EXPECT_EQ(SaverData::Coin(), 0);

    // The save point then replaces the damaged record with a good one.
    SaverData::SaveOnPause();
    // Left unsaved on purpose: the reload must bring back 0 from the store, which shows that the
    // save wrote a readable record. No third copy appears for the same reason.
    SaverData::SetCoin(5);
    SaverData::ReloadOnResume();
    EXPECT_EQ(SaverData::Coin(), 0);
    EXPECT_FALSE(Prefs().HasKey("PD.corrupt3"));
}

TEST_F(SaveStore, CoinSetterReportsTheChangeNotTheTotal) {
    EventRecorder<EventKey::CoinChanged> coins;
    SaverData::SetCoin(100);
    SaverData::SetCoin(40);
    SaverData::SetCoin(40);
    ASSERT_EQ(coins.got.size(), 3u);
    EXPECT_EQ(coins.got[0].Value, 100);
    // Going from 100 to 40 reports 40 - 100 = -60. Setting 40 again still sends an event, with a
    // change of 0, so listeners must cope with zero and negative values.
    EXPECT_EQ(coins.got[1].Value, -60);
    EXPECT_EQ(coins.got[2].Value, 0);
}
