/*
 * Times two pieces of work against each other and prints how many times as long the first one
 * takes. PrintRatio runs them alternately through a Side each, which keeps the shortest time seen,
 * and stops at the first round whose checksums differ.
 */
#include "benchmarks/support/ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <limits>

namespace qx::bench {

namespace {

struct Side {
    std::int64_t Run() {
        const auto start = std::chrono::steady_clock::now();
        std::int64_t checksum = work();
        benchmark::DoNotOptimize(checksum);
        // Starts from infinity, so the first round always sets it.
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        return checksum;
    }

    const Work& work;
    double best = std::numeric_limits<double>::infinity();
};

}  // namespace

// The try block spans the whole function, so an exception from either side ends in exit code 1.
int PrintRatio(const Work& ours, const Work& reference, int rounds) try {
    Side first{ours};
    Side second{reference};
    for (int round = 0; round < rounds; ++round) {
        const long long found = first.Run();
        const long long expected = second.Run();
        if (found != expected) {
            std::fprintf(stderr, "the results differ: ours %lld, the reference %lld\n", found, expected);
            return 1;
        }
    }
    std::fprintf(stderr, "ours %.3f ms, the reference %.3f ms\n", first.best * 1000, second.best * 1000);
    // The ratio goes to stdout alone, while times and errors go to stderr: 12 ms against 8 ms
    // prints 1.50.
    std::printf("%.2f\n", first.best / second.best);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
}

}  // namespace qx::bench
