// Enciphered preference entries: the key, the stored form other tools can read, round trips,
// and what a different application identifier or a hand-written entry gets.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "data/encryption.h"
#include "data/persiten_data.h"
#include "data/secure_player_prefs.h"
#include "engine/crypto.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/runtime.h"

using Morvo::Common::Data::DateTime;
using Morvo::Common::Data::DateTimeKind;
using Morvo::Common::Data::Encryption;
using Morvo::Common::Data::PersitenData;
using Morvo::Common::Data::SecurePlayerPrefs;
using Morvo::Common::Data::TimeSpan;

namespace {

// Each byte becomes two lowercase digits, high half first, so 0x6f gives "6f". This is the form
// openssl takes after -K, and the one kKeyHex is written in.
std::string Hex(const engine::Aes256Ecb::Key& key) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : key) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// A run with its own identifier and, when dir is set, preferences on disk.
std::unique_ptr<engine::Runtime> MakeRun(const std::string& appId, const std::string& dir = {}) {
    engine::RuntimeOptions o;
    o.assetsRoot = PINFALL_ASSETS_DIR;
    o.dataDir = dir;
    // The enciphering key is derived from this identifier, so two runs made with different ones
    // cannot read each other's entries.
    o.appId = appId;
    return std::make_unique<engine::Runtime>(o);
}

// The directory exists as long as the object does. An empty path means it could not be made, and
// the destructor then has nothing to remove.
struct TempDir {
    std::string path = (std::filesystem::temp_directory_path() / "pinfall-secure-XXXXXX").string();
    TempDir() {
        // mkdtemp overwrites the six X characters in the string's own buffer, so path holds the
        // real name afterwards.
        if (!mkdtemp(path.data())) path.clear();
    }
    ~TempDir() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
};

// The one entry in the store, which a test has just written.
std::pair<std::string, std::string> OnlyEntry(engine::Prefs& prefs) {
    // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    // The test goes on after a failure here, so the empty store needs its own check before begin()
    // is dereferenced.
    EXPECT_EQ(prefs.Entries().size(), 1u);
    if (prefs.Entries().empty()) return {};
    const auto& [key, value] = *prefs.Entries().begin();
    const auto* text = std::get_if<std::string>(&value);
    // The pair holds copies, so the caller may clear the store and still use them. An entry that
    // is not a string comes back as empty text, which then fails the caller's comparisons.
    return {key, text ? *text : std::string{}};
}

