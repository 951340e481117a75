// The saved profile as a damaged or hand-edited file might hold it: the preference file itself,
// or the text of one of the saved records as the store would hand it to the game.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_session.h"
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("pinfall_prefs_fuzz_" + std::to_string(getpid()));
    ExerciseProfileBytes(fuzz_support::Shared().Runtime(), data, size, scratch);
    return 0;
}
