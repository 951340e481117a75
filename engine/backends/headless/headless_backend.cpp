// The backend for tests and scripted runs: the same interfaces as the window, showing nothing.
#include <chrono>

#include "engine/audio_recorder.h"
#include "engine/platform.h"

namespace engine {

namespace {

class HeadlessRenderer final : public Renderer {
public:
    // The size given here is the screen's size for good, since nothing can resize it.
    HeadlessRenderer(int width, int height) : size(static_cast<float>(width), static_cast<float>(height)) {}

    void Clear(Color) override {}
    void FillRect(Vec2, Vec2, float, Color) override {}
    void FillCircle(Vec2, float, Color) override {}
    void FillPolygon(const std::vector<Vec2>&, Color) override {}
    void Line(Vec2, Vec2, float, Color) override {}
    void Text(const std::string&, Vec2, float, Color, TextAlign) override {}
    void ScreenFillRect(Rect, Color) override {}
    void ScreenText(const std::string&, Vec2, float, Color, TextAlign) override {}
    Vec2 ScreenSize() const override { return size; }

private:
    Vec2 size;
};

// Pairs a renderer that draws nothing with a recorder for sound, so a run can still be checked by
// what it would have played.
class HeadlessBackend final : public Backend {
public:
    // The clock starts with the backend, so Seconds counts from its creation.
    HeadlessBackend(int width, int height)
        : renderer(width, height), start(std::chrono::steady_clock::now()) {}

    bool Visible() const override { return false; }
    // True means "keep running", as with a window nobody has closed; the events are left
    // untouched, so input has to come from elsewhere.
    bool PollEvents(InputEvents&) override { return true; }
    Renderer& GetRenderer() override { return renderer; }
    // AudioRecorder::Of reaches the recorder through this call.
    Audio& GetAudio() override { return audio; }
    void Present() override {}
    // Real elapsed time from a steady clock, which changes to the system time cannot turn back.
    double Seconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Headless runs go as fast as they can; nothing waits for a display.
    void Sleep(double) override {}
    // False, because no frame is ever drawn that could be saved.
    bool Screenshot(const std::string&) override { return false; }

private:
    HeadlessRenderer renderer;
    AudioRecorder audio;
    std::chrono::steady_clock::time_point start;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(int width, int height) {
    return std::make_unique<HeadlessBackend>(width, height);
}

}  // namespace engine
