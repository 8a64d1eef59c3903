// How long the main window's commands take with the bundled data: the
// goals are one 60 Hz frame for a replot that keeps the view, 50 ms for a
// new view, 600 ms for the all-stations display and 500 ms from the start-up
// window to the first main map.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <memory>

#include "BenchApplication.h"
#include "datafiles/SessionFile.h"
#include "foundation/Session.h"
#include "mapdisplay/MapPlot.h"
#include "mapdisplay/Projection.h"
#include "mapdisplay/RecordingSurface.h"
#include "mapdisplay/qt/ImageSurface.h"
#include "mapdisplay/qt/QtMapWidget.h"
#include "platform/ScriptedPlatform.h"
#include "shell/qt/frmOpening.h"
#include "shell/qt/frmPlot.h"

namespace {

using namespace corvex;
using corvex::bench::Application;
namespace fs = std::filesystem;

constexpr int kWide = 1920;
constexpr int kHigh = 1080;

// A working folder holding the bundled data; `busyChannel` replaces 620 kHz
// by 250 records, a third of them directional (as a local channel of the
// FCC's data holds).
class DataFolder {
public:
    explicit DataFolder(bool busyChannel = false) {
        folder_ = fs::temp_directory_path() / (busyChannel ? "corvex-bench-busy" : "corvex-bench");
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const fs::path data = CORVEX_DATA;
        for (const char* name : {"REGION2.dat", "STATES.dat", "Corvo.lst", "StationsCall.DAT"}) {
            fs::copy_file(data / name, folder_ / name);
        }
        for (const auto& entry : fs::directory_iterator(data / "stations")) {
            fs::copy_file(entry.path(), folder_ / entry.path().filename());
        }
        if (busyChannel) WriteBusyChannel(folder_ / "620x.dat");
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    ~DataFolder() {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::string Path() const { return folder_.string(); }

private:
    static void WriteBusyChannel(const fs::path& path) {
        std::ofstream channel(path, std::ios::binary);
        for (int i = 0; i < 250; ++i) {
            const int towers = i % 3 == 0 ? 4 : 1;
            channel << 100000 + i << ",QK" << char('A' + i % 26) << char('A' + i / 26 % 26) << "X,TOWN,TX,USA,"
                    << "DNCU"[i % 4] << "," << 20 + (i * 7) % 35 << "." << i % 10 << "," << 70 + (i * 13) % 50 << ".5,"
                    << (i % 5 + 1) * 2.5 << ",A,B," << towers << "\r\n";
            for (int t = 0; t < towers; ++t) {
                channel << (t == 0 ? "0" : "1") << ",1,100," << t * -90 << "," << (t == 0 ? 0 : 90) << "," << t * 30
                        << "\r\n";
            }
        }
    }

    fs::path folder_, previous_;
};

// 620 kHz around Plano TX at scale 200: the factory settings.
Session DefaultSession() {
    Session s;
    SetStartupConstants(s);
    ApplyFactorySettings(s);
    s.SavedFrequency = s.CurrentFrequency;
    return s;
}

// The main window's map of the default view, drawn once, as every command
// finds it.
struct DrawnDefaultView {
    explicit DrawnDefaultView(bool busyChannel = false) : folder(busyChannel) {
        Application();
        Replot(session, surface, platform);
    }
    DataFolder folder;
    Session session = DefaultSession();
    ScriptedPlatform platform;
    ImageSurface surface{kWide, kHigh};
};

void ReplotKeepingTheView(benchmark::State& state, bool busyChannel) {
    DrawnDefaultView map(busyChannel);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop variable
        Replot(map.session, map.surface, map.platform);
        benchmark::DoNotOptimize(map.surface.Image().constBits());
    }
}

// "+", Hours or Compass: the same view again.
void BM_ReplotDefaultView(benchmark::State& state) { ReplotKeepingTheView(state, false); }
BENCHMARK(BM_ReplotDefaultView)->Unit(benchmark::kMillisecond);

void BM_ReplotBusyChannel(benchmark::State& state) { ReplotKeepingTheView(state, true); }
BENCHMARK(BM_ReplotBusyChannel)->Unit(benchmark::kMillisecond);

// "In" from the default view, then a new home: each a view not drawn before.
void BM_ReplotNewView(benchmark::State& state) {
    DrawnDefaultView map;
    Session& session = map.session;
    const bool newHome = state.range(0) == 1;
    float step = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop variable
        // A scale or a home the loop has not drawn yet.
        step += 0.001f;
        if (newHome) {
            session.HomeLat = 33.24278f + step;
        } else {
            session.ScaleFactor = ZoomIn(200.0f + step).ScaleFactor;
        }
        Replot(session, map.surface, map.platform);
        benchmark::DoNotOptimize(map.surface.Image().constBits());
    }
}
BENCHMARK(BM_ReplotNewView)->Arg(0)->Arg(1)->ArgNames({"new_home"})->Unit(benchmark::kMillisecond);

void BM_AllStations(benchmark::State& state) {
    // The window has drawn its map of this view before "All" is pressed.
    DrawnDefaultView map;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop variable
        ShowAllStations(map.session, map.surface, map.platform, {});
        benchmark::DoNotOptimize(map.surface.Image().constBits());
    }
}
BENCHMARK(BM_AllStations)->Unit(benchmark::kMillisecond);

// The start-up window (lists, last session, overview map), then Start to
// the first main map, offscreen.
void BM_StartUp(benchmark::State& state) {
    QApplication& application = Application();
    DataFolder folder;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop variable
        Session session;
        ScriptedPlatform platform;
        platform.screenTwips = {kWide * 15.0, kHigh * 15.0};
        auto opening = std::make_unique<frmOpening>(session, platform, folder.Path());
        opening->show();
        auto plot = std::make_unique<frmPlot>(session, platform);
        plot->resize(kWide, kHigh);
        plot->show();
        while (!plot->FirstMapDrawn()) application.processEvents(QEventLoop::WaitForMoreEvents, 5);
        benchmark::DoNotOptimize(plot->Map().Image().constBits());
    }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

void BM_ReplotRecording(benchmark::State& state) {
    DataFolder folder;
    Session session = DefaultSession();
    ScriptedPlatform platform;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop variable
        RecordingSurface surface;
        Replot(session, surface, platform);
        benchmark::DoNotOptimize(surface.operations.size());
    }
}
BENCHMARK(BM_ReplotRecording)->Unit(benchmark::kMillisecond);

}  // namespace
