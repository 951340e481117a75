// What a template file may ask of the loader: numbers within their fields' ranges (and as they
// compound down the hierarchy), a bounded number of objects, depth and copies of copies, files
// the reader can take, cycles named as cycles, and faults that quote a file in one short line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "engine/text_file.h"
#include "fault_printer.h"
#include "test_runtime.h"

namespace fs = std::filesystem;
using engine::AssetFault;
using engine::AssetFaults;

namespace {

// Template texts and small template files are fed to the loader, and the fault records that come
// back are compared whole: file, place in the JSON and wording. The fixture gives each test an
// empty folder in the temp directory and a run that reads from it, with the Sized component
// registered so that JSON can name number and reference fields. Texts that stand alone go through
// FirstFault. Where one template has to name another by path, Write puts it on disk first and Load
// or Parse follows. Saved records take another way in, FromJson, which has looser number rules.
class Sized : public engine::Component {
    ENGINE_COMPONENT(Sized)
public:
    float speed = 1;
    int32_t count = 0;
    engine::Ref<engine::GameObject> other;
    // The keys given here are the ones the JSON uses and the last part of fault paths such as
    // components[0].speed. No ranges are given, so the limits that the tests expect for speed and
    // count are the loader's own defaults.
    void Fields(engine::Archive& a) override {
        a.Field("speed", speed);
        a.Field("count", count);
        a.Field("other", other);
    }
};

// A run over assets of the test's own, written as it goes.
struct Limits : ::testing::Test {
    // The process id keeps test programs that run side by side out of each other's folders. Tests
    // within one process share the name, so each has to start by emptying it.
    fs::path root = fs::temp_directory_path() / ("pinfall_template_limits_" + std::to_string(getpid()));
    std::unique_ptr<testing_support::TestRun> run;
    engine::LogCapture logs;
    // The order matters: old files go first, the folder exists before the run is given its path,
    // and Sized is registered before a test can parse a text that names it.
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root);
        run = std::make_unique<testing_support::TestRun>(root.string());
        (*run)->Registry().Register<Sized>();
    }
    // The run goes before its folder, so no run is left over assets that have been deleted.
    void TearDown() override {
        run.reset();
        fs::remove_all(root);
    }
    // The path is written as Load takes it, without the ending, and its parent folders are made on
    // the way. The stream is a temporary that closes at the end of the statement, so the file is
    // complete before the next load reads it.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / (path + ".json"), std::ios::binary) << text;
    }
    // The first fault of text built as a template, or an empty fault when it builds.
    AssetFault FirstFault(const std::string& text) {
        // Parse is given the name t.json, which is why the expected records in these tests carry
        // that file name though no such file exists.
        AssetFaults faults;
        engine::OwnedTemplate t = (*run)->Templates().Parse(text, "t.json", &faults);
        // Checked for each text that passes through here: the owner is empty exactly when there
        // are faults, so a half-accepted template fails even in a test that looks only at the
        // fault.
        EXPECT_EQ(bool(t), faults.empty());
        return faults.empty() ? AssetFault{} : faults.front();
    }
};

// `innermost` with depth − 1 objects above it, each the only child of the one above.
std::string Nest(int depth, const std::string& innermost = "{}") {
    // Both loops start at 1, so depth 1 gives `innermost` alone and depth 3 gives {"children":
    // [{"children": [{}]}]}.
    std::string text;
    for (int i = 1; i < depth; ++i) text += R"({"children": [)";
    text += innermost;
    for (int i = 1; i < depth; ++i) text += "]}";
    return text;
}

