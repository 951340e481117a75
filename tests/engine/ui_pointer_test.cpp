// The pointer on the interface: the front-most element takes a press, and the level beneath
// never hears of it; buttons click, show their looks and ask for their sound; a press that moves
// far enough in a list scrolls instead of clicking; sliders, toggles and text fields take their
// values from the pointer and the keyboard.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/collider2d.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/log.h"
#include "ui_fixture.h"

namespace {

using engine::Vec2;
using engine::ui::Button;
using engine::ui::EventSystem;
using ui_testing::UiRun;

// A level object that writes down the presses it is given.
class PressLog : public engine::Component {
    ENGINE_COMPONENT(PressLog)
public:
    // Names go in at the order the calls arrive, so a tap that reaches the object reads {"down",
    // "up"} and one stopped by the interface leaves the list empty.
    std::vector<std::string> seen;
    void OnPointerDown(const engine::PointerEvent&) override { seen.push_back("down"); }
    void OnPointerUp(const engine::PointerEvent&) override { seen.push_back("up"); }
};

// Canvas units to screen pixels on the 540 × 960 window (half a pixel each, y down).
Vec2 Screen(float x, float y) {
    // The canvas counts y up from its bottom and the window counts it down from its top, hence the
    // flip before the halving: canvas (300, 750) is pixel (150, 585).
    return {x * 0.5f, (1920 - y) * 0.5f};
}

// An element with its lower-left corner at (x, y) of the canvas.
std::string Box(const std::string& name, float x, float y, float w, float h, const std::string& more = "",
                const std::string& children = "") {
    // With the anchors and the pivot at the lower-left, a nested box counts x and y from its
    // parent's corner, not the canvas's. Both optional strings are pasted in as they are: more
    // holds whole component objects with commas between them but none in front, since the joining
    // comma is added here, and children holds whole objects joined the same way.
    return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
        "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(w) + ", " +
           std::to_string(h) + "]}" + (more.empty() ? "" : ", " + more) + R"(], "children": [)" + children +
           "]}";
}

std::string CanvasOf(const std::string& name, int order, const std::string& children) {
    // The children text lands inside the brackets unchanged, so the caller puts the commas between
    // the elements; an empty string gives a canvas with none.
    return R"({"name": ")" + name + R"(", "components": [{"type": "Canvas", "sortingOrder": )" +
           std::to_string(order) + R"(}], "children": [)" + children + "]}";
}

TEST(UiPointer, TheFrontMostElementUnderThePointerTakesIt) {
    UiRun ui;
    const std::string image = R"({"type": "Image"})";
    // The boxes overlap on purpose, so that each point below has a front and a back candidate.
    // Label covers the right end of Panel's bottom edge, x 400 to 600. Spill starts 100 units into
    // Mask, so it spans x 700 to 1000, of which the mask, ending at x 800, leaves 700 to 800
    // showing.
    ui.Place(CanvasOf(
        "Back", 0,
        Box("Panel", 0, 0, 600, 600, image, Box("Over", 100, 100, 200, 200, image)) + "," +
            Box("Label", 400, 0, 200, 200, R"({"type": "Text", "text": "a label"})") + "," +
            Box("Ghost", 0, 600, 300, 300, image + R"(, {"type": "CanvasGroup", "blocksRaycasts": false})") +
            "," +
            Box("Mask", 600, 0, 200, 200, R"({"type": "RectMask"})",
                Box("Spill", 100, 100, 300, 300, image)) +
            "," + Box("Invisible", 900, 900, 100, 100, R"({"type": "Image", "color": [1, 1, 1, 0]})")));
    // Popup spans 500 to 700 both ways and so shares the square from 500 to 600 with Panel, which
    // is where the canvas orders decide.
    ui.Place(CanvasOf("Front", 5, Box("Popup", 500, 500, 200, 200, image)));
    // This one fills the whole canvas at the lowest order, so a point that nothing else takes
    // gives "Under" rather than no hit.
    ui.Place(CanvasOf("Behind", -5, Box("Under", 0, 0, 1080, 1920, image)));

    struct Case {
        Vec2 canvas;
        const char* want;  // the hit's name
    };
    const Case cases[] = {
        {{50, 50}, "Panel"},       {{150, 150}, "Over"},  // a child over its parent
        {{450, 50}, "Panel"},                             // through a text that is no raycast target
        {{550, 550}, "Popup"},                            // a canvas with a higher order is in front
        {{50, 650}, "Under"},                             // through a group that lets the pointer by
        {{750, 150}, "Spill"},                            // inside its clipping parent
        {{850, 150}, "Under"},                            // the same child, outside the clip
        {{950, 950}, "Invisible"},                        // a clear image still takes the pointer
        {{1000, 1800}, "Under"},
    };
    EventSystem& events = EventSystem::Of(*ui.run);
    for (const Case& c : cases) {
        // Raycast answers with a null pointer when nothing is hit, so the name is read only after
        // that check and a miss shows up as "(nothing)" in the failure.
        engine::GameObject* hit = events.Raycast(Screen(c.canvas.x, c.canvas.y));
        EXPECT_EQ(hit ? hit->Name() : "(nothing)", c.want) << c.canvas.x << ", " << c.canvas.y;
    }
    // With the full-size element switched off, (1000, 1800) lies outside all the other boxes, the
    // highest of which ends at y 1000.
    ui.Object("Behind")->SetActive(false);
    EXPECT_EQ(events.Raycast(Screen(1000, 1800)), nullptr) << "nothing of the interface there";
}

// The button and the collider share the middle of the screen, so each test can ask which of the
// two a press at a given spot belongs to. The two pointers are borrowed from the run and never
// deleted here.
struct LevelUnderButton : ::testing::Test {
    UiRun ui;
    PressLog* level = nullptr;
    Button* button = nullptr;
    int clicks = 0;

