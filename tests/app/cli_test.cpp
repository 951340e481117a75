// The pinfall executable, run as a player or a CI script would run it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "run_pinfall.h"

namespace fs = std::filesystem;

namespace {

using RunResult = pinfall_run::Result;

std::string ReadFile(const fs::path& p) {
    return pinfall_run::ReadAll(p);
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("pinfall_cli_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "home");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the binary with a clean environment: no display, dummy sound, HOME in the test folder.
    // `env` adds or replaces variables; an empty value removes one.
    RunResult Run(const std::vector<std::string>& args, std::map<std::string, std::string> env = {},
                  int terminateAfterMs = -1) {
        return pinfall_run::Run(dir, args, env, terminateAfterMs);
    }

    // The window on a machine with no display, as its owner would run it: SDL's dummy driver,
    // and its software renderer so that a picture is the same on every machine. Only tests that
    // need a window use this; what a player without a display sees is tested without it.
    RunResult RunOffscreen(std::vector<std::string> args, std::map<std::string, std::string> env = {},
                           int terminateAfterMs = -1) {
        env.emplace("SDL_VIDEODRIVER", "dummy");
        env.emplace("SDL_RENDER_DRIVER", "software");
        return Run(args, env, terminateAfterMs);
    }

    fs::path dir;
};

size_t Lines(const std::string& s) {
    return size_t(std::count(s.begin(), s.end(), '\n'));
}

TEST_F(CliTest, HelpGoesToStdoutAndNamesTheCommands) {
    for (const char* flag : {"--help", "-h"}) {
        RunResult r = Run({flag});
        EXPECT_EQ(r.exitCode, 0) << flag;
        EXPECT_EQ(r.err, "") << flag;
        EXPECT_EQ(r.out.rfind("Usage: pinfall", 0), 0u) << r.out;
        for (const char* word : {"--data-dir", "--assets", "--screenshot", "--frames", "--debug", "play",
                                 "check-levels", "profile"})
            EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
    // Help wins over anything after it, as the usual tools do.
    EXPECT_EQ(Run({"--help", "--bogus"}).exitCode, 0);
}

// Each command's own help: its usage line and every option it takes, and nothing on stderr.
TEST_F(CliTest, EachCommandHasItsOwnHelp) {
    struct Case {
        std::vector<std::string> args;
        std::vector<const char*> names;
    };
    const Case cases[] = {
        {{"play", "--help"},
         {"--level", "--headless", "--script", "--seconds", "--seed", "--screenshot", "--frames", "\"tap\""}},
        {{"profile", "-h"}, {"--data-dir", "--set", "--json"}},
        {{"check-levels", "--help"}, {"FILE|DIR"}},
        // Help after a command's options is still that command's, even after a wrong value.
        {{"play", "--level", "1", "--help"}, {"--headless"}},
        {{"play", "--level", "0", "-h"}, {"--headless"}},
    };
    for (const Case& c : cases) {
        RunResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args[0];
        EXPECT_EQ(r.err, "") << c.args[0];
        EXPECT_EQ(r.out.rfind("Usage: pinfall " + c.args[0] + " ", 0), 0u) << r.out;
        for (const char* name : c.names)
            EXPECT_NE(r.out.find(name), std::string::npos) << c.args[0] << ": " << name;
    }
}

TEST_F(CliTest, VersionPrintsNameVersionAndIdentifier) {
    RunResult r = Run({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "pinfall " PINFALL_EXPECTED_VERSION " (" PINFALL_EXPECTED_APP_ID ")\n");
    EXPECT_EQ(r.err, "");

    r = Run({"--version"}, {{"PINFALL_APP_ID", "com.example.knight"}});
    EXPECT_EQ(r.out, "pinfall " PINFALL_EXPECTED_VERSION " (com.example.knight)\n");
}

TEST_F(CliTest, CommandLineMistakesExitTwoWithOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--frames"}, "needs a value"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--frames=-3"}, "--frames"},
        {{"--data-dir="}, "needs a value"},
        {{"--data-dir=", "profile"}, "needs a value"},
        {{"--version=2"}, "option '--version' takes no value"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"play", "--help=yes"}, "pinfall: play: option '--help' takes no value"},
        {{"--assets", "/nonexistent/pinfall-assets"}, "no assets folder"},
        {{"dance"}, "unknown command 'dance'"},
        {{"play"}, "pinfall: play: --level is required"},
        {{"play", "--level", "1", "--headless=no"}, "option '--headless' takes no value"},
        {{"check-levels", "--all"}, "pinfall: check-levels: unknown option '--all'"},
        {{"profile", "--level", "3"}, "pinfall: profile: unknown option '--level'"},
        {{"profile", "--set"}, "pinfall: profile: option '--set' needs a value"},
        {{"--screenshot", "a.png", "play", "--level", "1"}, "for the window"},
        {{"--debug", "profile"}, "for the window"},
        {{"--debug=yes"}, "option '--debug' takes no value"},
        // The program's option, though given with a command: the line names no command.
        {{"--frames", "0", "play", "--level", "1"}, "pinfall: --frames: expected a whole number"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (auto& a : c.args) shown += a + " ";
        RunResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_EQ(Lines(r.err), 1u) << shown << "\n" << r.err;
        EXPECT_EQ(r.err.rfind("pinfall: ", 0), 0u) << shown << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << shown << "\n" << r.err;
    }
}

// As a player without a display starts it: no DISPLAY, no WAYLAND_DISPLAY and no driver chosen.
TEST_F(CliTest, WithoutADisplayItSaysSoInOneLineAndExitsOne) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"play", "--level", "1"}}) {
        const std::string shown = args.empty() ? "pinfall" : "pinfall " + args[0];
        const auto started = std::chrono::steady_clock::now();
        // Asked to close after 2 s: a game that found no display has long gone by then.
        RunResult r = Run(args, {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, 2000);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_EQ(r.exitCode, 1) << shown << "\n" << r.err;
        EXPECT_LT(seconds, 2.0) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_EQ(Lines(r.err), 1u) << shown << "\n" << r.err;
        EXPECT_EQ(r.err.rfind("pinfall: ", 0), 0u) << shown << "\n" << r.err;
        EXPECT_NE(r.err.find("display"), std::string::npos) << shown << "\n" << r.err;
    }
}

