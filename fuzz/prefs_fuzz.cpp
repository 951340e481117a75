// The saved profile as a damaged or hand-edited file might hold it. The first byte chooses what
// the rest is: the preference file itself, or the text of one of the saved records ("PD" the
// player, "SD" the settings, "CG" the counters) as the store would hand it to the game.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/saver_data.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "fuzz_session.h"

namespace fs = std::filesystem;

namespace {

// A folder of this process's own: the store moves a damaged file aside next to it.
const fs::path& Scratch() {
    static const fs::path dir =
        fs::temp_directory_path() / ("pinfall_prefs_fuzz_" + std::to_string(getpid()));
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static fuzz_support::SharedRun& run = fuzz_support::Shared();
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0: {
            fs::remove_all(Scratch());
            fs::create_directories(Scratch());
            const fs::path file = Scratch() / "prefs.json";
            if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
                std::fwrite(text.data(), 1, text.size(), f);
                std::fclose(f);
            }
            engine::Prefs prefs(file.string());
            prefs.Load();
            for (const auto& [key, value] : prefs.Entries()) (void)prefs.HasKey(key);
            break;
        }
        default: {
            static const char* const keys[] = {SaverData::KeyPlayer, SaverData::KeySetting,
                                               SaverData::KeyConfig};
            engine::Prefs& store = run.Runtime().GetPrefs();
            store.DeleteAll();
            store.SetString(keys[data[0] % 4 - 1], text);
            SaverData::LoadAll();
            SaverData::UpdateDailyValues();
            (void)SaverData::Heart();
            (void)SaverData::Coin();
            break;
        }
    }
    return 0;
}
