/*
 * Runs the station data window: a search fills the list, a selected row is drawn on the map widget
 * behind the controls, and the buttons act on the selected station. `lines_` and the list widget
 * hold the same rows in the same order, so a row number leads to its record; `drawnRow_` is the
 * row last handed to drawing, or -1. A call found just on other channels leads to an offer of
 * these, and choosing one moves the session there and searches again. The child windows, printing
 * and logging read `state_.Selected`, which drawing a row sets.
 */
#include "stationdata/qt/frmGetStationData.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "mapdisplay/qt/QtMapWidget.h"
#include "platform/Platform.h"
#include "platform/WithoutMessages.h"
#include "platform/qt/QtText.h"
#include "printing/PrintStationPage.h"
#include "printing/qt/QtPrinterPage.h"
#include "receiver/qt/ReceiverLink.h"
#include "stationdata/qt/QtStationWindows.h"
#include "stationdata/qt/frmShowContext.h"
#include "stationdata/qt/frmShowTowers.h"
#include "widgets/QtControls.h"

namespace corvex {

namespace {

constexpr const char* kColumnHeading =
    " Call:    City:            State:  Country:        Hours: Latitude:  Longitude: Power: Towers:";

struct Placed {
    const char* name;
    ControlPlace place;
};

// Label5 and the list are placed apart: their top and height change.
constexpr Placed kControls[] = {
    {"Label1", {1300, 390, 795, 330, 0.0008}},        {"txtGetData", {2280, 390, 1800, 330, 0.0008}},
    {"Label2", {4300, 390, 6000, 330, 0.0008}},       {"cmdGetData", {2280, 890, 1800, 390, 0.0008}},
    {"Label4", {4300, 890, 7000, 390, 0.0008}},       {"Label3", {0, 2100, 11900, 390, 0.0008}},
    {"cmdExit", {480, 4200, 1800, 390, 0.0008}},      {"cmdContext", {480, 4700, 1800, 390, 0.0008}},
    {"cmdTowers", {480, 5200, 1800, 390, 0.0008}},    {"cmdPrint", {480, 5700, 1800, 390, 0.0008}},
    {"cmdTune", {2400, 4200, 1800, 390, 0.0008}},     {"lblChannels", {4300, 890, 7000, 390, 0.0008}},
    {"lstChannels", {4300, 1300, 1800, 780, 0.0008}}, {"cmdLog", {2400, 4700, 1800, 390, 0.0008}},
};
// Each resize restarts this wait, so dragging the window's edge leads to one redraw after the last
// change.
constexpr int kResizeSettleMs = 150;
constexpr double kLabel5Top = 5374;
// Below the second sun line, which SelectAndDraw prints at 7600.
constexpr double kLabel5ShownTop = 7700;

// The list and its heading need a fixed pitch, because BuildListLine aligns its columns with
// blanks.
QFont FixedPitchFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

}  // namespace

frmGetStationData::frmGetStationData(Session& session, StationBrowserState& state, Platform& platform,
                                     Surface* observer, QWidget* parent, StationLogger logStation)
    : QDialog(parent),
      session_(session),
      state_(state),
      platform_(platform),
      observer_(observer),
      logStation_(std::move(logStation)) {
    setWindowTitle(QStringLiteral("Corvex - Get data"));
    map_ = new QtMapWidget(kWhite, observer, this);

    AddLabel("Label1", QStringLiteral("Look for"));
    txtGetData_ = new QLineEdit(this);
    txtGetData_->setObjectName(QStringLiteral("txtGetData"));
    txtGetData_->setFont(ControlFont(kControlFamily, 8));
    AddLabel("Label2", QStringLiteral("in file"));
    cmdGetData_ = AddStationButton(*this, "cmdGetData", "Get data");
    label4_ = AddLabel("Label4", QStringLiteral("Click on a line in the list to see that station's pattern "));
    QLabel* heading = AddLabel("Label3", QString::fromLatin1(kColumnHeading));
    heading->setFont(FixedPitchFont());
    lstGetData_ = new QListWidget(this);
    lstGetData_->setObjectName(QStringLiteral("lstGetData"));
    lstGetData_->setFont(FixedPitchFont());
    lstGetData_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstGetData_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    cmdExit_ = AddStationButton(*this, "cmdExit", "Close");
    cmdContext_ = AddStationButton(*this, "cmdContext", "Maps");
    cmdTowers_ = AddStationButton(*this, "cmdTowers", "Tower data");
    cmdPrint_ = AddStationButton(*this, "cmdPrint", "Print");
    cmdTune_ = AddStationButton(*this, "cmdTune", "Tune");
    cmdTune_->setToolTip(QStringLiteral("Tune (Alt+R): set the receiver to this station's channel"));
    // Tune's key is Alt+R wherever it appears; its caption has no R to mark.
    connect(new QShortcut(QKeySequence(QStringLiteral("Alt+R")), this), &QShortcut::activated, this, [this] {
        // The shortcut belongs to the window and fires whatever the button's state; this test
        // keeps it without effect until a station has been drawn and while a child window is open.
        if (cmdTune_->isVisible() && cmdTune_->isEnabled()) cmdTune_->click();
    });
    cmdLog_ = AddStationButton(*this, "cmdLog", "Log");
    cmdLog_->setToolTip(QStringLiteral("Log (Alt+L): log this station as heard now, with a note"));
    connect(new QShortcut(QKeySequence(QStringLiteral("Alt+L")), this), &QShortcut::activated, this, [this] {
        if (cmdLog_->isVisible() && cmdLog_->isEnabled()) cmdLog_->click();
    });
    label5_ = AddLabel("Label5", QStringLiteral("Patterns are individually resized to fill the plotting area"));
    label5_->setWordWrap(true);
    lblChannels_ = AddLabel("lblChannels", QString());
    lblChannels_->setWordWrap(true);
    lstChannels_ = new QListWidget(this);
    lstChannels_->setObjectName(QStringLiteral("lstChannels"));
    lstChannels_->setAccessibleName(QStringLiteral("Channels"));
    lstChannels_->setFont(ControlFont(kControlFamily, 8));
    lblChannels_->setBuddy(lstChannels_);
    // Enter on a channel chooses it, rather than pressing "Get data".
    lstChannels_->installEventFilter(this);
    connect(lstChannels_, &QListWidget::itemClicked, this, &frmGetStationData::ChooseChannel);

    // Enter in the call box runs "Get data".
    cmdGetData_->setDefault(true);
    connect(cmdGetData_, &QPushButton::clicked, this, &frmGetStationData::OnGetData);
    // The selection signal covers the arrow keys as well as a click.
    connect(lstGetData_, &QListWidget::itemSelectionChanged, this, &frmGetStationData::OnSelectionChanged);
    connect(cmdExit_, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdTowers_, &QPushButton::clicked, this, &frmGetStationData::OnTowers);
    connect(cmdContext_, &QPushButton::clicked, this, &frmGetStationData::OnContext);
    connect(cmdPrint_, &QPushButton::clicked, this, &frmGetStationData::OnPrint);
    connect(cmdTune_, &QPushButton::clicked, this, &frmGetStationData::OnTune);
    connect(cmdLog_, &QPushButton::clicked, this, &frmGetStationData::OnLog);
    resizeTimer_.setSingleShot(true);
    connect(&resizeTimer_, &QTimer::timeout, this, &frmGetStationData::RedrawForNewSize);

    // Label4 appears after a search, Label5 and the station buttons after the first successful
    // drawing, and the channel offer when another channel lists the call.
    label4_->hide();
    label5_->hide();
    lblChannels_->hide();
    lstChannels_->hide();
    cmdContext_->hide();
    cmdTowers_->hide();
    cmdPrint_->hide();
    cmdTune_->hide();
    cmdLog_->hide();

    // Each call puts its second widget after its first, so the calls have to follow the chain from
    // the call box to "Log".
    setTabOrder(txtGetData_, cmdGetData_);
    setTabOrder(cmdGetData_, lstChannels_);
    setTabOrder(lstChannels_, lstGetData_);
    setTabOrder(lstGetData_, cmdExit_);
    setTabOrder(cmdExit_, cmdContext_);
    setTabOrder(cmdContext_, cmdTowers_);
    setTabOrder(cmdTowers_, cmdPrint_);
    setTabOrder(cmdPrint_, cmdTune_);
    setTabOrder(cmdTune_, cmdLog_);

    // The window's size comes first, since the controls are placed by the map's size, and the
    // image is fitted once the map has its final geometry.
    FillAvailableArea(*this);
    PlaceControls();
    map_->FitImageToWidget();

    // The frequency dialog may have prepared the texts while the browser was
    // closed; otherwise the browser's own opening rules give them.
    if (state_.Prepared) {
        findChild<QLabel*>(QStringLiteral("Label2"))->setText(FromFileText(state_.ListLabel));
        txtGetData_->setText(FromFileText(state_.CallBoxText));
    } else {
        findChild<QLabel*>(QStringLiteral("Label2"))
            ->setText(FromFileText(OpeningListLabel(session_.CurrentFrequency)));
        txtGetData_->setText(FromFileText(OpeningCallBoxText(state_)));
    }
    txtGetData_->setFocus();
}

QLabel* frmGetStationData::AddLabel(const char* name, const QString& text) {
    QLabel* label = AddNamedLabel(*this, name, text);
    label->setFont(ControlFont(kControlFamily, 8));
    return label;
}

// Gives the map the whole window before anything else, because each place is converted by the
// map's size. It runs again whenever the window size, the list height or Label5's position
// changes.
void frmGetStationData::PlaceControls() {
    map_->setGeometry(rect());
    const double screenHigh = platform_.ScreenSizeTwips().second;
    const double shrink = FontShrink(*map_, platform_);
    auto place = [&](QWidget* control, const ControlPlace& where) {
        PlaceControl(*control, *map_, where, screenHigh, shrink);
        control->raise();
    };
    for (const Placed& control : kControls) {
        // Widgets are found by object name, so a name in the table has to equal the one given at
        // creation; an entry without a widget is skipped.
        if (auto* widget = findChild<QWidget*>(QString::fromLatin1(control.name))) place(widget, control.place);
    }
    place(lstGetData_, {0, 2400, 11900, listHeight_, 0.0008});
    place(label5_, {480, label5Moved_ ? kLabel5ShownTop : kLabel5Top, 3300, 600, 0.0008});
}

void frmGetStationData::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PlaceControls();
    // The controls follow at once, while the drawing waits for the timer; with no row drawn there
    // is nothing to repeat.
    if (drawnRow_ >= 0) resizeTimer_.start(kResizeSettleMs);
}

