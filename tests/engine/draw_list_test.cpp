// What a frame draws, and in which order: sorting layer, then sorting order, then the order the
// drawables were enabled in. Only enabled drawables on active objects draw.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "draw_recorder.h"
#include "engine/camera.h"
#include "engine/drawable.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {

using engine::GameObject;

// Draws its object's name as text, which the recorder keeps in order.
class Mark : public engine::Component, public engine::Drawable {
    ENGINE_COMPONENT(Mark)
public:
    Mark(std::string layer = {}, int order = 0) : layer(std::move(layer)), order(order) {}
    void Draw(engine::Renderer& r) override {
        if (throws) throw std::runtime_error("paint ran out");
        r.Text(Name(), {}, 1, engine::Color::White());
        if (onDraw) onDraw();
    }
    std::string_view SortingLayer() const override { return layer; }
    int SortingOrder() const override { return order; }

    std::string layer;
    int order;
    bool throws = false;
    std::function<void()> onDraw;
};

// An ordinary component: never in the draw list.
class Plain : public engine::Component {
    ENGINE_COMPONENT(Plain)
};

struct DrawRun : testing_support::RecordingRun {
    using RecordingRun::RecordingRun;
    Mark* Add(const std::string& name, std::string layer = {}, int order = 0) {
        return run->CreateObject(name)->AddComponent<Mark>(std::move(layer), order);
    }
    std::vector<std::string> Frame() { return RecordingRun::Frame().texts; }
};

using Names = std::vector<std::string>;

TEST(DrawList, SortsByLayerThenOrderThenJoining) {
    DrawRun d;
    d.Add("ui", "UI");
    d.Add("late", "", 5);
    d.Add("first");
    d.Add("chest", "Chest", -50);
    d.Add("back", "Background", 99);
    d.Add("second", "Default");
    d.Add("early", "", -5);
    EXPECT_EQ(d.Frame(), (Names{"back", "early", "first", "second", "late", "chest", "ui"}));
    EXPECT_EQ(d.backend.presents, 1);

    // Orders are read every frame, so a drawable moved in front shows there at once.
    d.run->Find("first")->GetComponent<Mark>()->order = 10;
    d.run->Find("chest")->GetComponent<Mark>()->layer = "Background";
    EXPECT_EQ(d.Frame(), (Names{"chest", "back", "early", "second", "late", "first", "ui"}));
}

TEST(DrawList, OnlyEnabledDrawablesOnActiveObjectsDraw) {
    DrawRun d;
    Mark* a = d.Add("a");
    Mark* b = d.Add("b");
    Mark* c = d.Add("c");
    GameObject* parent = d.run->CreateObject("parent");
    GameObject* child = d.run->CreateObject("child", &parent->GetTransform());
    child->AddComponent<Mark>();
    d.run->CreateObject("plain")->AddComponent<Plain>();
    EXPECT_EQ(d.Frame(), (Names{"a", "b", "c", "child"}));

    a->SetEnabled(false);
    parent->SetActive(false);
    d.run->Destroy(c->GetGameObject().GetComponent<Mark>());
    EXPECT_EQ(d.Frame(), (Names{"b"}));

    // Coming back counts as joining anew: after everything already there with the same order.
    parent->SetActive(true);
    a->SetEnabled(true);
    EXPECT_EQ(d.Frame(), (Names{"b", "child", "a"}));

    d.run->Destroy(&b->GetGameObject());
    EXPECT_EQ(d.Frame(), (Names{"child", "a"}));
}

TEST(DrawList, ADrawThatThrowsIsLoggedAndTheOthersStillDraw) {
    DrawRun d;
    d.Add("a");
    d.Add("bad")->throws = true;
    d.Add("c");
    engine::LogCapture logs;
    EXPECT_EQ(d.Frame(), (Names{"a", "c"}));
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "[Engine] Mark.Draw failed: paint ran out"));
}

TEST(DrawList, ChangesMadeWhileDrawingTakeEffectInOrder) {
    DrawRun d;
    Mark* first = d.Add("first");
    Mark* second = d.Add("second");
    Mark* third = d.Add("third");
    // One drawable hiding a later one and showing a new one, mid-frame.
    first->onDraw = [&] {
        third->SetEnabled(false);
        d.Add("new", "", -1);
    };
    EXPECT_EQ(d.Frame(), (Names{"first", "second"}));
    first->onDraw = nullptr;
    EXPECT_EQ(d.Frame(), (Names{"new", "first", "second"}));
    (void)second;
}

TEST(DrawList, UnknownLayersDrawInDefaultAndAreNamedOnce) {
    DrawRun d;
    d.Add("mystery", "Foreground");
    d.Add("back", "Background");
    d.Add("plain", "", -1);
    engine::LogCapture logs;
    EXPECT_EQ(d.Frame(), (Names{"back", "plain", "mystery"}));
    d.Frame();
    EXPECT_EQ(logs.Count("No sorting layer named 'Foreground'"), 1u) << logs.Text();
}

TEST(DrawList, WithoutTheSettingsFileEverythingIsDefault) {
    DrawRun d("/nonexistent/pinfall-assets");
    d.Add("ui", "UI");
    d.Add("back", "Background");
    d.Add("plain");
    EXPECT_EQ(d.Frame(), (Names{"ui", "back", "plain"}));
}

TEST(DrawList, ManyComingAndGoingBetweenFramesKeepsTheOrder) {
    // Pools enable and disable objects all through a run; headless runs never draw at all.
    DrawRun d;
    std::vector<Mark*> marks;
    for (int i = 0; i < 300; ++i) marks.push_back(d.Add("m" + std::to_string(i), "", i % 3));
    for (int round = 0; round < 6; ++round)
        for (size_t i = 0; i < marks.size(); ++i)
            if (i % 10 != 0) marks[i]->SetEnabled(round % 2 == 1);

    Names expected;
    for (int order = 0; order < 3; ++order) {
        for (int i = order; i < 300; i += 3)
            if (i % 10 == 0) expected.push_back("m" + std::to_string(i));
        for (int i = order; i < 300; i += 3)
            if (i % 10 != 0) expected.push_back("m" + std::to_string(i));
    }
    EXPECT_EQ(d.Frame(), expected);
}

}  // namespace
