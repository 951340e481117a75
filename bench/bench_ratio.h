#pragma once
// Our layer against Box2D alone, over every repetition: each side's figure is the median of its
// ms-per-step counter across all repetitions, and the ratio is the quotient of the two medians.
// Run the pairs interleaved so that a noisy neighbour on the machine hits both sides alike:
//   --benchmark_enable_random_interleaving=true --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Prints as usual and keeps the "ms_per_step" counter of every single repetition.
class StepTimes : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                if (auto it = r.counters.find("ms_per_step"); it != r.counters.end())
                    samples[r.run_name.function_name].push_back(it->second.value);
        ConsoleReporter::ReportRuns(runs);
    }

    // The median over all repetitions; 0 when the benchmark did not run.
    double Median(const std::string& name) const {
        auto it = samples.find(name);
        if (it == samples.end() || it->second.empty()) return 0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }

    // One line per pair that ran: both medians, how many repetitions each, and ours over raw.
    void PrintRatio(const std::string& label, const std::string& ours, const std::string& raw,
                    double aim) const {
        const double a = Median(ours), b = Median(raw);
        if (a <= 0 || b <= 0) return;
        std::printf(
            "%-14s ours %.4f ms, raw %.4f ms per step (medians of %zu and %zu runs): %.2f x  (aim: at most "
            "%.2f)\n",
            label.c_str(), a, b, samples.at(ours).size(), samples.at(raw).size(), a / b, aim);
    }

private:
    std::map<std::string, std::vector<double>> samples;
};

}  // namespace bench
