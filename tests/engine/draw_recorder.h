/*
 * RecordingRun wires a runtime to a recording backend and a manual clock, and its Frame empties
 * the lists, runs one engine frame and hands back the renderer for inspection. Only texts and
 * sprites are kept; fills, lines and screen-space drawing are dropped. Audio is passed on to a
 * headless backend.
 */
#pragma once
// A backend that shows nothing but writes down what was drawn, so a frame's drawing can be
// checked: the order things drew in, and every sprite piece with its picture coordinates.
#include <memory>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/platform.h"
#include "engine/runtime.h"

namespace testing_support {

struct RecordedSprite {
    const engine::Sprite* sprite;
    engine::Vec2 worldPerUnit;
    engine::Color tint;
    // Copied out of the draw call, so the pieces can still be read after it returns; the sprite
    // above stays a plain pointer and is not kept alive.
    std::vector<engine::SpriteQuad> quads;
};

class RecordingRenderer final : public engine::Renderer {
public:
    std::vector<std::string> texts;  // in the order drawn
    // Kept apart from texts, so the order between a text and a sprite is not recorded.
    std::vector<RecordedSprite> sprites;
    int clears = 0;

    void Clear(engine::Color) override { ++clears; }
    void FillRect(engine::Vec2, engine::Vec2, float, engine::Color) override {}
    void FillCircle(engine::Vec2, float, engine::Color) override {}
    void FillPolygon(const std::vector<engine::Vec2>&, engine::Color) override {}
    void Line(engine::Vec2, engine::Vec2, float, engine::Color) override {}
    void Text(const std::string& text, engine::Vec2, float, engine::Color, engine::TextAlign) override {
        texts.push_back(text);
    }
    void DrawSprite(const engine::SpriteDraw& d) override {
        sprites.push_back({d.sprite, d.worldPerUnit, d.tint, {d.quads.begin(), d.quads.end()}});
    }
    void ScreenFillRect(engine::Rect, engine::Color) override {}
    void ScreenText(const std::string&, engine::Vec2, float, engine::Color, engine::TextAlign) override {}
    engine::Vec2 ScreenSize() const override { return size; }

    engine::Vec2 size{540, 960};
    // Leaves clears alone, so that count runs on over all frames, as the backend's presents does.
    void Forget() {
        texts.clear();
        sprites.clear();
    }
};

class RecordingBackend final : public engine::Backend {
public:
    RecordingRenderer renderer;
    bool Visible() const override { return true; }
    bool PollEvents(engine::InputEvents&) override { return true; }
    engine::Renderer& GetRenderer() override { return renderer; }
    engine::Audio& GetAudio() override { return silent->GetAudio(); }
    void Present() override { ++presents; }
    double Seconds() const override { return 0; }
    void Sleep(double) override {}
    bool Screenshot(const std::string&) override { return false; }
    int presents = 0;

private:
    std::unique_ptr<engine::Backend> silent = engine::MakeHeadlessBackend();
};

// A run that draws every frame into the recorder.
struct RecordingRun {
    // The runtime is given raw pointers to backend and clock; declared before run, they are
    // destroyed after it.
    RecordingBackend backend;
    engine::ManualClock clock;
    std::unique_ptr<engine::Runtime> run;

    explicit RecordingRun(std::string assets = PINFALL_FIXTURES_DIR) {
        engine::RuntimeOptions o;
        o.assetsRoot = std::move(assets);
        o.backend = &backend;
        o.clock = &clock;
        run = std::make_unique<engine::Runtime>(o);
    }
    engine::Runtime* operator->() { return run.get(); }
    // Returns the live renderer, not a snapshot: the next call empties the same lists, so copy
    // what must be compared across frames.
    RecordingRenderer& Frame() {
        backend.renderer.Forget();
        run->Frame(0.02f);
        return backend.renderer;
    }
};

}  // namespace testing_support