    void SetUp() override {
        // A 4 × 4 collider on the world's origin, which the default camera shows mid-screen.
        engine::GameObject* g = ui->CreateObject("Pin");
        g->AddComponent<engine::BoxCollider2D>()->SetSize({4, 4});
        level = g->AddComponent<PressLog>();
        // The button's middle is canvas (540, 960), pixel (270, 480), and its 200 units are 50
        // pixels to each side. A tap 70 pixels to the right therefore misses the button but is
        // still on the collider. Shade comes later in the list than Button, which puts it in
        // front.
        ui.Place(
            CanvasOf("Hud", 0,
                     Box("Button", 440, 860, 200, 200, R"({"type": "Image"}, {"type": "Button"})") + "," +
                         Box("Shade", 0, 0, 1080, 1920, R"({"type": "Image", "color": [0, 0, 0, 0.5]})")));
        // The shade starts switched off, since it would otherwise take the presses meant for the
        // button; the test that needs it turns it on.
        ui.Object("Hud/Shade")->SetActive(false);
        button = ui.Get<Button>("Hud/Button");
        button->OnClick().AddListener([this] { ++clicks; });
    }
};

TEST_F(LevelUnderButton, APressTheButtonTakesNeverReachesTheLevel) {
    engine::Input& input = ui->GetInput();
    ui.Down({270, 480});
    // The press counts as the interface's from the moment it goes down, which is why the mouse
    // polls below read false while the pointer is still held.
    EXPECT_TRUE(input.PressOnUi());
    EXPECT_FALSE(input.GetMouseButtonDown()) << "the level's own polling does not see it either";
    EXPECT_FALSE(input.GetMouseButton());
    ui.Up({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(level->seen.empty());

    // Beside the button but still on the collider (96 pixels each side of the middle).
    ui.Tap({270 + 70, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(level->seen, (std::vector<std::string>{"down", "up"}));
    // The flag follows the latest press: the first one set it, and the tap on the level leaves it
    // false.
    EXPECT_FALSE(input.PressOnUi());
}

TEST_F(LevelUnderButton, APanelWithNoControlStillStopsThePressAndAGroupCanLetItThrough) {
    // The shade has an Image and no control, which is enough to take a press; it does nothing with
    // it, and neither the button nor the level behind it is told.
    ui.Object("Hud/Shade")->SetActive(true);
    ui.Tap({270 + 70, 480});
    ui.Tap({270, 480});
    EXPECT_TRUE(level->seen.empty()) << "the shade covers the level";
    EXPECT_EQ(clicks, 0) << "and the button under it";

    // The group sits on the shade alone, so the button, which is its sibling, goes on taking
    // presses of its own.
    ui.Object("Hud/Shade")->AddComponent<engine::ui::CanvasGroup>()->blocksRaycasts = false;
    ui.Tap({270, 480});
    EXPECT_EQ(clicks, 1);
    ui.Tap({270 + 70, 480});
    // One down and one up, both from the tap beside the button; the tap on the button before it
    // adds nothing here.
    EXPECT_EQ(level->seen.size(), 2u);
}

TEST_F(LevelUnderButton, AButtonThatCannotBeUsedStillCoversTheLevel) {
    auto* group = ui.Object("Hud")->AddComponent<engine::ui::CanvasGroup>();
    // Not interactable is different from not blocking raycasts: the button is still what the
    // pointer hits, so the press stops there, but it leads to no click.
    group->interactable = false;
    ui.Tap({270, 480});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(level->seen.empty());
    // The button's own setting was never touched; its state takes the group above it into account,
    // so giving the group back its flag is enough to make the next tap click.
    EXPECT_EQ(button->CurrentState(), engine::ui::Selectable::State::Disabled);
    group->interactable = true;
    ui.Tap({270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(LevelUnderButton, PressedAndDisabledLooksThePressScaleAndTheClickSound) {
    std::vector<std::string> sounds;
    EventSystem::Of(*ui.run).SetClickSound([&](const std::string& s) { sounds.push_back(s); });
    button->pressScale = 0.9f;
    button->clickSound = "ButtonClick";
    // The Image is on the same object as the Button, so the button's looks can be read from this
    // tint.
    auto* image = ui.Get<engine::ui::Image>("Hud/Button");

    ui.Down({270, 480});
    EXPECT_EQ(image->Tint(), button->pressedColor);
    EXPECT_NEAR(ui.Object("Hud/Button")->GetTransform().LocalScale().x, 0.9f, 1e-6f);
    // Let go off the button: no click, and the look and size come back.
    ui.Move({50, 50});
    // A click needs the release to be on the button as well as the press. Pixel (50, 50) is canvas
    // (100, 1820), far outside it.
    ui.Up({50, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(image->Tint(), button->normalColor);
    EXPECT_NEAR(ui.Object("Hud/Button")->GetTransform().LocalScale().x, 1, 1e-6f);

    // Off and back on before letting go still clicks.
    ui.Down({270, 480});
    ui.Move({50, 50});
    // Pixel (260, 470) is 10 pixels from the middle on each axis, inside the button's 50. The long
    // way round does not cost the click, as no list here could turn the movement into a scroll.
    ui.Move({260, 470});
    ui.Up({260, 470});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds, (std::vector<std::string>{"ButtonClick"}));

    // This is the button's own switch, not a group's. The tap that follows must add neither a
    // click nor a sound, so both counts stay at one while the tint turns to the disabled colour.
    button->SetInteractable(false);
    ui.Tap({270, 480});
    EXPECT_EQ(image->Tint(), button->disabledColor);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds.size(), 1u);
}

TEST(UiPointer, AListenerThatThrowsIsLoggedAndTheOthersStillHearTheClick) {
    UiRun ui;
    ui.Place(CanvasOf("Hud", 0, Box("Button", 0, 0, 200, 200, R"({"type": "Image"}, {"type": "Button"})")));
    auto* button = ui.Get<Button>("Hud/Button");
    int heard = 0;
    // The listener that throws is added before the one that counts. The other way round, a call
    // list cut short by the exception might go unnoticed.
    button->OnClick().AddListener([] { throw std::runtime_error("broken screen"); });
    button->OnClick().AddListener([&] { ++heard; });
    // The capture has to be there before the tap, because the message is written while the click
    // is being handed out.
    engine::LogCapture log;
    ui.Tap(Screen(100, 100));
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(log.Contains("broken screen")) << log.Text();
}

// ---- a list of buttons ----------------------------------------------------------------------

struct ButtonRows : engine::ui::ListDataSource {
    std::vector<int> clicked;
    int RowCount(engine::ui::RecyclingListView&) override { return 50; }
    void FillRow(engine::ui::RecyclingListView&, engine::GameObject& row, int index) override {
        auto* b = row.GetComponent<Button>();
        // A recycling list uses a row object again for another index, so the old listener must go
        // first. Without this a reused row would report the index it used to show along with the
        // new one.
        b->OnClick().RemoveAllListeners();
        // The index is captured by value, so the listener keeps the row number it was filled with
        // after FillRow has returned.
        b->OnClick().AddListener([this, index] { clicked.push_back(index); });
    }
};

// A list 1000 units tall (500 pixels) at the canvas's bottom-left, rows of 100 units.
constexpr const char* kButtonList = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "List", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
        "pivot": [0, 0], "sizeDelta": [600, 1000]}, {"type": "Image"},
        {"type": "RecyclingListView", "rowTemplate": "List/Row", "inertia": false}],
     "children": [{"name": "Row", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
         "anchorMax": [1, 1], "sizeDelta": [0, 100]}, {"type": "Image"}, {"type": "Button"}]}]}]})";

