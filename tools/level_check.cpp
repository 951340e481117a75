#include "level_check.h"

#include <filesystem>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/templates.h"
#include "engine/text_file.h"

std::vector<LevelFault> CheckLevelText(engine::Runtime& runtime, std::string_view text,
                                       const std::string& file) {
    std::vector<LevelFault> faults;
    const std::string stem = std::filesystem::path(file).stem().string();
    if (!IsLevelFileStem(stem))
        faults.push_back({file, "(file name)",
                          "expected Lv_ and the level's number in at least three digits (Lv_001.json), got " +
                              engine::Quoted(std::filesystem::path(file).filename().string())});

    // Built for this check alone and dropped on return, so checking many files keeps nothing.
    engine::AssetFaults formatFaults;
    engine::OwnedTemplate built = runtime.Templates().Parse(text, file, &formatFaults);
    if (!built) {
        for (engine::AssetFault& f : formatFaults)
            faults.push_back(
                {file, f.jsonPath.empty() ? "(root)" : std::move(f.jsonPath), std::move(f.what)});
        return faults;
    }
    for (LevelFault& f : CheckLevelRules(*built, file, stem)) faults.push_back(std::move(f));
    return faults;
}

std::vector<LevelFault> CheckLevelFile(engine::Runtime& runtime, const std::string& path) {
    engine::FileReadError error;
    std::optional<std::string> text = engine::ReadTextFile(path, engine::kMaxTemplateBytes, &error);
    if (!text) return {{path, "(file)", error.what}};
    return CheckLevelText(runtime, *text, path);
}
