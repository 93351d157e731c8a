// How long the verdict on a deal takes: the solver under the game's bounds (iterations and 2 s)
// and the replay of its solution through our rules, on 1,000 random classic deal numbers from a
// fixed seed. Reports the median and the 99th percentile of the times, and how many deals were
// winnable, not winnable and not decided within the bounds.

#include "game/deal_verdict.h"
#include "protocol/deal_number.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace {

constexpr int DEALS = 1000;

void BM_VerdictOnRandomDeals(benchmark::State& state) {
    std::mt19937 draw(20270104);
    std::uniform_int_distribution<int> number(protocol::DEAL_NUMBER_MIN, protocol::DEAL_NUMBER_MAX);
    std::vector<int> numbers(DEALS);
    for (int& n : numbers)
        n = number(draw);
    std::vector<double> millis;
    int winnable = 0, notWinnable = 0, notDecided = 0;
    std::atomic<bool> stop{false};
    for (auto _ : state) {
        millis.clear();
        winnable = notWinnable = notDecided = 0;
        for (int n : numbers) {
            auto start = std::chrono::steady_clock::now();
            Judgement judged = judgeDeal(protocol::classicDeal(n), {}, stop);
            millis.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            winnable += judged.verdict == Verdict::Winnable;
            notWinnable += judged.verdict == Verdict::NotWinnable;
            notDecided += judged.verdict == Verdict::NotDecided;
        }
    }
    std::sort(millis.begin(), millis.end());
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[millis.size() * 99 / 100];
    state.counters["max_ms"] = millis.back();
    state.counters["winnable"] = winnable;
    state.counters["not_winnable"] = notWinnable;
    state.counters["not_decided"] = notDecided;
}
BENCHMARK(BM_VerdictOnRandomDeals)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
