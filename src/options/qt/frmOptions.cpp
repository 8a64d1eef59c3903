/*
 * Builds a settings window whose controls write straight into the shared session, so there is
 * nothing to apply or cancel. The constructor creates the controls, lays them out, then fills them
 * from the session; the order matters because layout and display look many controls up by object
 * name. From then on the handlers change the session, and those for the ground, the day reach and
 * the heard rings also have the main window's map replotted. Positions are shares of the screen
 * turned into pixels, so the window follows the screen's size. Closing first takes a receiver
 * place still being typed, then deletes the window.
 */
#include "options/qt/frmOptions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "datafiles/LogDatabase.h"
#include "datafiles/SettingsFile.h"
#include "foundation/NumberForms.h"
#include "foundation/Text.h"

#include "options/qt/frmAspect.h"
#include "platform/Platform.h"
#include "platform/qt/QtText.h"
#include "propagation/GroundChoice.h"
#include "widgets/QtControls.h"

namespace corvex {

namespace {

// Multiplied by the screen's height in twips, this gives the size handed to ControlFont: a height
// of 9000 twips gives 7.2.
constexpr double kFontOfScreenHeight = 0.0008;
constexpr int kCaptionGap = 4;  // pixels between the frame's caption and its first button

// Ties a control's object name to its rectangle. PlaceControls uses what findChild returns without
// a test, so a name listed in kPlaces must belong to a control the constructor has already
// created.
struct Place {
    const char* name;
    ScreenFraction share;
};

constexpr ScreenFraction kWindow{0, 0, 0.45, 0.8};

// The colour rows step down by 0.05 of the screen's height, and a label starts 0.01 below its
// button because it is lower in height (0.025 against 0.04). A change to one row has to keep both
// distances.
constexpr Place kPlaces[] = {
    {"lblColors", {0, 0.02, 0.45, 0.025}},     {"cmdDay", {0.05, 0.06, 0.125, 0.04}},
    {"lblDay", {0.2, 0.07, 0.2, 0.025}},       {"cmdNight", {0.05, 0.11, 0.125, 0.04}},
    {"lblNight", {0.2, 0.12, 0.2, 0.025}},     {"cmdUnlimited", {0.05, 0.16, 0.125, 0.04}},
    {"lblUnlimited", {0.2, 0.17, 0.2, 0.025}}, {"cmdCritical", {0.05, 0.21, 0.125, 0.04}},
    {"lblCritical", {0.2, 0.22, 0.2, 0.025}},  {"cmd1st", {0.05, 0.26, 0.125, 0.04}},
    {"lbl1st", {0.2, 0.27, 0.2, 0.025}},       {"cmdDefaults", {0.05, 0.31, 0.125, 0.04}},
    {"cmdAspect", {0.05, 0.4, 0.125, 0.04}},   {"frmLanguage", {0.04, 0.55, 0.13, 0.11}},
    {"chkHeard", {0.05, 0.46, 0.13, 0.035}},   {"chkAllHeardOnly", {0.05, 0.495, 0.13, 0.035}},
    {"cmdExit", {0.15, 0.68, 0.125, 0.04}},
};

// The receiver group, beside the language frame; its controls in shares of
// the screen from the group's top left.
constexpr ScreenFraction kReceiverGroup{0.2, 0.55, 0.23, 0.11};
constexpr ScreenFraction kReceiverPlaceLabel{0.01, 0.0, 0.21, 0.025};
constexpr ScreenFraction kReceiverPlaceBox{0.01, 0.025, 0.21, 0.03};
constexpr ScreenFraction kFollowReceiverBox{0.01, 0.06, 0.21, 0.03};

// The language buttons inside the frame: 120 twips from its left edge.
constexpr double kOptionLeftTwips = 120;
// `name` is the key for findChild, `caption` the text beside the button, and `code` the value
// compared with and stored as the session's language.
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

// The ground and day reach group, right of the aspect and language.
constexpr ScreenFraction kGroundPlace{0.2, 0.33, 0.24, 0.22};

QPushButton* AddButton(QWidget* parent, const char* name, const char* caption) {
    QPushButton* button = AddNamedButton(*parent, name, QString::fromLatin1(caption));
    button->setAutoDefault(true);  // Enter presses the button that has the focus
    return button;
}

QLabel* AddLabel(QWidget* parent, const char* name, const char* caption) {
    return AddNamedLabel(*parent, name, QString::fromLatin1(caption));
}

}  // namespace

// Controls must exist before PlaceControls runs, and the session must be prepared before its
// values are shown. Check boxes set before their signal is connected load silently; those set
// afterwards would run their handler.
frmOptions::frmOptions(Session& session, Platform& platform, Surface& plotMap, QWidget* parent, MapReplot replot)
    : QWidget(parent, Qt::Window),
      session_(session),
      platform_(platform),
      plotMap_(plotMap),
      replot_(std::move(replot)) {
    // The window deletes itself on closing, so it has to be created with new, and a pointer to it
    // must not be used once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Corvex - Options"));

    AddLabel(this, "lblColors", "Plot colors")->setAlignment(Qt::AlignCenter);
    for (PlotColour which : kPlotColours) {
        const PlotColourInfo& info = InfoOf(which);
        connect(AddButton(this, info.button, info.buttonCaption), &QPushButton::clicked, this,
                [this, which] { OnColour(which); });
        QLabel* label = AddLabel(this, info.label, info.labelCaption);
        // A label normally lets its parent's background through; without the fill, the background
        // colour set in ShowColour would not be painted.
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
            // Changing the choice makes two buttons emit toggled, the one switched off and the one
            // switched on. Only the latter may store its code.
            if (checked) SetMapsLanguage(session_, code);
        });
    }
    AddGroundAndReach();
    AddReceiverGroup();
    auto* heard = new QCheckBox(QStringLiteral("Heard"), this);
    heard->setObjectName(QStringLiteral("chkHeard"));
    heard->setToolTip(QStringLiteral("Rings the stations of the channel that are in the log"));
    // Set before the connection below, so that showing the stored state does not run OnHeard and
    // replot the map while the window is still being built.
    heard->setChecked(session_.HeardMarksOn == 1);
    connect(heard, &QCheckBox::toggled, this, &frmOptions::OnHeard);
    auto* allHeardOnly = new QCheckBox(QStringLiteral("All: heard only"), this);
    allHeardOnly->setObjectName(QStringLiteral("chkAllHeardOnly"));
    allHeardOnly->setToolTip(QStringLiteral("All marks only the stations that are in the log"));
    allHeardOnly->setChecked(session_.AllHeardOnly == 1);
    connect(allHeardOnly, &QCheckBox::toggled, this,
            [this](bool on) { session_.AllHeardOnly = static_cast<int16_t>(on ? 1 : 0); });
    connect(AddButton(this, "cmdExit", "Close"), &QPushButton::clicked, this, &QWidget::close);

    // The load: layout, zero colours replaced, labels coloured, language chosen.
    PlaceControls();
    // Comes before ShowColours, which reads the colours that this call may replace.
    PrepareOptions(session_);
    ShowColours();
    for (const LanguageOption& option : kLanguages) {
        if (session_.MapsLanguage == option.code) {
            // The signal is connected by now, so this stores the code the session already holds. A
            // language that matches no row leaves all three buttons unchosen.
            findChild<QRadioButton*>(QString::fromLatin1(option.name))->setChecked(true);
        }
    }
    ShowGroundAndReach();
}

