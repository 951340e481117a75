// The characters as the player sees them: every rig in every pose, drawn by the window backend
// (SDL's dummy driver, software renderer) into contact sheets saved as pictures, so a change to
// a part or a pose can be looked at. The sheets go to $PINFALL_LOOKS_DIR, or the test's temporary
// folder. The pixels are checked too: each character is drawn, and facing left is its mirror image.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/clock.h"
#include "engine/drawable.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/runtime.h"
#include "engine/sdl_backend.h"
#include "engine/skeleton.h"
#include "engine/skeleton_rig.h"

namespace {

using engine::Vec2;

const char* const kCharacters[] = {"Knight", "Princess", "Golbin", "GolbinArcher", "Bug"};
// The castle wall's brick behind the level: the colour characters are seen against.
constexpr engine::Color kBackdrop = engine::Color::Rgb(0x56, 0x66, 0x96);

std::string LooksDir() {
    const char* dir = std::getenv("PINFALL_LOOKS_DIR");
    std::string path = dir && *dir ? std::string(dir) : ::testing::TempDir() + "pinfall_looks";
    std::filesystem::create_directories(path);
    return path + "/";
}

class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) saved = old;
        setenv(name, value, 1);
    }
    ~EnvVar() {
        if (saved)
            setenv(name.c_str(), saved->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::string name;
    std::optional<std::string> saved;
};

// A caption under each cell of a sheet.
class Caption : public engine::Component, public engine::Drawable {
    ENGINE_COMPONENT(Caption)
public:
    std::string text;
    void Draw(engine::Renderer& r) override {
        r.Text(text, GetTransform().Position().XY(), 0.11f, engine::Color::White());
    }
};

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB
    uint32_t At(int x, int y) const { return pixels[size_t(y) * w + x]; }
};

// A sheet of cells, each a character in one pose, drawn once and saved.
class Sheet {
public:
    Sheet(int columns, int rows, float pixelsPerUnit, int cellW, int cellH)
        : columns(columns),
          rows(rows),
          ppu(pixelsPerUnit),
          cellW(cellW),
          cellH(cellH),
          driver("SDL_VIDEODRIVER", "dummy"),
          render("SDL_RENDER_DRIVER", "software"),
          audio("SDL_AUDIODRIVER", "dummy") {
        std::string error;
        backend = engine::MakeSdlBackend({"Pinfall looks", columns * cellW, rows * cellH}, &error);
        EXPECT_NE(backend, nullptr) << error;
        if (!backend) return;
        engine::RuntimeOptions o;
        o.assetsRoot = PINFALL_ASSETS_DIR;
        o.backend = backend.get();
        o.clock = &clock;
        run = std::make_unique<engine::Runtime>(o);
        engine::GameObject* camera = run->CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        auto* cam = camera->AddComponent<engine::Camera>();
        cam->orthographicSize = rows * cellH / ppu / 2;
        cam->backgroundColor = kBackdrop;
        camera->GetTransform().SetPosition({columns * cellW / ppu / 2, -rows * cellH / ppu / 2, 0});
    }
    ~Sheet() {
        run.reset();
        backend.reset();
    }
    bool Ready() const { return run != nullptr; }

    // A character standing in a cell, posed at `time` seconds of `animation` and held there.
    engine::SkeletonAnimation* Place(int column, int row, std::shared_ptr<const engine::SkeletonData> data,
                                     const std::string& animation, float time,
                                     const std::string& skin = "default", bool facingLeft = false,
                                     const std::string& caption = {}) {
        engine::GameObject* g = run->CreateObject(animation);
        g->GetTransform().SetPosition({(column + 0.5f) * cellW / ppu, -(row + 1) * cellH / ppu + 0.3f, 0});
        if (facingLeft) g->GetTransform().SetEulerAngles({0, 180, 0});
        auto* skel = g->AddComponent<engine::SkeletonAnimation>();
        skel->SetSkeletonData(std::move(data));
        skel->SetSkin(skin);
        skel->timeScale = 0;
        if (engine::TrackEntry* e = skel->State()->SetAnimation(0, animation, true)) e->trackTime = time;
        if (!caption.empty()) {
            engine::GameObject* c = run->CreateObject("Caption");
            c->GetTransform().SetPosition(
                {(column + 0.5f) * cellW / ppu, -(row + 1) * cellH / ppu + 0.12f, 0});
            c->AddComponent<Caption>()->text = caption;
        }
        return skel;
    }

