// Particles drawn: liquids merged into one surface with a rim and a glow, grains as pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/particles.h"
#include "engine/particles_renderer.h"
#include "engine/sprite_store.h"
#include "engine/view.h"
#include "physics_helpers.h"

using namespace physics_test;

namespace {

// The particle radius in world units. Pool spacing and the sample points below are multiples of
// it.
constexpr float kR = 0.08f;

// Writes down the pictures and images handed to it.
class Recorder final : public Renderer {
public:
    // The pixels and parts are copied because the ImageDraw only refers to memory of whoever
    // draws. Tests that look at an image after Draw has returned should read these copies, not the
    // pointer inside draw.
    struct Image {
        ImageDraw draw;
        std::vector<uint32_t> pixels;
        std::vector<ImagePart> parts;
    };
    std::vector<Image> images;
    std::vector<SpriteDraw> sprites;
    // Runs parallel to sprites: quads[i] holds the corners that came with sprites[i].
    std::vector<std::vector<SpriteQuad>> quads;

    void Clear(Color) override {}
    void FillRect(Vec2, Vec2, float, Color) override {}
    void FillCircle(Vec2, float, Color) override {}
    void FillPolygon(const std::vector<Vec2>&, Color) override {}
    void Line(Vec2, Vec2, float, Color) override {}
    void Text(const std::string&, Vec2, float, Color, TextAlign) override {}
    void DrawSprite(const SpriteDraw& d) override {
        sprites.push_back(d);
        quads.emplace_back(d.quads.begin(), d.quads.end());
    }
    void DrawImage(const ImageDraw& d) override {
        // The end of the pixels is width times height further on, so rows follow each other
        // without padding.
        images.push_back(
            {d, {d.pixels, d.pixels + size_t(d.width) * size_t(d.height)}, {d.parts.begin(), d.parts.end()}});
    }
    void ScreenFillRect(Rect, Color) override {}
    void ScreenText(const std::string&, Vec2, float, Color, TextAlign) override {}
    Vec2 ScreenSize() const override { return {540, 960}; }
};

struct Drawing : ::testing::Test {
    testing_support::TestRun run;
    // Belongs to an object in the current run, so it has to be set anew by Prepare whenever the
    // session is exchanged.
    ParticleRenderer* look = nullptr;
    Recorder recorder;

