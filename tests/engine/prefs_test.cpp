#include "engine/prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

namespace {

class PrefsTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = (dir / "prefs.json").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void WriteFile(const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::vector<fs::path> AsideCopies() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) out.push_back(e.path());
        }
        return out;
    }
    std::vector<std::string> FileNames() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        return out;
    }

    fs::path dir;
    std::string file;
};

TEST_F(PrefsTest, RoundTripKeepsValuesAndTypes) {
    Prefs p(file);
    p.SetInt("LevelUnlocked", 42);
    p.SetInt("min", INT32_MIN);
    p.SetInt("max", INT32_MAX);
    p.SetFloat("num", 3.0f);  // a whole float must come back as a float
    p.SetFloat("third", 1.0f / 3.0f);
    p.SetFloat("tiny", -1.5e-30f);
    p.SetFloat("huge", 3.4e38f);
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
    EXPECT_EQ(q.GetInt("num", -1), -1);
    EXPECT_EQ(q.GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(q.GetString("PD"), R"({"Coin":120,"name":"Kni\"ght"})");
    EXPECT_EQ(q.GetString("unicode"), "héros ✓");
    EXPECT_TRUE(q.HasKey("empty"));

    // The file is plain JSON a person can read: ints as integers, floats marked as floats.
    std::string text = ReadFile(file);
    EXPECT_NE(text.find(R"("LevelUnlocked": 42)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("num": 3.0)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("third": 0.33333334)"), std::string::npos) << text;
}

TEST_F(PrefsTest, SaveIsAtomicAndCreatesTheFolder) {
    const fs::path nested = dir / "a" / "b" / "prefs.json";
    Prefs p(nested.string());
    p.SetInt("x", 1);
    ASSERT_TRUE(p.Save());
    p.SetInt("x", 2);
    ASSERT_TRUE(p.Save());  // replaces the earlier file
    EXPECT_FALSE(fs::exists(nested.string() + ".tmp"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(nested.parent_path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"prefs.json"});

    Prefs q(nested.string());
    q.Load();
    EXPECT_EQ(q.GetInt("x"), 2);
}

TEST_F(PrefsTest, SaveFailureIsReportedAndKeepsDirty) {
    WriteFile("{}");
    Prefs p((fs::path(file) / "inside.json").string());  // the parent is a file, not a folder
    p.SetInt("x", 1);
    LogCapture log;
    EXPECT_FALSE(p.Save());
    EXPECT_TRUE(p.Dirty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[Prefs]")) << log.Text();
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
    p.SetInt("stale", 1);
    LogCapture log;
    p.Load();
    EXPECT_TRUE(p.Entries().empty());
    EXPECT_FALSE(p.Dirty());
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    EXPECT_TRUE(FileNames().empty());
}

TEST_F(PrefsTest, UnusableFilesAreMovedAsideAndTheStoreStartsEmpty) {
    const char* contents[] = {
        "{not json",
        R"({"LevelUnlocked": 12, "PD": "{\"Co)",  // cut off mid-write
        "",
        "[1, 2, 3]",
        "42",
        R"("just a string")",
        "null",
        "{\"a\": 1} trailing",
    };
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        for (const auto& p : AsideCopies()) fs::remove(p);
        WriteFile(content);

        LogCapture log;
        Prefs p(file);
        p.Load();
        EXPECT_TRUE(p.Entries().empty());
        EXPECT_FALSE(fs::exists(file));
        auto aside = AsideCopies();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), content);  // kept byte for byte for a later look

        ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains(file));
        EXPECT_TRUE(log.Contains(aside[0].string()));

        // The game goes on and its next save writes a good file.
        p.SetInt("fresh", 1);
        ASSERT_TRUE(p.Save());
        Prefs q(file);
        q.Load();
        EXPECT_EQ(q.GetInt("fresh"), 1);
    }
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
    std::sort(seen.begin(), seen.end());
    std::vector<std::string> expected = contents;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
}

TEST_F(PrefsTest, EntriesOfOtherKindsAreSkippedWithAWarning) {
    WriteFile(R"({"i": 5, "neg": -7, "f": 1.5, "e": 2e3, "s": "x",
                 "b": true, "n": null, "arr": [1], "obj": {"k": 1}, "big": 5000000000})");
    LogCapture log;
    Prefs p(file);
    p.Load();
    EXPECT_EQ(p.Entries().size(), 5u);
    EXPECT_EQ(p.GetInt("i"), 5);
    EXPECT_EQ(p.GetInt("neg"), -7);
    EXPECT_EQ(p.GetFloat("f"), 1.5f);
    EXPECT_EQ(p.GetFloat("e"), 2000.0f);
    EXPECT_EQ(p.GetString("s"), "x");
    for (const char* skipped : {"\"b\"", "\"n\"", "\"arr\"", "\"obj\"", "\"big\""}) {
        EXPECT_TRUE(log.Contains(LogLevel::Warning, skipped)) << skipped << "\n" << log.Text();
        EXPECT_FALSE(p.HasKey(std::string(skipped).substr(1, std::string(skipped).size() - 2)));
    }
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    EXPECT_TRUE(fs::exists(file));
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
    EXPECT_EQ(ReadFile(file).find('"'), std::string::npos);  // an empty object

    // Loading replaces whatever was in memory.
    p.SetInt("unsaved", 1);
    p.Load();
    EXPECT_FALSE(p.HasKey("unsaved"));
    EXPECT_FALSE(p.Dirty());
}

}  // namespace
