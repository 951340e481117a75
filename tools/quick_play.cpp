/*
 * Polls the keyboard once per update and hands level changes to the level manager, doing nothing
 * when there is no manager; restarting and going back also need a level in place.
 */
#include "quick_play.h"

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/key.h"
#include "engine/runtime.h"
#include "level/level_manager.h"

void QuickPlay::Restart() {
    if (LevelManager* levels = LevelManager::Instance(); levels && levels->LevelGo())
        levels->LoadLevel(-1, true, false);
}

void QuickPlay::Next() {
    // The registry ends at the last level that ships: past it the last one comes again.
    if (LevelManager* levels = LevelManager::Instance()) levels->NextLevel();
}

void QuickPlay::Previous() {
    if (LevelManager* levels = LevelManager::Instance(); levels && levels->LevelGo()) levels->PreviousLevel();
}

void QuickPlay::Update() {
    const engine::Input& input = GetGameObject().GetRuntime().GetInput();
    if (input.GetKeyDown(engine::Key::Escape)) {
        if (quit) quit();
        // Escape ends the update even when no quit callback was given, so a level key pressed with
        // it is ignored.
        return;
    }
    if (!levelKeys) return;
    if (input.GetKeyDown(engine::Key::R)) Restart();
    if (input.GetKeyDown(engine::Key::N)) Next();
    if (input.GetKeyDown(engine::Key::P)) Previous();
}
