// Templates: loading by path, stored fields, references, copying, every kind of broken file and
// the fault records it gives, who owns a template built from text, and walking what was built.
#include "engine/templates.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/json.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/runtime.h"
#include "fixture_scene.h"
#include "test_runtime.h"

using engine::Component;
using engine::GameObject;
using engine::Ref;

namespace {

// Templates come from fixture files or from text in the tests, and the tests look at what is
// built, what is reported and what is left alive. The Linker component covers the kinds of stored
// field, from numbers to lists of records and references, and counts its Awake calls so that a
// template at rest can be told from a running copy. The Templates fixture gives each test its own
// run and log capture, and one parameterised test takes it through a table of broken files. Leaks
// are found by comparing object and template counts before and after. The record tests at the end
// use ToJson and FromJson alone, with no run.
enum class Mode { A = 0, B = 1, C = 2 };

// An element of a list field with named members of its own, so faults inside it get a path such as
// components[0].steps[0].colour.
struct Step {
    int32_t size = 0;
    std::string name;
    void Fields(engine::Archive& a) {
        a.Field("size", size);
        a.Field("name", name);
    }
};

class Linker : public Component {
    ENGINE_COMPONENT(Linker)
public:
    float speed = 1;
    int32_t count = 0;
    Mode mode = Mode::A;
    engine::Color tint;
    std::vector<engine::Vec2> points;
    std::vector<Step> steps;
    // A path such as "Inner" names an object of the same template and has to be turned towards
    // each copy's own object. A path that begins with "@" names another template, which the copies
    // share.
    Ref<GameObject> target, effect;
    Ref<Linker> sibling;
    // Left out of Fields, so it is neither read from a file nor a known key. It can only grow
    // through Awake.
    int awakes = 0;
    // A key that is not listed here is a fault, not something to skip: "sped" in a fixture is
    // reported as an unknown field.
    void Fields(engine::Archive& a) override {
        a.Field("speed", speed);
        a.Field("count", count);
        a.Field("mode", mode);
        a.Field("tint", tint);
        a.Field("points", points);
        a.Field("steps", steps);
        a.Field("target", target);
        a.Field("sibling", sibling);
        a.Field("effect", effect);
    }

protected:
    void Awake() override { ++awakes; }
};

struct Templates : ::testing::Test {
    // Declared before `logs`, so the run is already built when the capture begins and the line
    // counts in the tests start from there.
    testing_support::TestRun run{PINFALL_FIXTURES_DIR};
    engine::LogCapture logs;
    // Has to come before the first load, because a type that is not registered is reported as an
    // unknown component.
    void SetUp() override { run->Registry().Register<Linker>(); }
};

TEST_F(Templates, LoadsFieldsTransformAndReferences) {
    GameObject* g = run->InstantiateTemplate("Prefabs/Test/Linked");
    ASSERT_NE(g, nullptr) << logs.Text();
    EXPECT_EQ(g->Name(), "Linked");
    EXPECT_EQ(g->Tag(), "Bar");
    EXPECT_EQ(g->Layer(), engine::LayerFromName("ForBarCollision"));
    EXPECT_EQ(g->GetTransform().Position(), engine::Vec3(1, 2, 0));
    EXPECT_NEAR(g->GetTransform().EulerAngles().y, 180, 1e-3);
    auto* l = g->GetComponent<Linker>();
    ASSERT_NE(l, nullptr);
    EXPECT_FLOAT_EQ(l->speed, 2.5f);
    EXPECT_EQ(l->count, 3);
    EXPECT_EQ(l->mode, Mode::C);
    EXPECT_EQ(l->tint, (engine::Color{1, 0.5f, 0, 1}));
    ASSERT_EQ(l->points.size(), 2u);
    EXPECT_EQ(l->points[1], engine::Vec2(1, 1));
    ASSERT_EQ(l->steps.size(), 2u);
    EXPECT_EQ(l->steps[1].name, "b");
    // A copy put into the scene is woken once, even though its fields and references were filled
    // in from a template first.
    EXPECT_EQ(l->awakes, 1);

    // References point at the copy's own objects, not at the template's.
    GameObject* head =
        g->GetTransform().Find("Body/Head") ? &g->GetTransform().Find("Body/Head")->Owner() : nullptr;
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(l->target.Get(), head);
    // An inactive object can still be found by path and still be the target of a reference.
    EXPECT_FALSE(head->ActiveSelf());
    EXPECT_EQ(head->GetTransform().LossyScale(), engine::Vec3(2, 2, 1));
    ASSERT_TRUE(l->sibling);
    EXPECT_EQ(l->sibling->count, 7);
    // The sibling reference is typed as a component, so it leads to the Linker on Body, the parent
    // of Head, and not to the object itself.
    EXPECT_EQ(&l->sibling->GetGameObject(), &head->Parent()->GetTransform().Owner());
    // A reference to another template is that template, shared by every copy.
    ASSERT_TRUE(l->effect);
    EXPECT_TRUE(l->effect->IsTemplate());
    // Loading Linked has already loaded Effect for the reference, and asking for it by path must
    // give the same object and not a second one.
    EXPECT_EQ(l->effect.Get(), run->Templates().Load("Prefabs/Test/Effect"));
}

TEST_F(Templates, TemplatesAreLoadedOnceAndNeverRun) {
    GameObject* t = run->Templates().Load("Prefabs/Test/Effect");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(run->Templates().Load("Prefabs/Test/Effect"), t);
    // Inactive and absent from the roots below: this is what keeps a loaded template from waking
    // or being run with the scene.
    EXPECT_FALSE(t->ActiveInHierarchy());
    EXPECT_EQ(t->GetComponent<Linker>()->awakes, 0);
    EXPECT_TRUE(run->Roots().empty());
    GameObject* a = run->Instantiate(*t);
    GameObject* b = run->Instantiate(*t);
    // Each call makes an object of its own, and the copies are what appear among the roots.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetComponent<Linker>()->awakes, 1);
    EXPECT_EQ(run->Roots().size(), 2u);
}

TEST_F(Templates, UnloadingATemplateLeavesItsCopiesInPlace) {
    GameObject* t = run->Templates().Load("Prefabs/Test/Effect");
    // A Ref does not keep its object alive. It turns false when the object is destroyed, which is
    // how the test sees that the template has really gone.
    Ref<GameObject> stored(t);
    Ref<GameObject> copy(run->Instantiate(*t));
    EXPECT_TRUE(run->Templates().Unload("Prefabs/Test/Effect"));
    // The second call finds nothing under that path and says so, so the return value tells whether
    // something was unloaded.
    EXPECT_FALSE(run->Templates().Unload("Prefabs/Test/Effect"));
    EXPECT_FALSE(stored);
    ASSERT_TRUE(copy);
    // A frame is run with the template gone, so a copy that still leaned on the template's objects
    // would have a chance to show it.
    run->Frame(0.02f);
    EXPECT_FLOAT_EQ(copy->GetComponent<Linker>()->speed, 9);
    GameObject* again = run->Templates().Load("Prefabs/Test/Effect");
    ASSERT_NE(again, nullptr);
    // The path can be loaded again after an unload, and the new template is as unwoken as the
    // first.
    EXPECT_EQ(again->GetComponent<Linker>()->awakes, 0);
}

TEST_F(Templates, ATemplateBuiltOnAnotherOverridesItsFields) {
    GameObject* g = run->InstantiateTemplate("Prefabs/Test/Derived");
    ASSERT_NE(g, nullptr) << logs.Text();
    EXPECT_EQ(g->Name(), "Derived");
    // The file that builds on the base lists a component the base already has. Its fields are laid
    // over that component; a second Linker would mean that they had been added beside it.
    EXPECT_EQ(g->GetComponents<Linker>().size(), 1u);
    auto* l = g->GetComponent<Linker>();
    EXPECT_FLOAT_EQ(l->speed, 9);  // from the base
    EXPECT_EQ(l->count, 4);        // overridden
}

TEST_F(Templates, InstantiateCopiesASceneObjectWithInnerRefsRemapped) {
    GameObject* src = run->InstantiateTemplate("Prefabs/Test/Linked");
    ASSERT_NE(src, nullptr);
    // Changed after loading, so a copy made from the template's stored values would not have 42.
    // Instantiate has to read the live object.
    src->GetComponent<Linker>()->speed = 42;
    GameObject* copy = run->Instantiate(*src);
    auto* l = copy->GetComponent<Linker>();
    EXPECT_FLOAT_EQ(l->speed, 42);
    ASSERT_TRUE(l->target);
    // Had the reference been copied as it was, it would still lead into the source object's tree.
    EXPECT_TRUE(l->target->GetTransform().IsChildOf(&copy->GetTransform()));
}

struct BrokenCase {
    const char* path;
    const char* fragment;  // what the one log line must say
    const char* file;      // the fault's own record
    // Empty when the fault has no place in the JSON, as with a missing file, text that does not
    // parse or a refused path. A fault in the outermost value has "(root)" instead.
    const char* jsonPath;
};

// Builds on the fixture, so each case starts with a fresh run and an empty log and its counts are
// not disturbed by the others.
class BrokenTemplates : public Templates, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTemplates, GiveOneLineAndNothingElse) {
    const BrokenCase& c = GetParam();
    // Taken before the load. A fault found halfway, such as one in a child's component, must also
    // take down what had been built up to then.
    size_t before = engine::Object::LiveCount();
    EXPECT_EQ(run->InstantiateTemplate(c.path), nullptr);
    EXPECT_EQ(engine::Object::LiveCount(), before) << "half-built objects were left behind";
    EXPECT_TRUE(run->Roots().empty());
    ASSERT_EQ(logs.Lines().size(), 1u) << logs.Text();
    EXPECT_EQ(logs.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(logs.Lines()[0].text.find(c.fragment), std::string::npos) << logs.Lines()[0].text;

    // A caller that asks gets the same fault as a record; a probe gets it without a log line.
    for (bool probe : {false, true}) {
        // Each turn loads the same path again and expects the same fault, so a failure must not be
        // remembered as an empty success.
        logs.Clear();
        engine::AssetFaults faults;
        EXPECT_EQ(probe ? run->Templates().TryLoad(c.path, &faults) : run->Templates().Load(c.path, &faults),
                  nullptr);
        ASSERT_EQ(faults.size(), 1u) << c.path;
        EXPECT_EQ(faults[0].file, c.file);
        EXPECT_EQ(faults[0].jsonPath, c.jsonPath);
        EXPECT_NE(faults[0].Line().find(c.fragment), std::string::npos) << faults[0].Line();
        ASSERT_EQ(logs.Lines().size(), probe ? 0u : 1u) << logs.Text();
        // With a place in the JSON, the log line is the record's own line behind "[Assets] ".
        // Without one the two may be worded differently, as in "Missing asset: Nope/Missing.json"
        // against "missing file", so only the shared fragment is checked.
        if (!probe && *c.jsonPath) {
            EXPECT_EQ(logs.Lines()[0].text, "[Assets] " + faults[0].Line());
        }
    }
}

// A fragment has to occur both in the log line and in the record's line, which is why some are
// short. The three refused paths keep the path as it was asked for, without ".json", as their
// file. The last of them starts with a folder inside the root and climbs out later, so looking at
// the first part alone would let it through.
INSTANTIATE_TEST_SUITE_P(
    EachFault, BrokenTemplates,
    ::testing::Values(
        BrokenCase{"Broken/Missing", "Broken/Missing.json", "Broken/Missing.json", ""},
        BrokenCase{"Broken/InvalidJson", "Broken/InvalidJson.json: not valid JSON at line",
                   "Broken/InvalidJson.json", ""},
        BrokenCase{"Broken/NotAnObject", "Broken/NotAnObject.json: (root): expected an object",
                   "Broken/NotAnObject.json", "(root)"},
        BrokenCase{"Broken/UnknownComponent",
                   "Broken/UnknownComponent.json: components[0].type: unknown component 'NoSuchThing'",
                   "Broken/UnknownComponent.json", "components[0].type"},
        BrokenCase{"Broken/UnknownField", "Broken/UnknownField.json: components[0].sped: unknown field",
                   "Broken/UnknownField.json", "components[0].sped"},
        BrokenCase{"Broken/WrongType",
                   "Broken/WrongType.json: children[0].components[0].speed: expected a number, got a string",
                   "Broken/WrongType.json", "children[0].components[0].speed"},
        BrokenCase{"Broken/NotAnInteger", "components[0].count: expected an integer, got 1.5",
                   "Broken/NotAnInteger.json", "components[0].count"},
        BrokenCase{"Broken/BadRef", "components[0].target: no object at 'Nowhere'", "Broken/BadRef.json",
                   "components[0].target"},
        BrokenCase{"Broken/BadPosition", "position: expected 2 or 3 numbers", "Broken/BadPosition.json",
                   "position"},
        BrokenCase{"Broken/NestedUnknown", "components[0].steps[0].colour: unknown field",
                   "Broken/NestedUnknown.json", "components[0].steps[0].colour"},
        BrokenCase{"Broken/SelfInclude", "includes itself", "Broken/SelfInclude.json", "template"},
        BrokenCase{"../outside", "not allowed", "../outside", ""},
        BrokenCase{"/etc/passwd", "not allowed", "/etc/passwd", ""},
        BrokenCase{"Broken/../../../etc/hostname", "not allowed", "Broken/../../../etc/hostname", ""}));

TEST_F(Templates, TextWithSeveralFaultsGivesEachInOrderAndBuildsNothing) {
    const size_t objects = engine::Object::LiveCount();
    engine::AssetFaults faults;
    // Three faults of different kinds in one text: an unknown key, a wrong type in the object
    // itself and a wrong type in a component. Reading has to go on after each of them to report
    // the next.
    engine::OwnedTemplate t = run->Templates().Parse(
        R"({"bogus": 1, "name": 3, "components": [{"type": "Linker", "speed": "fast"}]})", "three.json",
        &faults);
    EXPECT_FALSE(t);
    EXPECT_EQ(faults, (engine::AssetFaults{
                          {"three.json", "bogus", "unknown field"},
                          {"three.json", "name", "expected a string, got an integer"},
                          {"three.json", "components[0].speed", "expected a number, got a string"}}));
    // One log line for each fault and in the same order, so the log and the records can be matched
    // by index.
    ASSERT_EQ(logs.Lines().size(), faults.size());
    for (size_t i = 0; i < faults.size(); ++i)
        EXPECT_EQ(logs.Lines()[i].text, "[Assets] " + faults[i].Line());
    EXPECT_EQ(engine::Object::LiveCount(), objects);
    // Nothing is registered for a text that failed, even though the caller was given an owner
    // object.
    EXPECT_EQ(run->Templates().TemplateCount(), 0u);
}

TEST_F(Templates, DataFilesThatCannotBeReadGiveTheirFault) {
    struct Case {
        const char* path;
        engine::AssetFault fault;
        const char* log;  // unchanged by the record
    };
    // The record and the log word the same fault differently, so both are spelled out. The refused
    // path again stands without ".json".
    const Case cases[] = {
        {"Nope/Missing",
         {"Nope/Missing.json", "", "missing file"},
         "[Assets] Missing asset: Nope/Missing.json"},
        {"../x", {"../x", "", "asset path not allowed"}, "[Assets] Asset path not allowed: ../x"},
    };
    for (const Case& c : cases) {
        logs.Clear();
        engine::AssetFaults faults;
        EXPECT_FALSE(run->Templates().ReadText(c.path, &faults).has_value());
        EXPECT_EQ(faults, engine::AssetFaults{c.fault}) << c.path;
        ASSERT_EQ(logs.Lines().size(), 1u) << logs.Text();
        EXPECT_EQ(logs.Lines()[0].text, c.log);
    }
    engine::AssetFaults none;
    // ReadText only hands over the text and does not parse it, so a file with broken JSON is read
    // without a fault.
    EXPECT_TRUE(run->Templates().ReadText("Broken/InvalidJson", &none).has_value());
    EXPECT_TRUE(none.empty());
}

// Loaded by path, a template is shared and kept; built from text, it is its caller's and goes
// with it, while the copies made from it stay.
TEST_F(Templates, ATemplateBuiltFromTextGoesWhenItsOwnerDoes) {
    auto& store = run->Templates();
    ASSERT_NE(store.Load("Prefabs/Test/Effect"), nullptr);
    ASSERT_EQ(store.TemplateCount(), 1u);
    // Taken after Effect has been loaded. Otherwise the "@" reference in the text would load it
    // during Parse, and its objects would be counted as part of the loose template.
    const size_t before = engine::Object::LiveCount();
    const char* text = R"({"name": "Loose", "components": [{"type": "Linker", "speed": 4,
                           "target": "Inner", "effect": "@Prefabs/Test/Effect"}],
                           "children": [{"name": "Inner"}]})";
    // These live outside the block below, so they can be looked at after the owner has gone.
    Ref<GameObject> stored, copy;
    size_t templateObjects = 0, withCopy = 0;
    {
        engine::OwnedTemplate t = store.Parse(text, "loose");
        ASSERT_TRUE(t) << logs.Text();
        EXPECT_EQ(store.TemplateCount(), 2u);
        templateObjects = engine::Object::LiveCount() - before;
        // Moving passes the template on without making another: the old owner is empty and the
        // store's count stays at 2.
        engine::OwnedTemplate moved = std::move(t);
        EXPECT_FALSE(t);
        EXPECT_EQ(store.TemplateCount(), 2u);
        stored = moved.Get();
        copy = run->Instantiate(*moved);
        // Counts the loose template and its copy together. At the end of the block exactly
        // templateObjects of these must disappear, which leaves the copy complete.
        withCopy = engine::Object::LiveCount();
    }
    EXPECT_FALSE(stored);
    EXPECT_EQ(store.TemplateCount(), 1u);
    EXPECT_EQ(engine::Object::LiveCount(), withCopy - templateObjects);
    ASSERT_TRUE(copy);
    run->Frame(0.02f);
    auto* l = copy->GetComponent<Linker>();
    EXPECT_FLOAT_EQ(l->speed, 4);
    // The target is the copy's own Inner. A reference left pointing at the template's Inner would
    // be empty by now.
    EXPECT_EQ(l->target.Get(), &copy->GetTransform().Find("Inner")->Owner());
    EXPECT_EQ(l->effect.Get(), store.Load("Prefabs/Test/Effect"));

    // Moving one owner onto another drops what the second held.
    engine::OwnedTemplate a = store.Parse(text, "a"), b = store.Parse(text, "b");
    // Effect and one template for each of the two parses: the same text parsed twice is not
    // shared.
    EXPECT_EQ(store.TemplateCount(), 3u);
    Ref<GameObject> first(a.Get());
    // The template `a` held is destroyed by the assignment, which brings the count from 3 to 2.
    // Reset then drops the one taken over from `b`, and Effect alone is left.
    a = std::move(b);
    EXPECT_FALSE(first);
    EXPECT_EQ(store.TemplateCount(), 2u);
    a.Reset();
    EXPECT_EQ(store.TemplateCount(), 1u);

    // The fixture helper keeps nothing but its copy either.
    EXPECT_NE(testing_support::PlaceFixtureText(*run, text, "fixture"), nullptr);
    EXPECT_EQ(store.TemplateCount(), 1u);
}

