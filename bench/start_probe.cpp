// The program's own start, in a process of its own, for the benchmarks that
// time a start from launch: the start-up window as the program opens it,
// Start pressed as soon as the window is up, and the process ends once the
// main window's first map is drawn.
//
//   corvex_start_probe DATA_DIR [--resident]
//
// With --resident it stays idle a moment after the first map and prints its
// resident memory in kilobytes before it ends. It runs on Qt's offscreen
// platform on a screen of 1920 x 1080 pixels.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "datafiles/UserFolder.h"
#include "foundation/Session.h"
#include "platform/qt/FontDatabaseWarmUp.h"
#include "platform/qt/QtPlatform.h"
#include "shell/qt/frmOpening.h"
#include "shell/qt/frmPlot.h"

namespace {

// How long the program is left idle before its resident memory is read:
// long enough for every event the first map queued to be handled.
constexpr int kIdleMs = 300;

// The resident memory of this process in kilobytes, from the system's own
// account of it; 0 when that cannot be read.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: corvex_start_probe DATA_DIR [--resident]\n");
        return 2;
    }
    const std::string dataFolder = argv[1];
    const bool resident = argc > 2 && std::string(argv[2]) == "--resident";
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" CORVEX_SCREEN_CONFIG);
    QApplication app(argc, argv);
    const corvex::FontDatabaseWarmUp fonts;  // as the program's main does
    const corvex::DataFolderEntry folder = corvex::EnterDataFolder(dataFolder, false, dataFolder);
    if (!folder.entered) {
        std::fprintf(stderr, "corvex_start_probe: %s\n", folder.problem.c_str());
        return 1;
    }
    corvex::Session session;
    corvex::QtPlatform platform;
    corvex::frmOpening opening(session, platform, folder.folder);
    opening.show();
    QTimer::singleShot(0, &opening, [&opening] {
        if (auto* start = opening.findChild<QPushButton*>(QStringLiteral("cmdEnter"))) start->click();
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const corvex::frmPlot* plot = opening.PlotWindow();
        if (!plot || !plot->FirstMapDrawn()) return;
        poll.stop();
        if (!resident) {
            QCoreApplication::exit(0);
            return;
        }
        QTimer::singleShot(kIdleMs, [] {
            std::printf("%ld\n", ResidentKilobytes());
            QCoreApplication::exit(0);
        });
    });
    poll.start(1);
    return app.exec();
}
