// The program: the start-up window first, the main window after Start.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <optional>

#include "datafiles/DataFolder.h"
#include "datafiles/UserFolder.h"
#include "foundation/BuildInfo.h"
#include "foundation/Session.h"
#include "mapdisplay/DayReachPlot.h"
#include "platform/qt/FontDatabaseWarmUp.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"
#include "propagation/DayReach.h"
#include "shell/qt/frmOpening.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The fonts are read while the start-up window reads its lists and draws.
    const corvex::FontDatabaseWarmUp fonts;
    corvex::Session session;
    corvex::QtPlatform platform;
    // "--data DIR": every data file, the lists too, is in DIR.
    std::optional<std::string> dataOption;
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype data = arguments.indexOf(QStringLiteral("--data"));
    if (data > 0 && data + 1 < arguments.size()) dataOption = QFile::encodeName(arguments[data + 1]).toStdString();
    const corvex::DataFolderEntry folder =
        corvex::EnterDataFolder(dataOption, corvex::kInstalledBuild, corvex::kBundledDataFolder);
    if (!folder.problem.empty()) {
        platform.ShowMessage(
            corvex::ToFileText(QStringLiteral("Corvex %1.").arg(QFile::decodeName(folder.problem.c_str()))));
    }
    if (!folder.entered) return 1;
    // Started where it was, the program finds the city and call lists beside
    // itself and every other data file in the working directory; in a data
    // folder of its own, it finds them all there.
    const std::string listDirectory =
        folder.folder.empty() ? QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() : folder.folder;
    // Started by hand somewhere else, the user learns once what is missing
    // before the windows report each file they cannot read.
    if (!corvex::FolderHasChannelFiles()) {
        platform.ShowMessage(
            corvex::MissingStationDataNotice(corvex::ToFileText(QDir::toNativeSeparators(QDir::currentPath()))));
    }
    corvex::SetReachCurveSource(corvex::DayReachCurves);
    corvex::frmOpening opening(session, platform, listDirectory);
    opening.show();
    return app.exec();
}
