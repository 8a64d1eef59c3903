/*
 * Checks how messages and copied text are prepared for Qt: long words are broken to a given width,
 * a message box stays within the screen, and text in Windows-1252 reaches the clipboard as
 * Unicode. The message test runs the real dialog and inspects it from a callback while it is open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "dialogs/qt/DialogTestSupport.h"
#include "platform/qt/QtPlatform.h"

namespace corvex {
namespace {

using testing::WhenDialogOpens;

TEST(QtPlatformMessages, ALongWordIsBrokenIntoLinesThatFit) {
    const QFontMetrics metrics(QApplication::font());
    // The limit is ten W's wide, so the 300 W's below need about thirty lines. Measuring with the
    // font itself keeps the test independent of which font is installed.
    const int width = metrics.horizontalAdvance(QStringLiteral("WWWWWWWWWW"));
    const QString longWord(300, u'W');
    struct Case {
        QString text;
        bool broken;
    } cases[] = {
        {QStringLiteral("Short words stay as they are"), false},
        {QStringLiteral("We did not find '") + longWord + QStringLiteral("'."), true},
        {longWord + QStringLiteral("\nnext line"), true},
    };
    for (const Case& c : cases) {
        const QString shown = BreakLongWords(c.text, metrics, width);
        // With the line breaks removed from both, the texts must match: breaking may add line ends
        // but not lose or change a character.
        EXPECT_EQ(QString(shown).remove(u'\n'), QString(c.text).remove(u'\n')) << c.text.toStdString();
        EXPECT_EQ(shown.count(u'\n') > c.text.count(u'\n'), c.broken) << c.text.toStdString();
        // The limit applies to single words; a line of several short words may be wider.
        for (const QString& line : shown.split(u'\n')) {
            for (const QString& word : line.split(u' ')) {
                EXPECT_LE(metrics.horizontalAdvance(word), width) << word.toStdString();
            }
        }
    }
}

TEST(QtPlatformMessages, AMessageWithAThreeHundredCharacterCallStaysOnTheScreen) {
    QtPlatform platform;
    const std::string call(300, 'K');
    QRect box, area;
    QString text;
    // Must be set up before the message is shown, since that call blocks until the dialog closes.
    // The callback measures the box while it is visible and then closes it.
    WhenDialogOpens([&](QDialog& dialog) {
        auto* message = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(message, nullptr);
        box = message->frameGeometry();
        area = message->screen()->availableGeometry();
        text = message->text();
        message->accept();
    });
    platform.ShowMessage("We did not find a station with callsign '" + call + "'.\r\nIt may be elsewhere.");
    EXPECT_TRUE(area.contains(box)) << box.width() << " wide on " << area.width();
    // The removal takes out line feeds alone, so a carriage return left over from the message's
    // "\r\n" would make this fail.
    EXPECT_EQ(text.remove(u'\n'),
              QString::fromStdString("We did not find a station with callsign '" + call + "'.It may be elsewhere."));
}

TEST(QtPlatformClipboard, TakesTheFileTextAsUnicode) {
    QtPlatform platform;
    platform.CopyToClipboard("https://example.org/?q=caf\xE9");  // Windows-1252 e acute
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("https://example.org/?q=caf\xC3\xA9"));
}

}  // namespace
}  // namespace corvex