// Each text breaks one rule, and the whole record is compared, so the path, the range and the way
// the value is printed are fixed together.
TEST_F(Limits, NumbersOutsideTheirFieldsRangeAreOneFaultWithPathAndRange) {
    struct Case {
        const char* name;
        std::string text;
        AssetFault fault;
    };
    // Two values sit past what their type can hold: 1e39 is above the largest float, about 3.4e38,
    // and 9223372036854775808 is one more than a 64-bit signed integer takes. Both must be quoted
    // as written, so they have to be judged before they are narrowed. In the last two cases each
    // number is within its own range and the product is not: 100 × 100 = 10000 is over 1000, and
    // 1000 × 9000 = 9000000 is over 100000.
    const Case cases[] = {
        {"a float the file cannot mean",
         R"({"position": [1e39, 0]})",
         {"t.json", "position[0]", "expected a number from -10000 to 10000, got 1e+39"}},
        {"a far rotation",
         R"({"rotation": [0, 0, -4000]})",
         {"t.json", "rotation[2]", "expected a number from -3600 to 3600, got -4000"}},
        {"a huge scale",
         R"({"scale": [1, 1e30, 1]})",
         {"t.json", "scale[1]", "expected a number from -1000 to 1000, got 1e+30"}},
        {"a field no table names",
         R"({"components": [{"type": "Sized", "speed": 2e6}]})",
         {"t.json", "components[0].speed", "expected a number from -1000000 to 1000000, got 2000000"}},
        {"an integer beyond its type",
         R"({"components": [{"type": "Sized", "count": 9223372036854775808}]})",
         {"t.json", "components[0].count",
          "expected an integer from -2147483648 to 2147483647, got 9223372036854775808"}},
        {"a negative drag",
         R"({"components": [{"type": "Rigidbody2D", "drag": -5}]})",
         {"t.json", "components[0].drag", "expected a number from 0 to 1000, got -5"}},
        {"an unknown body type",
         R"({"components": [{"type": "Rigidbody2D", "bodyType": 7}]})",
         {"t.json", "components[0].bodyType", "expected an integer from 0 to 2, got 7"}},
        {"a disc too big for its inertia",
         R"({"components": [{"type": "CircleCollider2D", "radius": 1e30}]})",
         {"t.json", "components[0].radius", "expected a number from 0 to 500, got 1e+30"}},
        {"an element of a list",
         R"({"components": [{"type": "BoxCollider2D", "size": [1, -2]}]})",
         {"t.json", "components[0].size[1]", "expected a number from 0 to 1000, got -2"}},
        {"a nested member",
         R"({"components": [{"type": "BoxCollider2D", "material": {"friction": -1}}]})",
         {"t.json", "components[0].material.friction", "expected a number from 0 to 100, got -1"}},
        {"a polygon too many corners to split",
         R"({"components": [{"type": "PolygonCollider2D", "points": [)" +
             [] {
                 // Gives 65 valid points, [0, 0] to [64, 0], one more than the 64 allowed, so the
                 // count is what gets refused.
                 std::string p;
                 for (int i = 0; i < 65; ++i)
                     p += std::string(i ? "," : "") + "[" + std::to_string(i) + ", 0]";
                 return p;
             }() +
             "]}]}",
         {"t.json", "components[0].points", "expected at most 64 items, got 65"}},
        {"a game field",
         R"({"components": [{"type": "ElementFill", "count": 100000}]})",
         {"t.json", "components[0].count", "expected an integer from 0 to 4000, got 100000"}},
        // Fine on their own, too far or too large together.
        {"scales that multiply",
         R"({"scale": [100, 100, 1], "children": [{"name": "Inner", "scale": [100, 100, 1]}]})",
         {"t.json", "children[0]",
          "the object is scaled (10000, 10000, 1) with its parents' scales, beyond ±1000"}},
        {"a move that a scale multiplies",
         R"({"children": [{"scale": [1000, 1], "children": [{"position": [9000, 0]}]}]})",
         {"t.json", "children[0].children[0]",
          "the object lies at (9000000, 0, 0) with its parents' moves and scales, beyond ±100000"}},
    };
    // The text after << is evaluated only when the comparison fails, so a passing case is parsed
    // once.
    for (const Case& c : cases)
        EXPECT_EQ(FirstFault(c.text), c.fault) << c.name << ": " << FirstFault(c.text).Line();
    // The other side of the ranges: scales of -1000 and 1000, a speed of -1e6 and the lowest
    // 32-bit integer are the limits themselves and must build, so the ends belong to the range.
    EXPECT_EQ(FirstFault(R"({"position": [9999, -9999], "scale": [-1000, 1000],
                             "components": [{"type": "Sized", "speed": -1e6, "count": -2147483648}]})"),
              AssetFault{});
}