// One press can end as a click or as a scroll, and the distance it moves decides. The steps build
// on each other: the click count and the scroll position are carried from one gesture to the next.
TEST(UiPointer, APressThatMovesPastTheThresholdScrollsTheListInsteadOfClicking) {
    UiRun ui;
    ui.Place(kButtonList);
    auto* list = ui.Get<engine::ui::RecyclingListView>("List");
    ButtonRows rows;
    list->SetDataSource(&rows);
    list->ReloadData();
    // Rows are counted from the list's top edge at canvas y 1000. The third row, index 2, runs
    // from 200 to 300 below it, so its middle is y 750, or pixel (150, 585).
    const Vec2 row2 = Screen(300, 1000 - 250);  // the middle of the third row

    ui.Tap(row2);
    EXPECT_EQ(rows.clicked, (std::vector<int>{2}));

    // A wobble within the threshold is still a click.
    ui.Down(row2);
    ui.Move(row2 + Vec2{0, -6});
    ui.Up(row2 + Vec2{0, -6});
    EXPECT_EQ(rows.clicked, (std::vector<int>{2, 2}));

    // Up 30 pixels, then 30 more: the rows follow the finger, 60 pixels being 120 canvas units.
    ui.Down(row2);
    // The row object is fetched while the pointer is down, and the same button is asked again
    // after the move, to see that its press was withdrawn and not merely left without a click.
    auto* pressed = list->RowObject(2)->GetComponent<Button>();
    EXPECT_TRUE(pressed->IsPressed());
    ui.Move(row2 + Vec2{0, -30});
    // The 30 pixels count in full, 60 canvas units, so the stretch covered before the threshold is
    // not lost from the scroll.
    EXPECT_NEAR(list->ScrollPosition(), 60, 1e-3f);
    EXPECT_FALSE(pressed->IsPressed()) << "the scroll took the press";
    EXPECT_TRUE(EventSystem::Of(*ui.run).Scrolling());
    ui.Move(row2 + Vec2{0, -60});
    EXPECT_NEAR(list->ScrollPosition(), 120, 1e-3f);
    ui.Up(row2 + Vec2{0, -60});
    // The size is still the two clicks from before the scroll.
    EXPECT_EQ(rows.clicked.size(), 2u) << "no click at the end of a scroll";
    EXPECT_NEAR(list->ScrollPosition(), 120, 1e-3f) << "without inertia it stays where it was let go";

    // The row now under the finger is the one 120 units further down.
    ui.Tap(row2);
    // The finger is 250 units below the list's top and the rows have moved by 120, so it points at
    // 250 + 120 = 370, which lies in the row from 300 to 400, index 3.
    EXPECT_EQ(rows.clicked.back(), 3);
}

