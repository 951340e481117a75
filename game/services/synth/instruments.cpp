/*
 * Builds the single notes and hits that the sound recipes mix together, each returned as a new
 * Signal of the length asked for. Struck sounds multiply a tone or filtered noise by a dying
 * envelope, while held notes follow an Adsr curve whose release fills the time between hold and
 * the end. The simpler drums and the marimba are presets over the general builders. Oscillators,
 * filters and noise carry state from sample to sample, so each loop runs forward and gives every
 * voice its own instances. Randomness comes from seeded generators, which keeps a sound
 * repeatable.
 */
#include "services/synth/instruments.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {
double TimeOf(size_t n) {
    return double(n) / kRate;
}
// A band-pass at unity gain in the middle of its band.
float BandUnity(Svf& f, float x, double hz, double q) {
    return f.Band(x, hz, q) / float(q);
}
}  // namespace

Signal Bell(double hz, double seconds, std::initializer_list<Partial> partials, double attack) {
    Signal s = Signal::Seconds(seconds);
    for (const Partial& p : partials) {
        const double f = hz * p.ratio;
        // A partial this close to half the sample rate would risk folding back as a false lower
        // tone, so it is dropped. High notes therefore lose their upper partials first.
        if (f >= 0.45 * kRate) continue;
        Oscillator o;
        // After nine time constants a partial is down to about 0.0001 of its gain, so the rest
        // need not be computed. With tau 0.012 that is 0.108 s plus the attack, however long the
        // bell.
        const size_t n = std::min(s.Size(), Samples(p.tau * 9 + attack));
        // At least one sample, so that a zero attack does not divide by zero below.
        const size_t rise = std::max<size_t>(1, Samples(attack));
        // Multiplying by this once a sample gives an exponential decay without an exp call each
        // time; level only starts falling once the rise is over, so the two join at full gain.
        const double fall = std::exp(-1.0 / (p.tau * kRate));
        double level = p.gain;
        for (size_t i = 0; i < n; ++i) {
            const double e = i < rise ? p.gain * double(i) / double(rise) : level;
            if (i >= rise) level *= fall;
            s[i] += float(e * o.Sine(f));
        }
    }
    // The fade takes at most a quarter of the sound: a 0.05 s bell gets 0.0125 s, not 0.02.
    s.FadeEdges(0, std::min(0.02, seconds / 4));
    return s;
}

Signal Brass(double hz, double hold, double seconds, double brightness, uint32_t seed) {
    Signal s = Signal::Seconds(seconds);
    Oscillator a(0.0), b(0.31), c(0.67);
    Svf filter;
    Noise breath(seed);
    // The floor keeps the release positive even when hold reaches or passes seconds.
    const Adsr amp{0.025, 0.25, 0.78, std::max(0.02, seconds - hold)};
    const std::vector<float> env = amp.Curve(hold, s.Size());
    for (size_t i = 0; i < s.Size(); ++i) {
        const double t = TimeOf(i);
        const double vib =
            t > 0.18 ? 0.0045 * std::min(1.0, (t - 0.18) / 0.3) * std::sin(2 * kPi * 5.6 * t) : 0;
        // Players slide up into a note from just under it.
        const double scoop = 1.0 - 0.018 * std::exp(-t / 0.025);
        const double f = hz * scoop * (1.0 + vib);
        // The outer saws sit about 6 cents either side of the note, which makes a slow beating
        // like several players.
        const double x = (a.Saw(f) + b.Saw(f * 1.0035) + c.Saw(f * 0.9965)) / 3.0;
        const double e = env[i];
        // The bell opens with the breath: louder is brighter, and the attack brightest of all.
        const double open = e * (0.65 + 0.35 * std::exp(-t / 0.07));
        // The cutoff follows the note, so the timbre holds across the range. At brightness 1 and a
        // settled envelope of 0.78 it is about 4.65 times hz; at silence it is still 1.1 times,
        // just above the fundamental.
        const double cutoff = hz * (1.1 + brightness * 7.0 * open);
        const float air = float(0.04 * breath.Next() * std::exp(-t / 0.03));
        s[i] = float(e) * filter.Low(float(x) + air, cutoff, 0.85);
    }
    return s;
}

