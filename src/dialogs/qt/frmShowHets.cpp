/*
 * Builds a small fixed dialog whose sizes and positions are shares of the screen size in twips,
 * then fills its three labels from what ComputeHeterodynes returns. The session's frequency is
 * read once, in the constructor, so an open window does not follow a later change of it.
 */
#include "dialogs/qt/frmShowHets.h"

#include <QLabel>
#include <QPushButton>

#include "dialogs/Heterodynes.h"
#include "dialogs/qt/ReturnFocus.h"
#include "foundation/Session.h"
#include "platform/Platform.h"
#include "platform/qt/QtText.h"
#include "widgets/QtControls.h"

namespace corvex {

namespace {

constexpr Colour kWindowColour = kWhiteCyan;
constexpr Colour kTextColour = kDarkNavy;
constexpr Colour kFrequencyColour = kLightGreen;
constexpr Colour kBelowColour = kLightYellow;
constexpr Colour kAboveColour = kLightCyan;

// A plain child widget paints its own Window colour only with autoFillBackground on; without it
// the labels would show the dialog's colour instead of theirs.
void SetColours(QWidget& widget, Colour background, Colour text) {
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, ToQColor(background));
    palette.setColor(QPalette::WindowText, ToQColor(text));
    widget.setPalette(palette);
}

}  // namespace

frmShowHets::frmShowHets(const Session& session, Platform& platform, QWidget* parent) : QDialog(parent) {
    ReturnFocusOnClose(*this);
    setWindowTitle(QStringLiteral("Corvex - Show heterodynes"));
    auto [sw, sh] = platform.ScreenSizeTwips();
    SetColours(*this, kWindowColour, kTextColour);
    setFont(ControlFont(kControlFamily, 0.0016 * sh));
    setFixedSize(TwipsToPixels(*this, 0, 0, 0.35 * sw, 0.27 * sh).size());

    const QFont controlFont = ControlFont(kControlFamily, 0.0008 * sh);
    // Named copies: a lambda cannot capture a structured binding in every compiler.
    const double screenWide = sw, screenHigh = sh;
    // Adds a centred label as wide as the window, with `top` as a share of the screen height. Each
    // is 0.025 high, so the one at 0.06 ends at 0.085, just clear of the next at 0.09.
    const auto addLabel = [&](const char* name, Colour background, double top) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(controlFont);
        SetColours(*label, background, kTextColour);
        label->setGeometry(TwipsToPixels(*this, 0, top * screenHigh, 0.35 * screenWide, 0.025 * screenHigh));
        return label;
    };
    QLabel* current = addLabel("lblCurrentFrequency", kFrequencyColour, 0.01);
    QLabel* below = addLabel("Label1", kBelowColour, 0.06);
    QLabel* above = addLabel("Label2", kAboveColour, 0.09);

    auto* cmdExit = new QPushButton(QStringLiteral("Close"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setFont(controlFont);
    // The window is 0.35 by 0.27 of the screen; the button spans 0.12 to 0.22 across and ends at
    // 0.185 down, below the last label's end at 0.115.
    cmdExit->setGeometry(TwipsToPixels(*this, 0.12 * sw, 0.15 * sh, 0.1 * sw, 0.035 * sh));
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    cmdExit->setFocus();

    const HeterodyneTexts texts = ComputeHeterodynes(session.CurrentFrequency);
    current->setText(FromFileText(texts.CurrentFrequency));
    below->setText(FromFileText(texts.Below));
    above->setText(FromFileText(texts.Above));
}

}  // namespace corvex