TEST_F(Templates, TheWalkGoesDepthFirstFromTheObjectAndPathsNameTheRootDown) {
    engine::OwnedTemplate t = run->Templates().Parse(
        R"({"name": "A", "children": [{"name": "B", "children": [{"name": "C"}]},
                                      {"name": "D", "active": false}]})",
        "walk");
    ASSERT_TRUE(t) << logs.Text();
    std::vector<std::string> seen;
    engine::ForEachDescendant(*t, [&](GameObject& g) { seen.push_back(engine::ObjectPath(g)); });
    // A/B/C comes before A/D, so a child's whole branch is finished before the next child begins.
    // D is inactive and is visited all the same.
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "A/B", "A/B/C", "A/D"}));
    seen.clear();
    engine::ForEachDescendant(t->GetTransform().Find("B")->Owner(),
                              [&](GameObject& g) { seen.push_back(engine::ObjectPath(g)); });
    // Starting at B limits the walk to B's branch and leaves out D, but the paths are still
    // spelled from the topmost object.
    EXPECT_EQ(seen, (std::vector<std::string>{"A/B", "A/B/C"}));
}

TEST_F(Templates, AssetPathsNeverLeaveTheRoot) {
    auto& store = run->Templates();
    EXPECT_TRUE(store.Resolve("Prefabs/Test/Effect").has_value());
    EXPECT_FALSE(store.Resolve("../secrets").has_value());
    EXPECT_FALSE(store.Resolve("/abs/path").has_value());
    // An empty path names no file and is refused like the ones that lead outside.
    EXPECT_FALSE(store.Resolve("").has_value());
}