// Saving a setting makes the data folder, so that is where it shows.
TEST_F(CliTest, DataFolderFollowsXdgThenHomeThenTheOption) {
    struct Case {
        std::map<std::string, std::string> env;
        std::vector<std::string> args;
        fs::path expected;
    };
    fs::path home = dir / "home";
    const Case cases[] = {
        {{{"XDG_DATA_HOME", (dir / "xdg").string()}}, {}, dir / "xdg" / "pinfall"},
        // A relative XDG_DATA_HOME is not to be trusted: the home default applies.
        {{{"XDG_DATA_HOME", "relative/place"}}, {}, home / ".local" / "share" / "pinfall"},
        {{}, {"--data-dir", (dir / "chosen" / "deep").string()}, dir / "chosen" / "deep"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"profile", "--set", "music=on"});
        RunResult r = Run(args, c.env);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(fs::exists(c.expected / "prefs.json")) << c.expected;
        fs::remove_all(home / ".local");
    }
}

// SDL turns SIGTERM into the same quit event as closing the window. The dummy driver gives the
// window to close on a machine without a display.
TEST_F(CliTest, ClosingTheWindowEndsTheGameCleanly) {
    RunResult r = RunOffscreen({"--data-dir", (dir / "d").string()}, {}, 700);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("[E]"), std::string::npos) << r.err;
}

// Text is only drawn in a window, hence the dummy driver; the home screen after the logo has some.
TEST_F(CliTest, RunsOnWithoutASoundDeviceOrTheChosenFont) {
    RunResult r = RunOffscreen({"--frames", "240"}, {{"SDL_AUDIODRIVER", "no-such-driver"},
                                                     {"PINFALL_FONT", (dir / "missing.ttf").string()}});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // One line each, not one a frame.
    auto count = [&](const std::string& what) {
        size_t n = 0;
        for (size_t at = r.err.find(what); at != std::string::npos; at = r.err.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("playing silently"), 1u) << r.err;
    EXPECT_EQ(count("PINFALL_FONT"), 1u) << r.err;
}

// ---- the picture ------------------------------------------------------------------------------

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const { return rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3; }
};

uint32_t Le(const std::string& s, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | uint8_t(s[at + size_t(i)]);
    return v;
}
uint32_t Be(const std::string& s, size_t at) {
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
           uint32_t(uint8_t(s[at + 2])) << 8 | uint8_t(s[at + 3]);
}

std::optional<Picture> ReadBmp(const std::string& s) {
    if (s.size() < 54 || s.compare(0, 2, "BM") != 0 || Le(s, 28, 2) != 24) return std::nullopt;
    Picture p;
    p.width = int(Le(s, 18, 4));
    p.height = int(Le(s, 22, 4));
    size_t stride = (size_t(p.width) * 3 + 3) & ~size_t(3), offset = Le(s, 10, 4);
    if (s.size() < offset + stride * size_t(p.height)) return std::nullopt;
    p.rgb.resize(size_t(p.width) * size_t(p.height) * 3);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            size_t src = offset + stride * size_t(p.height - 1 - y) + size_t(x) * 3;
            uint8_t* d = p.rgb.data() + (size_t(y) * size_t(p.width) + size_t(x)) * 3;
            d[0] = uint8_t(s[src + 2]);
            d[1] = uint8_t(s[src + 1]);
            d[2] = uint8_t(s[src]);
        }
    return p;
}

