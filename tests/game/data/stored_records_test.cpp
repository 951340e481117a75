// What survives when the saved records are damaged, mistyped or hold numbers the game never
// wrote, and what the save points report when the file cannot be written.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "data_fixture.h"

namespace fs = std::filesystem;
using engine::LogLevel;

namespace {

// A data folder on disk, for stores that only a file can hold (an object in place of a
// record's text) and for the file's own damage.
class RecordsOnDisk : public testing::Test {
protected:
    RecordsOnDisk() {
        std::string pattern = (fs::temp_directory_path() / "pinfall-records-XXXXXX").string();
        // An EXPECT, because gtest's ASSERT macros cannot be used in a constructor.
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir + "/prefs.json";
        DataFixture::ResetShared();
    }
    ~RecordsOnDisk() override {
        DataFixture::ResetShared();
        std::error_code ec;
        // The overload with an error code does not throw, which matters in a destructor.
        fs::remove_all(dir, ec);
    }
    void Write(const std::string& text) const {
        // Binary mode keeps the damaged bytes exactly as the test made them, and the temporary
        // stream is closed before the next run opens the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    std::string Read() const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // One run of the game on the folder: boot's loads, then whatever the test does.
    void Run(const std::function<void(engine::Prefs&)>& body) const {
        // The run lives only inside this call, so a second Run on the same folder starts from what
        // is on disk. A body that needs its changes there has to save them.
        testing_support::TestRun run(PINFALL_ASSETS_DIR, 1, dir);
        DataFixture::Launch();
        body(run->GetPrefs());
    }

    std::string dir, file;
};

// In the file a record is a JSON string whose text is itself JSON, hence the escaped quotes. The
// numbers differ from a fresh profile's 0 coins and IQ of 50, so a test can tell a kept record
// from a new one.
constexpr const char* kGoodProfile = R"("{\"coin\":300,\"iq\":80}")";
// Sound is off here because a fresh record has it on.
constexpr const char* kGoodSettings = R"("{\"sound\":false,\"music\":true,\"vibrate\":true}")";
// A fresh record has these as false and 14, which is what the test below expects once the counters
// are lost.
constexpr const char* kGoodCounters = R"("{\"wrt\":true,\"lgs\":20}")";

}  // namespace

TEST_F(RecordsOnDisk, ARecordStoredAsAnythingButItsTextIsKeptAsideAndOnlyItStartsFresh) {
    struct Case {
        const char* name;
        const char* key;
        const char* stored;  // the entry's JSON in the file
        const char* keptAs;
    };
    // What is kept aside is the value written out again without spaces, so [1, 2] becomes [1,2].
    const Case cases[] = {
        {"the profile as an object", "PD", R"({"coin": 5})", R"({"coin":5})"},
        {"the profile as a number", "PD", "12", "12"},
        {"the profile as null", "PD", "null", "null"},
        {"the settings as a boolean", "SD", "true", "true"},
        {"the counters as a list", "CG", "[1, 2]", "[1,2]"},
        {"the counters as a float", "CG", "2.5", "2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = c.key;
        // Puts the odd value under the key being tested and a good record under the other two, so
        // each case damages one record only.
        auto entry = [&](const char* k, const char* good) {
            return key == k ? std::string(c.stored) : std::string(good);
        };
        Write("{\"CG\": " + entry("CG", kGoodCounters) + ", \"PD\": " + entry("PD", kGoodProfile) +
              ", \"SD\": " + entry("SD", kGoodSettings) + "}");

        // The capture has to start before the run, since the loads at launch write the message.
        engine::LogCapture log;
        Run([&](engine::Prefs& prefs) {
            EXPECT_EQ(prefs.GetString(key + ".corrupt1"), c.keptAs);
            EXPECT_EQ(log.Count("[SaverData]"), 1u) << log.Text();
            EXPECT_TRUE(log.Contains(LogLevel::Error, key + ".corrupt1")) << log.Text();
            // Each line reads a value that differs between the good record and a fresh one, so
            // together they show that the damaged record started over and its neighbours did not.
            // For the settings, sound is true only when they were lost.
            EXPECT_EQ(SaverData::Coin(), key == "PD" ? 0 : 300);
            EXPECT_EQ(SaverData::IQ(), key == "PD" ? 50 : 80);
            EXPECT_EQ(SaverData::Sound(), key == "SD");
            EXPECT_EQ(SaverData::WasRate(), key != "CG");
            EXPECT_EQ(SaverData::LevelGetSkin(), key == "CG" ? 14 : 20);
            // Writes the fresh record to the file as proper text, which the second run below
            // depends on.
            EXPECT_TRUE(SaverData::SaveOnShutdown());
        });
        // The next run finds a proper record, and the odd entry still kept.
        Run([&](engine::Prefs& prefs) {
            EXPECT_EQ(prefs.KindOf(key), engine::Prefs::Kind::String);
            EXPECT_EQ(prefs.GetString(key + ".corrupt1"), c.keptAs);
        });
        // The backup has to go as well, or the next case could find this one's records in it.
        fs::remove(file);
        fs::remove(file + ".bak");
    }
}

// Coins and vibration tell which save a record came from: 450 and off from the newer file, 300 and
// on from the backup. The level and the music setting were the same in both saves, so they must
// hold in every case.
TEST_F(RecordsOnDisk, ADamagedFileGivesBackTheProfileLosingAtMostTheLastSave) {
    // Two runs make a history: the backup holds 300 coins, the file 450.
    auto history = [&] {
        fs::remove(file);
        fs::remove(file + ".bak");
        Run([](engine::Prefs&) {
            SaverData::SetCoin(300);
            SaverData::SetLevelUnlocked(12);
            SaverData::SetMusic(false);
            // Inside a lambda an ASSERT leaves only the lambda, so the test itself goes on after a
            // failed save.
            ASSERT_TRUE(SaverData::SaveOnShutdown());
        });
        Run([](engine::Prefs&) {
            SaverData::SetCoin(450);
            SaverData::SetVibrate(false);
            ASSERT_TRUE(SaverData::SaveOnShutdown());
        });
        // The intact bytes are returned for a case to damage. Only the file is then overwritten,
        // and the backup stays as the second save left it.
        return Read();
    };
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
        int coins;
        bool vibrate;
    };
    const Case cases[] = {
        {"a stray byte at the end", [](std::string t) { return t + "\x07"; }, 450, false},
        {"cut off inside the profile", [](std::string t) { return t.substr(0, t.find("\"PD\"") + 20); }, 300,
         true},
        {"a flipped bit in the settings",
         [](std::string t) {
             // The byte is the backslash before the quote, and changing its lowest bit makes it
             // ']'. The quote is then no longer escaped and ends the settings text early. The
             // profile still comes from the file, while the settings come from the backup.
             t[t.find("\\\"vibrate")] ^= 1;
             return t;
         },
         450, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.damage(history()));
        Run([&](engine::Prefs&) {
            EXPECT_EQ(SaverData::Coin(), c.coins);
            EXPECT_EQ(SaverData::LevelUnlocked(), 12);
            EXPECT_FALSE(SaverData::Music());
            EXPECT_EQ(SaverData::Vibrate(), c.vibrate);
        });
    }
}

TEST_F(RecordsOnDisk, SavePointsReportAFileTheyMayNotReplace) {
    // A directory in the file's place can be neither read as a store nor replaced by one, whatever
    // rights the test runs with.
    fs::create_directory(file);
    Run([&](engine::Prefs& prefs) {
        EXPECT_TRUE(prefs.ReadOnly());
        SaverData::SetCoin(10);
        // Started after the launch and the change of coins, so the two lines expected below belong
        // to the two save attempts, one each.
        engine::LogCapture log;
        EXPECT_FALSE(SaverData::SaveOnPause());
        EXPECT_FALSE(SaverData::SaveOnShutdown());
        EXPECT_EQ(log.Lines().size(), 2u) << log.Text();
        // The game goes on with what it has in memory.
        EXPECT_EQ(SaverData::Coin(), 10);
    });
    // The failed saves must leave what they found: the directory is still there and nothing was
    // written into it.
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(fs::is_empty(file));
}

using StoredNumbers = DataFixture;

// A number of the right type but past a limit is usually moved to it: 7 hearts become 3, -2 become
// 0, and level 900 becomes 500. One that does not fit its type gives the member's default, so
// 2147483648 coins become 0. A percentage of 250 stops at 100, but 1e300 gives 0.
TEST_F(StoredNumbers, ANumberTheGameNeverWritesCostsOnlyItsMember) {
    struct Case {
        const char* key;
        const char* text;
        // The log names the record and the member together, as in "PD.coin", and the loop builds
        // that text from key and member.
        const char* member;
        std::function<bool()> fixed;
    };
    // Every profile text also holds "iq":80 and every counters text "lgs":20, which must survive.
    const Case cases[] = {
        {"PD", R"({"iq":80,"coin":2147483648})", "coin", [] { return SaverData::Coin() == 0; }},
        {"PD", R"({"iq":80,"coin":-5})", "coin", [] { return SaverData::Coin() == 0; }},
        {"PD", R"({"iq":80,"heart":7})", "heart", [] { return SaverData::Heart() == 3; }},
        {"PD", R"({"iq":80,"heart":-2})", "heart", [] { return SaverData::Heart() == 0; }},
        {"PD", R"({"iq":80,"updateHeartTime":9223372036854775808})", "updateHeartTime",
         [] { return SaverData::UpdateHeartTime() == -1; }},
        {"PD", R"({"iq":80,"updateHeartTime":-9223372036854775808})", "updateHeartTime",
         [] { return SaverData::UpdateHeartTime() == -1; }},
        {"PD", R"({"iq":80,"reh":-9223372036854775808})", "reh",
         [] { return SaverData::TimeRemainHeart() == 0; }},
        {"PD", R"({"iq":80,"reh":1e19})", "reh", [] { return SaverData::TimeRemainHeart() == 0; }},
        {"PD", R"({"iq":80,"levelUnlocked":900})", "levelUnlocked",
         [] { return SaverData::LevelUnlocked() == 500; }},
        {"PD", R"({"iq":80,"level":-3})", "level", [] { return SaverData::Level() == 0; }},
        {"PD", R"({"iq":80,"nr":2147483647})", "nr", [] { return SaverData::NumberTimePlay() == 0; }},
        {"PD", R"({"iq":80,"ig":-1})", "ig", [] { return SaverData::IndexGift() == 0; }},
        {"PD", R"({"iq":80,"pg":1e300})", "pg", [] { return SaverData::PercentGift() == 0.0f; }},
        {"PD", R"({"iq":80,"pg":250})", "pg", [] { return SaverData::PercentGift() == 100.0f; }},
        {"PD", R"({"iq":80,"hr":{"ch":0,"hr":[{"id":0,"cs":7,"lss":[0,7,4294967296]}]}})", "hr",
         [] { return SaverData::CurrentSkinHeroSelect() == 0 && !SaverData::SkinHeroOwned(0, 7); }},
        {"CG", R"({"lgs":20,"thi":9223372036854775808})", "thi", [] { return SaverData::TimeImmune() == 0; }},
        // As a double 2^63 equals the long maximum: it must not wrap to the minimum.
        {"CG", R"({"lgs":20,"ltspa":9223372036854775808})", "ltspa",
         [] { return SaverData::LastTimeShowPopupAds() == 0; }},
        {"CG", R"({"lgs":20,"thi":-5})", "thi", [] { return SaverData::TimeImmune() == 0; }},
        {"CG", R"({"lgs":20,"thi":1000000000})", "thi", [] { return SaverData::TimeImmune() == 0; }},
        {"CG", R"({"lgs":20,"ntp":2147483647})", "ntp", [] { return SaverData::NumberTimePlayOnDay() == 0; }},
        {"CG", R"({"lgs":20,"lts":40})", "lts", [] { return SaverData::LastTimeShowPopupRate() == -1; }},
        {"CG", R"({"lgs":20,"ldpg":-7})", "ldpg", [] { return SaverData::TimePlayPerDay() == 1; }},
        {"CG", R"({"lgs":20,"tpd":-1})", "tpd", [] { return SaverData::TimePlayPerDay() == 1; }},
        {"CG", R"({"lgs":20,"gdg":[1,-3,2]})", "gdg",
         [] {
             // Only the negative entry is dropped and the others keep their order. In the next
             // case 1e20 fits no int, and the whole list is given up.
             return SaverData::GiftHaveNotGot() == std::vector<int>{1, 2};
         }},
        {"CG", R"({"lgs":20,"gdg":[1,1e20]})", "gdg", [] { return SaverData::GiftHaveNotGot().empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Removes both the record and anything kept aside in the case before, so that one case
        // cannot affect the next.
        Prefs().DeleteAll();
        Prefs().SetString(c.key, c.text);
        logs.Clear();
        // The record has to be in the store before this call, because the launch is what loads and
        // repairs it.
        Launch();
        EXPECT_TRUE(c.fixed());
        // Exactly one message, so a repair neither goes unreported nor spreads to the healthy
        // members.
        EXPECT_EQ(logs.Count("[SaverData]"), 1u) << logs.Text();
        EXPECT_TRUE(logs.Contains(std::string(c.key) + "." + c.member)) << logs.Text();
        // The rest of the record is the stored one, and nothing needed keeping aside.
        if (std::string(c.key) == "PD")
            EXPECT_EQ(SaverData::IQ(), 80);
        else
            EXPECT_EQ(SaverData::LevelGetSkin(), 20);
        // Setting a whole record aside is for one that cannot be read at all. Here the text is
        // sound and only one number was replaced.
        EXPECT_FALSE(Prefs().HasKey(std::string(c.key) + ".corrupt1"));
    }
}

TEST_F(StoredNumbers, NumbersAtTheEndsOfTheirRangeReadAndSaturateWhereTheGameAddsToThem) {
    // The launch counter is already at the int maximum today: it stays there.
    Prefs().SetString("CG", R"({"tpd":2147483647,"ldpg":)" + std::to_string(SaverData::TodayFileTime()) +
                                R"(,"ntp":-2147483648,"lts":1,"ltspa":-9223372036854775808})");
    // The extremes of a type are valid stored values and load unchanged, in contrast to 2147483648
    // above, which is one past the int maximum.
    Prefs().SetString("PD", R"({"coin":2147483647,"iq":-2147483648,"updateHeartTime":9223372036854775807})");
    Launch();
    // Counting this launch would carry the value past the int maximum, which is undefined for a
    // signed int, so the addition has to stop there.
    EXPECT_EQ(SaverData::TimePlayPerDay(), INT_MAX);
    EXPECT_EQ(SaverData::NumberTimePlayOnDay(), INT_MIN);
    EXPECT_EQ(SaverData::LastTimeShowPopupAds(), INT64_MIN);
    EXPECT_EQ(SaverData::Coin(), INT_MAX);
    EXPECT_EQ(SaverData::IQ(), INT_MIN);
    EXPECT_EQ(SaverData::UpdateHeartTime(), INT64_MAX);
    EXPECT_EQ(logs.Count("[SaverData]"), 0u) << logs.Text();

    // The three pointers belong to one counter, so the same loop can set, change and read coins or
    // IQ.
    struct Sum {
        const char* name;
        int start, delta, expected;
        void (*add)(int);
        int (*get)();
        void (*set)(int);
    };
    // Coins stay between 0 and the int maximum, so 10 - 50 gives 0. IQ has no floor at zero and
    // stops only at the ends of int: five below INT_MIN + 1 is INT_MIN. The ordinary sums, 100 +
    // 50 and 50 - 3, show that nothing else is altered.
    const Sum sums[] = {
        {"coins past the top", INT_MAX - 10, 50, INT_MAX, SaverData::AddCoin, SaverData::Coin,
         SaverData::SetCoin},
        {"spending more than is owned", 10, -50, 0, SaverData::AddCoin, SaverData::Coin, SaverData::SetCoin},
        {"a reward", 100, 50, 150, SaverData::AddCoin, SaverData::Coin, SaverData::SetCoin},
        {"IQ past the top", INT_MAX - 1, 5, INT_MAX, SaverData::AddIQ, SaverData::IQ, SaverData::SetIQ},
        {"IQ past the bottom", INT_MIN + 1, -5, INT_MIN, SaverData::AddIQ, SaverData::IQ, SaverData::SetIQ},
        {"a first loss", 50, -3, 47, SaverData::AddIQ, SaverData::IQ, SaverData::SetIQ},
    };
    for (const Sum& s : sums) {
        SCOPED_TRACE(s.name);
        // Sets the start each time, because the launch above left both counters at an extreme.
        s.set(s.start);
        s.add(s.delta);
        EXPECT_EQ(s.get(), s.expected);
    }
}