TEST_F(Limits, SavedRecordsOnlyNeedTheirNumbersToFit) {
    // A plain struct with a Fields method, not a component, read by FromJson without a run or a
    // template store.
    struct Record {
        float ratio = 0;
        int64_t ticks = 0;
        void Fields(engine::Archive& a) {
            a.Field("ratio", ratio);
            a.Field("ticks", ticks);
        }
    } r;
    std::string error;
    // No field ranges for records: a large float is kept as it is …
    EXPECT_TRUE(engine::FromJson(R"({"ratio": 3e38, "ticks": 9223372036854775807})", r, &error)) << error;
    EXPECT_FLOAT_EQ(r.ratio, 3e38f);
    // … but never narrowed past what the type holds.
    EXPECT_FALSE(engine::FromJson(R"({"ratio": 1e39})", r, &error));
    // The range quoted is that of float itself, printed with nine digits, which is enough to tell
    // one float from its neighbour.
    EXPECT_EQ(error, "ratio: expected a number from -3.40282347e+38 to 3.40282347e+38, got 1e+39");
    // One more than the largest 64-bit signed integer, which the first text above holds and which
    // is accepted.
    EXPECT_FALSE(engine::FromJson(R"({"ticks": 9223372036854775808})", r, &error));
    EXPECT_EQ(error,
              "ticks: expected an integer from -9223372036854775808 to 9223372036854775807, got "
              "9223372036854775808");
}

TEST_F(Limits, HowManyHowDeepAndHowFarTemplatesMayCopy) {
    // 1,000 objects in one prefab; 200 copies of it and the root are more than a template may make.
    std::string big = R"({"name": "Big", "children": [)";
    // 999 empty children and the root named Big make the 1,000 objects that the fault quotes.
    for (int i = 0; i < 999; ++i) big += std::string(i ? "," : "") + "{}";
    Write("Prefabs/Big", big + "]}");
    std::string copies = R"({"children": [)";
    for (int i = 0; i < 201; ++i) copies += std::string(i ? "," : "") + R"({"template": "Prefabs/Big"})";
    // The root and the copies at indexes 0 to 198 make 1 + 199 × 1000 = 199001 objects. The copy
    // at index 199 would bring that to 200001, so the fault names that copy and not the last one
    // in the list.
    EXPECT_EQ(FirstFault(copies + "]}"),
              (AssetFault{"t.json", "children[199].template",
                          "more than 200000 objects in one template, with the 1000 of 'Prefabs/Big'"}));

    EXPECT_EQ(FirstFault(Nest(100)), AssetFault{});
    AssetFault deep = FirstFault(Nest(101));
    EXPECT_EQ(deep.what, "objects nested more than 100 deep");
    // The path is given in full however deep it is: 100 parts of "children[0]" with 99 dots
    // between them, 11 × 100 + 99 = 1199 characters.
    EXPECT_EQ(deep.jsonPath.size(), std::string("children[0]").size() * 100 + 99) << deep.jsonPath;
    // A copy counts with every level it brings.
    Write("Prefabs/Tall", Nest(60));
    // The innermost object is itself the top of the copy, so 40 objects above it and the 60 levels
    // of Tall make exactly 100. The next line has one more above and reaches 101.
    EXPECT_EQ(FirstFault(Nest(41, R"({"template": "Prefabs/Tall"})")), AssetFault{});
    EXPECT_EQ(FirstFault(Nest(42, R"({"template": "Prefabs/Tall"})")).what,
              "objects nested more than 100 deep, with the 60 levels of 'Prefabs/Tall'");

    // Copies of copies of copies: 40 prefabs, each the one before it.
    Write("Chain/T0", "{}");
    // T1 copies T0, T2 copies T1 and so on, one object each, so neither the object count nor the
    // nesting limit can be what stops T40. Loading T31 goes through 32 templates counting itself,
    // and T40 through 41.
    for (int i = 1; i <= 40; ++i)
        Write("Chain/T" + std::to_string(i), R"({"template": "Chain/T)" + std::to_string(i - 1) + "\"}");
    AssetFaults faults;
    EXPECT_NE((*run)->Templates().Load("Chain/T31", &faults), nullptr) << faults.front().Line();
    (*run)->Templates().Clear();
    // The vector is used for both loads and is emptied here, so that the count below is T40's
    // alone.
    faults.clear();
    EXPECT_EQ((*run)->Templates().Load("Chain/T40", &faults), nullptr);
    // A refusal deep in the chain comes out as a single fault and not as one for each template on
    // the way back up.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].Line().find("templates copied more than 32 deep"), std::string::npos)
        << faults[0].Line();
}

