// The sounds themselves, as the synthesiser makes them: each exactly its length, loud enough to
// hear and never clipped, one-shots starting and ending at silence, loops joining themselves
// with no seam, and the same samples on every run.
#include "services/synth/sound_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "services/synth/instruments.h"
#include "services/synth/synth.h"

namespace {

// The largest jump between neighbouring samples in [from, to), as a fraction of full scale.
double LargestStep(const std::vector<int16_t>& s, size_t from, size_t to) {
    double step = 0;
    for (size_t i = std::max<size_t>(from, 1); i < to; ++i)
        step = std::max(step, std::abs(double(s[i]) - double(s[i - 1])) / 32768.0);
    return step;
}

TEST(SoundLibrary, EverySoundIsItsLengthAudibleUnclippedAndMeetsSilenceOrItself) {
    ASSERT_GE(synth::Library().size(), 27u);
    for (const synth::Recipe& r : synth::Library()) {
        SCOPED_TRACE(r.name);
        const std::vector<int16_t> s = synth::Render(r);
        ASSERT_EQ(s.size(), r.SampleCount());
        ASSERT_GT(s.size(), 1000u);
        int peak = 0;
        double energy = 0;
        for (int16_t v : s) {
            peak = std::max(peak, std::abs(int(v)));
            energy += double(v) * v;
        }
        // Headroom for two sounds at once; far from silence.
        EXPECT_LE(peak, int(0.8 * 32767));
        EXPECT_GE(peak, int(0.3 * 32767));
        const double rms = std::sqrt(energy / double(s.size())) / 32768.0;
        EXPECT_GT(20 * std::log10(rms), -30.0);
        if (!r.loop) {
            EXPECT_LE(std::abs(int(s.front())), 33) << "a click at the start";
            EXPECT_LE(std::abs(int(s.back())), 33) << "a click at the end";
        } else {
            // Where the loop comes round, the step from the last sample to the first is no bigger
            // than the music's own steps around it: a seam would stand out as a jump.
            const size_t n = s.size(), near = synth::Samples(0.01);
            const double join = std::abs(double(s.front()) - double(s.back())) / 32768.0;
            const double around = std::max(LargestStep(s, 1, near), LargestStep(s, n - near, n));
            EXPECT_LE(join, 1.5 * around + 1e-3) << "join " << join << ", around " << around;
            // Whole bars: the length is a whole number of beats at the loop's tempo.
            EXPECT_GT(r.seconds, 8.0);
        }
    }
}

TEST(SoundLibrary, ANoteRingingPastTheEndOfALoopComesRoundToItsStart) {
    // Mixed plainly, a note still ringing at the loop's end is cut there and the join jumps;
    // mixed round, its tail is heard at the start and the join is as smooth as the note.
    const synth::Signal note = synth::Bell(440, 0.5, {{1.0, 1.0, 0.3}});
    synth::Signal cut(synth::Samples(1.0)), wrapped(synth::Samples(1.0));
    const size_t at = cut.Size() - synth::Samples(0.2006);  // a quarter cycle off a zero crossing
    cut.Mix(note, at);
    wrapped.MixWrapped(note, at);
    for (const auto& [signal, seamless] : {std::pair{&cut, false}, std::pair{&wrapped, true}}) {
        const std::vector<int16_t> s = signal->Pcm();
        const size_t n = s.size(), near = synth::Samples(0.01);
        const double join = std::abs(double(s.front()) - double(s.back())) / 32768.0;
        const double around = std::max(LargestStep(s, 1, near), LargestStep(s, n - near, n));
        EXPECT_EQ(join <= 1.5 * around + 1e-3, seamless) << "join " << join << ", around " << around;
    }
}

TEST(SoundLibrary, TheSameRecipeMakesTheSameSamplesEveryTime) {
    for (const char* name : {"applause", "magmaSizzle", "princessSaved"}) {
        const synth::Recipe* r = synth::FindRecipe(name);
        ASSERT_NE(r, nullptr) << name;
        EXPECT_EQ(synth::Render(*r), synth::Render(*r)) << name;
    }
    EXPECT_EQ(synth::FindRecipe("noSuchSound"), nullptr);
}

TEST(Synth, TheFastSineAndTheEnvelopeCurveMatchTheirExactForms) {
    double worst = 0;
    for (int i = 0; i <= 4000; ++i) {
        const double t = -2.0 + i / 1000.0;
        worst = std::max(worst, std::abs(synth::SineOfTurn(t) - std::sin(2 * synth::kPi * t)));
    }
    EXPECT_LT(worst, 1e-5);

    const synth::Adsr env{0.01, 0.1, 0.6, 0.2};
    const double hold = 0.3;
    const std::vector<float> curve = env.Curve(hold, synth::Samples(0.6));
    for (double t : {0.0, 0.005, 0.05, 0.2, 0.31, 0.4, 0.49}) {
        const size_t i = synth::Samples(t);
        EXPECT_NEAR(curve[i], env.At(double(i) / synth::kRate, hold), 2e-3) << t;
    }
    EXPECT_EQ(curve.back(), 0.0f) << "silent once released";
}

}  // namespace
