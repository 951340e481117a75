// SVG pictures become pixels with straight alpha, ready for a renderer that blends that way.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/sprite.h"

namespace {

using engine::Sprite;

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(PINFALL_FIXTURES_DIR) + "/Sprites/Test/" + name + ".svg");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Argb {
    int a, r, g, b;
};
Argb At(const std::vector<uint32_t>& px, int w, int x, int y) {
    uint32_t p = px[size_t(y) * size_t(w) + size_t(x)];
    return {int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

TEST(SpriteRaster, DrawsTheDocumentWithStraightAlpha) {
    std::string error;
    auto dot = Sprite::FromSvg("Dot", Fixture("Dot"), &error);
    ASSERT_NE(dot, nullptr) << error;
    EXPECT_EQ(dot->Size(), engine::Vec2(40, 40));

    std::vector<uint32_t> px;
    ASSERT_TRUE(dot->Rasterise(80, 80, px));
    ASSERT_EQ(px.size(), 80u * 80u);
    EXPECT_EQ(dot->Rasterisations(), 1);

    Argb centre = At(px, 80, 40, 40);
    EXPECT_EQ(centre.a, 255);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0xD0);
    EXPECT_EQ(centre.b, 0);

    EXPECT_EQ(At(px, 80, 0, 0).a, 0);  // outside the disc nothing is drawn

    // A quarter-opaque square keeps its full colour: premultiplied it would read (0, 32, 64).
    Argb faint = At(px, 80, 76, 76);
    EXPECT_NEAR(faint.a, 64, 1);
    EXPECT_NEAR(faint.r, 0, 2);
    EXPECT_NEAR(faint.g, 128, 3);
    EXPECT_NEAR(faint.b, 255, 3);

    // The disc's anti-aliased rim is yellow at partial opacity, not a darker yellow. (A row off
    // the middle, where the rim does not fall on a pixel boundary.)
    constexpr int kRow = 20;
    int rims = 0;
    for (int x = 0; x < 40; ++x) {
        Argb p = At(px, 80, x, kRow);
        if (p.a <= 16 || p.a >= 240) continue;
        ++rims;
        EXPECT_NEAR(p.r, 255, 6) << "x " << x;
        EXPECT_NEAR(p.g, 0xD0, 6) << "x " << x;
    }
    EXPECT_GT(rims, 0);
    // Clear pixels beside the rim carry its colour, so filtering toward them does not darken it.
    for (int x = 0; x < 40; ++x) {
        Argb p = At(px, 80, x, kRow), next = At(px, 80, x + 1, kRow);
        if (p.a == 0 && next.a > 0) {
            EXPECT_GT(p.r, 200) << "x " << x;
            break;
        }
    }
}

TEST(SpriteRaster, StretchesToAnyPixelSize) {
    auto flag = Sprite::FromSvg("Flag", Fixture("Flag"));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->Size(), engine::Vec2(100, 50));
    // Squeezed into a square the halves stay side by side and the band stays on top.
    std::vector<uint32_t> px;
    ASSERT_TRUE(flag->Rasterise(20, 20, px));
    Argb left = At(px, 20, 5, 15), right = At(px, 20, 15, 15), top = At(px, 20, 10, 1);
    EXPECT_EQ(left.r, 255);
    EXPECT_EQ(left.b, 0);
    EXPECT_EQ(right.b, 255);
    EXPECT_EQ(right.r, 0);
    EXPECT_EQ(top.g, 255);
    EXPECT_FALSE(flag->Rasterise(0, 20, px));
}

TEST(SpriteRaster, RefusesTextThatIsNoPicture) {
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"not XML", "hello"},
        {"not SVG", "{\"layers\": []}"},
        {"no size", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Sprite::FromSvg("Bad", c.text, &error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // Each picture has its own serial, even if it reuses a freed one's memory.
    auto a = Sprite::FromSvg("A", Fixture("Dot"));
    uint64_t first = a->Serial();
    a.reset();
    auto b = Sprite::FromSvg("B", Fixture("Dot"));
    EXPECT_NE(b->Serial(), first);
}

}  // namespace