// The starting values differ from what the tests write, so a member that was not read can be told
// from one that was.
struct Record {
    int32_t coin = 0;
    int64_t time = -1;
    bool on = true;
    std::vector<std::string> ids;
    void Fields(engine::Archive& a) {
        a.Field("coin", coin);
        a.Field("time", time);
        a.Field("on", on);
        a.Field("ids", ids);
    }
};

TEST(JsonRecords, WriteInDeclarationOrderAndReadBack) {
    // The time does not fit in 32 bits, so a value narrowed on the way out or back would not
    // compare equal.
    Record r{5, 1234567890123, false, {"h0", "p1"}};
    std::string text = engine::ToJson(r);
    // The order is that of the calls in Fields, and the text has no spaces, so the whole string
    // can be compared.
    EXPECT_EQ(text, R"({"coin":5,"time":1234567890123,"on":false,"ids":["h0","p1"]})");
    Record back;
    ASSERT_TRUE(engine::FromJson(text, back));
    EXPECT_EQ(back.time, r.time);
    EXPECT_EQ(back.ids, r.ids);
}

TEST(JsonRecords, MissingMembersKeepDefaultsAndFaultsChangeNothing) {
    Record r;
    ASSERT_TRUE(engine::FromJson(R"({"coin": 7})", r));
    EXPECT_EQ(r.coin, 7);
    EXPECT_EQ(r.time, -1);
    std::string error;
    // "coin" is valid and comes before the faulty "on", yet 9 must not reach the record. The
    // values can be put in place only after the whole text has been accepted.
    EXPECT_FALSE(engine::FromJson(R"({"coin": 9, "on": "yes"})", r, &error));
    EXPECT_EQ(r.coin, 7);  // all or nothing
    EXPECT_EQ(error, "on: expected true or false, got a string");
    EXPECT_FALSE(engine::FromJson("{\"coin\": 1", r, &error));
    // The text is ten characters long, so column 11 is the place just after its end, where the
    // closing brace was expected.
    EXPECT_EQ(error, "not valid JSON at line 1, column 11: unexpected end of input; expected '}'");
}

}  // namespace
