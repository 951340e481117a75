/*
 * Feeds one fuzzer input at a time through the game's own parsing and play code, inside a runtime
 * the caller supplies. Level text is parsed, held to the level rules, placed and stepped; a tap
 * script is parsed and played on level 1; profile bytes are loaded either from a preference file
 * or from a saved record. The boolean results tell whether an input got as far as being played,
 * not whether the play went well.
 */
#include "fuzz_targets.h"

#include <cstdio>
#include <string>
#include <vector>

#include "data/saver_data.h"
#include "engine/game_object.h"
#include "engine/particles.h"
#include "engine/prefs.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "level/level_rules.h"
#include "level_player.h"

namespace fs = std::filesystem;

bool ExerciseLevelText(engine::Runtime& runtime, std::string_view text, int frames, int maxParticles,
                       bool* crowded) {
    // Cleared ahead of the early returns, so a rejected input cannot leave the caller with an old
    // true.
    if (crowded) *crowded = false;
    engine::AssetFaults faults;
    engine::OwnedTemplate level = runtime.Templates().Parse(text, "Lv_001.json", &faults);
    if (!level) return false;
    (void)CheckLevelRules(*level, "Lv_001.json", "Lv_001", LevelRules::All);
    // The full rule set above is run for its own sake and its result dropped; what turns an input
    // away is a fault among the Playable rules.
    if (!CheckLevelRules(*level, "Lv_001.json", "Lv_001", LevelRules::Playable).empty()) return false;
    // Where and how large the level manager places a level.
    engine::GameObject* placed = runtime.Instantiate(*level, engine::Vec3{0, -0.15f, 0}, engine::Quat{});
    if (!placed) return false;
    placed->GetTransform().SetLocalScale(engine::Vec3::One() * 0.95f);
    const float step = runtime.GetTime().fixedDeltaTime;
    for (int i = 0; i < frames; ++i) {
        runtime.Frame(step);
        // The pours are made as the level starts, in the first frame.
        const engine::ParticleWorld* particles = engine::ParticleWorld::Find(runtime);
        // The count is compared after each frame and the limit itself is allowed: with 600, a
        // count of 600 goes on and 601 stops. A limit of 0 turns the test off. Stopping here still
        // leads to the clean-up and a true result.
        if (maxParticles > 0 && particles && particles->Count() > maxParticles) {
            if (crowded) *crowded = true;
            break;
        }
    }
    // Removed while its template is still alive, then one more frame runs without the level.
    runtime.DestroyImmediate(placed);
    runtime.Frame(step);
    return true;
}

bool ExerciseScriptText(engine::Runtime& runtime, std::string_view text, int frames) {
    std::vector<PlayStep> steps;
    std::string error;
    if (!ParsePlayScript(text, steps, &error)) return false;
    LevelPlayer player(runtime);
    // The shipped first level always loads; a run where it does not is no place for this.
    if (!player.Load(1, &error) || !player.SetScript(std::move(steps), &error)) return false;
    const float step = runtime.GetTime().fixedDeltaTime;
    for (int i = 0; i < frames && !player.Ended(); ++i) player.Frame(step);
    return true;
}

void ExerciseProfileBytes(engine::Runtime& runtime, const uint8_t* data, size_t size,
                          const fs::path& scratch) {
    // Needed before the first byte is read. A single byte is enough, and gives an empty text.
    if (size == 0) return;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // A first byte of 5 gives 1, which picks the first key below; 4 gives 0, the preference file.
    const int what = data[0] % 4;
    if (what == 0) {
        // The store moves a damaged file aside beside it: each input starts in an empty folder.
        std::error_code ec;
        // The whole folder is erased, so the caller must pass one that holds nothing else. The
        // error_code overloads report a failure without throwing.
        fs::remove_all(scratch, ec);
        fs::create_directories(scratch, ec);
        const fs::path file = scratch / "prefs.json";
        if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        engine::Prefs prefs(file.string());
        prefs.Load();
        for (const auto& entry : prefs.Entries()) (void)prefs.HasKey(entry.first);
        return;
    }
    static const char* const keys[] = {SaverData::KeyPlayer, SaverData::KeySetting, SaverData::KeyConfig};
    engine::Prefs& store = runtime.GetPrefs();
    // Wipes the runtime's store, so a record left by an earlier input cannot mix with this one.
    store.DeleteAll();
    store.SetString(keys[what - 1], text);
    SaverData::LoadAll();
    SaverData::UpdateDailyValues();
    (void)SaverData::Heart();
    (void)SaverData::Coin();
    (void)SaverData::LevelUnlocked();
}