    Drawing() { Prepare(); }
    // The camera and the renderer with its styles, in the run now in `run`.
    void Prepare() {
        GameObject* cam = Place(*run, "Main Camera", {0, 2});
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->orthographicSize = 3;
        look = Place(*run, "Look", {0, 0})->AddComponent<ParticleRenderer>();
        ParticleRenderer::Style water;
        water.name = "Water";
        water.rim = {1, 1, 1, 1};
        water.body = {0, 0.5f, 1, 1};
        water.core = {0, 0, 0.5f, 1};
        ParticleRenderer::Style magma;
        magma.name = "Magma";
        magma.rim = {0.3f, 0.1f, 0, 1};
        magma.body = {1, 0.3f, 0, 1};
        // With core equal to body, magma does not darken with depth. It is also the only style
        // here that is given a glow.
        magma.core = magma.body;
        magma.glow = {1, 0.5f, 0, 0.6f};
        ParticleRenderer::Style stone;
        stone.name = "Stone";
        stone.sprite = "Test/Stone";
        stone.spriteSize = 1.2f;
        // The order matters: a particle whose style name is not in this list is drawn with the
        // first entry, water.
        look->styles = {water, magma, stone};
        run->Sprites().Add(
            "Test/Stone",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><circle cx="8" cy="8" r="7"/></svg>)");
    }
    // A pool resting in a box 2 wide, floor top at y 0.
    std::vector<ParticleBody2D*> Pool(const std::string& style, int cols, int rows) {
        // Each wall is given by centre and size. The floor's top is -0.5 + 0.5 = 0, and the inner
        // faces of the sides are at -1.5 + 0.5 = -1 and 1.5 - 0.5 = 1.
        Wall(*run, "Floor", {0, -0.5f}, {4, 1});
        Wall(*run, "Left", {-1.5f, 2}, {1, 4});
        Wall(*run, "Right", {1.5f, 2}, {1, 4});
        std::vector<ParticleBody2D*> out;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                // Neighbours start just touching, 0.16 apart. Twelve columns put the centres from
                // -0.9 to 0.86, within the walls; a thirteenth would start at 1.02, inside the
                // right one.
                GameObject* g = Place(*run, style, {-0.9f + i * 2 * kR, kR + j * 2 * kR});
                auto* b = g->AddComponent<ParticleBody2D>();
                b->SetStyle(style);
                g->AddComponent<ParticleCollider2D>()->SetRadius(kR);
                out.push_back(b);
            }
        // Lets the pool settle before anything is measured, which is why the tests read the top
        // from the particles and do not work it out from the rows.
        run.Step(2);
        return out;
    }
    const Recorder::Image& Drawn() {
        recorder.images.clear();
        recorder.sprites.clear();
        recorder.quads.clear();
        recorder.SetView(Camera::MainView(*run));
        look->Draw(recorder);
        // Exactly one image is expected, so this helper suits liquids; grains produce no image and
        // are tested by calling Draw directly.
        EXPECT_EQ(recorder.images.size(), 1u);
        return recorder.images.back();
    }
    // The colour the image gives a world point, and whether a part covers it.
    static uint32_t At(const Recorder::Image& im, Vec2 p, bool* covered = nullptr) {
        const Rect& w = im.draw.world;
        const int x = int((p.x - w.x) / w.width * float(im.draw.width));
        // World y grows upward and image rows grow downward, so the row is counted from the top
        // edge. For a world rect from -1 to 1 and 40 rows, y = 0.5 gives (1 - 0.5) / 2 * 40 = row
        // 10.
        const int y = int((w.y + w.height - p.y) / w.height * float(im.draw.height));
        bool in = false;
        if (x < 0 || y < 0 || x >= im.draw.width || y >= im.draw.height) {  // past the picture: clear
            if (covered) *covered = false;
            return 0;
        }
        // A pixel outside every part counts as clear whatever the buffer holds there, because only
        // the parts are meant to reach the screen.
        for (const ImagePart& part : im.parts)
            in = in || (x >= part.x && x < part.x + part.width && y >= part.y && y < part.y + part.height);
        if (covered) *covered = in;
        return in ? im.pixels[size_t(y) * size_t(im.draw.width) + size_t(x)] : 0;
    }
    // Pixels are packed with alpha in the top byte, then red, green and blue.
    static int Alpha(uint32_t p) { return int(p >> 24); }
    static int Red(uint32_t p) { return int((p >> 16) & 255); }
    static int Blue(uint32_t p) { return int(p & 255); }
};

TEST_F(Drawing, APoolIsOneSurfaceWithALightRimAndDeepensBelowIt) {
    auto pool = Pool("Water", 12, 8);
    float top = 0;
    // This is the centre of the highest particle, so the visible surface lies somewhat above top.
    for (auto* p : pool) top = std::max(top, p->Position().y);
    const Recorder::Image& im = Drawn();
    // Merged: between two particles of the middle there is no gap.
    bool covered = false;
    const uint32_t middle = At(im, {kR, top * 0.5f}, &covered);
    EXPECT_TRUE(covered);
    EXPECT_EQ(Alpha(middle), 255);
    // Three depths to compare: one radius above the floor, two radii below the highest centre, and
    // 0.6 of a radius above that centre, where the rim runs.
    const uint32_t deep = At(im, {0, kR});
    const uint32_t upper = At(im, {kR, top - 2 * kR});
    const uint32_t nearTop = At(im, {0, top + kR * 0.6f});
    // Red tells the rim from the body, as the white rim has full red and the water body has none.
    // Below, blue does the same for depth: 1 in the body, 0.5 in the core.
    EXPECT_GT(Red(nearTop), Red(upper)) << "the white rim along the surface";
    EXPECT_LT(Blue(deep), Blue(upper)) << "darker toward the core colour below";
    // Clear air above it, and a soft edge in between.
    EXPECT_EQ(Alpha(At(im, {0, top + 3 * kR})), 0);
    // Drawn at the screen's own resolution, a pixel for a pixel.
    const View v = Camera::MainView(*run);
    // World width times pixels per unit has to match the image width to within half a pixel, or
    // the picture would be stretched on screen.
    EXPECT_NEAR(im.draw.world.width * v.PixelsPerUnit(), float(im.draw.width), 0.5f);
    EXPECT_EQ(Drawn().draw.key, im.draw.key) << "the same drawer keeps its key from frame to frame";
}

