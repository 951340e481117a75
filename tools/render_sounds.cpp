// Renders the game's sounds to WAV files and prints what each one measures, so a sound can be
// listened to outside the game and checked by its numbers: length, peak and loudness, how it
// starts and ends (and, for a loop, how it joins itself), where its energy sits in frequency.
//
//     render_sounds [--out DIR] [NAME …]      every sound when no name is given
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/synth/sound_library.h"

namespace {

// Writes the 44-byte header and then the samples straight from memory, so the host must be
// little-endian, as WAV is.
void WriteWav(const std::filesystem::path& path, const std::vector<int16_t>& pcm) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = uint32_t(pcm.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(synth::kRate);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three follow from
    // 16-bit mono and must change together.
    u32(synth::kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(bytes));
}

double Db(double v) {
    // Silence has no logarithm, so zero is shown as -120. An amplitude of 0.5 gives about -6.
    return v > 0 ? 20 * std::log10(v) : -120;
}

// In-place radix-2 transform without scaling; the length must be a power of two, as both the
// reordering and the doubling passes rely on it.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts each entry at its bit-reversed index, with j counting upwards from the top bit. For n =
    // 8, entry 1 (001) trades with 4 (100); the i < j test keeps a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * synth::kPi / double(len);
        const std::complex<double> w(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk(1);
            for (size_t k = 0; k < len / 2; ++k) {
                // Both values are taken before either slot is written, since the sum overwrites
                // a[i + k] while the difference still needs it.
                const auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
}

// Share of the energy in each octave band (below 125 Hz, 125–250 … above 8 kHz) and the
// spectral centroid, averaged over Hann-windowed frames.
void Spectrum(const std::vector<int16_t>& pcm, double* centroid, std::vector<double>& bands) {
    constexpr size_t kFrame = 2048;
    const double edges[] = {125, 250, 500, 1000, 2000, 4000, 8000};
    bands.assign(std::size(edges) + 1, 0);
    double weighted = 0, total = 0;
    // Frames overlap by half, where two neighbouring Hann windows add up to 1. A tail too short
    // for a frame is left out, and a sound under 2048 samples has no frame at all, so its shares
    // and centroid are 0.
    for (size_t start = 0; start + kFrame <= pcm.size(); start += kFrame / 2) {
        std::vector<std::complex<double>> a(kFrame);
        for (size_t i = 0; i < kFrame; ++i)
            a[i] = pcm[start + i] / 32768.0 * (0.5 - 0.5 * std::cos(2 * synth::kPi * double(i) / kFrame));
        Fft(a);
        // Bin 0 is the constant offset and is skipped; the bins above the middle only mirror the
        // lower ones for real input.
        for (size_t k = 1; k < kFrame / 2; ++k) {
            const double hz = double(k) * synth::kRate / kFrame;
            const double e = std::norm(a[k]);
            // Counts the edges at or below the frequency: 300 Hz passes 125 and 250 and lands in
            // band 2, and 8000 Hz or more lands in the last, band 7.
            size_t b = 0;
            while (b < std::size(edges) && hz >= edges[b]) ++b;
            bands[b] += e;
            weighted += hz * e;
            total += e;
        }
    }
    *centroid = total > 0 ? weighted / total : 0;
    for (double& b : bands) b = total > 0 ? b / total : 0;
}

void Report(const synth::Recipe& r, const std::filesystem::path& dir) {
    const auto t0 = std::chrono::steady_clock::now();
    // Only the rendering is timed, not the measuring or the writing.
    const std::vector<int16_t> pcm = synth::Render(r);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    double peak = 0, sum = 0, jump = 0;
    for (size_t i = 0; i < pcm.size(); ++i) {
        peak = std::max(peak, std::fabs(pcm[i] / 32768.0));
        sum += double(pcm[i]) * pcm[i];
        // The largest step between neighbouring samples, where a click inside the sound would
        // show.
        if (i) jump = std::max(jump, std::fabs(double(pcm[i]) - pcm[i - 1]) / 32768.0);
    }
    const double rms = std::sqrt(sum / double(pcm.size())) / 32768.0;
    // Distance from the last sample to the first. For a loop this is the step heard at the join:
    // ends of 100 and -228 give 328 / 32768, about 0.010.
    const double wrap = std::fabs(double(pcm.front()) - pcm.back()) / 32768.0;
    double centroid = 0;
    std::vector<double> bands;
    Spectrum(pcm, &centroid, bands);
    std::printf(
        "%-16s %6.3f s %8zu  peak %6.1f dB  rms %6.1f dB  ends %5d %5d  max step %.3f  %s %.4f  "
        "centroid %5.0f Hz  %5.1f ms\n",
        r.name, double(pcm.size()) / synth::kRate, pcm.size(), Db(peak), Db(rms), pcm.front(), pcm.back(),
        jump, r.loop ? "wrap step" : "end gap", wrap, centroid, ms);
    std::printf(
        "%16s bands <125 %4.1f%%  250 %4.1f%%  500 %4.1f%%  1k %4.1f%%  2k %4.1f%%  4k %4.1f%%  8k %4.1f%%  "
        ">8k %4.1f%%\n",
        "", bands[0] * 100, bands[1] * 100, bands[2] * 100, bands[3] * 100, bands[4] * 100, bands[5] * 100,
        bands[6] * 100, bands[7] * 100);
    if (!dir.empty()) WriteWav(dir / (std::string(r.name) + ".wav"), pcm);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        // With nothing after it, --out fails this test and falls into the next branch, which
        // prints the usage.
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            dir = argv[++i];
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: render_sounds [--out DIR] [NAME ...]\n");
            return 2;
        } else {
            names.emplace_back(argv[i]);
        }
    }
    if (!dir.empty()) std::filesystem::create_directories(dir);
    if (names.empty())
        for (const synth::Recipe& r : synth::Library()) names.emplace_back(r.name);
    for (const std::string& n : names) {
        const synth::Recipe* r = synth::FindRecipe(n);
        // An unknown name stops the run here, after the sounds named before it have been reported
        // and, with --out, written.
        if (!r) {
            std::fprintf(stderr, "no sound called %s\n", n.c_str());
            return 1;
        }
        Report(*r, dir);
    }
    return 0;
}
