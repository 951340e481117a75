// The screens' sounds: the win fanfares, the lose stinger, applause, the coin counter and the
// button click.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "services/synth/instruments.h"
#include "services/synth/recipes.h"

namespace synth {

namespace {

// Rounds to the nearest sample; a time of zero or less lands on sample 0.
size_t At(double seconds) {
    return Samples(seconds);
}

// Times are in seconds from the start of the sound. Hits may share a start time, which is how
// chords are written.
struct Hit {
    double at, hold;
    int midi;
    float gain;
};

// Each hit takes the next seed, so seven hits from 201 use 201 to 207, and a later line must start
// past that to keep its seeds distinct. Every note is rendered 0.2 s longer than its hold, leaving
// time for it to die away.
void BrassLine(Signal& out, std::initializer_list<Hit> hits, double brightness, uint32_t seed) {
    for (const Hit& h : hits)
        out.Mix(Brass(NoteHz(h.midi), h.hold, h.hold + 0.2, brightness, seed++), At(h.at), h.gain);
}

// The noise seed is fixed, so two hits differ only in level and place.
void Timpani(Signal& out, double at, float gain) {
    out.Mix(Thump(98, 92, 1.2, 0.4, 0.02), At(at), gain);
    out.Mix(NoiseSweep(400, 200, 0.8, 0.15, 0.001, 0.03, 301), At(at), gain * 0.4f);
}

// The seed fixes every draw, so the scatter is the same on each render; an extra draw in the loop
// would move all the sparkles after it.
void Sparkles(Signal& out, int count, double from, double to, uint32_t seed) {
    Noise pick(seed);
    for (int i = 0; i < count; ++i) {
        const double at = pick.Range(float(from), float(to));
        out.Mix(Bell(pick.Range(3000, 6500), 0.06, {{1.0, 1.0, 0.016}}), At(at), 0.1f);
    }
}

// A muted trombone: the mute opens and closes on every note ("wah"), and on a long last note
// it keeps wobbling while the pitch sags.
Signal Trombone(double hz, double hold, double seconds, bool sag) {
    Signal s = Signal::Seconds(seconds);
    Oscillator a(0.0), b(0.5);
    Svf mute;
    // The release fills whatever is left after the hold, but is at least 0.05 s so that a note
    // held to its full length doesn't get a zero release.
    const Adsr amp{0.03, 0.2, 0.8, std::max(0.05, seconds - hold)};
    const std::vector<float> env = amp.Curve(hold, s.Size());
    for (size_t i = 0; i < s.Size(); ++i) {
        const double t = double(i) / kRate;
        // Opens linearly over 0.1 s, then falls back towards 0.35. With the cutoff below, that is
        // 280 Hz at the onset, 1780 Hz at 0.1 s and about 990 Hz at 0.3 s.
        double open = std::min(1.0, t / 0.1) * (0.35 + 0.65 * std::exp(-std::max(0.0, t - 0.1) / 0.12));
        double f = hz;
        if (sag) {
            // The sagging note replaces the single "wah" with a 3.2 Hz wobble between 0.3 and
            // 0.65, a cutoff of 730 to 1255 Hz. Its pitch sinks 3%, about half a semitone, by the
            // end of the hold.
            open = 0.3 + 0.35 * (0.5 - 0.5 * std::cos(2 * kPi * 3.2 * t));
            f *= (1.0 - 0.03 * std::min(1.0, t / hold)) * (1.0 + 0.006 * std::sin(2 * kPi * 5 * t));
        }
        const double x = 0.5 * (a.Saw(f) + b.Saw(f * 1.004));
        s[i] = float(env[i]) * mute.Low(float(x), 280.0 + 1500.0 * open, 1.6);
    }
    return s;
}

}  // namespace

void WinFanfare(Signal& out) {
    BrassLine(out,
              {{0.00, 0.09, 67, 0.4f},
               {0.12, 0.09, 72, 0.4f},
               {0.24, 0.09, 76, 0.42f},
               {0.36, 0.40, 79, 0.45f},
               {0.36, 0.40, 76, 0.18f},
               {0.84, 0.09, 76, 0.4f},
               {0.96, 1.00, 84, 0.5f}},
              0.8, 201);
    // The band comes in under the last note.
    BrassLine(out, {{0.96, 1.0, 60, 0.16f}, {0.96, 1.0, 64, 0.16f}, {0.96, 1.0, 67, 0.16f}}, 0.5, 210);
    Timpani(out, 0.36, 0.18f);
    Timpani(out, 0.96, 0.3f);
    out.Mix(NoiseSweep(9000, 6000, 0.7, 1.3, 0.002, 0.5, 220), At(0.96), 0.12f);
    // The room runs once everything is mixed, so all the parts share it. The fade has to follow,
    // because the echoes would otherwise still be sounding where the signal is cut off.
    Room room(0.7, 0.3);
    room.Process(out, 0.3f);
    out.FadeEdges(0, 0.3);
}

void PrincessFanfare(Signal& out) {
    BrassLine(out,
              {{0.0, 0.1, 72, 0.4f}, {0.13, 0.1, 76, 0.4f}, {0.26, 0.45, 79, 0.45f}, {0.26, 0.45, 72, 0.18f}},
              0.7, 230);
    // A harp sweeps up into a chord of bells, the band holding it underneath.
    const int run[] = {72, 76, 79, 84, 88, 91, 96, 100};
    // Eight strings 0.04 s apart, from 0.75 to 1.03 s, so the run is complete just before the
    // bells at 1.2 s.
    for (size_t i = 0; i < std::size(run); ++i)
        out.Mix(Pluck(NoteHz(run[i]), 1.0, 0.75, 1.4, 240 + uint32_t(i)), At(0.75 + 0.04 * double(i)), 0.28f);
    for (int midi : {84, 88, 91})
        out.Mix(Bell(NoteHz(midi), 1.3, {{1.0, 1.0, 0.9}, {2.0, 0.25, 0.4}, {3.0, 0.1, 0.2}}), At(1.2), 0.2f);
    BrassLine(out,
              {{1.2, 0.9, 60, 0.12f}, {1.2, 0.9, 64, 0.12f}, {1.2, 0.9, 67, 0.12f}, {1.2, 0.9, 72, 0.12f}},
              0.35, 250);
    Timpani(out, 1.2, 0.2f);
    Sparkles(out, 16, 1.2, 2.2, 260);
    Room room(0.75, 0.3);
    room.Process(out, 0.32f);
    out.FadeEdges(0, 0.35);
}

void LoseStinger(Signal& out) {
    const int fall[] = {67, 66, 65};
    // Notes start every 0.4 s but last 0.42 s, so each release slightly overlaps the next onset.
    for (size_t i = 0; i < std::size(fall); ++i)
        out.Mix(Trombone(NoteHz(fall[i]), 0.3, 0.42, false), At(0.4 * double(i)), 0.6f);
    out.Mix(Trombone(NoteHz(64), 0.85, 1.05, true), At(1.2), 0.65f);
    out.Mix(Brass(NoteHz(40), 0.8, 1.0, 0.3, 270), At(1.2), 0.3f);
    Room room(0.6, 0.4);
    room.Process(out, 0.2f);
    out.FadeEdges(0, 0.3);
}

void HeroTaDa(Signal& out) {
    BrassLine(out,
              {{0.0, 0.1, 67, 0.4f}, {0.13, 0.65, 72, 0.5f}, {0.13, 0.65, 64, 0.2f}, {0.13, 0.65, 67, 0.2f}},
              0.75, 280);
    // This 1.2 s thump runs past the end of a 1.2 s signal; Mix drops the excess and the final
    // fade hides the cut.
    Timpani(out, 0.13, 0.25f);
    Room room(0.6, 0.3);
    room.Process(out, 0.25f);
    out.FadeEdges(0, 0.25);
}

void Applause(Signal& out) {
    Noise pick(290);
    uint32_t seed = 300;
    const double end = out.Length() - 0.1;
    for (int hands = 0; hands < 14; ++hands) {
        const double rate = pick.Range(3.8f, 5.5f);
        const double centre = pick.Range(900, 2200);
        const float level = pick.Range(0.5f, 1.0f);
        // Each pair starts somewhere within its first period, and every gap varies by up to 8%, so
        // the hands never fall into step. The step stays positive, so the loop ends.
        for (double t = pick.Range(0, float(1.0 / rate)); t < end; t += (1.0 + 0.08 * pick.Next()) / rate) {
            // The crowd joins in quickly and tails off at the end.
            const double swell = std::min(1.0, t / 0.15);
            // A half cosine from 1 at 1.1 s to 0 at the end: in a 2 s signal the end is 1.9 s, and
            // a clap at 1.5 s gets 0.5. The division is reached only when t lies between 1.1 and
            // the end, so it can't be by zero.
            const double fade =
                t < 1.1 ? 1.0 : 0.5 + 0.5 * std::cos(kPi * std::min(1.0, (t - 1.1) / (end - 1.1)));
            out.Mix(Clap(seed++, centre), At(t), float(level * swell * fade));
        }
    }
    Room room(0.5, 0.5);
    room.Process(out, 0.2f);
}

void CoinCount(Signal& out) {
    const std::initializer_list<Partial> tink = {
        {1.0, 1.0, 0.08}, {2.0, 0.3, 0.05}, {3.0, 0.15, 0.03}, {4.2, 0.05, 0.01}};
    out.Mix(Bell(NoteHz(88), 0.2, tink), 0, 0.7f);
    // Five semitones above the first and 45 ms later; it finishes at 0.295 s, just inside the 0.3
    // s the catalogue allows.
    out.Mix(Bell(NoteHz(93), 0.25, tink), At(0.045), 0.9f);
}

void Click(Signal& out) {
    out.Mix(Thump(1400, 900, out.Length(), 0.012, 0.01), 0, 1.0f);
    out.Mix(Hat(0.02, 310), 0, 0.2f);
}

}  // namespace synth
