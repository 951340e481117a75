#pragma once
// How each of the game's sounds is made. A recipe fills a signal already sized to the sound's
// length (the catalogue in sound_library.h holds the lengths), mixing from silence.
#include "services/synth/synth.h"

namespace synth {

// Things in the level.
void PinPull(Signal& out);
void ChestClang(Signal& out);
void CoinDrop(Signal& out, int variant);  // 0 to 3: four coins with their own ring and bounce
void SwordSlash(Signal& out);
void GoblinGrunt(Signal& out);
void GoblinDeath(Signal& out);
void BugBite(Signal& out);
void BugSquash(Signal& out);
void MagmaSizzle(Signal& out);
void LavaSplash(Signal& out);
void RockThud(Signal& out);
void KnightFall(Signal& out);
void PrincessCry(Signal& out);
void PrincessSaved(Signal& out);
void FrostCrackle(Signal& out);

// The screens' sounds: jingles, the coin counter, the button click.
void WinFanfare(Signal& out);
void PrincessFanfare(Signal& out);
void LoseStinger(Signal& out);
void HeroTaDa(Signal& out);
void Applause(Signal& out);
void CoinCount(Signal& out);
void Click(Signal& out);

// The two music loops, each exactly a whole number of bars long.
constexpr double kMenuTempo = 120;  // beats a minute
constexpr double kIngameTempo = 90;
constexpr int kMenuBeats = 32;  // eight bars of four
constexpr int kIngameBeats = 32;
constexpr double kMenuLoopSeconds = kMenuBeats * 60.0 / kMenuTempo;
constexpr double kIngameLoopSeconds = kIngameBeats * 60.0 / kIngameTempo;
void MenuLoop(Signal& out);
void IngameLoop(Signal& out);

}  // namespace synth
