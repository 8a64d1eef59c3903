#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "computations/GreatCircle.h"
#include "computations/QuickGreatCircle.h"

namespace {

using namespace corvex;

// The courses from the bundled home (Plano) to 100000 points spread over
// the Americas, as a new home's outlines need them: with GreatCircle one by
// one (quick:0) and with QuickGreatCircles, the same courses bit for bit
// (quick:1). Shows the time of a course.
void BM_OutlineCourses(benchmark::State& state) {
    const bool quick = state.range(0) == 1;
    std::mt19937 random(1);
    std::uniform_real_distribution<float> latitude(-55, 70), longitude(-170, -35);
    std::vector<CourseEnd> points(100000);
    for (CourseEnd& point : points) point = CourseEndB(latitude(random), longitude(random));
    std::vector<size_t> which(points.size());
    for (size_t i = 0; i < which.size(); ++i) which[i] = i;
    std::vector<Course> courses(points.size());
    const CourseEnd home = CourseEndA(33.24278f, 96.54139f);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop variable
        if (quick) {
            QuickGreatCircles(home, points.data(), which.data(), points.size(), courses.data());
        } else {
            for (size_t i = 0; i < points.size(); ++i) courses[i] = GreatCircle(home, points[i]);
        }
        benchmark::DoNotOptimize(courses.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * points.size()));
}
BENCHMARK(BM_OutlineCourses)->Arg(0)->Arg(1)->ArgNames({"quick"})->Unit(benchmark::kMillisecond);

}  // namespace
