#include "platform/qt/QtPlatform.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDesktopServices>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

#include "platform/ScriptedPlatform.h"
#include "platform/qt/QtLocalTime.h"
#include "platform/qt/QtText.h"
#include "surface/PrinterDevice.h"

namespace corvex {

namespace {

constexpr double kTwipsPerInch = 1440;

}  // namespace

void QtPlatform::ShowMessage(const std::string& text) { ShowTitledMessage("Corvex", text); }

void QtPlatform::ShowTitledMessage(const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, FromFileText(title), FromFileText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool QtPlatform::ChoosePrinter(PrinterDevice& printer, std::string& failure) {
    return printer.ShowPrinterDialog(failure);
}

void QtPlatform::Beep() { QApplication::beep(); }

bool QtPlatform::OpenUrl(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(FromFileText(url), QUrl::TolerantMode));
}

bool QtPlatform::PickColour(const std::string& title, int32_t initial, int32_t& chosen) {
    QColor colour = QColorDialog::getColor(ToQColor(initial), QApplication::activeWindow(), FromFileText(title));
    if (!colour.isValid()) {
        chosen = initial;
        return false;
    }
    chosen = colour.blue() * 65536 + colour.green() * 256 + colour.red();
    return true;
}

std::pair<double, double> QtPlatform::ScreenSizeTwips() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {12000.0, 9000.0};
    // Twips follow the logical DPI: 15 twips a pixel at 96 dpi.
    const QSize pixels = screen->geometry().size();
    return {pixels.width() * kTwipsPerInch / screen->logicalDotsPerInchX(),
            pixels.height() * kTwipsPerInch / screen->logicalDotsPerInchY()};
}

void QtPlatform::ProcessEvents() { QCoreApplication::processEvents(); }

double QtPlatform::SecondsSinceMidnight() { return SystemSecondsSinceMidnight(); }

double QtPlatform::UtcSeconds() { return static_cast<double>(QDateTime::currentSecsSinceEpoch()); }

std::string QtPlatform::LocalDateTimeText() { return LocaleDateTimeText(); }

}  // namespace corvex
