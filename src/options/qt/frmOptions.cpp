#include "options/qt/frmOptions.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "datafiles/LogDatabase.h"
#include "options/qt/frmAspect.h"
#include "platform/Platform.h"
#include "platform/qt/QtText.h"
#include "widgets/QtControls.h"

namespace corvex {

namespace {

constexpr double kFontOfScreenHeight = 0.0008;
constexpr int kCaptionGap = 4;  // pixels between the frame's caption and its first button

struct Place {
    const char* name;
    ScreenFraction share;
};

constexpr ScreenFraction kWindow{0, 0, 0.45, 0.8};

constexpr Place kPlaces[] = {
    {"lblColors", {0, 0.02, 0.45, 0.025}},     {"cmdDay", {0.05, 0.06, 0.125, 0.04}},
    {"lblDay", {0.2, 0.07, 0.2, 0.025}},       {"cmdNight", {0.05, 0.11, 0.125, 0.04}},
    {"lblNight", {0.2, 0.12, 0.2, 0.025}},     {"cmdUnlimited", {0.05, 0.16, 0.125, 0.04}},
    {"lblUnlimited", {0.2, 0.17, 0.2, 0.025}}, {"cmdCritical", {0.05, 0.21, 0.125, 0.04}},
    {"lblCritical", {0.2, 0.22, 0.2, 0.025}},  {"cmd1st", {0.05, 0.26, 0.125, 0.04}},
    {"lbl1st", {0.2, 0.27, 0.2, 0.025}},       {"cmdDefaults", {0.05, 0.31, 0.125, 0.04}},
    {"cmdAspect", {0.05, 0.4, 0.125, 0.04}},   {"frmLanguage", {0.04, 0.55, 0.13, 0.11}},
    {"chkHeard", {0.05, 0.47, 0.35, 0.04}},    {"cmdExit", {0.15, 0.68, 0.125, 0.04}},
};

// The language buttons inside the frame: 120 twips from its left edge.
constexpr double kOptionLeftTwips = 120;
struct LanguageOption {
    const char* name;
    const char* caption;
    const char* code;
    double top;  // share of the screen's height, from the frame's top
};
constexpr LanguageOption kLanguages[] = {
    {"optFrench", "French", kFrench, 0.01},
    {"optEnglish", "English", kEnglish, 0.04},
    {"optSpanish", "Spanish", kSpanish, 0.07},
};
constexpr double kOptionWidth = 0.11, kOptionHeight = 0.03;

QPushButton* AddButton(QWidget* parent, const char* name, const char* caption) {
    QPushButton* button = AddNamedButton(*parent, name, QString::fromLatin1(caption));
    button->setAutoDefault(true);  // Enter presses the button that has the focus
    return button;
}

QLabel* AddLabel(QWidget* parent, const char* name, const char* caption) {
    return AddNamedLabel(*parent, name, QString::fromLatin1(caption));
}

}  // namespace

frmOptions::frmOptions(Session& session, Platform& platform, Surface& plotMap, QWidget* parent, MapReplot replot)
    : QWidget(parent, Qt::Window),
      session_(session),
      platform_(platform),
      plotMap_(plotMap),
      replot_(std::move(replot)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Corvex - Options"));

    AddLabel(this, "lblColors", "Plot colors")->setAlignment(Qt::AlignCenter);
    for (PlotColour which : kPlotColours) {
        const PlotColourInfo& info = InfoOf(which);
        connect(AddButton(this, info.button, info.buttonCaption), &QPushButton::clicked, this,
                [this, which] { OnColour(which); });
        QLabel* label = AddLabel(this, info.label, info.labelCaption);
        label->setAutoFillBackground(true);
        label->setIndent(4);
    }
    connect(AddButton(this, "cmdDefaults", "Defaults"), &QPushButton::clicked, this, &frmOptions::OnDefaults);
    connect(AddButton(this, "cmdAspect", "Aspect"), &QPushButton::clicked, this, &frmOptions::OnAspect);

    // The frame's caption names the choice; no label above it repeats it.
    auto* frame = new QGroupBox(QStringLiteral("Google Maps language"), this);
    frame->setObjectName(QStringLiteral("frmLanguage"));
    for (const LanguageOption& option : kLanguages) {
        auto* button = new QRadioButton(QString::fromLatin1(option.caption), frame);
        button->setObjectName(QString::fromLatin1(option.name));
        connect(button, &QRadioButton::toggled, this, [this, code = option.code](bool checked) {
            if (checked) SetMapsLanguage(session_, code);
        });
    }
    auto* heard = new QCheckBox(QStringLiteral("Heard"), this);
    heard->setObjectName(QStringLiteral("chkHeard"));
    heard->setToolTip(QStringLiteral("Rings the stations of the channel that are in the log"));
    heard->setChecked(session_.HeardMarksOn == 1);
    connect(heard, &QCheckBox::toggled, this, &frmOptions::OnHeard);
    connect(AddButton(this, "cmdExit", "Close"), &QPushButton::clicked, this, &QWidget::close);

    // The load: layout, zero colours replaced, labels coloured, language chosen.
    PlaceControls();
    PrepareOptions(session_);
    ShowColours();
    for (const LanguageOption& option : kLanguages) {
        if (session_.MapsLanguage == option.code) {
            findChild<QRadioButton*>(QString::fromLatin1(option.name))->setChecked(true);
        }
    }
}

void frmOptions::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmOptions::PlaceControls() {
    const auto screen = platform_.ScreenSizeTwips();
    auto rect = [&screen, this](const ScreenFraction& share) { return ScreenFractionToPixels(*this, screen, share); };
    setFixedSize(rect(kWindow).size());
    const QFont font = ControlFont(kControlFamily, kFontOfScreenHeight * screen.second);
    for (const Place& place : kPlaces) {
        QWidget* control = findChild<QWidget*>(QString::fromLatin1(place.name));
        control->setGeometry(rect(place.share));
        control->setFont(font);
    }
    // The frame's caption takes a band above its border, where the first
    // button would sit: the buttons move below it, and the frame grows by as
    // much, keeping their spacing.
    auto* frame = findChild<QGroupBox*>(QStringLiteral("frmLanguage"));
    const int captionBand = frame->fontMetrics().height() + kCaptionGap;
    const int firstTop = rect({0, kLanguages[0].top, 0, 0}).top();
    const int shift = std::max(0, captionBand - firstTop);
    frame->resize(frame->width(), frame->height() + shift);
    for (const LanguageOption& option : kLanguages) {
        auto* button = findChild<QRadioButton*>(QString::fromLatin1(option.name));
        QRect place = rect({0, option.top, kOptionWidth, kOptionHeight});
        place.moveLeft(TwipsToPixels(*this, kOptionLeftTwips, 0, 0, 0).left());
        place.translate(0, shift);
        button->setGeometry(place);
        button->setFont(font);
    }
}

void frmOptions::ShowColour(PlotColour which) {
    auto* label = findChild<QLabel*>(QString::fromLatin1(InfoOf(which).label));
    const Colour colour = ColourField(session_, which);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(colour));
    palette.setColor(QPalette::Window, ToQColor(ReadableBackground(colour)));
    label->setPalette(palette);
}

