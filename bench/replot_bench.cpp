// How long the main window's commands take with the bundled data: the
// goals are one 60 Hz frame for a replot that keeps the view, 50 ms for a
// new view, 600 ms for the all-stations display and 500 ms from the start-up
// window to the first main map. With ten times the bundled data, the
// all-stations display and a replot of the busiest channel must still come
// within 100 ms and 8 ms; a replot that keeps the view costs at most twice
// one copy of its picture.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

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

// The data a working folder holds: the bundled data; the same with 620 kHz
// replaced by 250 records, a third of them directional (as a local channel
// of the FCC's data holds); or ten times the bundled data (37,700 records,
// the busiest channel 470).
enum class Data { kBundled, kBusyChannel, kTenfold };

// A working folder holding `data`, the current folder while it lasts.
class DataFolder {
public:
    explicit DataFolder(Data data = Data::kBundled) {
        const char* names[] = {"corvex-bench", "corvex-bench-busy", "corvex-bench-tenfold"};
        // One folder per process: benchmarks may run side by side.
        folder_ =
            fs::temp_directory_path() / (names[static_cast<int>(data)] + std::string("-") + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const fs::path bundled = CORVEX_DATA;
        for (const char* name : {"REGION2.dat", "STATES.dat", "Corvo.lst", "StationsCall.DAT"}) {
            fs::copy_file(bundled / name, folder_ / name);
        }
        for (const auto& entry : fs::directory_iterator(bundled / "stations")) {
            if (data == Data::kTenfold) {
                WriteTenfold(entry.path(), folder_ / entry.path().filename());
            } else {
                fs::copy_file(entry.path(), folder_ / entry.path().filename());
            }
        }
        if (data == Data::kBusyChannel) WriteBusyChannel(folder_ / "620x.dat");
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

    // Each record of the channel file ten times: the copies a little apart
    // and with call signs of their own, as a channel of the FCC's data has
    // its stations, each with its own towers.
    static void WriteTenfold(const fs::path& from, const fs::path& to) {
        std::ifstream in(from, std::ios::binary);
        std::vector<std::vector<std::string>> records;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            if (line[0] >= '1' && line[0] <= '9' && line.find(',') >= 6) {
                records.push_back({line});
            } else if (!records.empty()) {
                records.back().push_back(line);
            }
        }
        std::ofstream out(to, std::ios::binary);
        for (int copy = 0; copy < 10; ++copy) {
            for (const auto& record : records) {
                std::vector<std::string> fields;
                std::stringstream split(record.front());
                for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
                if (copy > 0 && fields.size() >= 8) {
                    for (size_t i = 1; i < fields[1].size(); ++i) {
                        if (fields[1][i] < 'A' || fields[1][i] > 'Z') continue;
                        fields[1][i] = static_cast<char>('A' + (fields[1][i] - 'A' + copy) % 26);
                    }
                    fields[6] = std::to_string(std::stod(fields[6]) + 0.37 * copy);
                    fields[7] = std::to_string(std::stod(fields[7]) + 0.53 * copy);
                }
                for (size_t i = 0; i < fields.size(); ++i) out << (i ? "," : "") << fields[i];
                out << "\r\n";
                for (size_t i = 1; i < record.size(); ++i) out << record[i] << "\r\n";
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
    explicit DrawnDefaultView(Data data = Data::kBundled, float frequency = 620) : folder(data) {
        Application();
        session.CurrentFrequency = session.SavedFrequency = frequency;
        Replot(session, surface, platform);
    }
    DataFolder folder;
    Session session = DefaultSession();
    ScriptedPlatform platform;
    ImageSurface surface{kWide, kHigh};
};

void ReplotKeepingTheView(benchmark::State& state, Data data, float frequency = 620) {
    DrawnDefaultView map(data, frequency);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop variable
        Replot(map.session, map.surface, map.platform);
        benchmark::DoNotOptimize(map.surface.Image().constBits());
    }
}

// "+", Hours or Compass: the same view again.
void BM_ReplotDefaultView(benchmark::State& state) { ReplotKeepingTheView(state, Data::kBundled); }
BENCHMARK(BM_ReplotDefaultView)->Unit(benchmark::kMillisecond);

// The floor of a replot that keeps the view: one copy of its picture.
void BM_PictureCopy(benchmark::State& state) {
    std::vector<std::uint32_t> from(size_t{kWide} * kHigh, 0xffffffff), to(from.size());
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop variable
        std::memcpy(to.data(), from.data(), from.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PictureCopy)->Unit(benchmark::kMillisecond);

void BM_ReplotBusyChannel(benchmark::State& state) { ReplotKeepingTheView(state, Data::kBusyChannel); }
BENCHMARK(BM_ReplotBusyChannel)->Unit(benchmark::kMillisecond);

// 980 kHz, the busiest channel, at ten times the bundled data.
void BM_ReplotBusyChannel10x(benchmark::State& state) { ReplotKeepingTheView(state, Data::kTenfold, 980); }
BENCHMARK(BM_ReplotBusyChannel10x)->Unit(benchmark::kMillisecond);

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

void ShowingAllStations(benchmark::State& state, Data data) {
    // The window has drawn its map of this view before "All" is pressed.
    DrawnDefaultView map(data);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop variable
        ShowAllStations(map.session, map.surface, map.platform, {});
        benchmark::DoNotOptimize(map.surface.Image().constBits());
    }
}

void BM_AllStations(benchmark::State& state) { ShowingAllStations(state, Data::kBundled); }
BENCHMARK(BM_AllStations)->Unit(benchmark::kMillisecond);

void BM_AllStations10x(benchmark::State& state) { ShowingAllStations(state, Data::kTenfold); }
BENCHMARK(BM_AllStations10x)->Unit(benchmark::kMillisecond);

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
