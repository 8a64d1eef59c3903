/*
 * Carries out the program's requests to the desktop through Qt's dialogs, clipboard, screen and
 * clock. Texts come in as Windows-1252 bytes and pass through FromFileText before Qt sees them;
 * chosen paths go back in the file system's encoding instead. The dialogs take the active window
 * as parent and hold the caller until the user answers. The class adds no state of its own, so its
 * calls need no order among themselves, only a living QApplication.
 */
#include "platform/qt/QtPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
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

// A message's text is at most this part of the screen's width.
constexpr double kMessageWidthPart = 0.5;

}  // namespace

// Gathers a word character by character and breaks before the one that would make it too wide.
// With characters of 10 pixels and a width of 35, "abcdefgh" becomes "abc", "def" and "gh".
QString BreakLongWords(const QString& text, const QFontMetrics& metrics, int width) {
    QString result;
    QString word;
    for (QChar c : text) {
        if (c == u' ' || c == u'\n') {
            result += word + c;
            word.clear();
            continue;
        }
        // A single character wider than `width` stands on a line of its own: without the test for
        // an empty word a blank line would come before it.
        if (!word.isEmpty() && metrics.horizontalAdvance(word + c) > width) {
            result += word + u'\n';
            word.clear();
        }
        word += c;
    }
    // The last word has no space or line break after it, so it is still waiting here.
    return result + word;
}

void QtPlatform::ShowMessage(const std::string& text) { ShowTitledMessage("Corvex", text); }

void QtPlatform::ShowTitledMessage(const std::string& title, const std::string& text) {
    // The box is made without its text, because the breaking below needs the box's own screen and
    // font.
    QMessageBox box(QMessageBox::NoIcon, FromFileText(title), QString(), QMessageBox::Ok, QApplication::activeWindow());
    // The box wraps its text between words only: a long word (a pasted call
    // sign, a web address) is broken here, so that the box stays on the screen.
    const QScreen* screen = box.screen();
    const int width = screen ? static_cast<int>(screen->availableGeometry().width() * kMessageWidthPart) : 400;
    // BreakLongWords ends a word at a space or "\n" only; a "\r" left in would be measured as part
    // of the word.
    box.setText(BreakLongWords(FromFileText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                               QFontMetrics(box.font()), width));
    box.exec();
}

bool QtPlatform::Confirm(const std::string& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Corvex"), FromFileText(question),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    // Enter and Escape both answer No, so only a deliberate Yes returns true.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool QtPlatform::ChoosePrinter(PrinterDevice& printer, std::string& failure) {
    return printer.ShowPrinterDialog(failure);
}

void QtPlatform::Beep() { QApplication::beep(); }

bool QtPlatform::OpenUrl(const std::string& url) {
    // Only a well-formed web address goes to the desktop: never a file or
    // another program's scheme.
    const QUrl address(FromFileText(url), QUrl::StrictMode);
    // QUrl writes the scheme in lower case, so "HTTPS" passes as well; a bare host name has no
    // scheme and is refused.
    if (!address.isValid() || (address.scheme() != u"https" && address.scheme() != u"http")) return false;
    return QDesktopServices::openUrl(address);
}

void QtPlatform::CopyToClipboard(const std::string& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(FromFileText(text));
}

bool QtPlatform::ChooseFile(const std::string& title, const std::string& filter, std::string& chosen) {
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), FromFileText(title), QString(),
                                                      FromFileText(filter));
    // A cancelled dialog gives an empty path, and `chosen` keeps what the caller had in it.
    if (path.isEmpty()) return false;
    // ToFileText would turn a character outside Windows-1252 into "?" and so name a different
    // file.
    chosen = QFile::encodeName(path).toStdString();
    return true;
}

bool QtPlatform::ChooseFolder(const std::string& title, std::string& chosen) {
    const QString path = QFileDialog::getExistingDirectory(QApplication::activeWindow(), FromFileText(title));
    if (path.isEmpty()) return false;
    chosen = QFile::encodeName(path).toStdString();
    return true;
}

bool QtPlatform::ChooseFileToSave(const std::string& title, const std::string& suggestedName, const std::string& filter,
                                  std::string& chosen) {
    const QString path = QFileDialog::getSaveFileName(QApplication::activeWindow(), FromFileText(title),
                                                      FromFileText(suggestedName), FromFileText(filter));
    if (path.isEmpty()) return false;
    // The path as the file system names it, whatever its characters.
    chosen = QFile::encodeName(path).toStdString();
    return true;
}

bool QtPlatform::PickColour(const std::string& title, int32_t initial, int32_t& chosen) {
    QColor colour = QColorDialog::getColor(ToQColor(initial), QApplication::activeWindow(), FromFileText(title));
    if (!colour.isValid()) {
        // Unlike the file dialogs, a cancelled choice still writes its result: the caller gets the
        // initial colour back.
        chosen = initial;
        return false;
    }
    // Packs the channels as ToQColor unpacks them: red 255, green 128 and blue 0 give 0 + 32768 +
    // 255 = 33023.
    chosen = colour.blue() * 65536 + colour.green() * 256 + colour.red();
    return true;
}

std::pair<double, double> QtPlatform::ScreenSizeTwips() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the answer is that of 800 by 600 pixels at 15 twips each.
    if (!screen) return {12000.0, 9000.0};
    // Twips follow the logical DPI: 15 twips a pixel at 96 dpi.
    const QSize pixels = screen->geometry().size();
    // A width of 1920 pixels at 96 dpi gives 1920 * 1440 / 96 = 28800 twips.
    return {pixels.width() * kTwipsPerInch / screen->logicalDotsPerInchX(),
            pixels.height() * kTwipsPerInch / screen->logicalDotsPerInchY()};
}

// Handlers of waiting events run inside this call, so the caller's state may have changed when it
// returns.
void QtPlatform::ProcessEvents() { QCoreApplication::processEvents(); }

double QtPlatform::SecondsSinceMidnight() { return SystemSecondsSinceMidnight(); }

double QtPlatform::UtcSeconds() { return static_cast<double>(QDateTime::currentSecsSinceEpoch()); }

std::string QtPlatform::LocalDateTimeText() { return LocaleDateTimeText(); }

}  // namespace corvex