void frmOptions::ShowColours() {
    for (PlotColour which : kPlotColours) ShowColour(which);
}

void frmOptions::OnColour(PlotColour which) {
    PickPlotColour(session_, platform_, which);
    ShowColour(which);
}

void frmOptions::OnDefaults() {
    SetDefaultColours(session_);
    ShowColours();
}

void frmOptions::OnHeard(bool on) {
    session_.HeardMarksOn = on ? 1 : 0;
    if (on) {
        // The map rings nothing when the log cannot be read; say why once.
        std::set<std::string> calls;
        const LogResult read = HeardCalls(session_.CurrentFrequency, calls);
        if (!read.ok) platform_.ShowMessage(read.problem + ".");
    }
    replot_(session_, plotMap_, platform_, {});
}

void frmOptions::OnAspect() {
    // The aspect window belongs to the main window, so it outlives this one.
    QWidget* owner = parentWidget();
    frmAspect* aspect = nullptr;
    if (owner) {
        for (frmAspect* open : owner->findChildren<frmAspect*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (open->isVisible()) aspect = open;
        }
    }
    if (!aspect) aspect = new frmAspect(session_, platform_, plotMap_, owner, replot_);
    aspect->show();
    aspect->raise();
    aspect->activateWindow();
    close();
}

}  // namespace corvex