// A buzzing source shaped by three resonances in parallel, the formants that make a vowel. Pitch
// glides by equal ratios, so 170 to 70 Hz passes 109 halfway, while formants move in a straight
// line. pitchFrom must be above zero.
Signal Voice(const VoiceShape& v, double seconds, uint32_t seed) {
    Signal s = Signal::Seconds(seconds);
    Oscillator glottis, fry;
    Svf f1, f2, f3, b1, b2, b3;
    OnePole tilt, wander;
    Noise noise(seed);
    const double ratio = v.pitchTo / v.pitchFrom;
    for (size_t i = 0; i < s.Size(); ++i) {
        const double t = TimeOf(i);
        const double u = std::min(1.0, t / seconds);
        // A voice never holds perfectly still; a slow random wander keeps it from sounding built.
        const double drift = wander.Low(noise.Next(), 8.0) * 0.25;
        const double vib = v.vibrato * std::sin(2 * kPi * 6.0 * t) * std::min(1.0, t / 0.15);
        const double pitch = v.pitchFrom * std::pow(ratio, u) * (1.0 + drift + vib);
        float src = glottis.Saw(pitch);
        // The throat's growl: every other period swallowed, a rough beating under the tone.
        if (v.growl > 0) src *= float(1.0 - v.growl * 0.55 * (0.5 + 0.5 * fry.Square(pitch * 0.5)));
        src = tilt.Low(src, 2200.0);
        // Breath joins after the tilt filter, so it keeps the highs that the buzz loses.
        const float exc = src + float(v.breath) * noise.Next();
        const double F1 = v.from.f1 + (v.to.f1 - v.from.f1) * u;
        const double F2 = v.from.f2 + (v.to.f2 - v.from.f2) * u;
        const double F3 = v.from.f3 + (v.to.f3 - v.from.f3) * u;
        // Dividing by a fixed number of hertz makes q grow with the formant and holds the
        // bandwidth steady: 600 / 90 gives a q of about 6.7.
        float y = BandUnity(f1, exc, F1, F1 / 90.0) + 0.55f * BandUnity(f2, exc, F2, F2 / 110.0) +
                  0.25f * BandUnity(f3, exc, F3, F3 / 150.0);
        // A second, wider pass keeps the vowel clear rather than thin.
        y = 0.7f * y + 0.3f * (BandUnity(b1, exc, F1, 2.0) + 0.5f * BandUnity(b2, exc, F2, 3.0) +
                               0.2f * BandUnity(b3, exc, F3, 4.0));
        double env = t < v.attack ? t / v.attack : 1.0;
        const double tail = seconds - t;
        // This multiplies the attack instead of replacing it, so a voice shorter than attack plus
        // release still starts and ends quietly.
        if (tail < v.release) env *= std::max(0.0, tail / v.release);
        s[i] = float(env) * y;
    }
    return s;
}

Signal Thump(double fromHz, double toHz, double seconds, double tau, double drop) {
    Signal s = Signal::Seconds(seconds);
    Oscillator o;
    for (size_t i = 0; i < s.Size(); ++i) {
        const double t = TimeOf(i);
        // After drop seconds 37% of the gap is left: the kick's 150 to 48 Hz is near 86 Hz after
        // 0.028 s.
        const double f = toHz + (fromHz - toHz) * std::exp(-t / drop);
        s[i] = float(o.Sine(f) * Decay(t, tau, 0.0015));
    }
    s.FadeEdges(0, std::min(0.02, seconds / 4));
    return s;
}

// Attack comes before tau here, the reverse of the order Decay takes. The centre moves by equal
// ratios, so 6000 to 1500 Hz passes 3000 halfway; fromHz must not be zero.
Signal NoiseSweep(double fromHz, double toHz, double q, double seconds, double attack, double tau,
                  uint32_t seed) {
    Signal s = Signal::Seconds(seconds);
    Noise noise(seed);
    Svf f;
    const double ratio = toHz / fromHz;
    for (size_t i = 0; i < s.Size(); ++i) {
        const double t = TimeOf(i);
        const double hz = fromHz * std::pow(ratio, std::min(1.0, t / seconds));
        s[i] = float(Decay(t, tau, attack)) * BandUnity(f, noise.Next(), hz, q);
    }
    s.FadeEdges(0, std::min(0.01, seconds / 4));
    return s;
}

Signal Clap(uint32_t seed, double centreHz) {
    Signal s = Signal::Seconds(0.12);
    Noise noise(seed);
    Svf f;
    // Hands meet in a few quick slaps before the ring of the palms.
    const double slaps[] = {0.0, 0.0075, 0.0145};
    for (size_t i = 0; i < s.Size(); ++i) {
        const double t = TimeOf(i);
        double env = 0;
        // Slaps at least 7 ms apart with a 2.5 ms decay stay distinct. They are cut at 22 ms, 1 ms
        // after the ring starts, so there is no gap between them.
        for (double at : slaps) env += (t >= at && t < 0.022) ? Decay(t - at, 0.0025, 0.0004) : 0;
        env += t >= 0.021 ? 0.8 * Decay(t - 0.021, 0.022, 0.0005) : 0;
        s[i] = float(env) * BandUnity(f, noise.Next(), centreHz, 1.3);
    }
    s.FadeEdges(0, 0.01);
    return s;
}

