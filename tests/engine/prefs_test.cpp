/*
 * Tests the Prefs store against real files: what a save writes, what a load accepts, how a damaged
 * file is rebuilt, and when a save is refused. Many tests write through one Prefs and read back
 * through a second on the same path, so the values must pass through the disk and not just memory.
 * A LogCapture is made before the load or save whose log lines are checked. DamagedPrefs starts
 * its tests from two finished saves, whose entries and raw text serve as the expected results.
 */
#include "engine/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "engine/log.h"
#include "prefs_fixture.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

namespace {

using PrefsTest = PrefsFolder;

TEST_F(PrefsTest, RoundTripKeepsValuesAndTypes) {
    Prefs p(file);
    p.SetInt("LevelUnlocked", 42);
    p.SetInt("min", INT32_MIN);
    p.SetInt("max", INT32_MAX);
    p.SetFloat("num", 3.0f);  // a whole float must come back as a float
    p.SetFloat("third", 1.0f / 3.0f);
    p.SetFloat("tiny", -1.5e-30f);
    p.SetFloat("huge", 3.4e38f);
    // The value is itself JSON with quotes and a backslash, so it comes back intact only if the
    // file escapes both.
    p.SetString("PD", R"({"Coin":120,"name":"Kni\"ght"})");
    p.SetString("unicode", "héros ✓");
    p.SetString("empty", "");
    EXPECT_TRUE(p.Dirty());
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(p.Dirty());

    Prefs q(file);
    q.Load();
    EXPECT_FALSE(q.Dirty());
    EXPECT_EQ(q.Entries(), p.Entries());
    EXPECT_EQ(q.GetInt("LevelUnlocked"), 42);
    EXPECT_EQ(q.GetInt("min"), INT32_MIN);
    EXPECT_EQ(q.GetFloat("num"), 3.0f);
    // Numbers are not converted: 3.0 was stored as a float, so GetInt gives the default even
    // though the value is whole.
    EXPECT_EQ(q.GetInt("num", -1), -1);
    EXPECT_EQ(q.GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(q.GetString("PD"), R"({"Coin":120,"name":"Kni\"ght"})");
    EXPECT_EQ(q.GetString("unicode"), "héros ✓");
    EXPECT_TRUE(q.HasKey("empty"));

    // The file is plain JSON a person can read: ints as integers, floats marked as floats.
    std::string text = ReadFile(file);
    EXPECT_NE(text.find(R"("LevelUnlocked": 42)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("num": 3.0)"), std::string::npos) << text;
    // Eight digits are enough to read back the same float as 1.0f / 3.0f.
    EXPECT_NE(text.find(R"("third": 0.33333334)"), std::string::npos) << text;
}

TEST_F(PrefsTest, EachSaveReplacesTheFileWholeAndKeepsTheOneBeforeIt) {
    // Neither a nor b exists yet, so the first save has to create both folders.
    const fs::path nested = dir / "a" / "b" / "prefs.json";
    Prefs p(nested.string());
    p.SetInt("x", 1);
    ASSERT_TRUE(p.Save());
    const std::string first = ReadFile(nested);
    EXPECT_FALSE(fs::exists(p.BackupPath()));  // nothing came before the first save

    p.SetInt("x", 2);
    ASSERT_TRUE(p.Save());
    // The backup matches the first file byte for byte, not just entry by entry.
    EXPECT_EQ(ReadFile(p.BackupPath()), first);
    const std::string second = ReadFile(nested);

    // A save that changes nothing leaves both alone, so the backup still holds an older state.
    ASSERT_TRUE(p.Save());
    EXPECT_EQ(ReadFile(nested), second);
    EXPECT_EQ(ReadFile(p.BackupPath()), first);

    // No temporary file is left behind; the lock file stays for the next run.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(nested.parent_path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"prefs.json", "prefs.json.bak", "prefs.json.lock"}));

    Prefs q(nested.string());
    q.Load();
    EXPECT_EQ(q.GetInt("x"), 2);
}

