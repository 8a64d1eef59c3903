/*
 * Takes a frequency or a channel step, passes it to a command working on the session, and closes.
 * The buttons come from one table of names, captions and handlers, and each handler runs its
 * command before it accepts, so a single click ends the dialog whatever the command made of the
 * text. The constructor creates the named controls, places them by those names and then fills the
 * box from the session.
 */
#include "dialogs/qt/frmGetFrequency.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/FrequencyDialog.h"
#include "dialogs/qt/ReturnFocus.h"
#include "platform/Platform.h"
#include "platform/qt/QtText.h"
#include "widgets/QtControls.h"

namespace corvex {

namespace {

constexpr double kFontFactor = 0.0008;

// Places in fractions of the screen's width and height, except the label's
// fixed top of 360 twips.
struct ScreenPlace {
    const char* name;
    double left, top, width, height;  // left and width times SW, height times SH
    bool topInTwips;                  // else top times SH
};

// All shares are of the screen, not of the window. The box's top of 0.025 equals the label's 360
// twips on a screen 14400 twips high; on other screens the two tops differ a little.
constexpr ScreenPlace kPlaces[] = {
    {"lblGetChannel", 0.03, 360, 0.2, 0.03, true}, {"txtGetFrequency", 0.25, 0.025, 0.07, 0.03, false},
    {"cmdErasePlot", 0.07, 0.1, 0.3, 0.04, false}, {"cmdExit", 0.07, 0.15, 0.3, 0.04, false},
    {"cmdUpOne", 0.07, 0.2, 0.3, 0.04, false},     {"cmdDownOne", 0.07, 0.25, 0.3, 0.04, false},
    {"cmdAdd1st", 0.07, 0.3, 0.3, 0.04, false},
};

// Of the screen, in both directions. It must stay above the controls' farthest edges: 0.07 + 0.3 =
// 0.37 across and 0.3 + 0.04 = 0.34 down.
constexpr double kWindowShare = 0.45;

}  // namespace

// The session, browser state, map and platform are kept as references, so they must outlive the
// dialog.
frmGetFrequency::frmGetFrequency(Session& session, StationBrowserState& browser, Surface& mainMap, Platform& platform,
                                 QWidget* parent)
    : QDialog(parent), session_(session), browser_(browser), mainMap_(mainMap), platform_(platform) {
    ReturnFocusOnClose(*this);
    setWindowTitle(QStringLiteral("Corvex - Get frequency"));
    setModal(true);

    auto* label = new QLabel(QStringLiteral("Plot which frequency (kHz): "), this);
    label->setObjectName(QStringLiteral("lblGetChannel"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // First in the tab order: created first.
    txtGetFrequency_ = new QLineEdit(this);
    txtGetFrequency_->setObjectName(QStringLiteral("txtGetFrequency"));
    label->setBuddy(txtGetFrequency_);

    // The order of the rows is also the tab order, since the buttons are created in it.
    const struct {
        const char* name;
        const char* caption;
        void (frmGetFrequency::*handler)();
    } buttons[] = {
        {"cmdErasePlot", "Erase and plot", &frmGetFrequency::OnErasePlot},
        {"cmdExit", "Add plot", &frmGetFrequency::OnAddPlot},
        {"cmdUpOne", "Up one channel and replot", &frmGetFrequency::OnUpOne},
        {"cmdDownOne", "Down one channel and replot", &frmGetFrequency::OnDownOne},
        {"cmdAdd1st", "Add adjacents", &frmGetFrequency::OnAddAdjacents},
    };
    for (const auto& b : buttons) {
        QPushButton* button = AddNamedButton(*this, b.name, QString::fromLatin1(b.caption));
        connect(button, &QPushButton::clicked, this, b.handler);
    }
    // Enter in the box is "Erase and plot".
    findChild<QPushButton*>(QStringLiteral("cmdErasePlot"))->setDefault(true);

    PlaceControls();
    txtGetFrequency_->setText(FromFileText(OpenFrequencyDialog(session_)));
    // Selected, so that typing replaces the frequency offered.
    txtGetFrequency_->selectAll();
    txtGetFrequency_->setFocus();
}

void frmGetFrequency::PlaceControls() {
    const auto [screenWide, screenHigh] = platform_.ScreenSizeTwips();
    const double pixelsPerTwip = PixelsPerTwip(*this);
    // On a screen 28800 twips wide at 15 twips a pixel, the window is about 864 pixels wide.
    setFixedSize(static_cast<int>(kWindowShare * screenWide * pixelsPerTwip),
                 static_cast<int>(kWindowShare * screenHigh * pixelsPerTwip));
    for (const ScreenPlace& p : kPlaces) {
        auto* control = findChild<QWidget*>(QString::fromLatin1(p.name));
        if (!control) continue;
        control->setFont(ControlFont(kControlFamily, 8));
        // Shares become twips here, so PlaceControl gets one unit throughout; a left of 0.25 on
        // 28800 twips is 7200.
        const ControlPlace place{p.left * screenWide, p.topInTwips ? p.top : p.top * screenHigh, p.width * screenWide,
                                 p.height * screenHigh, kFontFactor};
        PlaceControl(*control, pixelsPerTwip, place, screenHigh);
    }
}

std::string frmGetFrequency::BoxText() const { return ToFileText(txtGetFrequency_->text()); }

void frmGetFrequency::OnErasePlot() {
    ErasePlotCommand(session_, BoxText(), browser_, mainMap_, platform_);
    accept();
}

void frmGetFrequency::OnAddPlot() {
    AddPlotCommand(session_, BoxText(), browser_, platform_);
    accept();
}

void frmGetFrequency::OnUpOne() {
    // The step does not use the box: a frequency typed there is not passed on, and the command's
    // text replaces it.
    txtGetFrequency_->setText(FromFileText(UpOneCommand(session_, browser_, mainMap_, platform_)));
    accept();
}

void frmGetFrequency::OnDownOne() {
    txtGetFrequency_->setText(FromFileText(DownOneCommand(session_, browser_, mainMap_, platform_)));
    accept();
}

void frmGetFrequency::OnAddAdjacents() {
    // Takes only the session, so text typed in the box has no effect here.
    AddAdjacentsCommand(session_);
    accept();
}

}  // namespace corvex
