#pragma once
// What a backend provides: a window with drawing and text, pointer events, an audio device.
// The headless backend does all of it invisibly; nothing outside the backends asks which one runs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// Draws in world units through the view set for the frame (an orthographic camera).
class Renderer {
public:
    virtual ~Renderer() = default;
    // The camera: world point at the screen centre and half the visible height in world units.
    virtual void SetView(Vec2 center, float halfHeight) = 0;
    virtual void Clear(Color color) = 0;
    virtual void FillRect(Vec2 center, Vec2 size, float angleDegrees, Color color) = 0;
    virtual void FillCircle(Vec2 center, float radius, Color color) = 0;
    virtual void FillPolygon(const std::vector<Vec2>& points, Color color) = 0;
    virtual void Line(Vec2 a, Vec2 b, float width, Color color) = 0;
    // height: text height in world units.
    virtual void Text(const std::string& text, Vec2 position, float height, Color color,
                      TextAlign align = TextAlign::Center) = 0;
    // Screen-space versions for overlays: pixels from the top-left corner.
    virtual void ScreenFillRect(Rect pixels, Color color) = 0;
    virtual void ScreenText(const std::string& text, Vec2 pixels, float pixelHeight, Color color,
                            TextAlign align = TextAlign::Left) = 0;
    virtual Vec2 ScreenSize() const = 0;  // pixels
    // Converts between screen pixels (top-left origin) and world units under the current view.
    Vec2 ScreenToWorld(Vec2 pixels) const;
    Vec2 WorldToScreen(Vec2 world) const;

protected:
    Vec2 viewCenter{0, 0};
    float viewHalfHeight = 5;
};

// Sound: clips are made from 16-bit mono samples at 44.1 kHz (the game synthesises its own).
class Audio {
public:
    virtual ~Audio() = default;
    virtual bool Available() const = 0;
    virtual int LoadClip(const std::string& name, const std::vector<int16_t>& samples) = 0;  // -1 on failure
    virtual int Play(int clip, float volume, bool loop) = 0;  // a voice id, or -1
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void StopAll() = 0;
};

enum class PointerPhase { Down, Move, Up };

struct PointerInput {
    PointerPhase phase = PointerPhase::Down;
    Vec2 screen;  // pixels, top-left origin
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
    // Drains window and pointer events; false once the player closed the window.
    virtual bool PollEvents(std::vector<PointerInput>& pointer) = 0;
    virtual Renderer& GetRenderer() = 0;
    virtual Audio& GetAudio() = 0;
    virtual void Present() = 0;
    // Seconds since an arbitrary start, for measuring frames.
    virtual double Seconds() const = 0;
    virtual void Sleep(double seconds) = 0;
    // Writes the last presented frame as a PNG or BMP; false when it cannot.
    virtual bool Screenshot(const std::string& path) = 0;
};

std::unique_ptr<Backend> MakeHeadlessBackend(int width = 540, int height = 960);

}  // namespace engine
