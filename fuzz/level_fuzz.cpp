// Level text as anyone might write it: built as a template, held to the level rules, and when the
// game would take it, placed the way the level manager places a level and stepped a few frames.
// Nothing a file says may crash, hang or reach one of the physics solver's assertions.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "engine/text_file.h"
#include "fuzz_session.h"
#include "level/level_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader refuses more than this before anything is parsed.
    if (size > engine::kMaxTemplateBytes) return 0;
    static fuzz_support::SharedRun& run = fuzz_support::Shared();
    engine::Runtime& runtime = run.Runtime();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    engine::AssetFaults faults;
    engine::OwnedTemplate level = runtime.Templates().Parse(text, "Lv_001.json", &faults);
    if (!level) return 0;
    (void)CheckLevelRules(*level, "Lv_001.json", "Lv_001", LevelRules::All);
    if (!CheckLevelRules(*level, "Lv_001.json", "Lv_001", LevelRules::Playable).empty()) return 0;

    engine::GameObject* placed = runtime.Instantiate(*level, engine::Vec3{0, -0.15f, 0}, engine::Quat{});
    if (!placed) return 0;
    placed->GetTransform().SetLocalScale(engine::Vec3::One() * 0.95f);
    for (int i = 0; i < 6; ++i) runtime.Frame(runtime.GetTime().fixedDeltaTime);
    runtime.DestroyImmediate(placed);
    runtime.Frame(runtime.GetTime().fixedDeltaTime);
    return 0;
}