TEST_F(PrefsTest, TemporariesOfAKilledSaveAreClearedByTheNextSave) {
    // Leftovers in each form the save must clear: a plain .tmp, one with a suffix, and one from
    // writing the backup.
    WriteFile(file + ".tmp", "{\"half\": ");
    WriteFile(file + ".tmp-a1b2c3", "{");
    WriteFile(file + ".bak.tmp-d4e5f6", "{");
    Prefs p(file);
    p.SetInt("x", 1);
    ASSERT_TRUE(p.Save());
    // There is no prefs.json.bak in the list because no prefs.json stood here before this save.
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"prefs.json", "prefs.json.lock"}));
}

TEST_F(PrefsTest, SaveFailureIsReportedAndKeepsDirty) {
    WriteFile("{}");
    Prefs p((fs::path(file) / "inside.json").string());  // the parent is a file, not a folder
    p.SetInt("x", 1);
    LogCapture log;
    EXPECT_FALSE(p.Save());
    EXPECT_TRUE(p.Dirty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Prefs]")) << log.Text();
    // The file standing in the folder's place must keep its text.
    EXPECT_EQ(ReadFile(file), "{}");
}

TEST_F(PrefsTest, EmptyPathIsMemoryOnly) {
    Prefs p;
    p.SetString("k", "v");
    p.Load();  // nothing to read; memory-only stores start empty
    EXPECT_FALSE(p.HasKey("k"));
    p.SetString("k", "v");
    EXPECT_TRUE(p.Save());
    EXPECT_FALSE(p.Dirty());
    EXPECT_EQ(p.GetString("k"), "v");
    EXPECT_TRUE(FileNames().empty());
}

TEST_F(PrefsTest, MissingFileIsAnEmptyStore) {
    Prefs p(file);
    // Set in memory first, so an empty store afterwards shows that Load clears even when it finds
    // no file.
    p.SetInt("stale", 1);
    LogCapture log;
    p.Load();
    EXPECT_TRUE(p.Entries().empty());
    EXPECT_FALSE(p.Dirty());
    // With no backup either, a missing file is an ordinary first run and logs nothing;
    // AMissingFileWithABackupLoadsTheBackup covers the case that warns.
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    EXPECT_TRUE(FileNames().empty());
}

// Two saves make a history: the backup holds the first, the file the second.
class DamagedPrefs : public PrefsFolder {
protected:
    void SetUp() override {
        // Must come first: it makes the folder and sets file, which the saves below write to.
        PrefsFolder::SetUp();
        Prefs p(file);
        p.SetString("PD", R"({"coin":10})");
        p.SetString("SD", R"({"sound":true})");
        p.SetInt("level", 1);
        p.SetFloat("volume", 0.5f);
        ASSERT_TRUE(p.Save());
        // The snapshot has four keys. zz joins only before the second save, so it has no older
        // value to fall back on.
        older = p.Entries();
        p.SetString("PD", R"({"coin":20})");
        p.SetString("SD", R"({"sound":false})");
        p.SetInt("level", 2);
        p.SetFloat("volume", 0.25f);
        p.SetString("zz", "last");
        ASSERT_TRUE(p.Save());
        newer = p.Entries();
        newerText = ReadFile(file);
        olderText = ReadFile(file + ".bak");
    }

    // The entries of the newer save, with those named taken from the older one (or absent).
    std::map<std::string, Prefs::Value> NewerExcept(std::initializer_list<const char*> keys) const {
        // NewerExcept({"volume", "zz"}) starts from the newer entries, puts volume back to 0.5 and
        // drops zz, which the older save lacks.
        auto out = newer;
        for (const char* k : keys) {
            if (older.count(k))
                out[k] = older.at(k);
            else
                out.erase(k);
        }
        return out;
    }
    // Flips one bit in the first byte of the first match. With "last" and bit 7, 'l' goes from
    // 0x6C to 0xEC, which opens a three-byte UTF-8 sequence that the plain 'a' after it cannot
    // continue.
    std::string FlipBit(const std::string& within, int bit) const {
        std::string text = newerText;
        const size_t at = text.find(within);
        EXPECT_NE(at, std::string::npos) << within;
        text[at] = static_cast<char>(text[at] ^ (1 << bit));
        return text;
    }

