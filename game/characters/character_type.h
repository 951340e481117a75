#pragma once
// Which kind of character met which: the hit boxes decide a meeting by this value alone.
// Goblin archers count as goblins.
enum class CharacterType { Golbin = 0, Hero = 1, Princess = 2, Bug = 3 };