// Deciphers Base64 text with the openssl command line; nullopt when openssl is not there.
std::optional<std::string> OpensslDecipher(const std::string& base64, const std::string& keyHex) {
    TempDir dir;
    const std::string in = dir.path + "/in", out = dir.path + "/out";
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before openssl opens it.
    std::ofstream(in) << base64;
    // With -K the key is used as given, with no password or salt involved, and -A reads the Base64
    // as one unbroken line.
    const std::string cmd = "openssl enc -d -aes-256-ecb -K " + keyHex + " -base64 -A -in " + in + " -out " +
                            out + " 2>/dev/null";
    // A missing command and a failed decipherment both end here. Callers that must tell them apart
    // ask HaveOpenssl first.
    if (std::system(cmd.c_str()) != 0) return std::nullopt;
    std::ifstream f(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

bool HaveOpenssl() {
    // The shell reports a command it cannot find with a non-zero status, so no separate search of
    // the path is needed.
    return std::system("openssl version >/dev/null 2>&1") == 0;
}

// The key for "org.pinfall.knight" in hex: the 17 bytes of "org.pinfall.knigh", then 15 times 2a,
// the code of '*', which makes 32 bytes. The first test checks it against KeyFor.
const char* const kKeyHex = "6f72672e70696e66616c6c2e6b6e6967682a2a2a2a2a2a2a2a2a2a2a2a2a2a2a";

}  // namespace

// KeyFor takes the identifier as an argument, so this test needs no run. Dropping the last
// character leaves nothing of "" or "a", hence 32 asterisks for both, while "ab" keeps its "a" and
// gets 31.
TEST(SecureKey, IsTheIdentifierWithoutItsLastCharacterPaddedTo32) {
    struct Case {
        std::string appId;
        std::string key;
    };
    // Characters are counted as UTF-16 units: the two bytes of c3 a4 make one '?', but the
    // four-byte character in the last case makes two, because it takes a surrogate pair.
    const Case cases[] = {
        {"org.pinfall.knight", "org.pinfall.knigh***************"},
        {"", std::string(32, '*')},
        {"a", std::string(32, '*')},
        {"ab", "a" + std::string(31, '*')},
        // Never more than 31 characters of the identifier, even when it has more.
        {"com.example.averyveryverylongname.game", "com.example.averyveryverylongna*"},
        {std::string(32, 'x'), std::string(31, 'x') + "*"},
        // Characters, not bytes, and '?' for each outside ASCII.
        {"org.pinf\xc3\xa4ll", "org.pinf?l" + std::string(22, '*')},
        {"\xf0\x9f\x90\x89.dragon", "??.drago" + std::string(24, '*')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appId);
        const auto key = Encryption::KeyFor(c.appId);
        EXPECT_EQ(std::string(key.begin(), key.end()), c.key);
    }
    // Ties the constant to KeyFor, so the openssl tests below decipher with the same key that the
    // game code uses.
    EXPECT_EQ(Hex(Encryption::KeyFor("org.pinfall.knight")), kKeyHex);
}

// Fixed texts catch a change of key, mode or padding that a round trip would miss, since
// enciphering and deciphering could change together. ECB has no initialisation vector, so equal
// text under one key gives equal output, and that is what lets an entry be found by its enciphered
// name.
TEST(SecureCipher, MatchesStandardAesAndBase64) {
    // Vectors made with: printf '<text>' | openssl enc -aes-256-ecb -K <key hex> -base64 -A
    auto run = MakeRun("org.pinfall.knight");
    // The name is 17 bytes, one more than a block, so it is padded to 32 bytes, which are 44
    // characters of Base64.
    EXPECT_EQ(Encryption::EncryptString("SoundEffectVolume"), "iXwfjls7f7DX46Ydkdp+i7h9CFqD4AjHwFCAkFycJZg=");
    // Padding is added even to empty text, so the result is one whole 16-byte block and not an
    // empty string.
    EXPECT_EQ(Encryption::EncryptString(""), "NrqMIgLDDAIbo0KMcT+Q3Q==");
    // 0.5 is the bytes 00 00 00 3f, "AAAAPw==" in Base64, and that text is what gets enciphered.
    EXPECT_EQ(engine::Base64Encode(std::string("\0\0\0\x3f", 4)), "AAAAPw==");
    EXPECT_EQ(Encryption::EncryptFloat(0.5f), "nh7U09p9Un2LRYr2Nyz49Q==");
    EXPECT_EQ(Encryption::DecryptFloat("nh7U09p9Un2LRYr2Nyz49Q=="), 0.5f);
    // Text outside ASCII is enciphered as its UTF-8 bytes: 45 of them here, padded to 48, which
    // fill 64 Base64 characters with no '=' at the end.
    EXPECT_EQ(Encryption::EncryptString("Hello, \xc3\xa9t\xc3\xa9 \xe2\x80\x94 32 bytes and more text here!"),
              "hEjTeMr4eNRECFc8UNdh2ug3P3Je+foB6h9/buSn0+tHDRlm7KKlMyY59s47mHt6");
    EXPECT_EQ(Encryption::DecryptString("iXwfjls7f7DX46Ydkdp+i7h9CFqD4AjHwFCAkFycJZg="), "SoundEffectVolume");

    // The first run is still alive here. The expected text below shows that the run made last
    // supplies the key.
    auto other = MakeRun("com.example.knight");
    EXPECT_EQ(Encryption::EncryptString("SoundEffectVolume"), "ahvxYbXuMW70tfD/g2kbK5QJeWZ2cnzYN6+v2iyI4uw=");
}

TEST(SecureCipher, RejectsTextThatIsNotOurs) {
    auto run = MakeRun("org.pinfall.knight");
    // Each text fails at a different step: the alphabet, the length, the place of the padding, the
    // block size (4 bytes are not a multiple of 16) and the padding found after deciphering. Every
    // one must give nullopt, not partial text.
    const char* bad[] = {
        "not base64!",
        "AAAAPw=",                                       // length not a multiple of 4
        "AAAAPw==AAAA",                                  // padding in the middle
        "AAAAPw==",                                      // Base64, but not a whole cipher block
        "ahvxYbXuMW70tfD/g2kbK5QJeWZ2cnzYN6+v2iyI4uw=",  // another identifier's key: bad padding
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Encryption::DecryptString(text), std::nullopt);
    }
    // Empty input is valid Base64 for no bytes, so it gives an empty string and not nullopt. The
    // next two lines cover the endings with two and with one '='.
    EXPECT_EQ(engine::Base64Decode(""), std::string());
    EXPECT_EQ(engine::Base64Decode("YQ=="), "a");
    EXPECT_EQ(engine::Base64Decode("YWI="), "ab");
}

