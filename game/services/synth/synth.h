#pragma once
// The small synthesiser every sound of the game is made with: oscillators, envelopes, seeded
// noise, filters, a plucked string and a room, mixed as floats and written as 16-bit mono at
// 44.1 kHz. Everything is deterministic: the same recipe gives the same samples on every run.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Whole samples in `seconds`, rounded.
size_t Samples(double seconds);
// The frequency of a MIDI note number (69 is A4, 440 Hz).
double NoteHz(double midi);

// A mono signal of floats, full scale ±1.
class Signal {
public:
    Signal() = default;
    explicit Signal(size_t samples) : data(samples, 0.0f) {}
    static Signal Seconds(double seconds) { return Signal(Samples(seconds)); }

    size_t Size() const { return data.size(); }
    double Length() const { return double(data.size()) / kRate; }
    float& operator[](size_t i) { return data[i]; }
    float operator[](size_t i) const { return data[i]; }
    float* begin() { return data.data(); }
    float* end() { return data.data() + data.size(); }
    const float* begin() const { return data.data(); }
    const float* end() const { return data.data() + data.size(); }

    // Adds `other` starting at sample `at`; what falls past the end is dropped.
    void Mix(const Signal& other, size_t at, float gain = 1);
    // The same, what falls past the end coming round to the start: how a loop keeps the tails of
    // its last notes, so it joins itself without a seam.
    void MixWrapped(const Signal& other, size_t at, float gain = 1);
    void Gain(float gain);
    float Peak() const;
    // Scales so the loudest sample reaches `peak` (a silent signal stays silent).
    void Normalize(float peak);
    // Short ramps from and to silence, so a one-shot sound starts and ends without a click.
    void FadeEdges(double inSeconds, double outSeconds);
    // Rounded to 16 bits; anything past full scale is held there.
    std::vector<int16_t> Pcm() const;

private:
    std::vector<float> data;
};

// White noise in [-1, 1) from a seeded xorshift generator.
class Noise {
public:
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next();
    // Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * (Next() * 0.5f + 0.5f); }

private:
    uint32_t state;
};

// sin(2π t) for a phase t in turns, quick and accurate enough for 16-bit sound.
double SineOfTurn(double t);

// A phase that runs at a frequency that may change every sample. The band-limited shapes use
// polyBLEP corrections, so bright notes do not alias into whistles.
class Oscillator {
public:
    explicit Oscillator(double startPhase = 0) : phase(startPhase) {}
    float Sine(double hz);
    float Triangle(double hz);
    float Saw(double hz);
    float Square(double hz, double pulseWidth = 0.5);
    double Phase() const { return phase; }

private:
    double Advance(double hz);  // the phase before this sample; steps it on
    double phase;
};

// Attack, decay, sustain and release in seconds over a note of `hold` seconds (the release
// starts when the hold ends). Curves are exponential-looking, the way struck and blown
// instruments die away.
struct Adsr {
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
    double At(double t, double hold) const;
    // The same, sample by sample for `samples` samples: what the instruments use.
    std::vector<float> Curve(double hold, size_t samples) const;
    double Length(double hold) const { return hold + release; }
};

// exp(-t / tau) from 1, after a linear attack of `attack` seconds.
double Decay(double t, double tau, double attack = 0.002);

// A state-variable filter (topology-preserving form) that stays stable while its cutoff and
// resonance move every sample: low-, band- and high-pass from one state.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    // q: 0.5 is gentle, 5 and above rings.
    Out Process(float x, double cutoffHz, double q);
    float Low(float x, double hz, double q = 0.707) { return Process(x, hz, q).low; }
    float Band(float x, double hz, double q = 1) { return Process(x, hz, q).band; }
    float High(float x, double hz, double q = 0.707) { return Process(x, hz, q).high; }

private:
    double ic1 = 0, ic2 = 0;
    // Coefficients of the last cutoff and resonance: most callers hold them still.
    double lastHz = -1, lastQ = -1, a1 = 0, a2 = 0, a3 = 0, k = 0;
};

// A one-pole smoother: cheap darkening, and the DC blocker in its high-pass form.
class OnePole {
public:
    float Low(float x, double hz);
    float High(float x, double hz) { return x - Low(x, hz); }

private:
    double y = 0;
};

// A plucked string (Karplus-Strong): a burst of noise circulating in a tuned delay whose loop
// filter darkens it. brightness 0..1 sets the pluck's tone; decay is seconds to fall ~60 dB.
Signal Pluck(double hz, double seconds, double brightness, double decay, uint32_t seed);

// A small room (parallel combs into all-passes). `Process` runs it once over a one-shot sound;
// `ProcessLooped` runs it over the loop twice and keeps the second pass, so the tail of the end
// is heard at the start and the loop stays seamless.
class Room {
public:
    explicit Room(double size = 0.8, double damping = 0.35);
    void Process(Signal& s, float wet, float dry = 1);
    void ProcessLooped(Signal& s, float wet, float dry = 1);

private:
    float Step(float x);
    struct Comb {
        std::vector<float> line;
        size_t at = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        size_t at = 0;
    };
    std::vector<Comb> combs;
    std::vector<AllPass> passes;
    float feedback, damp;
};

}  // namespace synth
