// Tap scripts as anyone might write them: read, and when they parse, played against the first
// shipped level for a few frames, every tap and swipe going through the camera to the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime.h"
#include "engine/text_file.h"
#include "fuzz_session.h"
#include "level_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > engine::kMaxScriptBytes) return 0;
    static fuzz_support::SharedRun& run = fuzz_support::Shared();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<PlayStep> steps;
    std::string error;
    if (!ParsePlayScript(text, steps, &error)) return 0;

    LevelPlayer player(run.Runtime());
    if (!player.Load(1, &error)) __builtin_trap();  // the shipped level must always load
    if (!player.SetScript(std::move(steps), &error)) return 0;
    // The first steps only: a script's later seconds are more of the same.
    for (int i = 0; i < 30 && !player.Ended(); ++i) player.Frame(run.Runtime().GetTime().fixedDeltaTime);
    return 0;
}
