// The interface in the real window backend (SDL's dummy driver, the software renderer).
//
// A sample panel with every kind of element, drawn by the real window backend (SDL's dummy
// driver, the software renderer) from the interface's own SVG pictures, saved as a picture to
// look at, and probed where its colours are known: the panel, the switches on and off, a
// pressed and a disabled button, a slider's fill, a timer's sweep, a clipped list. Then the
// window turns landscape and the same layout is letterboxed into it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sdl_backend.h"
#include "engine/templates.h"
#include "engine/ui/ui.h"
#include "scoped_env.h"

namespace {

using engine::Vec2;

using testing_support::ScopedEnv;

// ---- the sample panel, written the way a screen's template would be -----------------------

std::string Rect(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 at, Vec2 size) {
    // Each number comes out with six decimals, so {0.5, 1} becomes "[0.500000, 1.000000]", which
    // is still a plain JSON array.
    auto v = [](Vec2 p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; };
    return R"({"type": "RectTransform", "anchorMin": )" + v(anchorMin) + R"(, "anchorMax": )" + v(anchorMax) +
           R"(, "pivot": )" + v(pivot) + R"(, "anchoredPosition": )" + v(at) + R"(, "sizeDelta": )" +
           v(size) + "}";
}
// Hung from the top middle of its parent, `down` units below its top.
std::string Top(float x, float down, Vec2 size) {
    // Anchor and pivot both sit at the top middle, and anchored y grows upwards, so the distance
    // down goes in negated. With `down` 50 the piece's own top edge lies 50 units under the
    // parent's.
    return Rect({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {x, -down}, size);
}
// Anchors on opposite corners with a zero sizeDelta make the element take exactly its parent's
// rectangle, whatever size a layout group gives that parent.
std::string Fill() {
    return Rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}
// `components` and `children` are lists already joined with commas, without their brackets. The
// name goes in unescaped, so it must not hold quotes or backslashes.
std::string Node(const std::string& name, const std::string& components, const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "components": [)" + components + R"(], "children": [)" + children +
           "]}";
}
// `what` is a whole JSON pair, either "text" for literal words or "term" for a key to be
// translated. `more` is pasted in just before the closing brace, so it has to start with its own
// comma.
std::string Label(const std::string& what, float size, const std::string& more = "") {
    return R"({"type": "Text", )" + what + R"(, "fontSize": )" + std::to_string(size) +
           R"(, "color": [1, 1, 1, 1], "outlineWidth": 4)" + more + "}";
}
// Gives two components at once, the picture and the button that swaps it. The pressed and disabled
// sprites have colours of their own, and the probes tell the three states apart by them.
std::string ButtonImage() {
    return R"({"type": "Image", "sprite": "Sprites/UI/Button", "drawMode": 1, "border": [56, 56, 56, 56]},
              {"type": "Button", "transition": 2, "pressedSprite": "Sprites/UI/ButtonPressed",
               "disabledSprite": "Sprites/UI/ButtonDisabled", "pressScale": 0.96})";
}
// A caption and a switch side by side. The switch's own image has zero alpha and shows nothing;
// what is seen are its two children, On and Off, which cover the same rectangle and are named to
// the Toggle as its graphic and offGraphic.
std::string ToggleRow(const std::string& name, const std::string& term, bool on) {
    // References inside components are paths from the canvas object, not from the row, so this row
    // works only under Panel/Settings. For "Sound" the first graphic is
    // "Panel/Settings/Sound/Switch/On".
    const std::string path = "Panel/Settings/" + name + "/Switch/";
    return Node(
        name,
        Rect({0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {800, 100}) +
            R"(, {"type": "HorizontalLayoutGroup", "spacing": 64, "childAlignment": 3})",
        Node("Label", Rect({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {560, 100}) + ", " +
                          Label(R"("term": ")" + term + R"(")", 60, R"(, "alignment": 3)")) +
            "," +
            Node(
                "Switch",
                Rect({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {176, 96}) +
                    R"(, {"type": "Image", "color": [1, 1, 1, 0]}, {"type": "Toggle", "transition": 0, "isOn": )" +
                    (on ? "true" : "false") + R"(, "graphic": ")" + path + R"(On", "offGraphic": ")" + path +
                    R"(Off"})",
                Node("On", Fill() + R"(, {"type": "Image", "sprite": "Sprites/UI/ToggleOn"})") + "," +
                    Node("Off", Fill() + R"(, {"type": "Image", "sprite": "Sprites/UI/ToggleOff"})")));
}

// The blocks hang from the panel's top at fixed depths: the title takes 50 to 170, the settings
// 190 to 410, the slider 450 to 498, the input 560 to 660, the buttons 700 to 828, the list 1010
// to 1530. Keep them from overlapping when moving one, since the probes read colours at fractions
// of these rectangles. The gift bar and the timer share a band: the bar ends 150 right of the
// middle and the timer starts at 245.
std::string SamplePanel() {
    const std::string tile =
        Node("Tile", Rect({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {180, 120}) + ", " + ButtonImage(),
             Node("Number", Fill() + ", " + Label(R"("text": "000")", 56)));
    std::string tiles;
    // The comma goes before each tile but the first. Four tiles of 180 with three gaps of 16 take
    // 768 units, which fits the list's width of 800.
    for (int i = 0; i < 4; ++i) tiles += (i ? "," : "") + tile;
    // One switch starts on and the other off, so a single picture shows both states.
    const std::string settings = ToggleRow("Sound", "Sound", true) + "," + ToggleRow("Music", "Music", false);
    const std::string children =
        Node("Title",
             Top(0, 50, {800, 120}) + ", " + Label(R"("term": "Setting")", 96, R"(, "outlineWidth": 6)")) +
        "," +
        Node("Settings", Top(0, 190, {800, 220}) + R"(, {"type": "VerticalLayoutGroup", "spacing": 20})",
             settings) +
        "," +
        Node(
            "Volume",
            Top(0, 450, {800, 48}) +
                R"(, {"type": "Image", "sprite": "Sprites/UI/SliderTrack", "drawMode": 1, "border": [24, 24, 24, 24]},
                    {"type": "Slider", "value": 0.6, "fillRect": "Panel/Volume/Fill", "handleRect": "Panel/Volume/Handle",
                     "transition": 0})",
            Node("Fill", Fill() + R"(, {"type": "Image", "sprite": "Sprites/UI/SliderFill", "drawMode": 1,
                                          "border": [24, 24, 24, 24]})") +
                "," +
                Node("Handle", Rect({0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {80, 32}) +
                                   R"(, {"type": "Image", "sprite": "Sprites/UI/SliderHandle"})")) +
        "," +
        Node(
            "Input",
            Top(0, 560, {800, 100}) +
                R"(, {"type": "Image", "sprite": "Sprites/UI/InputField", "drawMode": 1, "border": [32, 32, 32, 32]},
                    {"type": "InputField", "textComponent": "Panel/Input/Text", "placeholder": "Panel/Input/Hint",
                     "contentType": 1, "characterLimit": 3})",
            Node(
                "Text",
                Rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, 0}) +
                    R"(, {"type": "Text", "fontSize": 56, "alignment": 3, "color": [0.165, 0.118, 0.173, 1]})") +
                "," +
                Node("Hint", Rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, 0}) +
                                 R"(, {"type": "Text", "text": "Level number", "fontSize": 56, "alignment": 3,
                                        "color": [0.5, 0.5, 0.55, 1]})")) +
        "," +
        Node("Buttons",
             Top(0, 700, {880, 128}) +
                 R"(, {"type": "HorizontalLayoutGroup", "spacing": 20, "childAlignment": 4})",
             Node("Play", Rect({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {280, 128}) + ", " + ButtonImage(),
                  Node("Text", Fill() + ", " + Label(R"("term": "Play")", 52))) +
                 "," +
                 Node("Replay", Rect({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {280, 128}) + ", " + ButtonImage(),
                      Node("Text", Fill() + ", " + Label(R"("term": "Replay")", 52))) +
                 "," +
                 Node("Next", Rect({0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {280, 128}) + ", " + ButtonImage(),
                      Node("Text",
                           Fill() + ", " + Label(R"("term": "Next level")", 52, R"(, "bestFit": true)")))) +
        "," +
        Node(
            "Gift",
            Top(-130, 880, {560, 48}) +
                R"(, {"type": "Image", "sprite": "Sprites/UI/SliderTrack", "drawMode": 1, "border": [24, 24, 24, 24]})",
            Node("Bar", Fill() + R"(, {"type": "Image", "sprite": "Sprites/UI/SliderFill", "drawMode": 1,
                                         "border": [24, 24, 24, 24], "fillMethod": 1, "fillAmount": 0.7})") +
                "," + Node("Percent", Fill() + ", " + Label(R"("text": "70%")", 40))) +
        "," +
        Node("Timer",
             Top(300, 850, {110, 110}) +
                 R"(, {"type": "Image", "sprite": "Sprites/UI/Dial", "fillMethod": 3, "fillOrigin": 2,
                                "fillAmount": 0.65})") +
        "," +
        Node("Levels",
             Top(0, 1010, {800, 520}) + R"(, {"type": "Image", "color": [0.165, 0.118, 0.173, 0.85]},
                {"type": "RecyclingListView", "rowTemplate": "Panel/Levels/Row", "rowSize": 130, "paddingTop": 10})",
             Node("Row",
                  Rect({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 130}) +
                      R"(, {"type": "GridLayoutGroup", "cellSize": [180, 120], "spacing": [16, 0],
                                   "childAlignment": 4, "constraint": 1, "constraintCount": 4})",
                  tiles)) +
        "," +
        Node("Version", Top(0, 1560, {800, 60}) + R"(, {"type": "CanvasGroup", "alpha": 0.5})",
             Node("Text", Fill() + R"(, {"type": "Text", "text": "version 1.0", "fontSize": 40,
                                          "color": [0.165, 0.118, 0.173, 1]})"));
    // The letterbox colour times 255 is about {20, 23, 38}, the value the landscape picture is
    // probed for. The object names "Sample" and "Panel" are part of the paths used by the
    // components above and by the tests.
    return Node("Sample", R"({"type": "Canvas", "letterboxColor": [0.08, 0.09, 0.15, 1]})",
                Node("Panel",
                     Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {940, 1640}) +
                         R"(, {"type": "Image", "sprite": "Sprites/UI/Panel", "drawMode": 1,
                                        "border": [64, 64, 64, 64]})",
                     children));
}