// Each test gets a new run without a data folder, so its store starts empty. Members are built in
// order, so logs begins to capture only once the run exists, and it stops before the run is
// destroyed.
struct SecurePrefs : ::testing::Test {
    std::unique_ptr<engine::Runtime> run = MakeRun("org.pinfall.knight");
    engine::Prefs& Prefs() { return run->GetPrefs(); }
    engine::LogCapture logs;
};

// A read that misses returns what the caller passed and must not write it: the store is still
// empty after all five reads.
TEST_F(SecurePrefs, AFreshInstallGivesTheCallersDefault) {
    EXPECT_EQ(SecurePlayerPrefs::GetFloat("SoundEffectVolume", 1), 1.0f);
    EXPECT_EQ(SecurePlayerPrefs::GetInt("Missing", 7), 7);
    EXPECT_EQ(SecurePlayerPrefs::GetString("Missing", "none"), "none");
    EXPECT_TRUE(SecurePlayerPrefs::GetBool("Missing", true));
    EXPECT_EQ(PersitenData::GetUInt("Missing", 9u), 9u);
    EXPECT_TRUE(Prefs().Entries().empty());
}

// Checks the stored form with a tool that shares no code with the game. The name becomes "ENC-"
// and Base64 cipher text. The value starts with a digit for its kind, 0 for a float and 2 for a
// string, and its own cipher text follows.
TEST_F(SecurePrefs, StoredKeyAndValueDecipherWithTheOpensslCommandLine) {
    if (!HaveOpenssl()) GTEST_SKIP() << "no openssl command";
    SecurePlayerPrefs::SetFloat("BackgroundMusicVolume", 0.3f);
    auto [key, value] = OnlyEntry(Prefs());
    ASSERT_TRUE(key.starts_with("ENC-")) << key;
    EXPECT_EQ(OpensslDecipher(key.substr(4), kKeyHex), "BackgroundMusicVolume");
    // This must be an ASSERT: on an empty value the substr(1) below would throw.
    ASSERT_EQ(value.substr(0, 1), "0");
    auto inner = OpensslDecipher(value.substr(1), kKeyHex);
    ASSERT_TRUE(inner);
    auto bytes = engine::Base64Decode(*inner);
    ASSERT_TRUE(bytes && bytes->size() == 4);
    // Puts the bytes together lowest first. The casts to uint8_t come before the shifts because a
    // plain char of 0x80 or more may be negative and would spread its sign over the higher bits.
    const uint32_t bits = uint8_t((*bytes)[0]) | uint32_t(uint8_t((*bytes)[1])) << 8 |
                          uint32_t(uint8_t((*bytes)[2])) << 16 | uint32_t(uint8_t((*bytes)[3])) << 24;
    // Bits are compared because 0.3 has no exact float form, and the stored bytes must be those of
    // the nearest float.
    EXPECT_EQ(bits, std::bit_cast<uint32_t>(0.3f));

    // OnlyEntry expects a single entry, so the float has to go before the string is written.
    Prefs().DeleteAll();
    SecurePlayerPrefs::SetString("Name", "Sir Pinfall \xe2\x9c\x93");
    std::tie(key, value) = OnlyEntry(Prefs());
    EXPECT_EQ(value.substr(0, 1), "2");
    // A string is enciphered directly. Only the float above had a second layer of Base64 inside
    // the cipher text.
    EXPECT_EQ(OpensslDecipher(value.substr(1), kKeyHex), "Sir Pinfall \xe2\x9c\x93");
}