    std::map<std::string, Prefs::Value> older, newer;
    std::string olderText, newerText;
};

// The rule behind the expected entries: a key that still reads in the damaged file keeps its newer
// value, a key lost there takes the backup's value, and a key in neither is absent. When nothing
// can be used from the file, the result is the older save whole.
TEST_F(DamagedPrefs, ADamagedFileIsRebuiltFromTheBackupAndWhatStillReadsInIt) {
    struct Case {
        const char* name;
        std::string damaged;
        std::map<std::string, Prefs::Value> expected;
    };
    // A parser that called itself once per bracket would go 100,000 calls deep on this text.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    // The file lists its keys as PD, SD, level, volume, zz, so a cut loses the key it falls in and
    // those after it: cutting before "SD" keeps only PD's newer value. A stray byte costs less.
    // With '#' in front of volume, that one entry falls back to 0.5 while zz behind it still
    // reads. The oversized case is valid JSON padded with spaces, so its length alone makes the
    // load turn to the backup.
    const Case cases[] = {
        {"a stray byte after the end", newerText + "x", newer},
        {"a stray byte between two entries",
         newerText.substr(0, newerText.find("  \"volume")) + "#" +
             newerText.substr(newerText.find("  \"volume")),
         NewerExcept({"volume"})},
        // Cut inside "0.25": the "0.2" left must not pass for the value.
        {"cut off in a number", newerText.substr(0, newerText.find("0.25") + 3),
         NewerExcept({"volume", "zz"})},
        {"cut off after the first entry", newerText.substr(0, newerText.find("\"SD\"")),
         NewerExcept({"SD", "level", "volume", "zz"})},
        // The backslash of \" turns into ']', which ends the string early.
        {"a flipped bit breaks one entry", FlipBit("\\\"sound", 0), NewerExcept({"SD"})},
        {"a flipped bit makes a string invalid UTF-8", FlipBit("last", 7), NewerExcept({"zz"})},
        {"a flipped bit in the opening brace", FlipBit("{\n", 2), newer},
        {"not JSON at all", "this is not a preference file", older},
        {"empty", "", older},
        {"a list at the top", "[1, 2, 3]", older},
        {"nested far too deep", deep, older},
        {"larger than any preference file", newerText + std::string(Prefs::MaxFileBytes, ' '), older},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the copy left by the previous case, so the one counted below belongs to this
        // load.
        for (const auto& p : AsideCopies()) fs::remove(p);
        WriteFile(c.damaged);

        LogCapture log;
        Prefs p(file);
        p.Load();
        EXPECT_EQ(p.Entries(), c.expected);
        EXPECT_TRUE(p.Dirty());  // the rebuilt store is not on disk yet
        // One error covers the whole recovery, and it names both the damaged file and the copy set
        // aside.
        ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains(file)) << log.Text();

        // The damaged bytes are kept as they were, and the backup is not touched.
        auto aside = AsideCopies();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.damaged);
        EXPECT_TRUE(log.Contains(aside[0].string()));
        EXPECT_EQ(ReadFile(file + ".bak"), olderText);

        // The next save writes the rebuilt store as a good file, and keeps the older backup.
        ASSERT_TRUE(p.Save());
        // A save normally makes the file it replaces the backup. Here that would put the damaged
        // bytes over the last good state.
        EXPECT_EQ(ReadFile(file + ".bak"), olderText);
        // A capture of its own, so the error from the first load is not counted against the
        // reload.
        LogCapture again;
        Prefs q(file);
        q.Load();
        EXPECT_EQ(q.Entries(), c.expected);
        EXPECT_TRUE(again.Lines().empty()) << again.Text();
        // The checks above do not stop the loop when they fail, so the backup is written again for
        // the next case.
        WriteFile(file + ".bak", olderText);
    }
}