void frmOptions::keyPressEvent(QKeyEvent* event) {
    // A plain QWidget does not close on Escape as a QDialog does. Going through close() also runs
    // closeEvent, so Escape takes the receiver place like the Close button.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmOptions::closeEvent(QCloseEvent* event) {
    // Closing need not end the editing of the box that has the focus, so the place is taken here
    // too. If it was taken already, the text equals the stored one and the call does nothing.
    OnReceiverPlaceDone();
    QWidget::closeEvent(event);
}

void frmOptions::PlaceControls() {
    const auto screen = platform_.ScreenSizeTwips();
    // Shares are of the whole screen even for controls inside a frame; only the origin differs,
    // because Qt counts a child's position from its parent's top left.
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
    // Measured after the loop above has given the frame its font. On a screen 1000 pixels high the
    // first button would start at 10; with a font 16 pixels high the band is 20, so the buttons
    // move down by 10 and the frame grows by 10. A band that already fits gives a shift of 0.
    const int captionBand = frame->fontMetrics().height() + kCaptionGap;
    const int firstTop = rect({0, kLanguages[0].top, 0, 0}).top();
    const int shift = std::max(0, captionBand - firstTop);
    frame->resize(frame->width(), frame->height() + shift);
    for (const LanguageOption& option : kLanguages) {
        auto* button = findChild<QRadioButton*>(QString::fromLatin1(option.name));
        QRect place = rect({0, option.top, kOptionWidth, kOptionHeight});
        // The left edge is a fixed length in twips, not a share of the screen: at 15 twips a
        // pixel, 120 twips are 8 pixels.
        place.moveLeft(TwipsToPixels(*this, kOptionLeftTwips, 0, 0, 0).left());
        place.translate(0, shift);
        button->setGeometry(place);
        button->setFont(font);
    }
    PlaceGroundAndReach(font);
    PlaceReceiverGroup(rect(kReceiverGroup), font);
}