TEST_F(SecurePrefs, NumbersComeBackBitForBit) {
    // The list covers signed zero, the smallest denormal, infinity and the largest float, which
    // decimal text could easily lose or round.
    const float floats[] = {0.0f,
                            -0.0f,
                            1.0f,
                            0.3f,
                            -2.5e-38f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::max()};
    for (float f : floats) {
        SCOPED_TRACE(f);
        SecurePlayerPrefs::SetFloat("f", f);
        // Zero and minus zero compare equal as floats, so the bits are compared instead. The
        // default of 42 is not in the list, so a read that fell back to it would show.
        EXPECT_EQ(std::bit_cast<uint32_t>(SecurePlayerPrefs::GetFloat("f", 42)), std::bit_cast<uint32_t>(f));
    }
    // NaN is not equal even to itself, so this checks only that a NaN comes back, not which one.
    SecurePlayerPrefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(std::isnan(SecurePlayerPrefs::GetFloat("f", 42)));

    for (int32_t i : {0, 1, -1, 123456789, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(i);
        SecurePlayerPrefs::SetInt("i", i);
        EXPECT_EQ(SecurePlayerPrefs::GetInt("i", 42), i);
    }
    // The 16-character string fills a block exactly, so padding adds a whole second one. The last
    // string is built with its length, since without it the text would stop at the inner zero
    // after three characters.
    const std::string strings[] = {"", "x", "exactly sixteen!", std::string(100, 'q'),
                                   std::string("nul\0inside", 10)};
    for (const std::string& s : strings) {
        SecurePlayerPrefs::SetString("s", s);
        // An empty string that was stored must come back as "" and not as the default: it is a
        // value, not a missing entry.
        EXPECT_EQ(SecurePlayerPrefs::GetString("s", "default"), s);
    }
    SecurePlayerPrefs::SetBool("b", true);
    EXPECT_TRUE(SecurePlayerPrefs::GetBool("b", false));
    EXPECT_EQ(SecurePlayerPrefs::GetInt("b", 0), 1);  // a bool is kept as an int
    // The default is the opposite of the stored value each time, so a failed read cannot pass for
    // a good one.
    SecurePlayerPrefs::SetBool("b", false);
    EXPECT_FALSE(SecurePlayerPrefs::GetBool("b", true));

    // Unsigned numbers are kept as decimal text in a string entry, which the GetString below reads
    // back as "4294967295".
    PersitenData::SetUInt("u", UINT32_MAX);
    EXPECT_EQ(PersitenData::GetUInt("u", 0), UINT32_MAX);
    EXPECT_EQ(SecurePlayerPrefs::GetString("u"), "4294967295");
    PersitenData::SetULong("ul", UINT64_MAX);
    EXPECT_EQ(PersitenData::GetULong("ul", 0), UINT64_MAX);
    // Text that is not an unsigned number of the right size gives the default. "-1" must not wrap
    // round to 4294967295, and 4294967296 is one past the 32-bit maximum.
    SecurePlayerPrefs::SetString("u", "-1");
    EXPECT_EQ(PersitenData::GetUInt("u", 5), 5u);
    SecurePlayerPrefs::SetString("u", "4294967296");
    EXPECT_EQ(PersitenData::GetUInt("u", 5), 5u);
}

TEST_F(SecurePrefs, AnotherApplicationIdentifierReadsNothing) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    // Declared outside the blocks because the second run compares its own stored text with it
    // after the first run has gone.
    std::string ours;
    {
        auto writer = MakeRun("org.pinfall.knight", dir.path);
        SecurePlayerPrefs::SetFloat("SoundEffectVolume", 0.25f);
        SecurePlayerPrefs::SetString("Player", "Ada");
        // Enciphering the name again gives the same key text, so the raw stored value can be
        // fetched without walking the store.
        ours = writer->GetPrefs().GetString("ENC-" + Encryption::EncryptString("SoundEffectVolume"));
        // The next run reads the folder when it starts, so the entries have to be on disk before
        // this block ends.
        ASSERT_TRUE(writer->GetPrefs().Save());
    }
    {
        // The same name enciphers to other text under this key, so the lookups find no entry and
        // return their defaults.
        auto stranger = MakeRun("com.example.knight", dir.path);
        EXPECT_EQ(SecurePlayerPrefs::GetFloat("SoundEffectVolume", 1), 1.0f);
        EXPECT_EQ(SecurePlayerPrefs::GetString("Player", "?"), "?");
        // The same key and value written here are stored as other text.
        SecurePlayerPrefs::SetFloat("SoundEffectVolume", 0.25f);
        // Two entries from the first identifier and one new one. A count of 2 would mean that the
        // stranger had overwritten an entry.
        EXPECT_EQ(stranger->GetPrefs().Entries().size(), 3u);
        EXPECT_NE(stranger->GetPrefs().GetString("ENC-" + Encryption::EncryptString("SoundEffectVolume")),
                  ours);
    }
    {
        // Back under the first identifier, both values read as they were written, untouched by
        // what the stranger stored beside them.
        auto again = MakeRun("org.pinfall.knight", dir.path);
        EXPECT_EQ(SecurePlayerPrefs::GetFloat("SoundEffectVolume", 1), 0.25f);
        EXPECT_EQ(SecurePlayerPrefs::GetString("Player"), "Ada");
    }
}