TEST_F(DamagedPrefs, WithoutABackupTheEntriesThatStillReadAreKept) {
    struct Case {
        const char* name;
        std::string damaged;
        std::map<std::string, Prefs::Value> expected;
        // Text the log line must contain, including how many entries were kept.
        const char* said;
    };
    // The stray byte costs nothing, so all five keys stay. The cut leaves "0.2" of volume's
    // number, which is dropped as unfinished, and zz is gone, leaving three.
    const Case cases[] = {
        {"a stray byte after the end", newerText + "\x01", newer, "kept the 5 entries"},
        {"cut off in a number",
         newerText.substr(0, newerText.find("0.25") + 3),
         {{"PD", R"({"coin":20})"}, {"SD", R"({"sound":false})"}, {"level", 2}},
         "kept the 3 entries"},
        {"nothing readable", "\x89PNG\r\n", {}, "starting empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No backup may fill the gaps here. From the second case on there is nothing to remove,
        // and fs::remove then returns false without throwing.
        fs::remove(file + ".bak");
        WriteFile(c.damaged);
        LogCapture log;
        Prefs p(file);
        p.Load();
        EXPECT_EQ(p.Entries(), c.expected);
        ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.said)) << log.Text();
    }
}

TEST_F(DamagedPrefs, AMissingFileWithABackupLoadsTheBackup) {
    fs::remove(file);
    LogCapture log;
    Prefs p(file);
    p.Load();
    EXPECT_EQ(p.Entries(), older);
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
    // A warning and not an error: the file is gone, but a whole earlier state was found.
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
}

TEST_F(DamagedPrefs, ADamagedBackupIsNotUsed) {
    // The level entry could be read on its own, yet 99 must not appear: a backup is used only when
    // it is good as a whole, unlike the main file, whose entries are picked out one by one.
    WriteFile(file + ".bak", "{\"level\": 99,");
    WriteFile("garbage");
    Prefs p(file);
    p.Load();
    EXPECT_TRUE(p.Entries().empty());
}

TEST_F(PrefsTest, RepeatedCorruptionNeverOverwritesAnEarlierAsideCopy) {
    // Several loads in the same second share a time stamp; each needs its own name.
    const std::vector<std::string> contents = {"{bad 1", "{bad 2", "{bad 3", "[4]"};
    for (const auto& c : contents) {
        WriteFile(c);
        Prefs p(file);
        p.Load();
    }
    auto aside = AsideCopies();
    ASSERT_EQ(aside.size(), contents.size());
    std::vector<std::string> seen;
    for (const auto& path : aside) seen.push_back(ReadFile(path));
    // The copies are matched by content, since neither their names nor the order of the listing is
    // fixed.
    std::sort(seen.begin(), seen.end());
    std::vector<std::string> expected = contents;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
}

