// Level text as anyone might write it: built as a template, held to the level rules, and when the
// game would take it, placed the way the level manager places a level and stepped a few frames.
// Nothing a file says may crash, hang or reach one of the physics solver's assertions.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/text_file.h"
#include "fuzz_session.h"
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader refuses more than this before anything is parsed.
    if (size > engine::kMaxTemplateBytes) return 0;
    // A pour of thousands costs seconds under the sanitizers and is cheap to write: kept, such
    // inputs would soon be most of the corpus. Whatever a shipped level pours still runs whole, and
    // the crowded fixtures are stepped whole by the ordinary tests.
    bool crowded = false;
    ExerciseLevelText(fuzz_support::Shared().Runtime(), {reinterpret_cast<const char*>(data), size}, 6,
                      kHarnessMaxParticles, &crowded);
    return crowded ? -1 : 0;
}
