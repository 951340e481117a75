#pragma once
// What a backend provides: a window with drawing and text, pointer and key events, an audio device.
// The headless backend does all of it invisibly; nothing outside the backends asks which one runs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/key.h"
#include "engine/math.h"
#include "engine/view.h"

namespace engine {

class Sprite;

enum class TextAlign { Left, Center, Right };

// One corner of a piece of a sprite: where it lands in the world and which point of the picture
// it shows, in the picture's own units from its top-left corner (y down, as in the SVG file).
struct SpriteVertex {
    Vec2 world;
    Vec2 picture;
};

// A four-cornered piece of a sprite, corners in order around it.
struct SpriteQuad {
    SpriteVertex corners[4];
};

// A picture the game made itself this frame (a liquid's surface): pixels 0xAARRGGBB with straight
// (not premultiplied) alpha, as sprites rasterise, rows from the top. The backend lays it over
// `world`; made at the screen's own resolution it is a plain copy, else it is stretched.
struct ImagePart {
    int x = 0, y = 0, width = 0, height = 0;  // pixels of the image, from its top-left corner
};
struct ImageDraw {
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    Rect world;          // lower-left corner and size, in world units
    uint64_t key = 0;    // the same for the same drawer every frame, so a backend can keep its texture
    bool smooth = true;  // filtered when stretched
    // Where anything is: only these parts need drawing (none listed: all of it). A liquid poured
    // across a level leaves most of its box empty.
    std::span<const ImagePart> parts;
};

struct SpriteDraw {
    const Sprite* sprite = nullptr;
    // World units one picture unit spans along the picture's x and y as drawn. The backend
    // rasterises the picture at the matching pixel size, so it stays sharp at any zoom.
    Vec2 worldPerUnit{0.01f, 0.01f};
    Color tint = Color::White();  // multiplies the picture's colours and opacity
    std::span<const SpriteQuad> quads;
};

// Draws in world units through the view set for the frame (an orthographic camera).
class Renderer {
public:
    virtual ~Renderer() = default;
    // Set once per frame, before anything draws; the screen size is the renderer's own.
    void SetView(const View& v) {
        view = v;
        view.screenPixels = ScreenSize();
    }
    // The view of the frame being drawn (or last drawn). Outside Draw, ask Camera::MainView.
    const View& GetView() const { return view; }

    virtual void Clear(Color color) = 0;
    virtual void FillRect(Vec2 center, Vec2 size, float angleDegrees, Color color) = 0;
    virtual void FillCircle(Vec2 center, float radius, Color color) = 0;
    virtual void FillPolygon(const std::vector<Vec2>& points, Color color) = 0;
    virtual void Line(Vec2 a, Vec2 b, float width, Color color) = 0;
    // height: text height in world units.
    virtual void Text(const std::string& text, Vec2 position, float height, Color color,
                      TextAlign align = TextAlign::Center) = 0;
    // The same with an outline `outlineWidth` world units wide round the letters. Backends that
    // can draw the two as one picture do (the software renderer pays for every copy).
    virtual void OutlinedText(const std::string& text, Vec2 position, float height, Color color,
                              Color outline, float outlineWidth, TextAlign align = TextAlign::Center) {
        constexpr float d = 0.7071f;
        const Vec2 around[8] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-d, -d}, {d, -d}, {-d, d}, {d, d}};
        for (Vec2 a : around) Text(text, position + a * outlineWidth, height, outline, align);
        Text(text, position, height, color, align);
    }
    // Backends that show nothing draw no pictures.
    virtual void DrawSprite(const SpriteDraw&) {}
    virtual void DrawImage(const ImageDraw&) {}
    // Screen-space versions for overlays: pixels from the top-left corner.
    virtual void ScreenFillRect(Rect pixels, Color color) = 0;
    virtual void ScreenText(const std::string& text, Vec2 pixels, float pixelHeight, Color color,
                            TextAlign align = TextAlign::Left) = 0;
    virtual Vec2 ScreenSize() const = 0;  // pixels; a window's follows its size
    // The width in pixels of one line of text drawn at a pixel height. Backends without a font
    // guess from the number of characters, so layouts come out the same on every run.
    virtual float TextWidth(const std::string& text, float pixelHeight) {
        size_t characters = 0;
        for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
        return 0.55f * pixelHeight * static_cast<float>(characters);
    }
    // Until called again, drawing lands only inside this screen rectangle (pixels, its top-left
    // corner and size); nullopt lifts the clip. Backends that show nothing ignore it.
    virtual void SetClip(std::optional<Rect> /*pixels*/) {}

protected:
    View view;
};

// Sound: clips are made from 16-bit mono samples at 44.1 kHz (the game synthesises its own).
class Audio {
public:
    virtual ~Audio() = default;
    virtual bool Available() const = 0;
    virtual int LoadClip(const std::string& name, const std::vector<int16_t>& samples) = 0;  // -1 on failure
    // A clip of `sampleCount` samples that `render` makes only when they may be heard: a backend
    // with no device never calls it, one with a device may call it on another thread (so it must
    // touch nothing shared) and waits for it at the clip's first play at the latest.
    virtual int LoadClipOnDemand(const std::string& name, size_t sampleCount,
                                 std::function<std::vector<int16_t>()> render) {
        return sampleCount ? LoadClip(name, render()) : -1;
    }
    virtual int Play(int clip, float volume, bool loop) = 0;  // a voice id, or -1
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // Holds a voice where it is, and lets it go on from there; a voice that has ended ignores both.
    virtual void Pause(int /*voice*/) {}
    virtual void Resume(int /*voice*/) {}
    virtual void StopAll() = 0;
};

enum class PointerPhase { Down, Move, Up };

struct PointerInput {
    PointerPhase phase = PointerPhase::Down;
    Vec2 screen;  // pixels, top-left origin
};

struct KeyInput {
    Key key = Key::None;
    bool down = true;  // false: released. A held key's repeats are not reported.
};

// What one poll of the window gathered, in the order it happened.
struct InputEvents {
    std::vector<PointerInput> pointer;
    std::vector<KeyInput> keys;
    std::string text;             // characters typed, UTF-8, for text fields
    std::optional<Vec2> resized;  // the new screen size when the window changed size
    void Clear() {
        pointer.clear();
        keys.clear();
        text.clear();
        resized.reset();
    }
};

struct WindowOptions {
    std::string title = "Pinfall Knight";
    int width = 540;
    int height = 960;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool Visible() const = 0;  // a real window
    // Adds the window's pointer, key and size events to `events`; false once the player closed it.
    virtual bool PollEvents(InputEvents& events) = 0;
    virtual Renderer& GetRenderer() = 0;
    virtual Audio& GetAudio() = 0;
    virtual void Present() = 0;
    // Seconds since an arbitrary start, for measuring frames.
    virtual double Seconds() const = 0;
    virtual void Sleep(double seconds) = 0;
    // Writes the last presented frame as a PNG or BMP; false when it cannot.
    virtual bool Screenshot(const std::string& path) = 0;
};

// Its audio is an AudioRecorder (engine/audio_recorder.h): silent, but it writes down what it was asked to
// play.
std::unique_ptr<Backend> MakeHeadlessBackend(int width = 540, int height = 960);

}  // namespace engine
