#include "services/synth/synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

size_t Samples(double seconds) {
    return seconds <= 0 ? 0 : size_t(std::llround(seconds * kRate));
}

double NoteHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// ---- Signal ---------------------------------------------------------------------------------

void Signal::Mix(const Signal& other, size_t at, float gain) {
    if (at >= data.size()) return;
    const size_t n = std::min(other.Size(), data.size() - at);
    for (size_t i = 0; i < n; ++i) data[at + i] += gain * other.data[i];
}

void Signal::MixWrapped(const Signal& other, size_t at, float gain) {
    if (data.empty()) return;
    size_t j = at % data.size();
    for (float v : other.data) {
        data[j] += gain * v;
        if (++j == data.size()) j = 0;
    }
}

void Signal::Gain(float gain) {
    for (float& v : data) v *= gain;
}

float Signal::Peak() const {
    float peak = 0;
    for (float v : data) peak = std::max(peak, std::fabs(v));
    return peak;
}

void Signal::Normalize(float peak) {
    const float now = Peak();
    if (now > 0) Gain(peak / now);
}

void Signal::FadeEdges(double inSeconds, double outSeconds) {
    const size_t n = data.size();
    const size_t in = std::min(n, Samples(inSeconds));
    const size_t out = std::min(n, Samples(outSeconds));
    // Raised-cosine ramps: no corner at either end of the ramp for the ear to catch.
    for (size_t i = 0; i < in; ++i) data[i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(in)));
    for (size_t i = 0; i < out; ++i)
        data[n - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / double(out)));
}

std::vector<int16_t> Signal::Pcm() const {
    std::vector<int16_t> out(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
        const double v = std::clamp(double(data[i]), -1.0, 1.0) * 32767.0;
        out[i] = int16_t(std::lrint(v));
    }
    return out;
}

// ---- sources --------------------------------------------------------------------------------

float Noise::Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(double(state) / 2147483648.0 - 1.0);
}