void frmGetStationData::RedrawForNewSize() {
    // A search may have run since the timer started, so the row is checked again. An image that
    // already fits, as after a resize and back, is left alone.
    if (drawnRow_ < 0 || drawnRow_ >= static_cast<int>(lines_.size()) || map_->ImageFitsWidget()) return;
    // The user did not ask for this drawing, so a failure should not bring up a message during a
    // resize.
    WithoutMessages quiet(platform_);
    SelectAndDraw(session_, state_, lines_[static_cast<size_t>(drawnRow_)], *map_, quiet, platform_.UtcSeconds());
}

// The Close button, Escape and the title bar all come through here, since QDialog turns a close
// into reject() and that into done().
void frmGetStationData::done(int result) {
    // The frequency dialog's texts served this opening only.
    state_.Prepared = false;
    QDialog::done(result);
}

void frmGetStationData::OnGetData() {
    // The box keeps what was typed, rather than the "?" the file text would have.
    if (!FitsFileText(txtGetData_->text())) {
        platform_.ShowMessage(kCallSignCharactersMessage);
        return;
    }
    const std::string typed = ToFileText(txtGetData_->text());
    // With -1 a redraw still waiting on the timer does nothing.
    drawnRow_ = -1;
    lines_.clear();
    {
        // Without the blocker, clearing a selected row would call OnSelectionChanged.
        const QSignalBlocker quiet(lstGetData_);
        lstGetData_->clear();
    }
    HideChannelOffer();
    StationSearch search = GetStationData(session_, state_, typed, platform_);
    txtGetData_->setText(FromFileText(search.SearchCall));
    // Just the lines are moved out; the other members of `search` are still read below.
    lines_ = std::move(search.Lines);
    {
        const QSignalBlocker quiet(lstGetData_);
        for (const ListedStation& line : lines_) lstGetData_->addItem(FromFileText(line.Line));
    }
    if (!search.OtherChannels.empty()) {
        OfferChannels(search);
        return;
    }
    // A failed read leaves ListHeight at 0, so returning here keeps the list at its earlier
    // height.
    if (search.ReadFailed) return;
    label4_->show();
    listHeight_ = search.ListHeight;
    PlaceControls();
}