TEST_F(Limits, ACycleOfTemplatesSaysItIsOneAndNamesTheChain) {
    // The loop mixes both kinds of link: A and C point on with an "@" reference in a component
    // field, while B holds C as a copied child. A check that followed only one kind would miss it.
    Write("Loop/A", R"({"components": [{"type": "Sized", "other": "@Loop/B"}]})");
    Write("Loop/B", R"({"children": [{"template": "Loop/C"}]})");
    Write("Loop/C", R"({"components": [{"type": "Sized", "other": "@Loop/A"}]})");
    Write("Loop/Self", R"({"components": [{"type": "Sized", "other": "@Loop/Self"}]})");
    struct Case {
        const char* path;
        AssetFault fault;
    };
    // The chain begins and ends with the template that was asked for, and the fault is placed at
    // the first link in that template's file, not at the link that closes the loop. Loop/B is
    // loaded after Loop/A has failed and still gets a chain of its own, so the earlier failure
    // must not be handed out again.
    const Case cases[] = {
        {"Loop/A",
         {"Loop/A.json", "components[0].other", "a cycle of templates: Loop/A → Loop/B → Loop/C → Loop/A"}},
        {"Loop/B",
         {"Loop/B.json", "children[0].template", "a cycle of templates: Loop/B → Loop/C → Loop/A → Loop/B"}},
        {"Loop/Self",
         {"Loop/Self.json", "components[0].other", "the template includes itself: Loop/Self → Loop/Self"}},
    };
    for (const Case& c : cases) {
        logs.Clear();
        AssetFaults faults;
        EXPECT_EQ((*run)->Templates().Load(c.path, &faults), nullptr);
        ASSERT_EQ(faults.size(), 1u) << c.path;
        EXPECT_EQ(faults[0], c.fault) << faults[0].Line();
        EXPECT_EQ(logs.Lines().size(), 1u) << logs.Text();
    }
}

TEST_F(Limits, FilesTheReaderRefusesAreFaultsOfTheirOwn) {
    // An ordinary open for reading waits until someone writes to the pipe, and here no one does. A
    // loader that tried it would hang this test rather than fail it.
    ASSERT_EQ(mkfifo((root / "Pipe.json").c_str(), 0600), 0);
    fs::create_directories(root / "Folder.json");
    // Well-formed JSON whose name alone takes up the whole limit; the 12 characters around it put
    // the file over, so size is the only ground for refusing it.
    Write("Huge", "{\"name\": \"" + std::string(engine::kMaxTemplateBytes, 'x') + "\"}");
    struct Case {
        const char* path;
        AssetFault fault;
    };
    // The JSON path is empty in each record, as these files are refused before there is any JSON
    // to point into.
    const Case cases[] = {
        {"Pipe", {"Pipe.json", "", "is a named pipe, not a file"}},
        {"Folder", {"Folder.json", "", "is a folder, not a file"}},
        {"Huge", {"Huge.json", "", "is larger than 4 MB"}},
    };
    for (const Case& c : cases) {
        AssetFaults faults;
        EXPECT_EQ((*run)->Templates().Load(c.path, &faults), nullptr);
        EXPECT_EQ(faults, AssetFaults{c.fault}) << c.path;
        // Through a copy, the copying file says which template it could not have.
        faults.clear();
        // The fault now belongs to t.json, and the line of the inner fault is carried in brackets
        // inside its text, so the real cause is not lost.
        EXPECT_FALSE(
            (*run)->Templates().Parse(std::string(R"({"template": ")") + c.path + "\"}", "t.json", &faults));
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].what,
                  "cannot load template '" + std::string(c.path) + "' (" + c.fault.Line() + ")");
    }
}