// Both the slider and the list around it could use a drag. The slider must keep it from press to
// release, even when the pointer leaves its rectangle and moves along the list's own direction.
TEST(UiPointer, ASliderKeepsItsDragsEvenInsideAList) {
    UiRun ui;
    ui.Place(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "List", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "sizeDelta": [1000, 1000]}, {"type": "RecyclingListView"}],
         "children": [{"name": "Slider", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
             "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [800, 100]},
             {"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 10, "fillRect": "List/Slider/Fill",
              "handleRect": "List/Slider/Handle"}],
             "children": [{"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                             "anchorMax": [0, 1], "sizeDelta": [0, 0]}, {"type": "Image"}]},
                          {"name": "Handle", "components": [{"type": "RectTransform", "sizeDelta": [40, 120]},
                             {"type": "Image"}]}]}]}]})");
    auto* slider = ui.Get<engine::ui::Slider>("List/Slider");
    std::vector<float> heard;
    slider->OnValueChanged().AddListener([&](float v) { heard.push_back(v); });
    auto* list = ui.Get<engine::ui::RecyclingListView>("List");

    // The slider runs from canvas x 100 to 900.
    ui.Down(Screen(300, 150));
    // The press alone sets the value, with no movement needed: (300 - 100) / 800 is a quarter of
    // the way, and a quarter of 0 to 10 is 2.5.
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-4f);
    ui.Move(Screen(700, 120));
    EXPECT_NEAR(slider->Value(), 7.5f, 1e-4f);
    ui.Move(Screen(1000, 400));  // past the end, and up: still the slider's
    // Canvas x 1000 would be 11.25, so the value is held at the maximum.
    EXPECT_NEAR(slider->Value(), 10, 1e-4f);
    ui.Up(Screen(1000, 400));
    EXPECT_EQ(list->ScrollPosition(), 0);
    // One call for each change, and none for the release, which leaves the value at 10.
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f, 10}));
    EXPECT_NEAR(ui.RectOf("List/Slider/Fill")->AnchorMax().x, 1, 1e-6f);
    // The handle's middle follows the value, so at the right end, x 900, its left edge is half of
    // its 40 units further left.
    EXPECT_NEAR(ui.RectOf("List/Slider/Handle")->CanvasRect().x, 900 - 20, 1e-3f);

    slider->wholeNumbers = true;
    ui.Tap(Screen(330, 150));  // 2.875 rounds to 3
    EXPECT_EQ(slider->Value(), 3);
    // The fill follows the rounded value: 3 of 10 is 240 of the 800 units, where the pointer
    // itself stood at 230.
    EXPECT_NEAR(ui.RectOf("List/Slider/Fill")->CanvasRect().width, 240, 1e-3f);
    slider->direction = engine::ui::Slider::Direction::RightToLeft;
    ui.Tap(Screen(300, 150));  // a quarter from the left is three quarters from the right
    // Three quarters of the range is 7.5, and whole numbers are still on, so it becomes 8.
    EXPECT_EQ(slider->Value(), 8);
}

