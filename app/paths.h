#pragma once
// Where the game finds its data files and keeps the player's progress.
#include <string>

// $XDG_DATA_HOME/pinfall, else ~/.local/share/pinfall; empty when neither is known.
std::string DefaultDataDir();
// The assets folder installed beside the program, else the source tree's.
std::string DefaultAssetsDir();
// How many levels the assets hold: Levels/Lv_001.json, Lv_002.json … up to the first missing.
int ShippedLevels(const std::string& assetsDir);
