#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "propagation/AntennaWeighting.h"
#include "propagation/Prediction.h"

namespace {

using namespace corvex;
namespace fs = std::filesystem;

// A working folder of channel files: the bundled ones, each `copies` times
// over, or one channel of 250 records.
class ChannelFolder {
public:
    ChannelFolder(const std::string& name, int copies) : folder_(fs::temp_directory_path() / name) {
        Create();
        for (const auto& entry : fs::directory_iterator(fs::path(CORVEX_DATA) / "stations")) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            std::ofstream out(folder_ / entry.path().filename(), std::ios::binary);
            for (int i = 0; i < copies; ++i) out << text.str();
        }
        Enter();
    }
    // 620 kHz with 250 records on the air by night, a third of them
    // directional arrays of four towers, around Plano.
    explicit ChannelFolder(const std::string& name) : folder_(fs::temp_directory_path() / name) {
        Create();
        std::ofstream channel(folder_ / "620x.dat", std::ios::binary);
        for (int i = 0; i < 250; ++i) {
            const int towers = i % 3 == 0 ? 4 : 1;
            channel << 100000 + i << ",QK" << char('A' + i % 26) << char('A' + i / 26 % 26) << "X,TOWN,TX,USA,"
                    << "NU"[i % 2] << "," << 20 + (i * 7) % 35 << "." << i % 10 << "," << 70 + (i * 13) % 50 << ".5,"
                    << (i % 5 + 1) * 2.5 << ",A,B," << towers << "\r\n";
            for (int t = 0; t < towers; ++t) {
                channel << (t == 0 ? "0" : "1") << ",1,100," << t * -90 << "," << (t == 0 ? 0 : 90) << "," << t * 30
                        << "\r\n";
            }
        }
        channel.close();
        Enter();
    }
    ~ChannelFolder() {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    ChannelFolder(const ChannelFolder&) = delete;
    ChannelFolder& operator=(const ChannelFolder&) = delete;

private:
    void Create() {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void Enter() {
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    fs::path folder_, previous_;
};

PredictionSettings AtPlano() {
    PredictionSettings settings;
    settings.HomeLat = 33.0198f;
    settings.HomeLon = 96.6989f;
    return settings;
}

void BM_PredictBusyChannel(benchmark::State& state) {
    ChannelFolder folder("corvex-bench-predict-busy");
    std::vector<PredictedRecord> rows;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop variable
        benchmark::DoNotOptimize(PredictChannel(620, AtPlano(), rows));
    }
    state.counters["records"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_PredictBusyChannel)->Unit(benchmark::kMillisecond);

// The best null for the strongest station of the busy channel and its list
// weighed by it; the received fields are computed once, before.
void BM_BestNullBusyChannel(benchmark::State& state, AntennaKind kind) {
    ChannelFolder folder("corvex-bench-best-null");
    std::vector<PredictedRecord> received;
    PredictChannel(620, AtPlano(), received);
    std::vector<PredictedRecord> weighed;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop variable
        const std::optional<BestNull> best = FindBestNull(received, 0, kind);
        if (!best) {
            state.SkipWithError("the channel has no margin to raise");
            break;
        }
        weighed = received;
        WeighByAntenna(weighed, {kind, best->Azimuth, kDefaultNullDepthDb});
        benchmark::DoNotOptimize(weighed.data());
    }
    state.counters["records"] = static_cast<double>(received.size());
}
BENCHMARK_CAPTURE(BM_BestNullBusyChannel, loop, AntennaKind::Loop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BestNullBusyChannel, cardioid, AntennaKind::Cardioid)->Unit(benchmark::kMillisecond);

// The whole band, the bundled data (range 1) and ten times as many records
// on every channel (range 10).
void BM_PredictBand(benchmark::State& state) {
    ChannelFolder folder("corvex-bench-predict-band", static_cast<int>(state.range(0)));
    std::vector<ChannelReadResult> failures;
    size_t channels = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the benchmark's loop variable
        channels = PredictBand(AtPlano(), failures).size();
        benchmark::DoNotOptimize(channels);
    }
    state.counters["channels"] = static_cast<double>(channels);
}
BENCHMARK(BM_PredictBand)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