TEST_F(PrefsTest, EntriesOfOtherKindsAreKeptAsTheyAreAndWrittenBack) {
    WriteFile(R"({"i": 5, "neg": -7, "f": 1.5, "e": 2e3, "s": "x",
                 "b": true, "n": null, "arr": [1, [2, {"k": "v"}]], "obj": {"z": 1, "a": 2},
                 "big": 5000000000, "huge": 1e300, "top": 9223372036854775808})");
    LogCapture log;
    Prefs p(file);
    p.Load();
    // Entries holds just the int, float and string values: i, neg, f, e and s. The other seven are
    // reached through KindOf, JsonText and AllEntries.
    EXPECT_EQ(p.Entries().size(), 5u);
    EXPECT_EQ(p.GetInt("i"), 5);
    EXPECT_EQ(p.GetInt("neg"), -7);
    EXPECT_EQ(p.GetFloat("f"), 1.5f);
    // The exponent makes 2e3 a float, though its value is whole.
    EXPECT_EQ(p.GetFloat("e"), 2000.0f);
    EXPECT_EQ(p.GetString("s"), "x");
    struct Other {
        const char* key;
        const char* json;
    };
    // The text comes back without spaces and with object keys in their own order, z before a.
    // Three numbers are here because no plain kind can hold them: 5000000000 is past INT32_MAX,
    // 1e300 is past the largest float, and 9223372036854775808 is one more than a signed 64-bit
    // integer holds, so it must keep every digit.
    const Other others[] = {
        {"b", "true"},
        {"n", "null"},
        {"arr", R"([1,[2,{"k":"v"}]])"},
        {"obj", R"({"z":1,"a":2})"},
        {"big", "5000000000"},
        {"huge", "1e+300"},
        {"top", "9223372036854775808"},
    };
    for (const Other& o : others) {
        SCOPED_TRACE(o.key);
        EXPECT_TRUE(p.HasKey(o.key));
        EXPECT_EQ(p.KindOf(o.key), Prefs::Kind::Other);
        EXPECT_EQ(p.JsonText(o.key), o.json);
        // The default, not a cut-down number: 5000000000 squeezed into 32 bits would give
        // 705032704.
        EXPECT_EQ(p.GetInt(o.key, -1), -1);
        EXPECT_EQ(p.GetString(o.key, "d"), "d");
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    EXPECT_EQ(p.KindOf("i"), Prefs::Kind::Int);
    EXPECT_EQ(p.KindOf("f"), Prefs::Kind::Float);
    EXPECT_EQ(p.KindOf("s"), Prefs::Kind::String);
    EXPECT_EQ(p.KindOf("none"), Prefs::Kind::Missing);
    EXPECT_EQ(p.JsonText("s"), "\"x\"");

    // Saving does not drop them; setting one replaces it with a plain value.
    p.SetInt("b", 1);
    ASSERT_TRUE(p.Save());
    Prefs q(file);
    q.Load();
    // AllEntries and not Entries, which would not notice a lost entry of another kind.
    EXPECT_EQ(q.AllEntries(), p.AllEntries());
    EXPECT_EQ(q.GetInt("b"), 1);
    EXPECT_EQ(q.JsonText("obj"), R"({"z":1,"a":2})");
    // Unfamiliar kinds are not damage, so neither load set a copy aside.
    EXPECT_TRUE(AsideCopies().empty());
}