TEST(UiPointer, AToggleFlipsOnEachClickAndShowsItsOnOrOffPicture) {
    UiRun ui;
    ui.Place(CanvasOf("Settings", 0,
                      Box("Sound", 0, 0, 200, 100,
                          R"({"type": "Image"}, {"type": "Toggle", "isOn": true, "graphic": "Sound/On",
                              "offGraphic": "Sound/Off", "clickSound": "Toggle"})",
                          Box("On", 0, 0, 100, 100, R"({"type": "Image"})") + "," +
                              Box("Off", 100, 0, 100, 100, R"({"type": "Image"})"))));
    auto* toggle = ui.Get<engine::ui::Toggle>("Settings/Sound");
    auto* on = ui.Get<engine::ui::Image>("Settings/Sound/On");
    auto* off = ui.Get<engine::ui::Image>("Settings/Sound/Off");
    // The pictures already match isOn from the scene before anything has been clicked.
    EXPECT_TRUE(on->Enabled());
    EXPECT_FALSE(off->Enabled());
    std::vector<bool> heard;
    int sounds = 0;
    toggle->OnValueChanged().AddListener([&](bool v) { heard.push_back(v); });
    // The comparison adds one for the toggle's own sound name and nothing for another, so a wrong
    // name would leave the count short.
    EventSystem::Of(*ui.run).SetClickSound([&](const std::string& s) { sounds += s == "Toggle"; });

    // This tap and the next each land on the half whose picture is switched off at that moment.
    // The toggle's own Image spans both halves.
    ui.Tap(Screen(150, 50));  // on its off picture: still the toggle's press
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(on->Enabled());
    EXPECT_TRUE(off->Enabled());
    ui.Tap(Screen(50, 50));
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_EQ(sounds, 2);
    // The order matters: the quiet call makes the value false, so the next call finds nothing to
    // change. Called first, SetIsOn(false) would have been a real change and would have been
    // heard.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);
    EXPECT_EQ(heard.size(), 2u) << "setting the value it has, or setting it quietly, tells no one";
}

