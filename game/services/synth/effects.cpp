// The sounds of things in a level: pins, chests, coins, blades, goblins, bugs, magma, rocks,
// frost and the people caught up in it all.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "services/synth/instruments.h"
#include "services/synth/recipes.h"

namespace synth {

namespace {

size_t At(double seconds) {
    return Samples(seconds);
}

// Single-sample kicks into a ringing band-pass: the grain of crackles, creaks and gravel.
// `times` are the kicks' onsets; each rings at its own random pitch inside [lowHz, highHz].
Signal Grains(double seconds, const std::vector<double>& times, double lowHz, double highHz, double q,
              uint32_t seed) {
    Signal s = Signal::Seconds(seconds);
    Noise noise(seed);
    for (double t0 : times) {
        const double hz = noise.Range(float(lowHz), float(highHz));
        const float level = noise.Range(0.4f, 1.0f);
        Svf ring;
        const size_t start = At(t0);
        const size_t n = std::min(s.Size() - std::min(s.Size(), start), At(0.04));
        for (size_t i = 0; i < n; ++i) s[start + i] += level * ring.Band(i == 0 ? 1.0f : 0.0f, hz, q);
    }
    s.FadeEdges(0, std::min(0.01, seconds / 4));
    return s;
}

// Onsets scattered through [from, to], thinning out as they go (density falls like exp(-t/tau)).
std::vector<double> Scatter(int count, double from, double to, double tau, uint32_t seed) {
    Noise noise(seed);
    std::vector<double> times;
    const double span = 1.0 - std::exp(-(to - from) / tau);
    for (int i = 0; i < count; ++i) {
        const double u = noise.Range(0, 1);
        times.push_back(from - tau * std::log(1.0 - u * span));
    }
    return times;
}

}  // namespace

void PinPull(Signal& out) {
    // The pin scraping out of its hole, rising...
    out.Mix(NoiseSweep(1800, 6500, 2.5, 0.09, 0.004, 0.035, 11), 0, 0.45f);
    Oscillator chirp;
    for (size_t i = 0; i < At(0.05); ++i) {
        const double t = double(i) / kRate;
        out[i] += float(0.3 * std::sin(kPi * t / 0.05) * chirp.Sine(1000.0 * std::pow(2.4, t / 0.05)));
    }
    // ...and the bright ping of it coming free.
    out.Mix(Bell(1568, 0.3, {{1.0, 1.0, 0.09}, {2.0, 0.35, 0.05}, {2.76, 0.2, 0.03}, {5.4, 0.08, 0.012}}),
            At(0.035), 0.8f);
}

void ChestClang(Signal& out) {
    // Oak hitting the floor, the iron bands ringing, then the lid creaking on its hinges.
    out.Mix(Thump(160, 85, 0.25, 0.06), 0, 0.8f);
    out.Mix(NoiseSweep(900, 500, 0.8, 0.06, 0.001, 0.015, 21), 0, 0.5f);
    out.Mix(Bell(392, 0.7,
                 {{1.0, 0.6, 0.32},
                  {2.32, 0.5, 0.24},
                  {2.35, 0.3, 0.2},
                  {3.94, 0.35, 0.14},
                  {5.12, 0.2, 0.08},
                  {6.8, 0.12, 0.05}}),
            At(0.004), 0.55f);
    // Stick-slip: the hinge catches and lets go at a rate that rises and falls.
    std::vector<double> catches;
    Noise jitter(23);
    for (double t = 0; t < 0.42;) {
        catches.push_back(0.2 + t);
        const double u = t / 0.42;
        t += 1.0 / (70.0 + 70.0 * std::sin(kPi * u)) * (1.0 + 0.15 * jitter.Next());
    }
    Signal creak = Grains(0.5, catches, 650, 760, 14, 24);
    Signal body = Grains(0.5, catches, 1550, 1750, 18, 25);
    creak.Mix(body, 0, 0.6f);
    for (size_t i = 0; i < creak.Size(); ++i) {
        const double u = std::clamp((double(i) / kRate - 0.2) / 0.42, 0.0, 1.0);
        creak[i] *= float(std::pow(std::sin(kPi * u), 0.7));
    }
    creak.Normalize(1);
    out.Mix(creak, 0, 0.22f);
}

void CoinDrop(Signal& out, int variant) {
    static constexpr double kRing[] = {2637, 2349, 2794, 2489};
    static constexpr double kBounce[][4] = {
        {0.0, 0.11, 0.19, 0.245}, {0.0, 0.13, 0.22, 0.28}, {0.0, 0.09, 0.16, 0.21}, {0.0, 0.12, 0.2, 0.26}};
    const int v = ((variant % 4) + 4) % 4;
    const double levels[] = {1.0, 0.6, 0.38, 0.22};
    for (int k = 0; k < 4; ++k) {
        // Each bounce strikes the rim at a slightly different point, so the ring shifts a little.
        const double hz = kRing[v] * (1.0 + 0.012 * k);
        out.Mix(Bell(hz, 0.25, {{1.0, 1.0, 0.13}, {2.41, 0.5, 0.07}, {3.9, 0.3, 0.04}, {5.6, 0.15, 0.02}}),
                At(kBounce[v][k]), float(levels[k]));
    }
}

void SwordSlash(Signal& out) {
    // The blade cutting the air: a band of noise swept up and back down.
    Noise noise(31);
    Svf air;
    for (size_t i = 0; i < At(0.2); ++i) {
        const double t = double(i) / kRate;
        const double hz =
            t < 0.12 ? 500.0 * std::pow(8.0, t / 0.12) : 4000.0 * std::pow(0.375, (t - 0.12) / 0.08);
        const double env = std::pow(std::sin(kPi * t / 0.2), 2.0);
        out[i] += float(0.9 * env) * air.Band(noise.Next(), hz, 1.2) / 1.2f;
    }
    // Steel ringing as it bites, and the blow landing.
    out.Mix(Bell(2960, 0.45, {{1.0, 0.4, 0.16}, {1.34, 0.3, 0.12}, {1.93, 0.25, 0.09}, {2.71, 0.1, 0.05}}),
            At(0.09), 0.45f);
    out.Mix(Thump(140, 60, 0.3, 0.04), At(0.11), 0.45f);
    out.Mix(NoiseSweep(2500, 700, 0.9, 0.15, 0.001, 0.03, 32), At(0.11), 0.6f);
}

void GoblinGrunt(Signal& out) {
    const VoiceShape grunt{150, 105, {600, 1150, 2400}, {500, 1000, 2300}, 0.7, 0.25, 0.015, 0.08};
    out.Mix(Voice(grunt, 0.26, 41), 0, 0.9f);
    // His club coming down.
    out.Mix(Thump(120, 55, 0.3, 0.06), At(0.17), 0.5f);
    out.Mix(NoiseSweep(1200, 400, 0.7, 0.12, 0.001, 0.025, 42), At(0.17), 0.5f);
}

void GoblinDeath(Signal& out) {
    const VoiceShape groan{170, 70, {750, 1250, 2500}, {400, 800, 2300}, 0.8, 0.2, 0.02, 0.25};
    out.Mix(Voice(groan, 0.7, 51), 0, 0.9f);
    // He drops.
    out.Mix(Thump(90, 45, 0.28, 0.07), At(0.6), 0.5f);
    out.Mix(NoiseSweep(700, 300, 0.7, 0.1, 0.001, 0.02, 52), At(0.6), 0.4f);
}

void BugBite(Signal& out) {
    // Mandibles chittering...
    for (int i = 0; i < 9; ++i) {
        const double hz = 3600 + 400 * std::sin(i * 1.7);
        out.Mix(NoiseSweep(hz, hz * 0.9, 6, 0.02, 0.0005, 0.003, 60 + i), At(i * 0.022), i % 2 ? 0.7f : 1.0f);
    }
    // ...then the crunch of the bite.
    out.Mix(Thump(300, 150, 0.08, 0.02), At(0.2), 0.6f);
    Signal crunch = Grains(0.2, Scatter(30, 0.0, 0.12, 0.05, 71), 1500, 3000, 2, 72);
    crunch.Normalize(1);
    out.Mix(crunch, At(0.2), 0.6f);
}

void BugSquash(Signal& out) {
    // A wet squish: noise through a resonant low-pass closing fast.
    Noise noise(81);
    Svf squish;
    for (size_t i = 0; i < At(0.35); ++i) {
        const double t = double(i) / kRate;
        const double hz = 1800.0 * std::pow(250.0 / 1800.0, t / 0.35);
        out[i] += float(0.8 * Decay(t, 0.12, 0.005)) * squish.Low(noise.Next(), hz, 4);
    }
    // A last high squeak.
    Oscillator squeak;
    const size_t from = At(0.02);
    for (size_t i = 0; i < At(0.18); ++i) {
        const double t = double(i) / kRate;
        const double hz =
            2300.0 * std::pow(900.0 / 2300.0, t / 0.18) * (1.0 + 0.03 * std::sin(2 * kPi * 30 * t));
        out[from + i] += float(0.3 * std::sin(kPi * t / 0.18)) * squeak.Sine(hz);
    }
}

void MagmaSizzle(Signal& out) {
    // Steam hissing off...
    Noise noise(91);
    Svf hiss;
    OnePole flutter;
    for (size_t i = 0; i < out.Size(); ++i) {
        const double t = double(i) / kRate;
        const float wobble = 0.7f + 0.3f * std::tanh(4.0f * flutter.Low(noise.Next(), 30.0));
        out[i] += float(0.5 * Decay(t, 0.22, 0.01)) * wobble * hiss.Band(noise.Next(), 5500, 0.8) / 0.8f;
    }
    out.Mix(NoiseSweep(900, 400, 0.6, 0.7, 0.005, 0.2, 92), 0, 0.12f);
    // ...and droplets popping in the heat.
    Signal pops = Grains(out.Length(), Scatter(40, 0.0, 0.6, 0.25, 93), 2000, 6000, 3, 94);
    pops.Normalize(1);
    out.Mix(pops, 0, 0.35f);
}

void LavaSplash(Signal& out) {
    // The splat, thick and low...
    Noise noise(101);
    Svf splat;
    for (size_t i = 0; i < At(0.4); ++i) {
        const double t = double(i) / kRate;
        const double hz = 2500.0 * std::pow(300.0 / 2500.0, t / 0.4);
        out[i] += float(0.8 * Decay(t, 0.1, 0.003)) * splat.Low(noise.Next(), hz, 1.5);
    }
    out.Mix(Thump(110, 50, 0.3, 0.08), 0, 0.6f);
    // ...bubbles rising through it (a bubble sings up as it closes)...
    Noise pick(102);
    for (double at : {0.05, 0.12, 0.2, 0.3, 0.42}) {
        const double f0 = pick.Range(250, 500);
        Oscillator o;
        Signal bubble = Signal::Seconds(0.12);
        for (size_t i = 0; i < bubble.Size(); ++i) {
            const double t = double(i) / kRate;
            bubble[i] = float(Decay(t, 0.035, 0.002) * o.Sine(f0 * std::pow(1.6, std::min(1.0, t / 0.04))));
        }
        bubble.FadeEdges(0, 0.01);
        out.Mix(bubble, At(at), 0.4f);
    }
    // ...and a sizzle as it settles.
    Svf hiss;
    for (size_t i = At(0.1); i < out.Size(); ++i) {
        const double t = double(i) / kRate - 0.1;
        out[i] += float(0.15 * Decay(t, 0.25, 0.02)) * hiss.High(noise.Next(), 4000, 0.7);
    }
}

void RockThud(Signal& out) {
    out.Mix(Thump(85, 38, 0.6, 0.16, 0.05), 0, 1.0f);
    // The crack of stone on stone, so the hit still reads on a phone's small speaker.
    out.Mix(NoiseSweep(1400, 300, 0.8, 0.3, 0.001, 0.05, 111), 0, 0.9f);
    // Gravel skittering off it.
    Signal gravel = Grains(0.5, Scatter(25, 0.02, 0.4, 0.12, 112), 1500, 3500, 2, 113);
    gravel.Normalize(1);
    out.Mix(gravel, 0, 0.35f);
}

void KnightFall(Signal& out) {
    const VoiceShape oof{210, 130, {500, 900, 2400}, {400, 800, 2300}, 0.2, 0.3, 0.01, 0.1};
    out.Mix(Voice(oof, 0.22, 121), 0, 0.75f);
    // He hits the ground and his armour clatters.
    out.Mix(Thump(100, 45, 0.35, 0.08), At(0.24), 0.6f);
    out.Mix(NoiseSweep(800, 300, 0.7, 0.1, 0.001, 0.02, 122), At(0.24), 0.45f);
    Noise pick(123);
    const double clinks[][2] = {{0.25, 0.35}, {0.33, 0.25}, {0.45, 0.3}, {0.52, 0.15}};
    for (const auto& c : clinks)
        out.Mix(Bell(pick.Range(1800, 3200), 0.2, {{1.0, 1.0, 0.05}, {1.47, 0.6, 0.04}, {2.09, 0.4, 0.03}}),
                At(c[0]), float(c[1]));
}

void PrincessCry(Signal& out) {
    VoiceShape cry{620, 420, {850, 1650, 2950}, {700, 1300, 2800}, 0.0, 0.12, 0.03, 0.15};
    cry.vibrato = 0.015;
    Signal voice = Voice(cry, 0.5, 131);
    // A cry, not a note: it bursts out and falls away.
    for (size_t i = 0; i < voice.Size(); ++i)
        voice[i] *= float(0.35 + 0.65 * std::exp(-double(i) / kRate / 0.18));
    out.Mix(voice, 0, 1.0f);
}

void PrincessSaved(Signal& out) {
    // A harp run up the pentatonic scale...
    const int run[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96};
    for (size_t i = 0; i < std::size(run); ++i)
        out.Mix(Pluck(NoteHz(run[i]), 0.9, 0.75, 1.2, 140 + uint32_t(i)), At(0.045 * double(i)), 0.35f);
    // ...two chimes...
    const std::initializer_list<Partial> chime = {{1.0, 1.0, 0.5}, {2.0, 0.3, 0.25}, {3.01, 0.15, 0.12}};
    out.Mix(Bell(NoteHz(84), 0.85, chime), At(0.5), 0.3f);
    out.Mix(Bell(NoteHz(91), 0.75, chime), At(0.62), 0.3f);
    // ...and sparkles.
    Noise pick(150);
    for (int i = 0; i < 14; ++i) {
        const double at = pick.Range(0.4f, 1.2f);
        out.Mix(Bell(pick.Range(3000, 6000), 0.05, {{1.0, 1.0, 0.015}}), At(at), 0.12f);
    }
    Room room(0.6, 0.4);
    room.Process(out, 0.25f);
}

void FrostCrackle(Signal& out) {
    // The cold rushing in...
    out.Mix(NoiseSweep(6000, 1500, 1.0, 0.7, 0.05, 0.3, 161), 0, 0.3f);
    // ...crystals forming faster and faster...
    Noise pick(162);
    for (int i = 0; i < 12; ++i) {
        const double at = 0.5 * std::sqrt((i + 0.5) / 12.0);
        out.Mix(Bell(pick.Range(2500, 5500), 0.25, {{1.0, 1.0, 0.06}, {2.76, 0.4, 0.03}, {5.4, 0.2, 0.015}}),
                At(at), 0.18f);
    }
    // ...the ice cracking as it sets...
    for (double at : {0.05, 0.18, 0.27, 0.4, 0.48, 0.6})
        out.Mix(NoiseSweep(5000, 3000, 0.8, 0.03, 0.0003, 0.004, 163 + uint32_t(at * 100)), At(at), 0.6f);
    // ...and a last glint.
    out.Mix(Bell(NoteHz(103), 0.38, {{1.0, 1.0, 0.12}, {2.0, 0.3, 0.06}}), At(0.5), 0.2f);
}

}  // namespace synth