void frmOptions::ShowColour(PlotColour which) {
    auto* label = findChild<QLabel*>(QString::fromLatin1(InfoOf(which).label));
    const Colour colour = ColourField(session_, which);
    QPalette palette = label->palette();
    // The label is its own sample: its text takes the plot colour, and the background is derived
    // from that colour to keep the text readable.
    palette.setColor(QPalette::WindowText, ToQColor(colour));
    palette.setColor(QPalette::Window, ToQColor(ReadableBackground(colour)));
    label->setPalette(palette);
}

void frmOptions::ShowColours() {
    for (PlotColour which : kPlotColours) ShowColour(which);
}

void frmOptions::OnColour(PlotColour which) {
    PickPlotColour(session_, platform_, which);
    // Reads the session again, so the label shows whatever is stored after the picker closes.
    ShowColour(which);
}

void frmOptions::OnDefaults() {
    SetDefaultColours(session_);
    ShowColours();
}

void frmOptions::OnHeard(bool on) {
    // Stored before the replot at the end, which is handed this same session.
    session_.HeardMarksOn = on ? 1 : 0;
    if (on) {
        // The map rings nothing when the log cannot be read; say why once.
        std::set<std::string> calls;
        // Only the result counts here; the calls gathered are dropped. A failed read leaves the
        // marks switched on and the replot still runs.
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
        // An aspect window already on screen is brought forward instead of opening a second one.
        // Hidden ones are passed over, and without a parent there is nothing to search, so a new
        // window is made.
        for (frmAspect* open : owner->findChildren<frmAspect*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (open->isVisible()) aspect = open;
        }
    }
    if (!aspect) aspect = new frmAspect(session_, platform_, plotMap_, owner, replot_);
    aspect->show();
    aspect->raise();
    aspect->activateWindow();
    // Comes last, because closing this window also leads to its deletion.
    close();
}

void frmOptions::AddGroundAndReach() {
    auto* frame = new QGroupBox(QStringLiteral("Ground and day reach"), this);
    frame->setObjectName(QStringLiteral("frmGround"));
    auto* grid = new QGridLayout(frame);
    auto addLabel = [&](const char* name, const char* caption, int row) {
        QLabel* label = AddNamedLabel(*frame, name, QString::fromLatin1(caption));
        grid->addWidget(label, row, 0);
        return label;
    };

    ground_ = new QComboBox(frame);
    ground_->setObjectName(QStringLiteral("cboGround"));
    // The rows follow the order of kGroundChoices, so a row's number is the index of its choice.
    // "Typed value" has to stay the last row: OnGroundChosen and ShowGroundAndReach find it as
    // count() - 1.
    for (float conductivity : kGroundChoices) ground_->addItem(FromFileText(GroundText(conductivity)));
    ground_->addItem(QStringLiteral("Typed value"));
    addLabel("lblGround", "&Ground:", 0)->setBuddy(ground_);
    grid->addWidget(ground_, 0, 1);
    // `activated` reports only the user's choices. The setCurrentIndex calls elsewhere in this
    // class therefore never come back here and set off a replot.
    connect(ground_, &QComboBox::activated, this, &frmOptions::OnGroundChosen);

    typedGround_ = new QLineEdit(frame);
    typedGround_->setObjectName(QStringLiteral("txtGround"));
    typedGround_->setToolTip(QStringLiteral("A conductivity from %1 to %2 mS/m; Enter takes it")
                                 .arg(QString::fromStdString(GeneralNumber(kLowestTypedGround)),
                                      QString::fromStdString(GeneralNumber(kHighestTypedGround))));
    addLabel("lblTypedGround", "&Typed (mS/m):", 1)->setBuddy(typedGround_);
    grid->addWidget(typedGround_, 1, 1);
    connect(typedGround_, &QLineEdit::editingFinished, this, &frmOptions::OnGroundTyped);

    dayReach_ = new QCheckBox(QStringLiteral("Day &reach on the map"), frame);
    dayReach_->setObjectName(QStringLiteral("chkDayReach"));
    grid->addWidget(dayReach_, 2, 0, 1, 2);
    // Unlike activated, toggled also fires when code changes the box. The handler uses
    // reachLevel_, which is created further down, so the box must not be toggled before then.
    connect(dayReach_, &QCheckBox::toggled, this, [this](bool on) {
        reachLevel_->setEnabled(on);
        SetDayReach(session_, plotMap_, platform_, on, replot_);
    });

    reachLevel_ = new QComboBox(frame);
    reachLevel_->setObjectName(QStringLiteral("cboReachLevel"));
    for (float level : kReachLevels) reachLevel_->addItem(QString::fromStdString(GeneralNumber(level) + " mV/m"));
    addLabel("lblReachLevel", "&Level:", 3)->setBuddy(reachLevel_);
    grid->addWidget(reachLevel_, 3, 1);
    connect(reachLevel_, &QComboBox::activated, this,
            [this](int index) { SetReachLevel(session_, plotMap_, platform_, index, replot_); });
}

