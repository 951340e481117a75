/*
 * Holds the catalogue of sounds and turns an entry into finished samples. A caller finds an entry
 * by name or walks the whole table, then renders it: a signal of the entry's length is filled by
 * its function, faded if it doesn't loop, scaled to its peak and, for Render, converted to 16
 * bits. Nothing is cached, so each render does the full work again.
 */
#include "services/synth/sound_library.h"

#include "services/synth/recipes.h"

namespace synth {

namespace {
// Peaks are set by ear for balance: jingles and hits up front, textures and the click behind,
// the music well under the effects so the two can sound together without clipping.
constexpr Recipe kLibrary[] = {
    {"winFanfare", 2.3, 0.72f, false, WinFanfare},
    {"princessFanfare", 2.6, 0.72f, false, PrincessFanfare},
    {"loseStinger", 2.3, 0.68f, false, LoseStinger},
    {"heroTaDa", 1.2, 0.7f, false, HeroTaDa},
    {"knightFall", 0.9, 0.7f, false, KnightFall},
    {"swordSlash", 0.55, 0.75f, false, SwordSlash},
    {"coinDrop1", 0.5, 0.5f, false, [](Signal& s) { CoinDrop(s, 0); }},
    {"coinDrop2", 0.5, 0.5f, false, [](Signal& s) { CoinDrop(s, 1); }},
    {"coinDrop3", 0.5, 0.5f, false, [](Signal& s) { CoinDrop(s, 2); }},
    {"coinDrop4", 0.5, 0.5f, false, [](Signal& s) { CoinDrop(s, 3); }},
    {"magmaSizzle", 0.7, 0.6f, false, MagmaSizzle},
    {"lavaSplash", 0.8, 0.6f, false, LavaSplash},
    {"rockThud", 0.7, 0.75f, false, RockThud},
    {"princessCry", 0.55, 0.45f, false, PrincessCry},
    {"princessSaved", 1.4, 0.6f, false, PrincessSaved},
    {"chestClang", 0.8, 0.7f, false, ChestClang},
    {"pinPull", 0.35, 0.6f, false, PinPull},
    {"goblinDeath", 0.9, 0.7f, false, GoblinDeath},
    {"goblinGrunt", 0.55, 0.7f, false, GoblinGrunt},
    {"bugSquash", 0.5, 0.6f, false, BugSquash},
    {"bugBite", 0.4, 0.6f, false, BugBite},
    {"applause", 2.0, 0.55f, false, Applause},
    {"coinCount", 0.3, 0.45f, false, CoinCount},
    {"frostCrackle", 0.9, 0.55f, false, FrostCrackle},
    {"click", 0.08, 0.35f, false, Click},
    {"menuLoop", kMenuLoopSeconds, 0.42f, true, MenuLoop},
    {"ingameLoop", kIngameLoopSeconds, 0.38f, true, IngameLoop},
};
}  // namespace

// The span views a static table, so it and pointers to its entries stay valid for the whole run.
std::span<const Recipe> Library() {
    return kLibrary;
}

// Compares the text exactly, case included; an unknown name gives null, which the caller must
// check.
const Recipe* FindRecipe(std::string_view name) {
    for (const Recipe& r : kLibrary)
        if (name == r.name) return &r;
    return nullptr;
}

Signal RenderSignal(const Recipe& recipe) {
    Signal s(recipe.SampleCount());
    recipe.make(s);
    // A loop is left alone because a fade would put a dip at its seam.
    if (!recipe.loop) s.FadeEdges(0.002, 0.012);
    // Comes last so the peak is measured after the fades. Gains inside a recipe therefore set only
    // the balance between its parts; overall loudness comes from the table. A silent signal stays
    // silent.
    s.Normalize(recipe.peak);
    return s;
}

std::vector<int16_t> Render(const Recipe& recipe) {
    return RenderSignal(recipe).Pcm();
}

}  // namespace synth
