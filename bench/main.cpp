// The benchmarks' main: one application on the offscreen platform for every
// benchmark, made before the first and ended after the last, while Qt's own
// statics are still there (an application left to a static's destructor
// outlives them and crashes the exit).

#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchApplication.h"

namespace {

QApplication* application = nullptr;

}  // namespace

QApplication& corvex::bench::Application() { return *application; }

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    application = &app;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    application = nullptr;
    return 0;
}
