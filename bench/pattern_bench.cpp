#include <benchmark/benchmark.h>

#include "computations/GreatCircle.h"
#include "computations/Pattern.h"

namespace {

using namespace corvex;

// A directional array of `towers` towers in a line, every other one placed
// from the previous tower, so that the offsets are computed too.
StationRecord ArrayOf(int towers) {
    StationRecord station;
    station.HoursCode = "N";
    station.Power = 50;
    station.TowerCount = static_cast<int16_t>(towers);
    for (int i = 1; i <= towers; ++i) {
        TowerEntry& t = station.Towers[i];
        t.Switch = (i % 2 == 0) ? "1" : "0";
        t.FieldRatio = 1.0f - 0.05f * i;
        t.Phase = -90.0f * i;
        t.Spacing = 90.0f * (i - 1);
        t.Bearing = 35.0f + 10.0f * i;
    }
    return station;
}

template <bool (*Compute)(StationRecord&, HorizontalPattern&)>
void TimePattern(benchmark::State& state) {
    const StationRecord original = ArrayOf(static_cast<int>(state.range(0)));
    HorizontalPattern pattern{};
    for (auto _ : state) {                 // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop variable
        StationRecord station = original;  // the computation rewrites the towers
        benchmark::DoNotOptimize(Compute(station, pattern));
        benchmark::DoNotOptimize(pattern.data());
    }
}

// The pattern as the maps draw it (the fast sweep), and the plain table
// that corvex-cli pattern prints, for 1, 4 and 12 towers. scripts/bench
// times bench/pattern.js, the same sum in plain JavaScript, beside them.
void BM_ComputePattern(benchmark::State& state) { TimePattern<ComputeDrawnPattern>(state); }
BENCHMARK(BM_ComputePattern)->Arg(1)->Arg(4)->Arg(12);

void BM_ComputePatternPlain(benchmark::State& state) { TimePattern<ComputePattern>(state); }
BENCHMARK(BM_ComputePatternPlain)->Arg(1)->Arg(4)->Arg(12);

void BM_GreatCircle(benchmark::State& state) {
    float lat = 20.0f;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop variable
        Course c = GreatCircle(33.24278f, 96.54139f, -74.0f, lat);
        benchmark::DoNotOptimize(c);
        lat = lat > 60.0f ? 20.0f : lat + 0.01f;
    }
}
BENCHMARK(BM_GreatCircle);

}  // namespace
