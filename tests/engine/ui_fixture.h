/*
 * Joins a real engine runtime to a backend whose renderer only records, so a test can build
 * objects from JSON, step frames and check what was drawn or where elements sit. UiRun owns the
 * parts and is what tests talk to. Each of its frames empties the recorder, advances the runtime
 * by one fixed step and hands the recorder back, so the lists describe the latest frame alone.
 * Pointer helpers push one change into the runtime's input and then run a frame.
 */
#pragma once
// A run for the interface's tests: it draws every frame into a recorder that keeps what the
// interface drew (texts with their places, flat shapes, sprite pieces, clips), on a screen of any
// size, and plays pointer scripts in screen pixels.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "engine/ui/ui.h"

namespace ui_testing {

using engine::Color;
using engine::Rect;
using engine::Vec2;

struct DrawnText {
    std::string text;
    Vec2 at;  // canvas units, the middle of the capitals
    float height;
    Color color;
    engine::TextAlign align;
};

// The quads are copied into a vector of their own and so outlast the draw call; the sprite is kept
// only as a pointer.
struct DrawnSprite {
    const engine::Sprite* sprite;
    Vec2 worldPerUnit;
    Color tint;
    std::vector<engine::SpriteQuad> quads;
};

class UiRecorder final : public engine::Renderer {
public:
    std::vector<DrawnText> texts;
    // Runs in step with polygonColors: entry i of both comes from the same call.
    std::vector<std::vector<Vec2>> polygons;
    std::vector<Color> polygonColors;
    std::vector<DrawnSprite> sprites;
    std::vector<std::optional<Rect>> clips;
    // Also gets "rect" and "screenRect", without their geometry. Circles, lines, clips, clears and
    // screen text add no entry here.
    std::vector<std::string> order;  // "text:…", "sprite", "polygon", in the order drawn
    // Window size in pixels, read through ScreenSize. A test may change it between frames to act
    // out a resize.
    Vec2 size{540, 960};

    void Clear(Color) override {}
    void FillRect(Vec2, Vec2, float, Color) override { order.push_back("rect"); }
    void FillCircle(Vec2, float, Color) override {}
    void FillPolygon(const std::vector<Vec2>& points, Color color) override {
        polygons.push_back(points);
        polygonColors.push_back(color);
        order.push_back("polygon");
    }
    void Line(Vec2, Vec2, float, Color) override {}
    void Text(const std::string& text, Vec2 at, float height, Color color, engine::TextAlign align) override {
        texts.push_back({text, at, height, color, align});
        order.push_back("text:" + text);
    }
    void DrawSprite(const engine::SpriteDraw& d) override {
        sprites.push_back({d.sprite, d.worldPerUnit, d.tint, {d.quads.begin(), d.quads.end()}});
        order.push_back("sprite");
    }
    void SetClip(std::optional<Rect> pixels) override { clips.push_back(pixels); }
    void ScreenFillRect(Rect, Color) override { order.push_back("screenRect"); }
    void ScreenText(const std::string&, Vec2, float, Color, engine::TextAlign) override {}
    Vec2 ScreenSize() const override { return size; }

    // Empties the recorded lists but keeps size, so the window stays the same from frame to frame.
    void Forget() {
        texts.clear();
        polygons.clear();
        polygonColors.clear();
        sprites.clear();
        clips.clear();
        order.clear();
    }
};

// PollEvents adds nothing, so pointer changes come from UiRun::Pointer alone; Sleep returns at
// once.
class UiBackend final : public engine::Backend {
public:
    UiRecorder renderer;
    bool Visible() const override { return true; }
    bool PollEvents(engine::InputEvents&) override { return true; }
    engine::Renderer& GetRenderer() override { return renderer; }
    engine::Audio& GetAudio() override { return silent->GetAudio(); }
    void Present() override {}
    double Seconds() const override { return 0; }
    void Sleep(double) override {}
    bool Screenshot(const std::string&) override { return false; }

private:
    std::unique_ptr<engine::Backend> silent = engine::MakeHeadlessBackend();
};

struct UiRun {
    UiBackend backend;
    engine::ManualClock clock;
    // Declared after the backend and the clock, whose addresses it is given, so it is destroyed
    // before them.
    std::unique_ptr<engine::Runtime> run;
    std::vector<engine::OwnedTemplate> templates;

    explicit UiRun(Vec2 screen = {540, 960}, std::string assets = PINFALL_ASSETS_DIR) {
        backend.renderer.size = screen;
        engine::RuntimeOptions o;
        o.assetsRoot = std::move(assets);
        o.backend = &backend;
        o.clock = &clock;
        run = std::make_unique<engine::Runtime>(o);
    }
    engine::Runtime* operator->() { return run.get(); }

    // A placed copy of a template written as JSON; fails the test when it does not load.
    engine::GameObject* Place(const std::string& json) {
        engine::OwnedTemplate t = run->Templates().Parse(json, "ui test");
        // EXPECT, not ASSERT, because a fatal assertion cannot be used in a function that returns
        // a value. The caller gets null.
        EXPECT_TRUE(t) << json;
        if (!t) return nullptr;
        return run->Instantiate(*t);
    }
    // The object at "Root/B/C", or at "B/C" below any root.
    engine::GameObject* Object(const std::string& path) {
        // The first match wins, root by root: the root's own name, then the path with the root's
        // name cut off, then the whole path below that root. "Parent/Child" under "Canvas" is
        // found by the last of these.
        for (engine::GameObject* root : run->Roots()) {
            if (root->Name() == path) return root;
            const std::string head = root->Name() + "/";
            if (path.rfind(head, 0) == 0)
                if (engine::Transform* t = root->GetTransform().Find(path.substr(head.size())))
                    return &t->Owner();
            if (engine::Transform* t = root->GetTransform().Find(path)) return &t->Owner();
        }
        ADD_FAILURE() << "no object at " << path;
        return nullptr;
    }
    template <class T>
    T* Get(const std::string& path) {
        engine::GameObject* g = Object(path);
        T* t = g ? g->GetComponent<T>() : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    engine::ui::RectTransform* RectOf(const std::string& path) {
        return Get<engine::ui::RectTransform>(path);
    }
    // Where an element's middle is on screen.
    Vec2 Centre(const std::string& path) {
        const engine::Rect r = RectOf(path)->ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    // Returns the same recorder each time, so a reference kept from an earlier frame shows the
    // newest one.
    UiRecorder& Frame() {
        backend.renderer.Forget();
        run->Frame(engine::Time::kFixedDeltaTime);
        return backend.renderer;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Pointer changes, each played in a frame of its own.
    void Down(Vec2 at) { Pointer(engine::PointerPhase::Down, at); }
    void Move(Vec2 at) { Pointer(engine::PointerPhase::Move, at); }
    void Up(Vec2 at) { Pointer(engine::PointerPhase::Up, at); }
    void Tap(Vec2 at) {
        Down(at);
        Up(at);
    }
    void Pointer(engine::PointerPhase phase, Vec2 at) {
        // Pushed before the frame runs, so that very frame can handle it.
        run->GetInput().Push(engine::PointerInput{phase, at});
        Frame();
    }
};

}  // namespace ui_testing