TEST_F(Limits, WhatAFileSaysIsQuotedShortAndOnOneLine) {
    struct Case {
        const char* name;
        std::string text;
        AssetFault fault;
    };
    const std::string mega(1 << 20, 'q');
    // The first text has its own raw string delimiter because (root)" would end a plain one. Its
    // \n is turned into a real line break by the JSON reader, and the record must show it again as
    // a backslash and an n; the NUL likewise becomes \0. Long values are cut to 80 characters with
    // an ellipsis.
    const Case cases[] = {
        {"a key with a line break",
         R"j({"name": "x", "oops\nLv_002.json: (root)": 1})j",
         {"t.json", "oops\\nLv_002.json: (root)", "unknown field"}},
        {"a type with a NUL",
         R"({"components": [{"type": "Pin\u0000Bar"}]})",
         {"t.json", "components[0].type", "unknown component 'Pin\\0Bar'"}},
        {"a megabyte layer",
         R"({"layer": ")" + mega + "\"}",
         {"t.json", "layer", "unknown layer '" + std::string(80, 'q') + "…'"}},
        {"a megabyte of numbers",
         "{\"position\": [" +
             [] {
                 std::string p;
                 for (int i = 0; i < 100'000; ++i) p += std::string(i ? "," : "") + "1";
                 return p;
             }() +
             "]}",
         {"t.json", "position", "expected 2 or 3 numbers, got a list of 100000"}},
        {"a reference to nowhere",
         R"({"components": [{"type": "Sized", "other": ")" + mega + "\"}]}",
         {"t.json", "components[0].other", "no object at '" + std::string(80, 'q') + "…' in this template"}},
    };
    for (const Case& c : cases) {
        const AssetFault f = FirstFault(c.text);
        EXPECT_EQ(f, c.fault) << c.name;
        EXPECT_EQ(f.Line().find('\n'), std::string::npos) << c.name;
        // Counted in bytes, with file name, path and ellipsis included, so a megabyte of input
        // cannot reach the log by way of a quoted value.
        EXPECT_LT(f.Line().size(), 300u) << c.name;
    }
}

TEST_F(Limits, ReferencesByNameAmongManyChildrenStillResolve) {
    // A parent of thousands of children gets an index; the first of a name still wins.
    std::string text =
        R"({"components": [{"type": "Sized", "other": "Box/Item_2999"}], "children": [{"name": "Box", "children": [)";
    // Item i refers to item 2999 − i, so half of the references point at items further down the
    // list. They can be resolved only once the later children exist. The paths start at the
    // template's root, not at the item that holds them.
    for (int i = 0; i < 3000; ++i)
        text += std::string(i ? "," : "") + R"({"name": "Item_)" + std::to_string(i) +
                R"(", "components": [{"type": "Sized", "count": )" + std::to_string(i) +
                R"(, "other": "Box/Item_)" + std::to_string(2999 - i) + "\"}]}";
    // A second Item_2999 with a count of -1 comes last. An index that let later names replace
    // earlier ones would find this one, and the counts checked below would give it away.
    text += R"(, {"name": "Item_2999", "components": [{"type": "Sized", "count": -1}]}]}]})";
    AssetFaults faults;
    engine::OwnedTemplate t = (*run)->Templates().Parse(text, "t.json", &faults);
    ASSERT_TRUE(t) << faults.front().Line();
    auto* s = t->GetComponent<Sized>();
    ASSERT_TRUE(s->other);
    EXPECT_EQ(s->other->GetComponent<Sized>()->count, 2999);
    auto* first = t->GetTransform().Find("Box/Item_0")->Owner().GetComponent<Sized>();
    // Item_0 refers to Item_2999, so this checks the same duplicate name from a component deep in
    // the tree, where the check above starts from the root.
    EXPECT_EQ(first->other->GetComponent<Sized>()->count, 2999);
}

}  // namespace
