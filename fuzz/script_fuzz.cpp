// Tap scripts as anyone might write them: read, and when they parse, played against the first
// shipped level for a few frames, every tap and swipe going through the camera to the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/text_file.h"
#include "fuzz_session.h"
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > engine::kMaxScriptBytes) return 0;
    ExerciseScriptText(fuzz_support::Shared().Runtime(), {reinterpret_cast<const char*>(data), size});
    return 0;
}