// The level select's rows: four numbered tiles, three digits each.
struct Levels : engine::ui::ListDataSource {
    // With four tiles in a row the numbers run from 1 to 500, so three digits are enough for each.
    int RowCount(engine::ui::RecyclingListView&) override { return 125; }
    // Row objects are reused for other indices while scrolling, so every tile is written anew on
    // each call and nothing is kept from the last one. Row 2, tile 1 gets 2 * 4 + 1 + 1 = 10,
    // shown as "010".
    void FillRow(engine::ui::RecyclingListView&, engine::GameObject& row, int index) override {
        for (size_t i = 0; i < row.GetTransform().ChildCount(); ++i) {
            engine::GameObject& tile = row.GetTransform().GetChild(i)->Owner();
            std::string number = std::to_string(index * 4 + int(i) + 1);
            // The min keeps the unsigned subtraction from wrapping should a number ever have more
            // than three digits. "7" gets two zeros in front, "500" none.
            number.insert(0, 3 - std::min<size_t>(3, number.size()), '0');
            tile.GetComponentInChildren<engine::ui::Text>()->SetText(number);
        }
    }
};

// Channels run from 0 to 255; alpha is left out.
struct Rgb {
    int r, g, b;
};

// Owns the picture it loads and frees it at the end of its scope. A constructor cannot use gtest's
// ASSERT macros, so a failed load is recorded with EXPECT and leaves `surface` null; a test must
// assert on it before calling At.
struct Shot {
    SDL_Surface* surface = nullptr;
    explicit Shot(const std::string& bmp) {
        SDL_Surface* loaded = SDL_LoadBMP(bmp.c_str());
        EXPECT_NE(loaded, nullptr) << SDL_GetError();
        if (!loaded) return;
        // Converting to one 32-bit format lets At read a whole Uint32 for a pixel, whatever depth
        // the file was saved with. The conversion makes a new surface, so the loaded one is freed
        // right after.
        surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    ~Shot() {
        if (surface) SDL_FreeSurface(surface);
    }
    // The point is cut down to whole pixels and is not checked against the edges, so it must lie
    // inside the picture.
    Rgb At(Vec2 p) const {
        const int x = int(p.x), y = int(p.y);
        // The pitch is the length of a row in bytes, padding included, so the step from row to row
        // is pitch / 4 pixels and not the width.
        Uint32 v = static_cast<Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
        Uint8 r, g, b;
        SDL_GetRGB(v, surface->format, &r, &g, &b);
        return {r, g, b};
    }
};

// A tolerance of 14 a channel absorbs small drawing differences and still separates the states: a
// plain button and a pressed one differ by 13 in red and 10 in blue, but by 26 in green (201
// against 175), and that is what decides.
void ExpectColour(const Shot& shot, Vec2 at, Rgb want, const char* what) {
    const Rgb got = shot.At(at);
    EXPECT_NEAR(got.r, want.r, 14) << what << " at " << at.x << ", " << at.y;
    EXPECT_NEAR(got.g, want.g, 14) << what << " at " << at.x << ", " << at.y;
    EXPECT_NEAR(got.b, want.b, 14) << what << " at " << at.x << ", " << at.y;
}

// A point of an element (or of the whole canvas), as fractions of its rectangle on screen from its top-left
// corner.
Vec2 On(engine::Runtime& run, const std::string& path, float fx, float fy) {
    engine::GameObject* root = run.Find("Sample");
    if (!root) return {};
    // The canvas's area is the starting value and stays the answer for "Sample" itself; a path
    // below it replaces the rectangle with that element's own.
    engine::Rect r = root->GetComponent<engine::ui::Canvas>()->ScreenArea();
    if (path != "Sample") {
        engine::Transform* t = root->GetTransform().Find(path);
        // The function returns a value, so it cannot use ASSERT. A wrong path is recorded as a
        // failure here and yields the point 0, 0.
        EXPECT_NE(t, nullptr) << path;
        if (!t) return {};
        r = t->Owner().GetComponent<engine::ui::RectTransform>()->ScreenRect();
    }
    // Screen y grows downwards, unlike anchored positions. Fractions outside 0 to 1 are allowed
    // and give points beside the element, as the probe above the list does with -0.04.
    return {r.x + r.width * fx, r.y + r.height * fy};
}

TEST(UiScreenshot, ASamplePanelWithEveryElementDrawnFromItsOwnPictures) {
    // SDL picks its drivers from the environment when it starts, so these are set before the
    // backend is made. Being declared first, `env` also outlives the backend and the runtime.
    ScopedEnv env;
    env.Set("SDL_VIDEODRIVER", "dummy");
    env.Set("SDL_RENDER_DRIVER", "software");
    env.Set("SDL_AUDIODRIVER", "dummy");
    env.Set("LC_ALL", "fr_FR.UTF-8");  // the second language, to show it
    std::string error;
    std::unique_ptr<engine::Backend> backend = engine::MakeSdlBackend({"Pinfall test", 540, 960}, &error);
    ASSERT_NE(backend, nullptr) << error;
    engine::ManualClock clock;
    engine::RuntimeOptions o;
    o.assetsRoot = PINFALL_ASSETS_DIR;
    // The runtime gets plain pointers to the backend and the clock. Both are declared before it
    // and so are destroyed after it.
    o.backend = backend.get();
    o.clock = &clock;
    auto run = std::make_unique<engine::Runtime>(o);
    engine::LogCapture log;

    engine::OwnedTemplate sample = run->Templates().Parse(SamplePanel(), "sample panel");
    ASSERT_TRUE(sample);
    run->Instantiate(*sample);
    auto* list = run->Find("Sample")
                     ->GetTransform()
                     .Find("Panel/Levels")
                     ->Owner()
                     .GetComponent<engine::ui::RecyclingListView>();
    // The list asks this object for its rows while frames run, so it has to stay alive through all
    // of them.
    Levels levels;
    list->SetDataSource(&levels);
    list->ReloadData();
    // Row k covers 10 + 130k to 140 + 130k, and the view shows 250 to 770. Row 1 (140 to 270) is
    // therefore cut at the top and row 5 (660 to 790) at the bottom.
    list->SetScrollPosition(250);  // a row cut by the top of the view, and one by the bottom
    // Switched off before the first frame, so the picture catches the button in its disabled
    // sprite.
    run->Find("Sample")
        ->GetTransform()
        .Find("Panel/Buttons/Next")
        ->Owner()
        .GetComponent<engine::ui::Button>()
        ->SetInteractable(false);

    // One turn of the main loop: poll the window, hand its events to the input, then advance by
    // 0.02 s. A failed ASSERT in a lambda leaves only the lambda, so the test itself goes on.
    auto frame = [&] {
        engine::InputEvents events;
        ASSERT_TRUE(backend->PollEvents(events));
        run->GetInput().Push(events);
        run->Frame(0.02f);
    };
    // Each phase gets a frame of its own, so a press and its release are never handled in the same
    // one. `at` is in window pixels, the same space On answers in.
    auto press = [&](engine::PointerPhase phase, Vec2 at) {
        run->GetInput().Push(engine::PointerInput{phase, at});
        frame();
    };
    // The layout has to be worked out once before On can read where elements are on screen.
    frame();
    // Type a level number, and hold the replay button down for the picture.
    const Vec2 input = On(*run, "Panel/Input", 0.5f, 0.5f);
    // The tap gives the field the focus; the text pushed after it has to find a focused field to
    // go into.
    press(engine::PointerPhase::Down, input);
    press(engine::PointerPhase::Up, input);
    run->GetInput().PushText("42");
    frame();
    // No release follows until the picture has been taken, so the button is still held when the
    // screenshot is made.
    press(engine::PointerPhase::Down, On(*run, "Panel/Buttons/Replay", 0.5f, 0.5f));
    frame();

    const std::string dir = ::testing::TempDir();
    // The BMP is the one the test reads back, since SDL_LoadBMP takes no other format.
    ASSERT_TRUE(backend->Screenshot(dir + "pinfall_ui_sample.bmp"));
    ASSERT_TRUE(backend->Screenshot(dir + "pinfall_ui_sample.png"));  // to look at
    std::printf("[ picture  ] %spinfall_ui_sample.png\n", dir.c_str());
    {
        Shot shot(dir + "pinfall_ui_sample.bmp");
        ASSERT_NE(shot.surface, nullptr);
        // The picture is as wide as the window, so points from On can be used as pixel positions
        // without scaling.
        ASSERT_EQ(shot.surface->w, 540);
        const Rgb stone{244, 235, 220}, green{76, 201, 58}, pressed{63, 175, 48}, grey{169, 172, 180};
        // 0.04 of 940 is about 38 units from the left edge, outside the 800-wide column of
        // elements that starts at 70, so only the panel's bare face is there.
        ExpectColour(shot, On(*run, "Panel", 0.04f, 0.2f), stone, "the panel's face");
        ExpectColour(shot, On(*run, "Panel/Settings/Sound/Switch", 0.15f, 0.5f), green,
                     "a switch that is on");
        ExpectColour(shot, On(*run, "Panel/Settings/Music/Switch", 0.85f, 0.5f), {154, 163, 182},
                     "one that is off");
        // The same spot is probed on all three buttons, so the state is the only thing that can
        // change the colour.
        ExpectColour(shot, On(*run, "Panel/Buttons/Play", 0.12f, 0.75f), green, "a button");
        ExpectColour(shot, On(*run, "Panel/Buttons/Replay", 0.12f, 0.75f), pressed, "the button held down");
        ExpectColour(shot, On(*run, "Panel/Buttons/Next", 0.12f, 0.75f), grey,
                     "a button that cannot be used");
        // The slider stands at 0.6: a point at 0.1 falls in the fill and one at 0.9 on the bare
        // track. The gift bar is filled to 0.7, so 0.9 is empty there too.
        ExpectColour(shot, On(*run, "Panel/Volume", 0.1f, 0.45f), {255, 200, 46}, "the slider's fill");
        ExpectColour(shot, On(*run, "Panel/Volume", 0.9f, 0.45f), {90, 97, 116}, "its track past the knob");
        ExpectColour(shot, On(*run, "Panel/Gift", 0.9f, 0.45f), {90, 97, 116}, "the bar's empty end");
        // The dial is filled to 0.65. The middle of its top-left quarter belongs to the missing
        // 0.35, so the panel shows through.
        ExpectColour(shot, On(*run, "Panel/Timer", 0.25f, 0.25f), stone, "the timer's swept part");
        // -0.04 of 520 is about 21 units above the list's top edge. Row 1 begins 110 units above
        // that edge and must not be painted there.
        ExpectColour(shot, On(*run, "Panel/Levels", 0.02f, -0.04f), stone,
                     "above the list: its rows are clipped");
        // Blue is what tells this background from the letterbox colour: 56 against 38 is more than
        // the tolerance, while red and green are close enough to pass for either.
        ExpectColour(shot, On(*run, "Sample", 0.5f, 0.02f), {24, 32, 56},
                     "the level's background round the panel");
    }
    const auto* title =
        run->Find("Sample")->GetTransform().Find("Panel/Title")->Owner().GetComponent<engine::ui::Text>();
    // The term "Setting" has to come out in French, and as a single line, so the title has not
    // wrapped.
    EXPECT_EQ(title->Lines(), (std::vector<std::string>{"Réglages"}));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "")) << log.Text();

    // Released while the portrait layout still holds, because the button's place on screen changes
    // with the window.
    press(engine::PointerPhase::Up, On(*run, "Panel/Buttons/Replay", 0.5f, 0.5f));
    // The window turns landscape: the whole layout fits its height, with bars either side.
    SDL_Window* window = nullptr;
    // The backend is used here only through its own interface, so the window is looked up in SDL.
    // Ids start at 1 and keep growing as windows are made in the process, hence the search instead
    // of a fixed id.
    for (Uint32 id = 1; id < 256 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1280, 720);
    // Two frames, so that the resize has been polled and the layout has settled before the picture
    // is taken.
    frame();
    frame();
    ASSERT_TRUE(backend->Screenshot(dir + "pinfall_ui_landscape.bmp"));
    ASSERT_TRUE(backend->Screenshot(dir + "pinfall_ui_landscape.png"));
    std::printf("[ picture  ] %spinfall_ui_landscape.png\n", dir.c_str());
    Shot wide(dir + "pinfall_ui_landscape.bmp");
    ASSERT_NE(wide.surface, nullptr);
    // Confirms that the window really changed size; the points below only make sense in a picture
    // 1280 wide.
    ASSERT_EQ(wide.surface->w, 1280);
    ExpectColour(wide, {200, 360}, {20, 23, 38}, "the letterbox bar");
    ExpectColour(wide, On(*run, "Panel", 0.04f, 0.2f), {244, 235, 220}, "the panel, smaller, in the middle");
    // The 540 by 960 shape fitted to a height of 720 is 720 * 540 / 960 = 405 wide, which leaves
    // (1280 - 405) / 2 = 437.5 on each side. The bar probe at x 200 lies well inside that.
    EXPECT_NEAR(On(*run, "Sample", 0, 0).x, 437.5f, 0.01f);
}