// ---- text input -----------------------------------------------------------------------------

struct TextField : ::testing::Test {
    UiRun ui;
    engine::ui::InputField* field = nullptr;
    std::vector<std::string> edits;

    void SetUp() override {
        // The field takes the left 400 units, with its text and its hint laid over the same area.
        // Elsewhere is a plain image apart from it, there to be pressed when a test wants to leave
        // the field.
        ui.Place(CanvasOf("Menu", 0,
                          Box("Level", 0, 0, 400, 100,
                              R"({"type": "Image"}, {"type": "InputField", "textComponent": "Level/Text",
                    "placeholder": "Level/Hint", "contentType": 1, "characterLimit": 3})",
                              Box("Text", 0, 0, 400, 100, R"({"type": "Text", "alignment": 3})") + "," +
                                  Box("Hint", 0, 0, 400, 100, R"({"type": "Text", "text": "Level…"})")) +
                              "," + Box("Elsewhere", 600, 0, 100, 100, R"({"type": "Image"})")));
        field = ui.Get<engine::ui::InputField>("Menu/Level");
        field->OnEndEdit().AddListener([this](const std::string& s) { edits.push_back(s); });
    }
    void Type(const std::string& s) {
        // Text is queued on the input and the frame lets the field take it in, so a test can read
        // the result as soon as this returns.
        ui->GetInput().PushText(s);
        ui.Frame();
    }
    void Key(engine::Key k) {
        // Press and release get a frame each, so the key is not left held and the next call with
        // it is a new press.
        ui->GetInput().Push(engine::KeyInput{k, true});
        ui.Frame();
        ui->GetInput().Push(engine::KeyInput{k, false});
        ui.Frame();
    }
    // This is what the player sees, which can carry a caret at its end; the field's GetText is the
    // value without one.
    std::string Shown() { return ui.Get<engine::ui::Text>("Menu/Level/Text")->GetText(); }
};

