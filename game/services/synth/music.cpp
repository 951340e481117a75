// The two music loops: a bouncy one for the menus, a calm one to think to while playing. Every
// note is mixed round the end of the loop and the room runs over it twice, so the loop joins
// itself with no seam: the last bar's tails ring on into the first.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>

#include "services/synth/instruments.h"
#include "services/synth/recipes.h"

namespace synth {

namespace {

// Places notes by beat into a loop at a tempo. A loop plays the same notes over and over, so
// each distinct note is made once and reused by its key.
class Score {
public:
    Score(Signal& loop, double bpm) : loop(loop), secondsPerBeat(60.0 / bpm) {}
    double Seconds(double beats) const { return beats * secondsPerBeat; }
    void Put(double beat, const Signal& note, float gain) {
        loop.MixWrapped(note, Samples(Seconds(beat)), gain);
    }
    void Put(double beat, const std::string& key, const std::function<Signal()>& make, float gain) {
        auto found = made.find(key);
        if (found == made.end()) found = made.emplace(key, make()).first;
        Put(beat, found->second, gain);
    }

private:
    Signal& loop;
    double secondsPerBeat;
    std::map<std::string, Signal> made;
};

std::string Key(const char* kind, int midi, double beats) {
    return std::string(kind) + ":" + std::to_string(midi) + ":" + std::to_string(beats);
}

struct Note {
    double beat, beats;
    int midi;
};

struct Chord {
    double beat, beats;
    int root;      // the bass note
    int tones[4];  // the voicing above it; 0 where a three-note chord has no fourth
    std::span<const int> Tones() const { return {tones, size_t(tones[3] ? 4 : 3)}; }
};

}  // namespace

void MenuLoop(Signal& out) {
    Score score(out, kMenuTempo);
    // F major: F, C, Dm, Bb, F, C, Bb-C, F.
    const Chord chords[] = {{0, 4, 41, {65, 69, 72}},  {4, 4, 48, {64, 67, 72}},  {8, 4, 50, {65, 69, 74}},
                            {12, 4, 46, {65, 70, 74}}, {16, 4, 41, {65, 69, 72}}, {20, 4, 48, {64, 67, 72}},
                            {24, 2, 46, {65, 70, 74}}, {26, 2, 48, {64, 67, 72}}, {28, 4, 41, {65, 69, 72}}};
    for (const Chord& c : chords) {
        // A bass that bounces between root, fifth and octave.
        const Note bass4[] = {{0, 0.9, c.root},
                              {1.5, 0.4, c.root},
                              {2, 0.45, c.root + 7},
                              {3, 0.4, c.root + 12},
                              {3.5, 0.4, c.root + 7}};
        const Note bass2[] = {{0, 0.9, c.root}, {1, 0.4, c.root + 12}, {1.5, 0.4, c.root + 7}};
        for (const Note& n : c.beats == 4 ? std::span<const Note>(bass4) : std::span<const Note>(bass2)) {
            const double hold = score.Seconds(n.beats);
            score.Put(
                c.beat + n.beat, Key("bass", n.midi, n.beats),
                [&] { return Bass(NoteHz(n.midi), hold, hold + 0.08); }, 0.25f);
        }
        // Marimba chords on the off-beats, the skip in its step.
        for (double b = 0.5; b < c.beats; b += 1)
            for (int tone : c.Tones())
                score.Put(
                    c.beat + b, Key("stab", tone, 0), [&] { return Marimba(NoteHz(tone), 0.45); }, 0.15f);
    }

    const Note tune[] = {{0, 1, 69},      {1, 0.5, 72},    {1.5, 1, 77},   {2.5, 0.5, 76},  {3, 0.5, 74},
                         {3.5, 0.5, 72},  {4, 1.5, 76},    {5.5, 0.5, 74}, {6, 1, 72},      {7, 1, 67},
                         {8, 1, 77},      {9, 0.5, 76},    {9.5, 0.5, 74}, {10, 1, 69},     {11, 1, 74},
                         {12, 0.5, 74},   {12.5, 0.5, 72}, {13, 1, 70},    {14, 1, 74},     {15, 1, 77},
                         {16, 1, 81},     {17, 0.5, 79},   {17.5, 1, 77},  {18.5, 0.5, 72}, {19, 1, 77},
                         {20, 1.5, 79},   {21.5, 0.5, 76}, {22, 1, 72},    {23, 1, 76},     {24, 1, 74},
                         {25, 1, 77},     {26, 1, 76},     {27, 1, 79},    {28, 2, 77},     {30, 0.5, 72},
                         {30.5, 0.5, 69}, {31, 1, 72}};
    for (const Note& n : tune) {
        const double hz = NoteHz(n.midi);
        const double seconds = score.Seconds(n.beats) + 0.45;
        score.Put(
            n.beat, Key("lead", n.midi, n.beats),
            [&] { return Pluck(hz, seconds, 0.72, 1.1, uint32_t(n.midi)); }, 0.45f);
        // A glockenspiel an octave up, just enough to make the tune sparkle.
        score.Put(
            n.beat, Key("glock", n.midi, 0), [&] { return Marimba(hz * 2, 0.35); }, 0.1f);
    }

    const Signal kick = Kick(), lightKick = Kick(0.7);
    const Signal snares[] = {Snare(1101), Snare(1102), Snare(1103)};
    const Signal hats[] = {Hat(0.08, 1201), Hat(0.08, 1202), Hat(0.08, 1203), Hat(0.08, 1204)};
    for (int bar = 0; bar < kMenuBeats / 4; ++bar) {
        const double b = bar * 4.0;
        score.Put(b, kick, 0.45f);
        score.Put(b + 2, kick, 0.45f);
        if (bar % 4 == 3) score.Put(b + 2.5, lightKick, 0.45f);
        score.Put(b + 1, snares[bar % 3], 0.22f);
        score.Put(b + 3, snares[(bar + 1) % 3], 0.22f);
        for (int e = 0; e < 8; ++e) score.Put(b + e * 0.5, hats[(bar + e) % 4], e % 2 ? 0.14f : 0.08f);
    }
    // A little fill into the top of the loop.
    score.Put(kMenuBeats - 0.5, snares[1], 0.14f);
    score.Put(kMenuBeats - 0.25, snares[2], 0.18f);

    Room room(0.6, 0.45);
    room.ProcessLooped(out, 0.18f);
}

void IngameLoop(Signal& out) {
    Score score(out, kIngameTempo);
    // Fmaj7, Em7, Dm7, Cmaj7 twice, the second time turning on G7.
    const Chord chords[] = {{0, 4, 41, {53, 57, 60, 64}},  {4, 4, 40, {52, 55, 59, 62}},
                            {8, 4, 38, {50, 53, 57, 60}},  {12, 4, 36, {48, 52, 55, 59}},
                            {16, 4, 41, {53, 57, 60, 64}}, {20, 4, 40, {52, 55, 59, 62}},
                            {24, 4, 38, {50, 53, 57, 60}}, {28, 4, 43, {50, 53, 55, 59}}};
    const float arpLevel[] = {1.0f, 0.7f, 0.8f, 0.7f, 0.9f, 0.7f, 0.8f, 0.7f};
    const int arpStep[] = {0, 1, 2, 3, 4, 3, 2, 1};
    const Signal kick = Kick(0.6);
    const Signal shakers[] = {Shaker(2101), Shaker(2102), Shaker(2103)};
    for (const Chord& c : chords) {
        const double bar = score.Seconds(c.beats);
        for (int tone : c.Tones())
            score.Put(
                c.beat, Key("pad", tone, c.beats),
                [&] { return Pad(NoteHz(tone), bar, bar + 1.2, uint32_t(tone)); }, 0.11f);
        const double low = score.Seconds(2.5), fifth = score.Seconds(0.9);
        score.Put(
            c.beat, Key("bass", c.root, 2.5), [&] { return Bass(NoteHz(c.root), low, low + 0.3); }, 0.26f);
        score.Put(
            c.beat + 3, Key("bass", c.root + 7, 0.9),
            [&] { return Bass(NoteHz(c.root + 7), fifth, fifth + 0.2); }, 0.2f);
        // A harp walking up and down the chord, an octave above the pad.
        for (int e = 0; e < 8; ++e) {
            const int step = arpStep[e];
            const int midi = (step < 4 ? c.tones[step] : c.tones[0] + 12) + 12;
            const double ring = score.Seconds(0.5) + 0.9;
            score.Put(
                c.beat + e * 0.5, Key("harp", midi, 0),
                [&] { return Pluck(NoteHz(midi), ring, 0.5, 1.6, uint32_t(midi)); }, 0.17f * arpLevel[e]);
        }
        score.Put(c.beat, kick, 0.1f);
        score.Put(c.beat + 2.5, kick, 0.08f);
        for (int e = 0; e < 4; ++e) score.Put(c.beat + e + 0.5, shakers[e % 3], 0.05f);
    }
    // A flute joins for the second half.
    const Note line[] = {{16, 1.5, 76},   {17.5, 0.5, 74}, {18, 1, 72}, {19, 1, 69},
                         {20, 2, 71},     {22, 1, 67},     {23, 1, 71}, {24, 1.5, 72},
                         {25.5, 0.5, 74}, {26, 1, 77},     {27, 1, 76}, {28, 3.5, 74}};
    for (const Note& n : line) {
        const double hold = score.Seconds(n.beats) - 0.04;
        score.Put(n.beat, Flute(NoteHz(n.midi), hold, hold + 0.3, uint32_t(n.midi)), 0.22f);
    }

    Room room(0.9, 0.4);
    room.ProcessLooped(out, 0.3f);
}

}  // namespace synth