namespace {
// The polyBLEP residual that rounds off a step at phase 0 for a phase increment of dt.
double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

double Oscillator::Advance(double hz) {
    const double t = phase;
    phase += hz / kRate;
    if (phase >= 1.0 || phase < 0.0) phase -= std::floor(phase);
    return t;
}

double SineOfTurn(double t) {
    // Folded onto a quarter turn either side of zero, where a short odd series is exact to
    // about 4e-6: far below what 16 bits can hold, at a fraction of the library call's cost.
    double x = t - std::floor(t + 0.5);  // [-0.5, 0.5)
    if (x > 0.25)
        x = 0.5 - x;
    else if (x < -0.25)
        x = -0.5 - x;
    const double y = 2.0 * kPi * x;
    const double y2 = y * y;
    return y * (1.0 + y2 * (-1.0 / 6 + y2 * (1.0 / 120 + y2 * (-1.0 / 5040 + y2 * (1.0 / 362880)))));
}

float Oscillator::Sine(double hz) {
    return float(SineOfTurn(Advance(hz)));
}

float Oscillator::Triangle(double hz) {
    const double t = Advance(hz);
    return float(1.0 - 4.0 * std::fabs(t - 0.5));
}

float Oscillator::Saw(double hz) {
    const double dt = hz / kRate;
    const double t = Advance(hz);
    return float(2.0 * t - 1.0 - Blep(t, dt));
}

float Oscillator::Square(double hz, double pulseWidth) {
    const double dt = hz / kRate;
    const double t = Advance(hz);
    double v = t < pulseWidth ? 1.0 : -1.0;
    v += Blep(t, dt);
    v -= Blep(std::fmod(t + 1.0 - pulseWidth, 1.0), dt);
    return float(v);
}

// ---- envelopes ------------------------------------------------------------------------------

double Adsr::At(double t, double hold) const {
    if (t < 0) return 0;
    auto level = [this](double u) {
        if (u < attack) return attack > 0 ? u / attack : 1.0;
        const double d = decay > 0 ? decay : 1e-6;
        return sustain + (1.0 - sustain) * std::exp(-5.0 * (u - attack) / d);
    };
    if (t < hold) return level(t);
    if (release <= 0) return 0;
    const double u = (t - hold) / release;
    if (u >= 1) return 0;
    // The linear factor makes the release land on silence exactly when it is over.
    return level(hold) * std::exp(-4.0 * u) * (1.0 - u);
}

std::vector<float> Adsr::Curve(double hold, size_t samples) const {
    std::vector<float> out(samples, 0.0f);
    const size_t a = Samples(attack);
    const size_t h = Samples(hold);
    const double d = decay > 0 ? decay : 1e-6;
    // Stepped by multiplication rather than an exp() a sample: the same curve as At().
    const double fall = std::exp(-5.0 / (d * kRate));
    double excess = 1.0 - sustain;
    double level = 0;
    size_t i = 0;
    for (; i < samples && i < h; ++i) {
        if (i < a) {
            level = double(i) / double(a);
        } else {
            level = sustain + excess;
            excess *= fall;
        }
        out[i] = float(level);
    }
    if (i < h) return out;
    const size_t r = Samples(release);
    const double dying = r ? std::exp(-4.0 / double(r)) : 0.0;
    double tail = level;
    for (size_t k = 0; k < r && i < samples; ++k, ++i) {
        out[i] = float(tail * (1.0 - double(k) / double(r)));
        tail *= dying;
    }
    return out;
}

double Decay(double t, double tau, double attack) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// ---- filters --------------------------------------------------------------------------------

Svf::Out Svf::Process(float x, double cutoffHz, double q) {
    if (cutoffHz != lastHz || q != lastQ) {
        lastHz = cutoffHz;
        lastQ = q;
        const double fc = std::clamp(cutoffHz, 10.0, 0.45 * kRate);
        const double g = std::tan(kPi * fc / kRate);
        k = 1.0 / std::max(q, 0.05);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    return {float(v2), float(v1), float(x - k * v1 - v2)};
}

float OnePole::Low(float x, double hz) {
    const double a = 1.0 - std::exp(-2.0 * kPi * hz / kRate);
    y += a * (x - y);
    return float(y);
}

// ---- plucked string -------------------------------------------------------------------------

Signal Pluck(double hz, double seconds, double brightness, double decay, uint32_t seed) {
    Signal out = Signal::Seconds(seconds);
    const double period = kRate / hz;
    // The two-tap loop filter adds (1 - a) samples of delay; the line is shortened to match.
    const double a = 0.5 + 0.5 * std::clamp(brightness, 0.0, 0.98);
    const double delay = period - (1.0 - a);
    const double loss = std::pow(10.0, -3.0 / (decay * hz));
    Noise noise(seed);
    OnePole tone;
    const size_t burst = size_t(std::ceil(period));
    const double burstHz = 300.0 + 9000.0 * brightness;
    // The burst is made zero-mean: the loop keeps DC for the whole note, and a burst's DC shows
    // up as a thump under every pluck.
    std::vector<double> excite(burst);
    double mean = 0;
    for (double& x : excite) {
        x = tone.Low(noise.Next(), burstHz);
        mean += x;
    }
    mean /= double(burst);
    for (double& x : excite) x -= mean;
    auto past = [&](double back, size_t n) -> double {
        const double pos = double(n) - back;
        if (pos < 0) return 0;
        const size_t i = size_t(pos);
        const double f = pos - double(i);
        const double y0 = out[i];
        const double y1 = i + 1 < n ? out[i + 1] : 0.0;
        return y0 + (y1 - y0) * f;
    };
    for (size_t n = 0; n < out.Size(); ++n) {
        const double x = n < burst ? excite[n] : 0.0;
        const double fed = a * past(delay, n) + (1.0 - a) * past(delay + 1.0, n);
        out[n] = float(x + loss * fed);
    }
    // The noise burst carries a little DC that would otherwise circulate for the whole note.
    OnePole dc;
    for (float& v : out) v = dc.High(v, 25.0);
    // A pick, not a click: the first couple of milliseconds swell in.
    out.FadeEdges(0.002, std::min(0.03, seconds / 4));
    return out;
}

// ---- room -----------------------------------------------------------------------------------

Room::Room(double size, double damping) {
    // Delay lengths with no common factors, so the echoes never pile up on one period.
    static constexpr int kCombs[] = {1103, 1187, 1259, 1361, 1423, 1499};
    static constexpr int kPasses[] = {547, 433, 337};
    const double scale = 0.6 + 0.5 * size;
    for (int n : kCombs) combs.push_back({std::vector<float>(size_t(n * scale), 0.0f), 0, 0.0f});
    for (int n : kPasses) passes.push_back({std::vector<float>(size_t(n), 0.0f), 0});
    feedback = float(0.70 + 0.25 * std::clamp(size, 0.0, 1.0));
    damp = float(std::clamp(damping, 0.0, 0.95));
}

float Room::Step(float x) {
    float sum = 0;
    const float in = x * 0.12f;
    for (Comb& c : combs) {
        const float y = c.line[c.at];
        c.store = y * (1.0f - damp) + c.store * damp;
        c.line[c.at] = in + c.store * feedback;
        if (++c.at == c.line.size()) c.at = 0;
        sum += y;
    }
    for (AllPass& p : passes) {
        const float d = p.line[p.at];
        const float y = -0.5f * sum + d;
        p.line[p.at] = sum + 0.5f * y;
        if (++p.at == p.line.size()) p.at = 0;
        sum = y;
    }
    return sum;
}

void Room::Process(Signal& s, float wet, float dry) {
    for (float& v : s) v = dry * v + wet * Step(v);
}

void Room::ProcessLooped(Signal& s, float wet, float dry) {
    for (float v : s) Step(v);
    Process(s, wet, dry);
}

}  // namespace synth
