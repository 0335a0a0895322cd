// The main function of every benchmark program: runs the benchmarks, then prints one row a goal.

#include "support/Goals.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "vek/core/ObjModel.h"

namespace VEK::Bench {
namespace {

struct Row {
    const char* title;
    const char* measured;
    Goal::Kind kind;
    double ratio;
    const char* reference;
};

std::vector<Row>& Rows() {
    static std::vector<Row> rows;
    return rows;
}

/// Keeps the fastest repetition of each benchmark: noise only ever adds time.
class BestTimes : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const double seconds = SecondsForOne(run);
            double& best = mSeconds.try_emplace(NameOf(run), seconds).first->second;
            best = std::min(best, seconds);
        }
    }

    /// Zero for a benchmark that did not run.
    double Of(const std::string& name) const {
        const auto found = mSeconds.find(name);
        return found == mSeconds.end() ? 0 : found->second;
    }

private:
    static std::string NameOf(const Run& run) {
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
        if (run.threads > 1) name += "/threads:" + std::to_string(run.threads);
        return name;
    }

    static double SecondsForOne(const Run& run) {
        const auto rate = run.counters.find("items_per_second");
        if (rate != run.counters.end()) return 1 / rate->second.value;
        return run.real_accumulated_time / static_cast<double>(run.iterations);
    }

    std::map<std::string, double> mSeconds;
};

/// False when a benchmark of the goal did not run.
bool Print(const Row& row, const BestTimes& times) {
    const double measured = times.Of(row.measured);
    const double reference = times.Of(row.reference);
    if (measured == 0 || reference == 0) {
        std::printf("%-72s not run\n", row.title);
        return false;
    }
    const bool atMost = row.kind == Goal::kTimeAtMost;
    const double ratio = atMost ? measured / reference : reference / measured;
    const bool met = atMost ? ratio <= row.ratio : ratio >= row.ratio;
    std::printf("%-72s %6.2f  %s %-4.1f %-5s  (%.4g ns against %.4g ns)\n", row.title, ratio,
                atMost ? "<=" : ">=", row.ratio, met ? "met" : "short", measured * 1e9,
                reference * 1e9);
    return true;
}

}  // namespace

Goal::Goal(const char* title, const char* measured, Kind kind, double ratio,
           const char* reference) {
    Rows().push_back({title, measured, kind, ratio, reference});
}

}  // namespace VEK::Bench

int main(int argc, char** argv) {
    // Short repetitions in random order, so that both sides of a ratio meet the same machine.
    // Options on the command line come later and win.
    std::vector<std::string> options = {argv[0], "--benchmark_repetitions=9",
                                        "--benchmark_min_time=0.05",
                                        "--benchmark_enable_random_interleaving=true"};
    options.insert(options.end(), argv + 1, argv + argc);
    std::vector<char*> arguments;
    for (std::string& option : options) arguments.push_back(option.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 2;

    VEK::Objects::ObjModel::Initialize();
    VEK::Bench::BestTimes times;
    benchmark::RunSpecifiedBenchmarks(&times);
    VEK::Objects::ObjModel::Release();

    bool allRan = true;
    for (const auto& row : VEK::Bench::Rows()) allRan &= Print(row, times);
    return allRan ? 0 : 1;
}