Signal Kick(double level) {
    Signal s = Thump(150, 48, 0.35, 0.11, 0.028);
    Noise noise(7);
    OnePole f;
    // A 4 ms click fading in a straight line marks the beater's hit. Its seed is fixed, so kicks
    // differ only in level.
    for (size_t i = 0; i < Samples(0.004); ++i)
        s[i] += 0.3f * f.Low(noise.Next(), 3000) * float(1 - TimeOf(i) / 0.004);
    s.Gain(float(level));
    return s;
}

Signal Snare(uint32_t seed) {
    Signal s = Thump(200, 175, 0.25, 0.05, 0.02);
    // Halved before the rattle is mixed in, so only the drum's body gets quieter.
    s.Gain(0.5f);
    Signal rattle = NoiseSweep(5000, 3000, 0.6, 0.25, 0.001, 0.07, seed);
    s.Mix(rattle, 0, 0.9f);
    return s;
}

Signal Hat(double seconds, uint32_t seed) {
    Signal s = Signal::Seconds(seconds);
    Noise noise(seed);
    Svf f;
    for (size_t i = 0; i < s.Size(); ++i)
        s[i] = float(Decay(TimeOf(i), 0.018, 0.0005)) * f.High(noise.Next(), 7500, 0.8);
    s.FadeEdges(0, std::min(0.01, seconds / 4));
    return s;
}

Signal Shaker(uint32_t seed) {
    // The slow 12 ms attack makes a swish where a snare's 1 ms makes a crack.
    Signal s = NoiseSweep(6000, 5200, 1.2, 0.1, 0.012, 0.025, seed);
    return s;
}

Signal Marimba(double hz, double seconds) {
    // The upper partials die within a few hundredths of a second, leaving a knock and then a
    // nearly pure tone.
    return Bell(hz, seconds, {{1.0, 1.0, 0.32}, {4.0, 0.22, 0.045}, {9.9, 0.06, 0.012}}, 0.0015);
}

Signal Pad(double hz, double hold, double seconds, uint32_t seed) {
    Signal s = Signal::Seconds(seconds);
    Oscillator a(0.0), b(0.4), c(0.8), d;
    Svf f;
    Noise noise(seed);
    const Adsr amp{0.7, 1.2, 0.8, std::max(0.05, seconds - hold)};
    const std::vector<float> env = amp.Curve(hold, s.Size());
    // Drawn once per note, so the detuning stays constant; multiplying one voice and dividing
    // another keeps the chord centred on hz.
    const double spread = 1.0 + 0.002 * (1.0 + 0.3 * noise.Next());
    for (size_t i = 0; i < s.Size(); ++i) {
        const double x = a.Triangle(hz) + 0.7 * b.Triangle(hz * spread) + 0.7 * c.Triangle(hz / spread) +
                         0.2 * d.Sine(hz * 2.0);
        // The four weights sum to 2.6, so 0.4 brings the peak back to about 1 before the filter.
        s[i] = float(env[i] * 0.4) * f.Low(float(x), hz * 3.5, 0.6);
    }
    return s;
}

Signal Flute(double hz, double hold, double seconds, uint32_t seed) {
    Signal s = Signal::Seconds(seconds);
    Oscillator a, b;
    Svf air;
    Noise noise(seed);
    const Adsr amp{0.07, 0.2, 0.85, std::max(0.05, seconds - hold)};
    const std::vector<float> env = amp.Curve(hold, s.Size());
    for (size_t i = 0; i < s.Size(); ++i) {
        const double t = TimeOf(i);
        const double vib =
            t > 0.25 ? 0.005 * std::min(1.0, (t - 0.25) / 0.4) * std::sin(2 * kPi * 5.0 * t) : 0;
        const double f = hz * (1.0 + vib);
        const double tone = a.Sine(f) + 0.12 * b.Sine(2.0 * f);
        // The breath is centred an octave above the note and follows its vibrato, so it blends
        // with the tone.
        const double breath = BandUnity(air, noise.Next(), f * 2.0, 4.0);
        s[i] = float(env[i] * (tone + 0.18 * breath));
    }
    return s;
}

Signal Bass(double hz, double hold, double seconds) {
    Signal s = Signal::Seconds(seconds);
    Oscillator a, b;
    Svf f;
    const Adsr amp{0.006, 0.3, 0.55, std::max(0.03, seconds - hold)};
    const std::vector<float> env = amp.Curve(hold, s.Size());
    for (size_t i = 0; i < s.Size(); ++i) {
        const double x = a.Sine(hz) + 0.3 * b.Triangle(hz);
        // The cutoff is fixed, unlike the brass and pad, so higher notes sound rounder: 55 Hz
        // keeps about sixteen harmonics below it, 220 Hz only four.
        s[i] = float(env[i]) * f.Low(float(x), 900, 0.7);
    }
    return s;
}

}  // namespace synth