void frmOptions::PlaceGroundAndReach(const QFont& font) {
    auto* frame = findChild<QGroupBox*>(QStringLiteral("frmGround"));
    // Only the frame is placed by hand: its grid layout arranges the controls inside, and they
    // inherit the frame's font.
    frame->setGeometry(ScreenFractionToPixels(*this, platform_.ScreenSizeTwips(), kGroundPlace));
    frame->setFont(font);
}

void frmOptions::ShowGroundAndReach() {
    const auto index = GroundChoiceIndex(session_.GroundConductivity);
    // The test asks whether an index was found, not whether it is nonzero, so the first choice,
    // index 0, counts. A conductivity that is none of the choices selects the last row and opens
    // the typed box.
    ground_->setCurrentIndex(index ? *index : ground_->count() - 1);
    typedGround_->setText(QString::fromStdString(GeneralNumber(session_.GroundConductivity)));
    typedGround_->setEnabled(!index);
    {
        // Without the blocker, loading a stored "on" would call SetDayReach. The handler is also
        // what enables the level box, so that is done by hand below.
        const QSignalBlocker quiet(dayReach_);
        dayReach_->setChecked(session_.DayReachOn == 1);
    }
    reachLevel_->setEnabled(session_.DayReachOn == 1);
    // Meant to run once, from the constructor: the search covers only the table, so a second run
    // with an unlisted level would append its row again.
    const float* level = std::find(std::begin(kReachLevels), std::end(kReachLevels), session_.ReachLevel);
    // A level of the settings file that is none of those offered stays, shown as it is.
    if (level == std::end(kReachLevels)) {
        reachLevel_->addItem(QString::fromStdString(GeneralNumber(session_.ReachLevel) + " mV/m"));
        reachLevel_->setCurrentIndex(reachLevel_->count() - 1);
    } else {
        reachLevel_->setCurrentIndex(static_cast<int>(level - std::begin(kReachLevels)));
    }
}

void frmOptions::OnGroundChosen(int index) {
    // Choosing the last row changes no ground yet; it opens the box for typing, and OnGroundTyped
    // does the rest. It has no entry in kGroundChoices, so it must not reach SetGroundChoice.
    const bool typed = index == ground_->count() - 1;
    // Enabled before setFocus, since a disabled widget cannot take the focus.
    typedGround_->setEnabled(typed);
    if (typed) {
        typedGround_->setFocus();
        typedGround_->selectAll();
        return;
    }
    SetGroundChoice(session_, plotMap_, platform_, index, replot_);
    typedGround_->setText(QString::fromStdString(GeneralNumber(session_.GroundConductivity)));
}