// Reads look only under the enciphered name, so a plain name is not found, whatever its value
// holds.
TEST_F(SecurePrefs, EntriesWrittenInTheClearAreNotFound) {
    Prefs().SetString("SoundEffectVolume", "00.2");
    Prefs().SetFloat("BackgroundMusicVolume", 0.2f);
    EXPECT_EQ(SecurePlayerPrefs::GetFloat("SoundEffectVolume", 1), 1.0f);
    EXPECT_EQ(SecurePlayerPrefs::GetFloat("BackgroundMusicVolume", 1), 1.0f);
    // The right key with a value edited by hand: the default, not garbage.
    Prefs().SetString("ENC-" + Encryption::EncryptString("SoundEffectVolume"), "0hand-edited");
    // The leading 0 is the right digit for a float, so the failure comes from the rest: a hyphen
    // is not in the standard Base64 alphabet.
    EXPECT_EQ(SecurePlayerPrefs::GetFloat("SoundEffectVolume", 1), 1.0f);
}

// This is the way to list a store without knowing its names or types: DecryptKey gives back the
// name, and the digit in front of the value decides which alternative GetValue fills.
TEST_F(SecurePrefs, StoredEntriesReadBackByKindThroughGetValue) {
    SecurePlayerPrefs::SetFloat("volume", 0.5f);
    SecurePlayerPrefs::SetInt("count", -3);
    SecurePlayerPrefs::SetString("name", "Knight");
    std::map<std::string, SecurePlayerPrefs::Value> plain;
    for (const auto& [key, value] : Prefs().Entries()) {
        ASSERT_TRUE(SecurePlayerPrefs::IsEncryptedKey(key));
        auto name = SecurePlayerPrefs::DecryptKey(key);
        ASSERT_TRUE(name);
        auto v = SecurePlayerPrefs::GetValue(key, std::get<std::string>(value));
        ASSERT_TRUE(v);
        plain[*name] = *v;
    }
    // Checked before the lookups below, because operator[] on a map would add a missing name with
    // an empty value.
    EXPECT_EQ(plain.size(), 3u);
    // std::get throws when the variant holds another type, so these lines check the kind as well
    // as the value.
    EXPECT_EQ(std::get<float>(plain["volume"]), 0.5f);
    EXPECT_EQ(std::get<int32_t>(plain["count"]), -3);
    EXPECT_EQ(std::get<std::string>(plain["name"]), "Knight");
    EXPECT_TRUE(logs.Lines().empty()) << logs.Text();
}