// Typing reaches a text field from the window's own events, as the keyboard sends them.
TEST(UiWindow, CharactersTypedInTheWindowGoIntoTheFieldWithTheKeyboard) {
    ScopedEnv env;
    env.Set("SDL_VIDEODRIVER", "dummy");
    env.Set("SDL_RENDER_DRIVER", "software");
    env.Set("SDL_AUDIODRIVER", "dummy");
    std::string error;
    std::unique_ptr<engine::Backend> backend = engine::MakeSdlBackend({"Pinfall test", 540, 960}, &error);
    ASSERT_NE(backend, nullptr) << error;
    engine::ManualClock clock;
    engine::RuntimeOptions o;
    o.assetsRoot = PINFALL_ASSETS_DIR;
    o.backend = backend.get();
    o.clock = &clock;
    auto run = std::make_unique<engine::Runtime>(o);
    // One object is picture, field and text at once, with textComponent pointing back at itself.
    // It fills the canvas, so a tap in the middle of the window is sure to land on it.
    engine::OwnedTemplate menu = run->Templates().Parse(
        Node("Sample", R"({"type": "Canvas"})",
             Node("Field", Fill() + R"(, {"type": "Image"}, {"type": "InputField", "textComponent": "Field"},
                                        {"type": "Text", "fontSize": 60})")),
        "test menu");
    ASSERT_TRUE(menu);
    run->Instantiate(*menu);
    auto* field = run->Find("Field")->GetComponent<engine::ui::InputField>();
    // Hands back the polled events so the test can check what the backend made of SDL's events
    // apart from what the field did with them. Returning a value rules out ASSERT, hence EXPECT.
    auto frame = [&] {
        engine::InputEvents events;
        EXPECT_TRUE(backend->PollEvents(events));
        run->GetInput().Push(events);
        run->Frame(0.02f);
        return events;
    };
    // SDL copies the event into its queue, so a local is enough. It returns 1 only when the event
    // was queued; 0 means a filter dropped it.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    auto text = [&](const char* s) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event carries its UTF-8 text in a small fixed array; snprintf cuts what does not fit
        // and always ends it with a zero.
        std::snprintf(e.text.text, sizeof e.text.text, "%s", s);
        push(e);
    };
    auto key = [&](SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        // Both the key code and the scancode are filled in, as in a real key event, so it does not
        // matter which of them the backend reads.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
        push(e);
    };

    // The tap goes straight to the input, in the middle of the 540 by 960 window; only the typing
    // has to travel through SDL's queue.
    run->GetInput().Push(engine::PointerInput{engine::PointerPhase::Down, {270, 480}});
    frame();
    run->GetInput().Push(engine::PointerInput{engine::PointerPhase::Up, {270, 480}});
    frame();
    ASSERT_TRUE(field->IsFocused());
    // Two text events wait in the queue for one frame, which must join them in order and lose
    // neither.
    text("Lv ");
    text("é1");
    EXPECT_EQ(frame().text, "Lv é1");
    EXPECT_EQ(field->GetText(), "Lv é1");
    key(SDLK_BACKSPACE, true);
    frame();
    // The release comes before the second press, so that one is a fresh key press and not a held
    // key. Both are polled in the same frame and the press must still count.
    key(SDLK_BACKSPACE, false);
    key(SDLK_BACKSPACE, true);
    frame();
    // The first press took the "1" and the second the "é", which is two bytes in UTF-8 but has to
    // go as one character. The space after "Lv" stays.
    EXPECT_EQ(field->GetText(), "Lv ") << "a character at a time, accents and all";
    key(SDLK_RETURN, true);
    frame();
    EXPECT_FALSE(field->IsFocused());
}

}  // namespace
