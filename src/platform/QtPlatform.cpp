/*
 * Carries out desktop services with Qt's dialogs and system calls, converting text between the
 * program's Windows-1252 strings and QString on the way. Message and colour dialogs attach to the
 * active window and return only once the user has answered.
 */
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDesktopServices>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

#include "mapdisplay/ImageSurface.h"
#include "platform/QtText.h"
#include "platform/ScriptedPlatform.h"

namespace corvex {

namespace {

constexpr double kTwipsPerInch = 1440;

}  // namespace

void QtPlatform::ShowMessage(const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Corvex"), FromFileText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void QtPlatform::Beep() { QApplication::beep(); }

bool QtPlatform::OpenUrl(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(FromFileText(url), QUrl::TolerantMode));
}

bool QtPlatform::PickColour(const std::string& title, int32_t initial, int32_t& chosen) {
    QColor colour = QColorDialog::getColor(ToQColor(initial), QApplication::activeWindow(), FromFileText(title));
    // A cancelled picker returns an invalid colour.
    if (!colour.isValid()) {
        chosen = initial;
        return false;
    }
    // Red is the lowest byte: red 255, green 128, blue 0 give 128 * 256 + 255 = 33023.
    chosen = colour.blue() * 65536 + colour.green() * 256 + colour.red();
    return true;
}

std::pair<double, double> QtPlatform::ScreenSizeTwips() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen the answer is 800 by 600 pixels at 15 twips each, so layouts still get usable
    // sizes.
    if (!screen) return {12000.0, 9000.0};
    // Twips follow the logical DPI: 15 twips a pixel at 96 dpi.
    const QSize pixels = screen->geometry().size();
    // 1920 pixels at 96 dpi give 1920 * 1440 / 96 = 28800 twips.
    return {pixels.width() * kTwipsPerInch / screen->logicalDotsPerInchX(),
            pixels.height() * kTwipsPerInch / screen->logicalDotsPerInchY()};
}

void QtPlatform::ProcessEvents() { QCoreApplication::processEvents(); }

double QtPlatform::SecondsSinceMidnight() { return SystemSecondsSinceMidnight(); }

std::string QtPlatform::LocalDateTimeText() {
    // The user's own short date and long time, as the desktop writes them.
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    return ToFileText(locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                      locale.toString(now.time(), QLocale::LongFormat));
}

}  // namespace corvex