TEST_F(Drawing, AGlowSpillsPastAGlowingSurfaceOnly) {
    struct Case {
        const char* style;
        bool glows;
    };
    for (const Case c : {Case{"Magma", true}, Case{"Water", false}}) {
        SCOPED_TRACE(c.style);
        testing_support::TestRun fresh;
        // Each case gets an empty world. The old session moves into fresh and goes away with it at
        // the end of this round, and look points into that old session until Prepare replaces it.
        std::swap(run.session, fresh.session);
        Prepare();
        auto pool = Pool(c.style, 12, 4);
        float top = 0;
        for (auto* p : pool) top = std::max(top, p->Position().y);
        const Recorder::Image& im = Drawn();
        // At 1.9 radii above the highest centre the liquid itself has ended, so any colour found
        // here comes from the glow.
        const uint32_t halo = At(im, {0, top + 1.9f * kR});
        if (c.glows) {
            EXPECT_GT(Alpha(halo), 10);
            // The glow's own alpha of 0.6 is about 153 of 255, so the halo stays well short of
            // opaque. Red above 200 at such an alpha also shows that colours are stored without
            // being multiplied by it.
            EXPECT_LT(Alpha(halo), 200);
            EXPECT_GT(Red(halo), 200);
        } else {
            EXPECT_EQ(Alpha(halo), 0);
        }
    }
}

TEST_F(Drawing, GrainsArePicturesOneCallForAllOfAStyle) {
    Wall(*run, "Floor", {0, -0.5f}, {4, 1});
    for (int i = 0; i < 5; ++i) {
        GameObject* g = Place(*run, "Stone", {-1 + i * 0.5f, kR});
        auto* b = g->AddComponent<ParticleBody2D>();
        b->SetStyle("Stone");
        g->AddComponent<ParticleCollider2D>()->SetRadius(kR);
    }
    GameObject* far = Place(*run, "Stone", {40, 0});  // out of sight: not drawn
    far->AddComponent<ParticleBody2D>()->SetStyle("Stone");
    far->AddComponent<ParticleCollider2D>()->SetRadius(kR);
    run.Step(0.02f);
    recorder.SetView(Camera::MainView(*run));
    look->Draw(recorder);
    EXPECT_TRUE(recorder.images.empty()) << "no liquid on screen, no image";
    // Six stones exist, but they make a single call with five quads: one call for the style, and
    // none of its quads for the stone out of sight.
    ASSERT_EQ(recorder.sprites.size(), 1u);
    EXPECT_EQ(recorder.sprites[0].sprite, run->Sprites().Get("Test/Stone"));
    ASSERT_EQ(recorder.quads[0].size(), 5u);
    const SpriteQuad& q = recorder.quads[0][0];
    // Corners 0 and 2 lie on opposite sides. The width is the diameter times spriteSize: 0.16 *
    // 1.2 = 0.192.
    EXPECT_NEAR(q.corners[2].world.x - q.corners[0].world.x, 2 * kR * 1.2f, 1e-4f);
}

TEST_F(Drawing, AStyleTheRendererDoesNotKnowIsDrawnAsItsFirst) {
    auto pool = Pool("Lemonade", 12, 4);
    const Recorder::Image& im = Drawn();
    const uint32_t inside = At(im, {0, kR * 2});
    EXPECT_EQ(Alpha(inside), 255);
    // The water body has full blue and no red, so blue ahead of red points to the first style and
    // not to magma.
    EXPECT_GT(Blue(inside), Red(inside)) << "water's blue";
}

}  // namespace

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/sdl_backend.h"

