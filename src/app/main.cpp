// The program: the start-up window first, the main window after Start.

#include <QApplication>
#include <QDir>
#include <QFile>

#include "datafiles/DataFolder.h"
#include "foundation/Session.h"
#include "platform/qt/QtPlatform.h"
#include "platform/qt/QtText.h"
#include "shell/qt/frmOpening.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    corvex::Session session;
    corvex::QtPlatform platform;
    // The city and call lists lie beside the program; every other data file
    // is in the working directory.
    const std::string programDirectory = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    // Started by hand somewhere else, the user learns once what is missing
    // before the windows report each file they cannot read.
    if (!corvex::FolderHasChannelFiles()) {
        platform.ShowMessage(
            corvex::MissingStationDataNotice(corvex::ToFileText(QDir::toNativeSeparators(QDir::currentPath()))));
    }
    corvex::frmOpening opening(session, platform, programDirectory);
    opening.show();
    return app.exec();
}