TEST_F(TextField, AClickGivesItTheKeyboardAndEnterEndsTheEdit) {
    auto* hint = ui.Get<engine::ui::Text>("Menu/Level/Hint");
    EXPECT_TRUE(hint->Enabled());
    Type("12");
    EXPECT_EQ(field->GetText(), "") << "no typing before it has the keyboard";

    ui.Tap(Screen(200, 50));
    EXPECT_TRUE(field->IsFocused());
    EXPECT_FALSE(hint->Enabled());
    Type("-4a5");  // a number: the letter is refused
    // Each character is judged by itself, so the refused letter does not take the rest of the
    // string with it. The "12" typed earlier is not here either: it was dropped, not saved up for
    // the focus.
    EXPECT_EQ(field->GetText(), "-45");
    Type("6");  // three characters at most
    EXPECT_EQ(field->GetText(), "-45");
    Key(engine::Key::Backspace);
    EXPECT_EQ(field->GetText(), "-4");
    Type("-7");  // a minus only in front
    // The text was "-4", so the second minus is refused and the 7 is taken, which fills the three
    // characters.
    EXPECT_EQ(field->GetText(), "-47");
    // This asks whether the shown text starts with "-47", because a caret may or may not follow it
    // on this frame.
    EXPECT_EQ(Shown().rfind("-47", 0), 0u);

    Key(engine::Key::Enter);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(edits, (std::vector<std::string>{"-47"}));
    EXPECT_EQ(Shown(), "-47") << "no caret once the edit is over";
}

TEST_F(TextField, ThePointerGoingDownElsewhereEndsTheEditAndTheCaretBlinksOnRealTime) {
    ui.Tap(Screen(200, 50));
    ASSERT_TRUE(field->IsFocused());
    ui->GetTime().timeScale = 0;  // the game paused: typing goes on
    Type("42");
    // A set keeps each different text once, so the check below needs both looks of the caret to
    // turn up within the 60 frames, in whatever order or number.
    std::set<std::string> shown;
    for (int i = 0; i < 60; ++i) {
        ui.Frame();
        shown.insert(Shown());
    }
    EXPECT_EQ(shown, (std::set<std::string>{"42", "42|"})) << "the caret comes and goes";

    ui.Tap(Screen(650, 50));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(edits, (std::vector<std::string>{"42"}));
    // The image that was pressed takes no keyboard focus, so nobody has it now.
    EXPECT_EQ(EventSystem::Of(*ui.run).Focused(), nullptr);

    // A press on the level (nothing of the interface) ends an edit too.
    ui.Tap(Screen(200, 50));
    ui.Tap(Screen(1000, 1800));
    EXPECT_FALSE(field->IsFocused());
    // Taking the focus and losing it again counts as an edit, though nothing was typed in between.
    EXPECT_EQ(edits.size(), 2u);
}

// Accepts is called with no field at all: it judges one new character from the content type and
// the text before it. That is how a minus passes on an empty text but not after "1", and a second
// point is refused after "1.".
TEST(UiInputField, WhatEachContentTypeAccepts) {
    using engine::ui::InputField;
    using T = InputField::ContentType;
    struct Case {
        T type;
        std::string before;
        char32_t c;
        bool ok;
    };
    const Case cases[] = {
        {T::Standard, "", U'é', true},         {T::Standard, "", U'\n', false},
        {T::IntegerNumber, "", U'-', true},    {T::IntegerNumber, "1", U'-', false},
        {T::IntegerNumber, "", U'x', false},   {T::DecimalNumber, "1", U'.', true},
        {T::DecimalNumber, "1.", U'.', false}, {T::Alphanumeric, "", U'Z', true},
        {T::Alphanumeric, "", U' ', false},
    };
    // The character is printed as its number, so a failure on a line break can still be read.
    for (const Case& c : cases)
        EXPECT_EQ(InputField::Accepts(c.type, c.before, c.c), c.ok)
            << int(c.type) << " '" << c.before << "' " << int(c.c);
}

}  // namespace
