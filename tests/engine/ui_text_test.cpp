// Texts and words: lines broken to the rectangle, placed by their alignment, shrunk to fit,
// outlined; terms looked up in the player's language, falling back to English and then to the
// term itself with one warning per term.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/prefs.h"
#include "scoped_env.h"
#include "ui_fixture.h"

namespace {

using engine::Vec2;
using engine::ui::Localization;
using engine::ui::Text;
using ui_testing::UiRun;

TEST(UiText, WrapBreaksAtSpacesAndCutsWordsLongerThanALine) {
    // A fixed width for each byte makes the limits easy to count: a width of 100 holds ten
    // letters.
    const Text::Measure tenEach = [](std::string_view s) { return 10.0f * float(s.size()); };
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // The limit itself still fits, as the 11 characters of "exactly ten" at 110 show. A word too
    // long for a line starts on a new one and is cut into fives, and its tail "rd" has room for "
    // b" after it. An empty line between breaks is kept, a width of zero means no limit, and an
    // empty text gives one empty line.
    const Case cases[] = {
        {"short", 100, {"short"}},
        {"two words here", 100, {"two words", "here"}},
        {"exactly ten", 110, {"exactly ten"}},
        {"a verylongword b", 50, {"a", "veryl", "ongwo", "rd b"}},
        {"one\ntwo three", 60, {"one", "two", "three"}},
        {"line\n\nafter a gap", 1000, {"line", "", "after a gap"}},
        {"no limit at all", 0, {"no limit at all"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Text::Wrap(c.text, c.width, tenEach), c.lines) << c.text;
    // Characters, not bytes: "é" is one.
    const Text::Measure perCharacter = [](std::string_view s) {
        float n = 0;
        // In UTF-8 the later bytes of a character have 10 as their top bits, so leaving those out
        // counts characters. The two bytes of "é" add one.
        for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
        return 10 * n;
    };
    // A width of 30 holds three characters, which are six bytes, so the cut must fall between
    // characters and not after three bytes.
    EXPECT_EQ(Text::Wrap("ééééé", 30, perCharacter), (std::vector<std::string>{"ééé", "éé"}));
}

// A 400 × 300 text at the canvas's lower-left, in 40-unit type. With no font, the recorder
// measures 0.55 of the height a character: 40 units drawn at 20 pixels are 22 units a character.
std::string TextBox(const std::string& fields) {
    // The fields are pasted right after a comma, so they must hold at least one JSON field and
    // neither start nor end with a comma.
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "T", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "sizeDelta": [400, 300]}, {"type": "Text", "fontSize": 40, )" +
           fields + "}]}]}";
}

TEST(UiText, LinesArePlacedByTheAlignment) {
    struct Case {
        int alignment;
        float x;  // where each line is anchored across
        engine::TextAlign align;
        float firstY;  // the first line's middle
    };
    // Two lines of 50 units each (40 × 1.25).
    const Case cases[] = {
        {0, 0, engine::TextAlign::Left, 275},
        {4, 200, engine::TextAlign::Center, 175},
        {5, 400, engine::TextAlign::Right, 175},
        {7, 200, engine::TextAlign::Center, 75},
    };
    for (const Case& c : cases) {
        // A run for each case, so that the count of drawn texts is not mixed with the case before.
        UiRun ui;
        ui.Place(
            TextBox(R"("text": "first line here\nsecond", "alignment": )" + std::to_string(c.alignment)));
        auto& drawn = ui.Frame();
        // This stops the test instead of going on, because the lines below index both texts.
        ASSERT_EQ(drawn.texts.size(), 2u) << c.alignment;
        EXPECT_EQ(drawn.texts[0].text, "first line here");
        EXPECT_NEAR(drawn.texts[0].at.x, c.x, 1e-3f) << c.alignment;
        EXPECT_NEAR(drawn.texts[0].at.y, c.firstY, 1e-3f) << c.alignment;
        EXPECT_NEAR(drawn.texts[1].at.y, c.firstY - 50, 1e-3f) << c.alignment;
        EXPECT_EQ(drawn.texts[0].align, c.align);
        EXPECT_NEAR(drawn.texts[0].height, 40, 1e-4f);
    }
}

TEST(UiText, WrapsToTheRectangleAndBestFitShrinksUntilItFits) {
    UiRun ui;
    // 18 characters a line fit in 400 units at 22 each.
    ui.Place(TextBox(R"("text": "the knight walks on toward the princess and the gold")"));
    ui.Frame();
    auto* text = ui.Get<Text>("Canvas/T");
    // "the knight walks" has 16 characters, and " on" would make 19, one more than fits; the other
    // breaks come about the same way.
    EXPECT_EQ(text->Lines(),
              (std::vector<std::string>{"the knight walks", "on toward the", "princess and the", "gold"}));
    text->wrap = false;
    // The lines are worked out again in the frame, so a changed field shows in Lines() only after
    // one has run.
    ui.Frame();
    EXPECT_EQ(text->Lines().size(), 1u);

    text->wrap = true;
    // At size 40 each 60-letter word needs four lines of at most 18 letters, eight in all. At 50
    // units a line that is 400, more than the box's 300, so the text has to shrink.
    text->SetText(std::string(60, 'x') + " " + std::string(60, 'x'));
    text->bestFit = true;
    text->minFontSize = 10;
    ui.Frame();
    const float size = text->DrawnFontSize();
    EXPECT_LT(size, 40);
    EXPECT_GE(size, 10);
    const float lines = float(text->Lines().size());
    EXPECT_LE(lines * size * Text::kLineHeight, 300 + 1e-3f) << "the lines fit the height";
    // The widths are worked out with the recorder's 0.55 of the size for each character, so the
    // check does not lean on the text's own measuring.
    for (const std::string& l : text->Lines()) EXPECT_LE(0.55f * size * float(l.size()), 400 + 1e-2f) << l;

    // Four letters fit easily at full size. The smaller size found for the long text must not
    // stick to the component.
    text->SetText("tiny");
    ui.Frame();
    EXPECT_EQ(text->DrawnFontSize(), 40) << "a text that fits keeps its size";
}

TEST(UiText, AnOutlineIsDrawnRoundTheTextAndAShadowBehindIt) {
    UiRun ui;
    ui.Place(
        TextBox(R"("text": "IQ 120", "outlineWidth": 4, "shadowOffset": [6, -6], "color": [1, 1, 0, 1])"));
    auto* group = ui.Object("Canvas/T")->AddComponent<engine::ui::CanvasGroup>();
    group->SetAlpha(0.5f);
    auto& drawn = ui.Frame();
    // The order is the drawing order: the shadow at index 0, the outline copies from 1 to 8, and
    // the text last so that it lies on top of them.
    ASSERT_EQ(drawn.texts.size(), 10u) << "the shadow, eight outline copies, the text";
    const auto& middle = drawn.texts.back();
    EXPECT_EQ(middle.color, (engine::Color{1, 1, 0, 0.5f})) << "the group's opacity on the text";
    EXPECT_NEAR(drawn.texts[0].at.x - middle.at.x, 6, 1e-3f);
    EXPECT_NEAR(drawn.texts[0].at.y - middle.at.y, -6, 1e-3f);
    // The group's 0.5 also applies to the shadow, whose own opacity is a half here: 0.5 × 0.5 is
    // 0.25.
    EXPECT_NEAR(drawn.texts[0].color.a, 0.25f, 1e-5f);
    float furthest = 0;
    for (size_t i = 1; i < 9; ++i) furthest = std::max(furthest, (drawn.texts[i].at - middle.at).Magnitude());
    // The furthest copy lies exactly the outline's width away, so the diagonal ones do not stick
    // out further than the straight ones.
    EXPECT_NEAR(furthest, 4, 1e-3f);
}

// ---- localization ----------------------------------------------------------------------------

// Sets environment variables for one test and puts them back afterwards.
using testing_support::ScopedEnv;

// An assets folder with two small tables.
struct Tables : ::testing::Test {
    std::filesystem::path root;
    ScopedEnv env;

    void SetUp() override {
        // The seed and the test's name go into the folder's name, so the tests of this fixture do
        // not share one and removing it takes nothing from another.
        root = std::filesystem::path(::testing::TempDir()) /
               ("ui_words_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "Localization");
        // The stream is a temporary and closes at the end of the statement, so the table is fully
        // written before a run reads it.
        std::ofstream(root / "Localization/en.json")
            << R"({"language": "English", "terms": {"Level": "Level", "Sound": "Sound", "Only English": "Only English"}})";
        std::ofstream(root / "Localization/fr.json")
            << R"({"language": "Français", "terms": {"Level": "Niveau", "Sound": "Son"}})";
        // The locale of the machine running the tests would otherwise steer the language; each
        // test then sets just the variables it is about.
        env.Set("LC_ALL", nullptr);
        env.Set("LC_MESSAGES", nullptr);
        env.Set("LANG", nullptr);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
};

TEST_F(Tables, TheLanguageComesFromTheSettingThenTheLocaleThenEnglish) {
    struct Case {
        const char* lcAll;
        const char* lang;
        const char* preference;
        const char* want;
    };
    // The preference comes first, then LC_ALL, then LANG. A language without a table does not
    // count: "de_DE" ends at English, and the preference "xx" is passed over in favour of the
    // locale's French.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, "fr_FR.UTF-8", nullptr, "fr"},
        {"en_GB.UTF-8", "fr_FR.UTF-8", nullptr, "en"},
        {nullptr, "de_DE.UTF-8", nullptr, "en"},
        {nullptr, "C", nullptr, "en"},
        {nullptr, "en_US.UTF-8", "fr", "fr"},
        {nullptr, "fr_CA", "xx", "fr"},
    };
    for (const Case& c : cases) {
        env.Set("LC_ALL", c.lcAll);
        env.Set("LANG", c.lang);
        UiRun ui({540, 960}, root.string());
        // The preference is written before this run's Localization is first asked for its
        // language, so it is there when the choice is made.
        if (c.preference) ui->GetPrefs().SetString(Localization::kPreference, c.preference);
        EXPECT_EQ(Localization::Of(*ui.run).Language(), c.want)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-") << " "
            << (c.preference ? c.preference : "-");
    }
    EXPECT_EQ(Localization::FromLocale("fr_FR.UTF-8@euro"), "fr");
    // A locale that names no language gives an empty code rather than a made-up one.
    EXPECT_EQ(Localization::FromLocale("POSIX"), "");
}

TEST_F(Tables, AMissingTermFallsBackToEnglishThenToItselfWithOneWarningEach) {
    env.Set("LANG", "fr_FR.UTF-8");
    UiRun ui({540, 960}, root.string());
    Localization& words = Localization::Of(*ui.run);
    // The capture starts before the first lookup, since that is when a missing term is warned
    // about; later it would be too late to count it.
    engine::LogCapture log;
    EXPECT_EQ(words.Get("Level"), "Niveau");
    EXPECT_EQ(words.Get("Only English"), "Only English");
    EXPECT_EQ(words.Get("Not a term"), "Not a term");
    // With the lookups above, each missing term is asked for four times and still leaves a single
    // warning.
    for (int i = 0; i < 3; ++i) {
        words.Get("Only English");
        words.Get("Not a term");
    }
    EXPECT_EQ(log.Count("Only English"), 1u) << log.Text();
    EXPECT_EQ(log.Count("Not a term"), 1u) << log.Text();
    EXPECT_EQ(log.Count("Niveau"), 0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'Not a term'"));

    // A text with a term shows it in the language chosen, and follows a change at once.
    ui.Place(TextBox(R"("term": "Sound", "text": "ignored")"));
    // The term wins over the literal text in the same component, which is never shown here.
    EXPECT_EQ(ui.Frame().texts.at(0).text, "Son");
    EXPECT_TRUE(words.SetLanguage("en"));
    EXPECT_EQ(ui.Frame().texts.at(0).text, "Sound");
    // A refused code returns false and leaves the language as it was, which the check for "en"
    // below confirms.
    EXPECT_FALSE(words.SetLanguage("../en")) << "codes are names, not paths";
    EXPECT_FALSE(words.SetLanguage("de"));
    EXPECT_EQ(words.Language(), "en");
    EXPECT_EQ(engine::ui::Localize("Level"), "Level");
}

TEST(UiWords, TheShippedTablesAgreeOnTheirTerms) {
    std::set<std::string> seen[2];
    const char* files[2] = {"en", "fr"};
    for (int i = 0; i < 2; ++i) {
        std::ifstream in(std::string(PINFALL_ASSETS_DIR) + "/Localization/" + files[i] + ".json");
        ASSERT_TRUE(in) << files[i];
        // With exceptions turned off, a broken file parses to a discarded value, which is no
        // object, so the next check fails with the file's name instead of a throw.
        const auto j = nlohmann::json::parse(in, nullptr, false);
        // This has to stop the test, because the loop below reads "terms" from a constant object,
        // where the key must exist.
        ASSERT_TRUE(j.is_object() && j.contains("terms")) << files[i];
        for (const auto& [term, text] : j["terms"].items()) {
            EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty()) << files[i] << ": " << term;
            seen[i].insert(term);
        }
    }
    EXPECT_EQ(seen[0], seen[1]) << "every term in both languages";
    // Looking in the English set is enough, as the comparison above already holds the two sets
    // equal.
    for (const char* term :
         {"Level", "Setting", "Sound", "Music", "Vibration", "Coming_soon", "My queen", "Try_Again"})
        EXPECT_TRUE(seen[0].count(term)) << term;
}

}  // namespace
