#include <benchmark/benchmark.h>

#include <vector>

#include "propagation/DayReach.h"

namespace {

using namespace corvex;

// 250 day and unlimited records around Plano, a third of them directional
// arrays of four towers, as the busy channel of prediction_bench.cpp.
std::vector<StationRecord> BusyDayChannel() {
    std::vector<StationRecord> records(250);
    for (int i = 0; i < 250; ++i) {
        StationRecord& r = records[static_cast<size_t>(i)];
        r.CallSign = "QKAX";
        r.HoursCode = i % 2 ? "D" : "U";
        r.Latitude = 20 + static_cast<float>((i * 7) % 35) + static_cast<float>(i % 10) / 10;
        r.Longitude = 70.5f + static_cast<float>((i * 13) % 50);
        r.Power = static_cast<float>(i % 5 + 1) * 2.5f;
        r.TowerCount = i % 3 == 0 ? 4 : 1;
        for (int t = 1; t <= r.TowerCount; ++t) {
            r.Towers[static_cast<size_t>(t)] = {t == 1 ? "0" : "1",
                                                1,
                                                100,
                                                static_cast<float>((t - 1) * -90),
                                                t == 1 ? 0.0f : 90.0f,
                                                static_cast<float>((t - 1) * 30)};
        }
    }
    return records;
}

// The curves of the whole channel from nothing kept: a new ground or level.
void BM_DayReachBusyChannel(benchmark::State& state) {
    const std::vector<StationRecord> records = BusyDayChannel();
    size_t points = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop variable
        const auto curves = DayReachCurves(620, 8, 0.5, records);
        points = 0;
        for (const auto& curve : curves) points += curve.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_DayReachBusyChannel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