TEST_F(PrefsTest, NestingUpToTheLimitIsAnEntryAndBeyondItIsDamage) {
    // nested(3) gives {"deep": [[]]}: the object and two lists make three levels.
    auto nested = [](int depth) {
        // The root object is one level.
        return "{\"deep\": " + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    WriteFile(nested(Prefs::MaxNesting));
    Prefs p(file);
    p.Load();
    EXPECT_EQ(p.KindOf("deep"), Prefs::Kind::Other);
    ASSERT_TRUE(p.Save());  // and it can be written back
    // With a backup holding deep, the next load could take the entry from there and hide that the
    // file's own was refused.
    fs::remove(p.BackupPath());

    WriteFile(nested(Prefs::MaxNesting + 1));
    LogCapture log;
    p.Load();
    // The same Prefs held deep after the first load, so this also shows that the old entry does
    // not linger.
    EXPECT_FALSE(p.HasKey("deep"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nested deeper than")) << log.Text();
}

// What stands where the file should be, and how to look at it afterwards.
struct NotAFile {
    const char* name;
    // Plain function pointers suffice, as the lambdas below capture nothing.
    void (*make)(const std::string& path);
    bool (*unchanged)(const std::string& path);
};

TEST_F(PrefsTest, WhatIsNotAReadableFileIsLeftAloneAndNeverSavedOver) {
    // The folder must also stay empty, so a file written inside it counts as a change. is_symlink
    // looks at the link itself, where is_directory would follow it.
    const NotAFile cases[] = {
        {"a folder", [](const std::string& p) { fs::create_directory(p); },
         [](const std::string& p) { return fs::is_directory(p) && fs::is_empty(p); }},
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         [](const std::string& p) { return fs::is_fifo(p); }},
        {"a link to a folder", [](const std::string& p) { fs::create_directory_symlink("/", p); },
         [](const std::string& p) { return fs::is_symlink(p); }},
    };
    for (const NotAFile& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Removes a link itself, not the folder it points to. The error code keeps a failure from
        // throwing.
        fs::remove(file, ec);
        c.make(file);

        LogCapture log;
        Prefs p(file);
        // A pipe with no writer would block an ordinary open forever.
        auto loading = std::async(std::launch::async, [&] { p.Load(); });
        if (loading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "Load blocked";
            // O_NONBLOCK keeps this open from waiting in turn: with no reader on the pipe it fails
            // at once.
            int unblock = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
            loading.wait();
            if (unblock >= 0) ::close(unblock);
        }
        EXPECT_TRUE(p.ReadOnly());
        EXPECT_TRUE(p.Entries().empty());
        ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains(file));

        p.SetInt("x", 1);
        // Drops the load's error, so the two lines counted below come from the two refused saves,
        // one each.
        log.Clear();
        EXPECT_FALSE(p.Save());
        EXPECT_FALSE(p.Save());  // for the whole run
        EXPECT_EQ(log.Lines().size(), 2u) << log.Text();
        EXPECT_TRUE(c.unchanged(file));
        EXPECT_TRUE(AsideCopies().empty());
        fs::remove(file, ec);
    }
}

TEST_F(PrefsTest, AFileThisRunMayNotReadIsLeftAloneAndNeverSavedOver) {
    if (::geteuid() == 0) GTEST_SKIP() << "running as root, where file permissions do not stop reading";
    WriteFile(R"({"coin": 5})");
    fs::permissions(file, fs::perms::none);
    LogCapture log;
    Prefs p(file);
    p.Load();
    EXPECT_TRUE(p.ReadOnly());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Permission denied")) << log.Text();
    p.SetInt("coin", 0);
    EXPECT_FALSE(p.Save());
    // The rights must come back before the check, or ReadFile would return "" whatever the file
    // holds.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(file), R"({"coin": 5})");
    EXPECT_TRUE(AsideCopies().empty());
}

TEST_F(PrefsTest, GettingAnotherTypeGivesTheDefault) {
    WriteFile(R"({"n": 7, "f": 7.0, "s": "7"})");
    Prefs p(file);
    p.Load();
    struct Case {
        const char* key;
        int32_t asInt;
        float asFloat;
        std::string asString;
    };
    // The defaults -1 and "d" match no stored value, so they show which getter refused. The three
    // sevens differ only in type: 7.0 is not an int, 7 is not a float, and "7" is not parsed as
    // either.
    const Case cases[] = {
        {"n", 7, -1.0f, "d"},
        {"f", -1, 7.0f, "d"},
        {"s", -1, -1.0f, "7"},
        {"missing", -1, -1.0f, "d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(p.GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(p.GetFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(p.GetString(c.key, "d"), c.asString) << c.key;
    }
    // Setting a key replaces its type.
    p.SetFloat("n", 0.5f);
    // The int 7 is gone and not kept beside the new float, so GetInt falls back to its default.
    EXPECT_EQ(p.GetInt("n", -1), -1);
    EXPECT_EQ(p.GetFloat("n"), 0.5f);
}

TEST_F(PrefsTest, DirtyTracksChangesUntilSaved) {
    Prefs p(file);
    EXPECT_FALSE(p.Dirty());
    p.SetInt("a", 1);
    p.SetString("b", "x");
    EXPECT_TRUE(p.Dirty());
    ASSERT_TRUE(p.Save());
    EXPECT_FALSE(p.Dirty());

    // Deleting a key that is not there changes nothing, so it must not ask for a save.
    p.DeleteKey("missing");
    EXPECT_FALSE(p.Dirty());
    p.DeleteKey("a");
    EXPECT_TRUE(p.Dirty());
    EXPECT_FALSE(p.HasKey("a"));
    ASSERT_TRUE(p.Save());

    p.DeleteAll();
    EXPECT_TRUE(p.Dirty());
    EXPECT_TRUE(p.Entries().empty());
    ASSERT_TRUE(p.Save());
    // Every key is written in quotes, so a file without any holds no entry.
    EXPECT_EQ(ReadFile(file).find('"'), std::string::npos);  // an empty object

    // Loading replaces whatever was in memory.
    p.SetInt("unsaved", 1);
    // The file on disk is the empty object just saved, so the unsaved key disappears and store and
    // file agree again.
    p.Load();
    EXPECT_FALSE(p.HasKey("unsaved"));
    EXPECT_FALSE(p.Dirty());
}

}  // namespace