    // Draws one frame and saves it; the picture as read back from the saved file.
    Picture Save(const std::string& name) {
        run->Frame(0.02f);
        const std::string bmp = LooksDir() + name + ".bmp";
        EXPECT_TRUE(backend->Screenshot(bmp));
        backend->Screenshot(LooksDir() + name + ".png");
        Picture p;
        SDL_Surface* loaded = SDL_LoadBMP(bmp.c_str());
        EXPECT_NE(loaded, nullptr) << SDL_GetError();
        if (!loaded) return p;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        std::filesystem::remove(bmp);
        if (!s) return p;
        p.w = s->w;
        p.h = s->h;
        p.pixels.resize(size_t(p.w) * p.h);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
                p.pixels[size_t(y) * p.w + x] =
                    static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF;
        SDL_FreeSurface(s);
        return p;
    }

    // How many pixels of a cell differ from the backdrop.
    int Inked(const Picture& p, int column, int row) const {
        const uint32_t back = (uint32_t(kBackdrop.r * 255 + 0.5f) << 16) |
                              (uint32_t(kBackdrop.g * 255 + 0.5f) << 8) | uint32_t(kBackdrop.b * 255 + 0.5f);
        int n = 0;
        for (int y = row * cellH; y < (row + 1) * cellH; ++y)
            for (int x = column * cellW; x < (column + 1) * cellW; ++x)
                if (Differs(p.At(x, y), back, 12)) ++n;
        return n;
    }

    // The share of a cell's pixels that differ from the mirror image of another cell's. Edges
    // rasterise a pixel either way, so a pixel matching a neighbour of its mirror counts as equal.
    double MirrorMismatch(const Picture& p, int column, int mirroredColumn, int row) const {
        int differ = 0, total = 0;
        for (int y = row * cellH; y < (row + 1) * cellH; ++y)
            for (int x = 1; x < cellW - 1; ++x) {
                const uint32_t a = p.At(column * cellW + x, y);
                const int m = mirroredColumn * cellW + (cellW - 1 - x);
                ++total;
                if (Differs(a, p.At(m, y), 40) && Differs(a, p.At(m - 1, y), 40) &&
                    Differs(a, p.At(m + 1, y), 40))
                    ++differ;
            }
        return total ? double(differ) / total : 1;
    }

    static bool Differs(uint32_t a, uint32_t b, int by) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > by) return true;
        return false;
    }

    const int columns, rows;
    const float ppu;
    const int cellW, cellH;

private:
    EnvVar driver, render, audio;
    std::unique_ptr<engine::Backend> backend;
    engine::ManualClock clock;
    std::unique_ptr<engine::Runtime> run;
};

// A rig played on its own, read through a run of the repository's assets.
std::shared_ptr<const engine::SkeletonData> DataFor(const std::string& character) {
    engine::ManualClock clock;
    engine::RuntimeOptions o;
    o.assetsRoot = PINFALL_ASSETS_DIR;
    o.clock = &clock;
    engine::Runtime run(o);
    return engine::SkeletonDataForRig(engine::LoadRigData("Rigs/" + character));
}

// A number from the environment, for looking closer: more moments of each animation.
int EnvNumber(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::max(1, std::atoi(v)) : fallback;
}

// Every pose of every character, four moments of each, six animations to a sheet.
// PINFALL_LOOKS_ONLY=Knight draws one character; PINFALL_LOOKS_MOMENTS=8 draws eight moments.
TEST(CharacterLooks, EveryPoseOfEveryCharacterIsDrawn) {
    const char* only = std::getenv("PINFALL_LOOKS_ONLY");
    for (const char* character : kCharacters) {
        if (only && *only && std::string(only) != character) continue;
        const int kPerSheet = 6, kMoments = EnvNumber("PINFALL_LOOKS_MOMENTS", 4);
        engine::LogCapture rigLogs;
        std::shared_ptr<const engine::SkeletonData> data = DataFor(character);
        ASSERT_TRUE(data) << character << ": " << rigLogs.Text();
        const auto& anims = data->animations;
        for (size_t first = 0; first < anims.size(); first += kPerSheet) {
            const int count = int(std::min<size_t>(kPerSheet, anims.size() - first));
            Sheet sheet(count, kMoments, 110, 240, 200);
            ASSERT_TRUE(sheet.Ready());
            engine::LogCapture logs;
            for (int i = 0; i < count; ++i)
                for (int m = 0; m < kMoments; ++m) {
                    const auto& a = anims[first + i];
                    const float t = a.duration * float(m) / kMoments;
                    sheet.Place(i, m, data, a.name, t, "default", false,
                                m == kMoments - 1 ? a.name : std::string{});
                }
            const std::string name = std::string(character) + "_" + std::to_string(first / kPerSheet + 1);
            Picture p = sheet.Save(name);
            ASSERT_GT(p.w, 0);
            EXPECT_FALSE(logs.Contains(engine::LogLevel::Warning, "")) << name << ": " << logs.Text();
            for (int i = 0; i < count; ++i)
                for (int m = 0; m < kMoments; ++m)
                    EXPECT_GT(sheet.Inked(p, i, m), 2000)
                        << character << " " << anims[first + i].name << " at " << m;
        }
    }
}