void frmOptions::OnGroundTyped() {
    // The flag stops a second call that arrives while SetTypedGround is still showing its message;
    // it would find the same text and report it again.
    if (takingTypedGround_ || !typedGround_->isEnabled()) return;
    const std::string shown = GeneralNumber(session_.GroundConductivity);
    const std::string text = ToFileText(typedGround_->text());
    // Leaving the box untouched, or with blanks added, causes no replot: with 5 in force, " 5 "
    // trims to the text already shown.
    if (TrimBlanks(text) == shown) return;
    takingTypedGround_ = true;
    SetTypedGround(session_, plotMap_, platform_, text, replot_);
    takingTypedGround_ = false;
    // Taken, or refused and the ground as it was.
    typedGround_->setText(QString::fromStdString(GeneralNumber(session_.GroundConductivity)));
    // A typed value that equals one of the choices is shown as that choice, and the box closes
    // again.
    const auto index = GroundChoiceIndex(session_.GroundConductivity);
    if (index) {
        ground_->setCurrentIndex(*index);
        typedGround_->setEnabled(false);
    }
}

void frmOptions::AddReceiverGroup() {
    auto* group = new QGroupBox(QStringLiteral("Receiver"), this);
    group->setObjectName(QStringLiteral("frmReceiver"));
    auto* place = new QLineEdit(QString::fromStdString(session_.ReceiverPlace), group);
    place->setObjectName(QStringLiteral("txtReceiverPlace"));
    place->setToolTip(QStringLiteral("Where the receiver's control server listens: HOST:PORT, [IPv6]:PORT"));
    QLabel* label = AddNamedLabel(*group, "lblReceiverPlace", QStringLiteral("&Place (HOST:PORT)"));
    label->setBuddy(place);
    // The place is taken on Enter, on leaving the box and on closing the
    // window; a text that is no place says why and puts the stored one back.
    connect(place, &QLineEdit::editingFinished, this, &frmOptions::OnReceiverPlaceDone);
    auto* follow = new QCheckBox(QStringLiteral("&Follow the receiver"), group);
    follow->setObjectName(QStringLiteral("chkFollowReceiver"));
    follow->setToolTip(QStringLiteral("The map shows the channel the receiver is tuned to, read twice a second"));
    follow->setChecked(session_.FollowReceiver == 1);
    connect(follow, &QCheckBox::toggled, this,
            [this](bool checked) { session_.FollowReceiver = static_cast<int16_t>(checked ? 1 : 0); });
}

// Works like the language frame, except that the controls always move down by the full band, as
// the first one starts at the group's very top.
void frmOptions::PlaceReceiverGroup(const QRect& frame, const QFont& font) {
    const auto screen = platform_.ScreenSizeTwips();
    auto* group = findChild<QGroupBox*>(QStringLiteral("frmReceiver"));
    group->setGeometry(frame);
    group->setFont(font);
    // Below the caption's band, as the language buttons.
    const int captionBand = group->fontMetrics().height() + kCaptionGap;
    const std::pair<const char*, ScreenFraction> controls[] = {
        {"lblReceiverPlace", kReceiverPlaceLabel},
        {"txtReceiverPlace", kReceiverPlaceBox},
        {"chkFollowReceiver", kFollowReceiverBox},
    };
    for (const auto& [name, share] : controls) {
        auto* control = group->findChild<QWidget*>(QString::fromLatin1(name));
        control->setGeometry(ScreenFractionToPixels(*this, screen, share).translated(0, captionBand));
        control->setFont(font);
    }
    // On a screen 1000 pixels high with a band of 20, the check box covers 80 to 109 and the group
    // is 110 high; 109 + 4 makes it 113. The group is never made smaller.
    group->resize(group->width(), std::max(group->height(), group->childrenRect().bottom() + kCaptionGap));
}

void frmOptions::OnReceiverPlaceDone() {
    auto* place = findChild<QLineEdit*>(QStringLiteral("txtReceiverPlace"));
    // Unchanged text returns at once, which also makes repeated calls harmless.
    if (place->text().toStdString() == session_.ReceiverPlace) return;
    const std::string problem = SetReceiverPlace(session_, place->text().toStdString());
    if (problem.empty()) return;
    // The stored text goes back before the message opens. The message moves the focus and may end
    // the editing again; by then the text matches and no second message follows.
    place->setText(QString::fromStdString(session_.ReceiverPlace));
    platform_.ShowMessage("The receiver's place stays " + session_.ReceiverPlace + ": " + problem);
}

}  // namespace corvex