void frmGetStationData::OfferChannels(const StationSearch& search) {
    // Kept apart from the call box, whose text can be edited while the offer is open.
    offeredCall_ = search.SearchCall;
    label4_->hide();
    lblChannels_->setText(
        FromFileText(ElsewhereText(search.SearchCall, session_.CurrentFrequency, search.OtherChannels) +
                     " Choose one to show the station there:"));
    for (float channel : search.OtherChannels) {
        auto* item = new QListWidgetItem(FromFileText(GeneralNumber(channel) + " kHz"), lstChannels_);
        // The frequency travels with the item, so that the choice need not be read back from its
        // text.
        item->setData(Qt::UserRole, channel);
    }
    // With the first row current and the list focused, Enter takes the first channel in band
    // order.
    lstChannels_->setCurrentRow(0);
    lblChannels_->show();
    lstChannels_->show();
    lstChannels_->setFocus();
}

void frmGetStationData::HideChannelOffer() {
    lblChannels_->hide();
    lstChannels_->hide();
    lstChannels_->clear();
}

void frmGetStationData::ChooseChannel(const QListWidgetItem* item) {
    if (!item) return;
    // Read before the search, because OnGetData clears the channel list and with it deletes
    // `item`.
    const float channel = item->data(Qt::UserRole).toFloat();
    MoveToChannel(session_, channel);
    findChild<QLabel*>(QStringLiteral("Label2"))->setText(FromFileText(OpeningListLabel(channel)));
    txtGetData_->setText(FromFileText(offeredCall_));
    OnGetData();
    if (lines_.empty()) return;
    // Making the row current also selects it, which draws the station through OnSelectionChanged.
    lstGetData_->setCurrentRow(0);
    lstGetData_->setFocus();
}

