#pragma once
// What each fuzz harness does with one input, kept here so that an input the fuzzer once crashed
// on replays through the very same path as an ordinary test (tests/fixtures/Fuzz/).
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace engine {
class Runtime;
}

// Level text built as a template and held to the level rules; when the game would take it, placed
// as the level manager places a level and stepped `frames` fixed steps, then removed again.
// True when it was placed. With `maxParticles` above 0, a level that pours more particles than
// that is stepped one frame only and `crowded` is set: the level harness keeps such pours out of
// its corpus, where they would soon be most of what it runs (the fixtures replay them whole).
// The level harness's bound: above what any shipped level pours (a test holds it so).
constexpr int kHarnessMaxParticles = 600;
bool ExerciseLevelText(engine::Runtime& runtime, std::string_view text, int frames = 6, int maxParticles = 0,
                       bool* crowded = nullptr);

// A tap script read and, when it parses, played against the run's level 1 for up to `frames`
// steps. True when it was played. The run must hold the shipped levels.
bool ExerciseScriptText(engine::Runtime& runtime, std::string_view text, int frames = 30);

// Saved-profile bytes: the first byte chooses what the rest is (0 the preference file, written
// under `scratch` and loaded; 1, 2, 3 the "PD", "SD", "CG" record as the store would give it).
void ExerciseProfileBytes(engine::Runtime& runtime, const uint8_t* data, size_t size,
                          const std::filesystem::path& scratch);
