#pragma once
// Side-by-side timing for the ratio benchmarks: the project's operation and its
// baseline run in alternating slices of the same process, so a busy machine slows
// both alike; each side's figure is the median of its slices.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// Seconds per call of op, over a slice of about `seconds` (at least one call).
template <typename Op>
double TimeSlice(Op&& op, double seconds) {
    long calls = 0;
    auto start = Clock::now();
    double elapsed = 0;
    do {
        op();
        ++calls;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    return elapsed / static_cast<double>(calls);
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Pair {
    double project = 0;   // seconds per call
    double baseline = 0;  // seconds per call
    double ratio() const { return baseline > 0 ? project / baseline : 0; }
};

template <typename Project, typename Baseline>
Pair Compare(Project&& project, Baseline&& baseline, int rounds = 9, double slice = 0.03) {
    std::vector<double> p, b;
    for (int i = 0; i < rounds; ++i) {
        p.push_back(TimeSlice(project, slice));
        b.push_back(TimeSlice(baseline, slice));
    }
    return {Median(p), Median(b)};
}

// Seconds as the unit that reads best.
inline std::string Human(double seconds) {
    char text[32];
    if (seconds >= 1) std::snprintf(text, sizeof text, "%.2f s", seconds);
    else if (seconds >= 1e-3) std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
    return text;
}

inline void Header() {
    std::printf("%-44s %12s   %-40s %12s %8s\n", "benchmark", "project", "baseline", "", "ratio");
}

inline void Row(const std::string& name, const Pair& pair, const std::string& baselineName) {
    std::printf("%-44s %12s   %-40s %12s %7.2fx\n", name.c_str(), Human(pair.project).c_str(), baselineName.c_str(),
                Human(pair.baseline).c_str(), pair.ratio());
    std::fflush(stdout);
}

inline void Figure(const std::string& name, const std::string& value) {
    std::printf("%-44s %12s\n", name.c_str(), value.c_str());
    std::fflush(stdout);
}

}  // namespace bench