TEST_F(SecurePrefs, UnknownPrefixesAreReportedNotGuessed) {
    const std::string message = SecurePlayerPrefs::NoMatchError;
    EXPECT_EQ(message, "Could not decrypt item, no match found in known encrypted key prefixes");
    EXPECT_FALSE(SecurePlayerPrefs::IsEncryptedKey("SoundEffectVolume"));
    EXPECT_EQ(SecurePlayerPrefs::DecryptKey("SoundEffectVolume"), std::nullopt);
    // Two calls but one line: asking IsEncryptedKey about a plain name is an ordinary question,
    // while trying to decipher it is an error.
    EXPECT_EQ(logs.Count(message), 1u);

    // The key is valid, so only the value can be at fault: an unknown digit, nothing at all, or a
    // letter where the digit belongs.
    const std::string key = "ENC-" + Encryption::EncryptString("volume");
    for (const char* value : {"3abc", "", "x"}) {
        SCOPED_TRACE(value);
        // Cleared for each value, or the message from the one before would satisfy the check.
        logs.Clear();
        EXPECT_EQ(SecurePlayerPrefs::GetValue(key, value), std::nullopt);
        EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, message));
    }
}

TEST_F(SecurePrefs, DatesKeepTheirKindAndSpansTheirSign) {
    const DateTime utc = DateTime::FromUnixSeconds(1'797'994'920);  // 2026-12-23 03:02:00 UTC
    // The fraction has seven digits because a tick is 100 nanoseconds. The end of the text carries
    // the kind: Z for UTC, an offset for local time, nothing for unspecified.
    EXPECT_EQ(utc.RoundTripText(), "2026-12-23T03:02:00.0000000Z");
    SecurePlayerPrefs::SetDateTime("when", utc);
    EXPECT_EQ(SecurePlayerPrefs::GetString("when"), "2026-12-23T03:02:00.0000000Z");
    EXPECT_EQ(SecurePlayerPrefs::GetDateTime("when"), utc);

    struct Case {
        const char* text;
        DateTimeKind kind;
        int offsetMinutes;
    };
    // The offset is held in minutes with its sign, so +05:30 is 5 * 60 + 30 = 330 and -08:00 is
    // -480.
    const Case dates[] = {
        {"2024-02-29T23:59:59.1234567+05:30", DateTimeKind::Local, 330},
        {"0001-01-01T00:00:00.0000000-08:00", DateTimeKind::Local, -480},
        {"9999-12-31T23:59:59.9999999", DateTimeKind::Unspecified, 0},
    };
    for (const Case& c : dates) {
        SCOPED_TRACE(c.text);
        auto d = DateTime::ParseRoundTrip(c.text);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Kind, c.kind);
        EXPECT_EQ(d->OffsetMinutes, c.offsetMinutes);
        EXPECT_EQ(d->RoundTripText(), c.text);
    }
    const DateTime fallback = DateTime::FromUnixSeconds(0);
    // In order: a day that 2023 lacks, a space instead of T, an hour of 24, a point with no digits
    // after it, and an offset that is not written as hh:mm.
    for (const char* text : {"2023-02-29T00:00:00.0000000Z", "2026-12-23 03:02:00Z", "2026-12-23T24:00:00Z",
                             "2026-12-23T03:02:00.Z", "2026-12-23T03:02:00.0000000+5"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DateTime::ParseRoundTrip(text), std::nullopt);
        SecurePlayerPrefs::SetString("bad", text);
        EXPECT_EQ(SecurePlayerPrefs::GetDateTime("bad", fallback), fallback);
    }
    EXPECT_EQ(SecurePlayerPrefs::GetDateTime("never", fallback), fallback);

    using std::chrono::hours, std::chrono::minutes, std::chrono::seconds, std::chrono::milliseconds;
    // Days appear only when there are some, and the fraction only when it is not zero. So 26
    // hours, 3 minutes and 4.5 seconds is "1.02:03:04.5000000", and a single tick shows as
    // ".0000001".
    const std::pair<TimeSpan, const char*> spans[] = {
        {TimeSpan{0}, "00:00:00"},
        {minutes(15), "00:15:00"},
        {hours(26) + minutes(3) + seconds(4) + milliseconds(500), "1.02:03:04.5000000"},
        {-(minutes(90) + TimeSpan{1}), "-01:30:00.0000001"},
        {TimeSpan::max(), "10675199.02:48:05.4775807"},
    };
    for (const auto& [span, text] : spans) {
        SCOPED_TRACE(text);
        SecurePlayerPrefs::SetTimeSpan("span", span);
        EXPECT_EQ(SecurePlayerPrefs::GetString("span"), text);
        EXPECT_EQ(SecurePlayerPrefs::GetTimeSpan("span", hours(1)), span);
    }
    // A number alone means days, so "3" is 72 hours, and two parts are hours and minutes. Hours
    // stop at 23, parts after a colon need two digits, and a sign may stand only at the front.
    EXPECT_EQ(Morvo::Common::Data::ParseTimeSpan("3"), hours(72));
    EXPECT_EQ(Morvo::Common::Data::ParseTimeSpan("00:15"), minutes(15));
    EXPECT_EQ(Morvo::Common::Data::ParseTimeSpan("25:00:00"), std::nullopt);
    EXPECT_EQ(Morvo::Common::Data::ParseTimeSpan("1:2"), std::nullopt);
    EXPECT_EQ(Morvo::Common::Data::ParseTimeSpan("1.-5:00"), std::nullopt);
    // The smallest span has a magnitude one tick larger than the largest, so it cannot be negated
    // in 64 bits. Writing and parsing both have to manage without doing so.
    SecurePlayerPrefs::SetTimeSpan("span", TimeSpan::min());
    EXPECT_EQ(SecurePlayerPrefs::GetString("span"), "-10675199.02:48:05.4775808");
    EXPECT_EQ(SecurePlayerPrefs::GetTimeSpan("span", hours(1)), TimeSpan::min());
    // One tick past either end does not fit.
    EXPECT_EQ(Morvo::Common::Data::ParseTimeSpan("10675199.02:48:05.4775808"), std::nullopt);
    EXPECT_EQ(Morvo::Common::Data::ParseTimeSpan("-10675199.02:48:05.4775809"), std::nullopt);
    EXPECT_EQ(Morvo::Common::Data::ParseTimeSpan("99999999999999999999"), std::nullopt);
    EXPECT_EQ(SecurePlayerPrefs::GetTimeSpan("never", seconds(9)), seconds(9));
}