// Reads the PNGs the game writes: 8-bit RGB in stored deflate blocks. Checks every CRC-free
// structural field a decoder would, so a broken file fails here and not in someone's viewer.
std::optional<Picture> ReadStoredPng(const std::string& s) {
    if (s.size() < 8 || s.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
    Picture p;
    std::string z;
    bool ended = false;
    for (size_t at = 8; at + 12 <= s.size();) {
        uint32_t len = Be(s, at);
        std::string type = s.substr(at + 4, 4);
        if (at + 12 + len > s.size()) return std::nullopt;
        if (type == "IHDR") {
            p.width = int(Be(s, at + 8));
            p.height = int(Be(s, at + 12));
            if (s[at + 16] != 8 || s[at + 17] != 2) return std::nullopt;
        } else if (type == "IDAT") {
            z += s.substr(at + 8, len);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + len;
    }
    if (!ended || z.size() < 6 || uint8_t(z[0]) != 0x78) return std::nullopt;
    std::string raw;
    size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > z.size()) return std::nullopt;
        uint8_t head = uint8_t(z[at]);
        last = head & 1;
        if ((head >> 1) != 0) return std::nullopt;  // only stored blocks
        uint32_t n = Le(z, at + 1, 2);
        if ((n ^ Le(z, at + 3, 2)) != 0xFFFF || at + 5 + n > z.size()) return std::nullopt;
        raw += z.substr(at + 5, n);
        at += 5 + n;
    }
    size_t row = size_t(p.width) * 3;
    if (raw.size() != (row + 1) * size_t(p.height)) return std::nullopt;
    for (int y = 0; y < p.height; ++y) {
        if (raw[(row + 1) * size_t(y)] != 0) return std::nullopt;
        auto begin = raw.begin() + std::ptrdiff_t((row + 1) * size_t(y) + 1);
        p.rgb.insert(p.rgb.end(), begin, begin + std::ptrdiff_t(row));
    }
    return p;
}

TEST_F(CliTest, ThePlainGameOpensOnTheHomeScreenAfterTheLogoTheSameInBothFormats) {
    fs::path bmp = dir / "shot.bmp", png = dir / "shot.png";
    RunResult a =
        RunOffscreen({"--frames", "300", "--screenshot", bmp.string(), "--data-dir", (dir / "d").string()});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    RunResult b =
        RunOffscreen({"--frames", "300", "--screenshot", png.string(), "--data-dir", (dir / "e").string()});
    ASSERT_EQ(b.exitCode, 0) << b.err;

    auto pb = ReadBmp(ReadFile(bmp));
    auto pp = ReadStoredPng(ReadFile(png));
    ASSERT_TRUE(pb) << "not a 24-bit BMP";
    ASSERT_TRUE(pp) << "not a readable PNG";
    EXPECT_EQ(pb->width, 540);
    EXPECT_EQ(pb->height, 960);
    // Fixed frame times and the software renderer: two runs give the same frame.
    EXPECT_EQ(pb->width, pp->width);
    EXPECT_EQ(pb->height, pp->height);
    EXPECT_TRUE(pb->rgb == pp->rgb) << "the two runs drew different pictures";

    const Picture& p = *pb;
    // The home screen covers the window: nowhere the empty clear colour or the camera's own dark
    // colour (#141726), not even in a band at an edge.
    auto isEmpty = [](const uint8_t* c) {
        const bool clear = c[0] < 20 && c[1] < 20 && c[2] < 30;
        const bool cameraBack = std::abs(c[0] - 20) < 8 && std::abs(c[1] - 23) < 8 && std::abs(c[2] - 38) < 8;
        return clear || cameraBack;
    };
    for (int y = 0; y < p.height; y += 8) {
        int empty = 0;
        for (int x = 0; x < p.width; x += 10) empty += isEmpty(p.At(x, y));
        EXPECT_EQ(empty, 0) << "row " << y << " shows what lies behind the home screen";
    }
    // The green play button in the lower middle of the screen.
    int green = 0;
    for (int y = p.height * 55 / 100; y < p.height * 80 / 100; ++y)
        for (int x = p.width / 4; x < p.width * 3 / 4; ++x) {
            const uint8_t* c = p.At(x, y);
            green += c[1] > 150 && c[0] < 110 && c[2] < 90;
        }
    EXPECT_GT(green, 5000) << "no play button";
}

TEST_F(CliTest, ScreenshotToAnUnwritablePlaceFails) {
    RunResult r = RunOffscreen({"--frames", "2", "--screenshot", (dir / "missing" / "shot.png").string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot save the screenshot"), std::string::npos) << r.err;
}

}  // namespace