namespace {

// The window backend lays a drawn image on whole pixels, only its parts, blended over what is
// there; stretched when it is not made at the screen's resolution.
TEST(DrawnImages, LandOnTheWindowPixelForPixelOnlyWhereTheirPartsSay) {
    // The dummy driver with the software renderer: the same pixels everywhere. Put back after.
    struct Env {
        // An empty optional marks a variable that was not set at all, so that it is removed again
        // afterwards and not left behind as an empty one.
        std::vector<std::pair<std::string, std::optional<std::string>>> saved;
        void Set(const char* name, const char* value) {
            const char* old = std::getenv(name);
            // The old value is copied before setenv runs, because the pointer from getenv may no
            // longer be good after that.
            saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            setenv(name, value, 1);
        }
        ~Env() {
            for (auto& [name, value] : saved)
                value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        }
    } env;
    // These have to be set before the backend is made, since SDL looks at them when it starts. env
    // is also declared before backend, so the old values return only after the backend is gone.
    env.Set("SDL_VIDEODRIVER", "dummy");
    env.Set("SDL_RENDER_DRIVER", "software");
    env.Set("SDL_AUDIODRIVER", "dummy");
    std::string error;
    std::unique_ptr<Backend> backend = MakeSdlBackend({"Pinfall test", 200, 200}, &error);
    ASSERT_NE(backend, nullptr) << error;
    Renderer& r = backend->GetRenderer();
    View view;  // 20 px a unit: the screen shows −5 … 5 each way
    // Ten units over 200 pixels give the 20 per unit, and world (0, 0) lands on pixel (100, 100).
    // The sample points below follow from that.
    view.halfHeight = 5;
    r.SetView(view);
    r.Clear(Color::Black());
    // 40 × 40 px of half-transparent red over the world's (−1 … 1, −1 … 1), its left half a part.
    std::vector<uint32_t> red(40 * 40, 0x80FF0000u);
    // Columns 0 to 19 of the image, which are columns 80 to 99 on screen.
    const ImagePart left{0, 0, 20, 40};
    ImageDraw im;
    im.pixels = red.data();
    // Forty pixels over two units is just the screen's 20 per unit, so this image is laid down
    // without stretching.
    im.width = im.height = 40;
    im.world = Rect{-1, -1, 2, 2};
    im.key = 1;
    im.parts = std::span<const ImagePart>(&left, 1);
    r.DrawImage(im);
    // 10 × 10 px of green stretched over (2 … 4, 2 … 4): 40 × 40 on screen.
    std::vector<uint32_t> green(10 * 10, 0xFF00FF00u);
    ImageDraw small;
    small.pixels = green.data();
    small.width = small.height = 10;
    small.world = Rect{2, 2, 2, 2};
    // A key of its own, as this is a different picture from the red one drawn in the same frame.
    small.key = 2;
    // No parts are set on this image, and it is drawn whole.
    r.DrawImage(small);
    backend->Present();
    const std::string file = ::testing::TempDir() + "pinfall_images.bmp";
    ASSERT_TRUE(backend->Screenshot(file));
    SDL_Surface* loaded = SDL_LoadBMP(file.c_str());
    ASSERT_NE(loaded, nullptr) << SDL_GetError();
    // The loaded file may use another pixel layout, so it is converted to 32 bits a pixel before
    // being read as such. The pitch is in bytes, hence the division by 4 below.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    auto at = [&](int x, int y) {
        return static_cast<const uint32_t*>(shot->pixels)[y * shot->pitch / 4 + x] & 0xFFFFFFu;
    };
    // Pixel 85 is world x -0.75, inside the left half. Alpha 0x80 over black leaves 128 of the 255
    // red, give or take one for rounding.
    EXPECT_NEAR(double(at(85, 100) >> 16), 128, 1) << "red at half strength over black";
    EXPECT_EQ(at(85, 100) & 0xFFFFu, 0u);
    EXPECT_EQ(at(110, 100), 0u) << "the right half is no part: not drawn";
    // The image starts at column 80, so this is the first pixel outside it.
    EXPECT_EQ(at(79, 100), 0u) << "nothing left of the image";
    // World (2, 3), the very first column of the green square, which covers columns 140 to 179.
    // Column 185 below is already past its right edge.
    EXPECT_EQ(at(140, 40), 0x00FF00u) << "the stretched green";
    EXPECT_EQ(at(185, 40), 0u);
    SDL_FreeSurface(shot);
}

}  // namespace