TEST_F(SecurePrefs, DatesBeyondWhatTheTextShowsStopAtItsEnds) {
    struct Case {
        const char* name;
        DateTime date;
        const char* text;
    };
    // The Unix times stop at a whole second, so the latest one ends in .0000000, while raw ticks
    // past the end stop at the very last tick, .9999999. An offset that is too large stops at 14
    // hours.
    const Case cases[] = {
        {"the latest Unix time", DateTime::FromUnixSeconds(INT64_MAX), "9999-12-31T23:59:59.0000000Z"},
        {"the earliest Unix time", DateTime::FromUnixSeconds(INT64_MIN), "0001-01-01T00:00:00.0000000Z"},
        {"ticks past the year 9999",
         {INT64_MAX, DateTimeKind::Unspecified, 0},
         "9999-12-31T23:59:59.9999999"},
        {"negative ticks and an offset no zone has",
         {INT64_MIN, DateTimeKind::Local, INT32_MIN},
         "0001-01-01T00:00:00.0000000-14:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.date.RoundTripText(), c.text);
        SecurePlayerPrefs::SetDateTime("when", c.date);
        // Compared as text: what was stored is the limited date, so the one read back need not
        // equal the original ticks and offset.
        EXPECT_EQ(SecurePlayerPrefs::GetDateTime("when").RoundTripText(), c.text);
    }
}

TEST_F(SecurePrefs, EnumerationsAreKeptByName) {
    enum class Quality { Low, High };
    // The table serves both directions, value to name when writing and name to value when reading,
    // so the stored text does not depend on the numeric values.
    const SecurePlayerPrefs::EnumNames<Quality> names = {{Quality::Low, "Low"}, {Quality::High, "High"}};
    EXPECT_EQ(SecurePlayerPrefs::GetEnum("q", names, Quality::Low), Quality::Low);
    SecurePlayerPrefs::SetEnum("q", Quality::High, names);
    EXPECT_EQ(SecurePlayerPrefs::GetString("q"), "High");
    EXPECT_EQ(SecurePlayerPrefs::GetEnum("q", names, Quality::Low), Quality::High);
    // A name that is not in the table, such as one for a value since removed, gives the default.
    SecurePlayerPrefs::SetString("q", "Ultra");
    EXPECT_EQ(SecurePlayerPrefs::GetEnum("q", names, Quality::Low), Quality::Low);
}
