#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>
#include <fstream>

#include "datafiles/SessionFile.h"
#include "foundation/Session.h"
#include "mapdisplay/ImageSurface.h"
#include "mapdisplay/MapPlot.h"
#include "mapdisplay/RecordingSurface.h"
#include "platform/ScriptedPlatform.h"

namespace {

using namespace corvex;

// A working folder with the bundled outlines and a 620 kHz channel of 300
// records, a third of them directional.
class ReplotFolder {
public:
    ReplotFolder() {
        folder_ = std::filesystem::temp_directory_path() / "corvex-replot-bench";
        std::filesystem::create_directories(folder_);
        for (const char* name : {"REGION2.dat", "STATES.dat"}) {
            std::filesystem::copy_file(std::filesystem::path(CORVEX_DATA) / name, folder_ / name,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        std::ofstream channel(folder_ / "620x.dat", std::ios::binary);
        for (int i = 0; i < 300; ++i) {
            const int towers = i % 3 == 0 ? 4 : 1;
            channel << 100000 + i << ",K" << char('A' + i % 26) << char('A' + i / 26 % 26) << "X,TOWN,TX,USA,"
                    << "DNCU"[i % 4] << "," << 20 + (i * 7) % 35 << "." << i % 10 << "," << 70 + (i * 13) % 50
                    << ".5," << (i % 5 + 1) * 2.5 << ",A,B," << towers << "\r\n";
            for (int t = 0; t < towers; ++t) {
                channel << (t == 0 ? "0" : "1") << ",1,100," << t * -90 << "," << (t == 0 ? 0 : 90) << "," << t * 30
                        << "\r\n";
            }
        }
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    ~ReplotFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path folder_, previous_;
};

Session DefaultSession() {
    Session s;
    SetStartupConstants(s);
    ApplyFactorySettings(s);
    s.CurrentFrequency = s.SavedFrequency = 620;
    s.CompassOn = 1;
    return s;
}

void BM_ReplotRecording(benchmark::State& state) {
    ReplotFolder folder;
    Session session = DefaultSession();
    ScriptedPlatform platform;
    for (auto _ : state) {
        RecordingSurface surface;
        Replot(session, surface, platform);
        benchmark::DoNotOptimize(surface.operations.size());
    }
}
BENCHMARK(BM_ReplotRecording)->Unit(benchmark::kMillisecond);

void BM_ReplotImage(benchmark::State& state) {
    ReplotFolder folder;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "corvex_bench";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    Session session = DefaultSession();
    ScriptedPlatform platform;
    ImageSurface surface(1600, 1200);
    for (auto _ : state) {
        Replot(session, surface, platform);
        benchmark::DoNotOptimize(surface.Image().constBits());
    }
}
BENCHMARK(BM_ReplotImage)->Unit(benchmark::kMillisecond);

}  // namespace
