#pragma once
// Instruments built on the synthesiser, shared by the effects, the jingles and the music. Each
// returns one note or hit as a signal of the length asked for, starting at its onset.
#include <cstdint>
#include <initializer_list>

#include "services/synth/synth.h"

namespace synth {

// One partial of a struck body: its frequency as a multiple of the note, its level and how fast
// it dies away (seconds to fall to 1/e).
struct Partial {
    double ratio, gain, tau;
};
Signal Bell(double hz, double seconds, std::initializer_list<Partial> partials, double attack = 0.001);

// A brass note: detuned saws through a filter that opens with the breath, vibrato on long notes.
Signal Brass(double hz, double hold, double seconds, double brightness, uint32_t seed);

// A voice through three formant filters, its pitch and vowel gliding from one end to the other.
struct Vowel {
    double f1, f2, f3;
};
struct VoiceShape {
    double pitchFrom, pitchTo;
    Vowel from, to;
    double growl = 0;     // 0..1: a rough, beating throat
    double breath = 0.1;  // 0..1: noise through the same formants
    double attack = 0.02;
    double release = 0.1;  // seconds of fade at the end
    double vibrato = 0;    // depth as a fraction of the pitch, at about 6 Hz
};
Signal Voice(const VoiceShape& shape, double seconds, uint32_t seed);

// A sine whose pitch drops from `fromHz` to `toHz` as it dies: the body of every thud and kick.
Signal Thump(double fromHz, double toHz, double seconds, double tau, double drop = 0.04);

// Noise through a band-pass whose centre glides from `fromHz` to `toHz` (exponentially), with
// a quick attack and an exponential decay.
Signal NoiseSweep(double fromHz, double toHz, double q, double seconds, double attack, double tau,
                  uint32_t seed);

// One pair of hands.
Signal Clap(uint32_t seed, double centreHz = 1400);

// Drums for the music.
Signal Kick(double level = 1);
Signal Snare(uint32_t seed);
Signal Hat(double seconds, uint32_t seed);
Signal Shaker(uint32_t seed);

// A mallet on a wooden bar: warm fundamental, a quick bright overtone.
Signal Marimba(double hz, double seconds);
// A soft sustained chord tone: slow attack, warm detuned triangles through a gentle filter.
Signal Pad(double hz, double hold, double seconds, uint32_t seed);
// A breathy flute-like lead with a slow vibrato.
Signal Flute(double hz, double hold, double seconds, uint32_t seed);
// A round plucked bass: sine and a little triangle with a short decay.
Signal Bass(double hz, double hold, double seconds);

}  // namespace synth