bool frmGetStationData::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstChannels_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ChooseChannel(lstChannels_->currentItem());
            // True stops the key here; passed on, it would reach the dialog and press the default
            // button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmGetStationData::OnSelectionChanged() {
    const auto selected = lstGetData_->selectedItems();
    // The signal also comes when a selection is removed, which leaves the drawing as it is.
    if (selected.isEmpty()) return;
    const int row = lstGetData_->row(selected.first());
    if (row < 0 || row >= static_cast<int>(lines_.size()) || row == drawnRow_) return;
    // Set before drawing, so a row that failed is not tried again when the same row is reported
    // once more.
    drawnRow_ = row;
    const ListedStation& line = lines_[static_cast<size_t>(row)];
    if (SelectAndDraw(session_, state_, line, *map_, platform_, platform_.UtcSeconds()) != SelectOutcome::kDrawn)
        return;
    for (QPushButton* button : {cmdExit_, cmdContext_, cmdTowers_, cmdPrint_, cmdTune_}) button->show();
    if (logStation_) cmdLog_->show();
    // From here on PlaceControls puts Label5 under the sun lines; the call below applies it.
    label5Moved_ = true;
    label5_->show();
    PlaceControls();
}

// Disabling also silences Alt+R and Alt+L, whose handlers test isEnabled().
void frmGetStationData::SetCommandsEnabled(bool enabled) {
    for (QPushButton* button : {cmdExit_, cmdGetData_, cmdContext_, cmdTowers_, cmdPrint_, cmdTune_, cmdLog_}) {
        button->setEnabled(enabled);
    }
}

// show() returns at once, so the work after closing sits in the `finished` handler. The window
// deletes itself on close, and the caller must not keep the pointer.
void frmGetStationData::OpenChildWindow(QDialog* window, QWidget* opener) {
    SetCommandsEnabled(false);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::ApplicationModal);
    // With `this` as the context the connection ends with the browser, so the handler cannot run
    // on a destroyed one.
    connect(window, &QDialog::finished, this, [this, opener] {
        SetCommandsEnabled(true);
        // The disabled button lost the focus; the browser takes it back.
        activateWindow();
        opener->setFocus();
    });
    window->show();
}

void frmGetStationData::OnTowers() {
    OpenChildWindow(new frmShowTowers(session_, state_.Selected, platform_, observer_, this), cmdTowers_);
}

void frmGetStationData::OnPrint() {
    // The printer page lasts for this one call.
    QtPrinterPage printer;
    PrintStationPage(session_, state_.Selected, platform_, printer);
}

void frmGetStationData::OnContext() {
    OpenChildWindow(new frmShowContext(session_, state_.Selected, platform_, observer_, this), cmdContext_);
}

void frmGetStationData::OnTune() {
    // The list is of the current channel: the shown station's.
    TuneReceiver(session_.ReceiverPlace, session_.CurrentFrequency, *this,
                 [this](const std::string& message) { platform_.ShowMessage(message); });
}

void frmGetStationData::OnLog() {
    if (!logStation_) return;
    logStation_(session_.CurrentFrequency, state_.Selected, this);
    // Returns the focus to the button once the logger has come back, so the keyboard continues
    // from there.
    cmdLog_->setFocus();
}

}  // namespace corvex