// Facing left draws the mirror image of facing right, for every character.
TEST(CharacterLooks, FacingLeftIsTheMirrorImage) {
    const int n = int(std::size(kCharacters));
    Sheet sheet(2, n, 110, 190, 210);
    ASSERT_TRUE(sheet.Ready());
    for (int i = 0; i < n; ++i) {
        auto data = DataFor(kCharacters[i]);
        ASSERT_TRUE(data) << kCharacters[i];
        const std::string pose = data->FindAnimation("Attack") ? "Attack" : data->animations.front().name;
        sheet.Place(0, i, data, pose, 0.3f);
        sheet.Place(1, i, data, pose, 0.3f, "default", true);
    }
    Picture p = sheet.Save("Mirrored");
    ASSERT_GT(p.w, 0);
    for (int i = 0; i < n; ++i) {
        EXPECT_GT(sheet.Inked(p, 0, i), 2000) << kCharacters[i];
        // Not symmetric to begin with: a character facing right differs from its own mirror image.
        EXPECT_GT(sheet.MirrorMismatch(p, 0, 0, i), 0.05) << kCharacters[i];
        EXPECT_LT(sheet.MirrorMismatch(p, 1, 0, i), 0.02) << kCharacters[i];
    }
}

// The hero in every skin, standing with his sword and celebrating, and everyone at phone size.
TEST(CharacterLooks, SkinsAndPhoneSize) {
    auto knight = DataFor("Knight");
    ASSERT_TRUE(knight);
    std::vector<std::string> skins;
    for (const auto& s : knight->rig->skins)
        if (s.name != "default") skins.push_back(s.name);
    ASSERT_FALSE(skins.empty());
    // One window at a time: the window backend owns SDL's font library while it lives.
    {
        const int columns = 7, rows = int((skins.size() + columns - 1) / columns) * 2;
        const int zoom = EnvNumber("PINFALL_LOOKS_ZOOM", 1);
        Sheet sheet(columns, rows, 110.0f * zoom, 165 * zoom, 210 * zoom);
        ASSERT_TRUE(sheet.Ready());
        for (size_t i = 0; i < skins.size(); ++i) {
            const int c = int(i) % columns, r = int(i) / columns * 2;
            sheet.Place(c, r, knight, "Idle_Sword", 0.4f, skins[i], false, skins[i]);
            sheet.Place(c, r + 1, knight, "Win_Sword", 0.5f, skins[i]);
        }
        Picture p = sheet.Save("KnightSkins");
        ASSERT_GT(p.w, 0);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns && size_t(r / 2 * columns + c) < skins.size(); ++c)
                EXPECT_GT(sheet.Inked(p, c, r), 1500) << skins[size_t(r / 2 * columns + c)];
    }

    // 57 pixels to a unit, as on a phone: idle, walking, attacking and dead.
    const char* poses[][4] = {{"Idle_Sword", "Run_Sword", "Attack", "Die"},
                              {"Idle", "Walk", "Rescue", "Die"},
                              {"Idle", "Walk", "Attack", "Die"},
                              {"Idle", "Walk", "Shoot", "Die"},
                              {"Idle", "Crawl", "Bite", "Die"}};
    Sheet phone(4, int(std::size(kCharacters)), 57, 100, 110);
    ASSERT_TRUE(phone.Ready());
    for (int i = 0; i < int(std::size(kCharacters)); ++i) {
        auto data = DataFor(kCharacters[i]);
        ASSERT_TRUE(data);
        for (int j = 0; j < 4; ++j) {
            const engine::AnimationData* a = data->FindAnimation(poses[i][j]);
            ASSERT_TRUE(a) << kCharacters[i] << " " << poses[i][j];
            // The last moment of a death, the lying down.
            phone.Place(j, i, data, a->name, j == 3 ? a->duration * 0.999f : a->duration * 0.4f,
                        i == 0 ? "Knight" : "default");
        }
    }
    phone.Save("PhoneSize");
}

}  // namespace
