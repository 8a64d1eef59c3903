// The program: the start-up window first, the main window after Start.

#include <QApplication>
#include <QFile>

#include "foundation/Session.h"
#include "mapdisplay/frmOpening.h"
#include "platform/QtPlatform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    corvex::Session session;
    corvex::QtPlatform platform;
    // The city and call lists lie beside the program; every other data file
    // is in the working directory.
    const std::string programDirectory = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    corvex::frmOpening opening(session, platform, programDirectory);
    opening.show();
    return app.exec();
}
