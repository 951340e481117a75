// Templates: loading by path, stored fields, references, copying, and every kind of broken file.
#include "engine/templates.h"

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/json.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/runtime.h"
#include "test_runtime.h"

using engine::Component;
using engine::GameObject;
using engine::Ref;

namespace {

enum class Mode { A = 0, B = 1, C = 2 };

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
    Ref<GameObject> target, effect;
    Ref<Linker> sibling;
    int awakes = 0;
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
    testing_support::TestRun run{PINFALL_FIXTURES_DIR};
    engine::LogCapture logs;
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
    EXPECT_EQ(l->awakes, 1);

    // References point at the copy's own objects, not at the template's.
    GameObject* head =
        g->GetTransform().Find("Body/Head") ? &g->GetTransform().Find("Body/Head")->Owner() : nullptr;
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(l->target.Get(), head);
    EXPECT_FALSE(head->ActiveSelf());
    EXPECT_EQ(head->GetTransform().LossyScale(), engine::Vec3(2, 2, 1));
    ASSERT_TRUE(l->sibling);
    EXPECT_EQ(l->sibling->count, 7);
    EXPECT_EQ(&l->sibling->GetGameObject(), &head->Parent()->GetTransform().Owner());
    // A reference to another template is that template, shared by every copy.
    ASSERT_TRUE(l->effect);
    EXPECT_TRUE(l->effect->IsTemplate());
    EXPECT_EQ(l->effect.Get(), run->Templates().Load("Prefabs/Test/Effect"));
}

TEST_F(Templates, TemplatesAreLoadedOnceAndNeverRun) {
    GameObject* t = run->Templates().Load("Prefabs/Test/Effect");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(run->Templates().Load("Prefabs/Test/Effect"), t);
    EXPECT_FALSE(t->ActiveInHierarchy());
    EXPECT_EQ(t->GetComponent<Linker>()->awakes, 0);
    EXPECT_TRUE(run->Roots().empty());
    GameObject* a = run->Instantiate(*t);
    GameObject* b = run->Instantiate(*t);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetComponent<Linker>()->awakes, 1);
    EXPECT_EQ(run->Roots().size(), 2u);
}

TEST_F(Templates, UnloadingATemplateLeavesItsCopiesInPlace) {
    GameObject* t = run->Templates().Load("Prefabs/Test/Effect");
    Ref<GameObject> stored(t);
    Ref<GameObject> copy(run->Instantiate(*t));
    EXPECT_TRUE(run->Templates().Unload("Prefabs/Test/Effect"));
    EXPECT_FALSE(run->Templates().Unload("Prefabs/Test/Effect"));
    EXPECT_FALSE(stored);
    ASSERT_TRUE(copy);
    run->Frame(0.02f);
    EXPECT_FLOAT_EQ(copy->GetComponent<Linker>()->speed, 9);
    GameObject* again = run->Templates().Load("Prefabs/Test/Effect");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetComponent<Linker>()->awakes, 0);
}

TEST_F(Templates, ATemplateBuiltOnAnotherOverridesItsFields) {
    GameObject* g = run->InstantiateTemplate("Prefabs/Test/Derived");
    ASSERT_NE(g, nullptr) << logs.Text();
    EXPECT_EQ(g->Name(), "Derived");
    EXPECT_EQ(g->GetComponents<Linker>().size(), 1u);
    auto* l = g->GetComponent<Linker>();
    EXPECT_FLOAT_EQ(l->speed, 9);  // from the base
    EXPECT_EQ(l->count, 4);        // overridden
}

TEST_F(Templates, InstantiateCopiesASceneObjectWithInnerRefsRemapped) {
    GameObject* src = run->InstantiateTemplate("Prefabs/Test/Linked");
    ASSERT_NE(src, nullptr);
    src->GetComponent<Linker>()->speed = 42;
    GameObject* copy = run->Instantiate(*src);
    auto* l = copy->GetComponent<Linker>();
    EXPECT_FLOAT_EQ(l->speed, 42);
    ASSERT_TRUE(l->target);
    EXPECT_TRUE(l->target->GetTransform().IsChildOf(&copy->GetTransform()));
}

struct BrokenCase {
    const char* path;
    const char* fragment;  // what the one log line must say
};

class BrokenTemplates : public Templates, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTemplates, GiveOneLineAndNothingElse) {
    const BrokenCase& c = GetParam();
    size_t before = engine::Object::LiveCount();
    EXPECT_EQ(run->InstantiateTemplate(c.path), nullptr);
    EXPECT_EQ(engine::Object::LiveCount(), before) << "half-built objects were left behind";
    EXPECT_TRUE(run->Roots().empty());
    ASSERT_EQ(logs.Lines().size(), 1u) << logs.Text();
    EXPECT_EQ(logs.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(logs.Lines()[0].text.find(c.fragment), std::string::npos) << logs.Lines()[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    EachFault, BrokenTemplates,
    ::testing::Values(
        BrokenCase{"Broken/Missing", "Broken/Missing.json"},
        BrokenCase{"Broken/InvalidJson", "Broken/InvalidJson.json: not valid JSON"},
        BrokenCase{"Broken/NotAnObject", "Broken/NotAnObject.json: (root): expected an object"},
        BrokenCase{"Broken/UnknownComponent",
                   "Broken/UnknownComponent.json: components[0].type: unknown component 'NoSuchThing'"},
        BrokenCase{"Broken/UnknownField", "Broken/UnknownField.json: components[0].sped: unknown field"},
        BrokenCase{"Broken/WrongType",
                   "Broken/WrongType.json: children[0].components[0].speed: expected a number, got a string"},
        BrokenCase{"Broken/NotAnInteger", "components[0].count: expected an integer, got 1.5"},
        BrokenCase{"Broken/BadRef", "components[0].target: no object at 'Nowhere'"},
        BrokenCase{"Broken/BadPosition", "position: expected 2 or 3 numbers"},
        BrokenCase{"Broken/NestedUnknown", "components[0].steps[0].colour: unknown field"},
        BrokenCase{"Broken/SelfInclude", "includes itself"}, BrokenCase{"../outside", "not allowed"},
        BrokenCase{"/etc/passwd", "not allowed"}, BrokenCase{"Broken/../../../etc/hostname", "not allowed"}));

TEST_F(Templates, AssetPathsNeverLeaveTheRoot) {
    auto& store = run->Templates();
    EXPECT_TRUE(store.Resolve("Prefabs/Test/Effect").has_value());
    EXPECT_FALSE(store.Resolve("../secrets").has_value());
    EXPECT_FALSE(store.Resolve("/abs/path").has_value());
    EXPECT_FALSE(store.Resolve("").has_value());
}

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
    Record r{5, 1234567890123, false, {"h0", "p1"}};
    std::string text = engine::ToJson(r);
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
    EXPECT_FALSE(engine::FromJson(R"({"coin": 9, "on": "yes"})", r, &error));
    EXPECT_EQ(r.coin, 7);  // all or nothing
    EXPECT_EQ(error, "on: expected true or false, got a string");
    EXPECT_FALSE(engine::FromJson("{\"coin\": 1", r, &error));
    EXPECT_EQ(error, "not valid JSON");
}

}  // namespace
