#include "shell/qt/frmPlot.h"

#include <QApplication>
#include <QBackingStore>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "datafiles/SessionFile.h"
#include "dialogs/FrequencyDialog.h"
#include "dialogs/HomeDialog.h"
#include "dialogs/qt/frmGetDistance.h"
#include "dialogs/qt/frmGetFrequency.h"
#include "dialogs/qt/frmGetHome.h"
#include "dialogs/qt/frmShowHets.h"
#include "dxlog/qt/frmLog.h"
#include "dxlog/qt/frmLogEntry.h"
#include "foundation/HugePages.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "listening/MomentView.h"
#include "mapdisplay/qt/QtMapWidget.h"
#include "options/qt/frmOptions.h"
#include "platform/Platform.h"
#include "platform/WithoutMessages.h"
#include "platform/qt/QtText.h"
#include "printing/PrintMap.h"
#include "printing/qt/QtPrinterPage.h"
#include "propagation/qt/frmTonight.h"
#include "receiver/qt/ReceiverLink.h"
#include "shell/Wait.h"
#include "stationdata/qt/frmGetStationData.h"
#include "widgets/QtControls.h"

namespace corvex {

namespace {

constexpr Colour kFaceColour = kPaleCyan;
constexpr Colour kNoticeTextColour = kBlue;

constexpr ReplotSteps kOptionsReplot{true, false, true, false};

// How long the window's size must stay the same after it is shown before
// the first map is drawn.
constexpr int kFirstMapSettleMs = 60;
// A window resized by dragging redraws once its size has settled this long.
constexpr int kResizeSettleMs = 150;
// Whether a shown window keeps the size it was shown at: so it does where
// no window manager frames or places windows (Qt's offscreen and minimal
// platforms), and there the first map need not wait for a size to settle.
bool ShownSizeIsFinal() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}
// How long the first map waits after the window is shown or resized.
int FirstMapWaitMs() { return ShownSizeIsFinal() ? 0 : kFirstMapSettleMs; }

// The window's store of pixels, made at its size before its first paint and,
// where it is a picture of its own, on huge pages with its pages made at
// once: that paint filled the 8 MB store a fresh page at a time, some 2000
// faults, half of a start's.
void MakeStoreOnHugePages(QWidget& window) {
    QBackingStore* store = window.backingStore();
    if (!store || store->size() == window.size()) return;
    store->resize(window.size());
    QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image) return;
    const QImage& picture = *static_cast<QImage*>(device);
    // Advice only: the pixels themselves are neither read nor written.
    void* pixels = const_cast<uchar*>(picture.constBits());
    AdviseHugePages(pixels, static_cast<size_t>(picture.sizeInBytes()));
    MakePagesAtOnce(pixels, static_cast<size_t>(picture.sizeInBytes()));
}

// Pixels between the command column and a window opened beside it.
constexpr int kBesideCommandsGap = 8;

struct Command {
    const char* name;
    const char* caption;
    ControlPlace place;
    bool available;  // false while the window it opens does not exist
};

constexpr Command kCommands[] = {
    {"cmdHours", "Hours", {0, 0, 1290, 360, 0.0008}, true},
    {"cmdFreq", "Frequency", {0, 400, 1290, 360, 0.0008}, true},
    {"cmdHome", "Home", {0, 800, 1290, 360, 0.0008}, true},
    {"cmdIn", "In", {0, 1200, 645, 360, 0.0008}, true},
    {"cmdOut", "Out", {645, 1200, 645, 360, 0.0008}, true},
    {"cmdLarger", "+", {0, 1600, 645, 360, 0.0015}, true},
    {"cmdSmaller", "-", {645, 1600, 645, 360, 0.0025}, true},
    {"cmdData", "Station data", {0, 2000, 1290, 360, 0.0008}, true},
    {"cmdHets", "Hets", {0, 2400, 1290, 360, 0.0008}, true},
    {"cmdAll", "All", {0, 2800, 1290, 360, 0.0008}, true},
    {"cmdPrint", "Print", {0, 3200, 1290, 360, 0.0008}, true},
    {"cmdCompass", "Compass", {0, 3600, 1290, 360, 0.0008}, true},
    {"cmdDistance", "Distance", {0, 4000, 1290, 360, 0.0008}, true},
    {"cmdOptions", "Options", {0, 4400, 1290, 360, 0.0008}, true},
    {"cmdLog", "Log", {0, 5200, 1290, 360, 0.0008}, true},
    {"cmdExit", "Exit", {0, 5600, 1290, 360, 0.0008}, true},
    {"cmdNow", "Now", {0, 6000, 1290, 360, 0.0008}, true},
    {"cmdTonight", "Tonight", {0, 6400, 1290, 360, 0.0008}, true},
    {"cmdStop", "Stop", {1320, 0, 780, 430, 0, 9.75}, true},
};

// The keys of each command and what its tooltip says it does.
struct CommandKeys {
    const char* name;
    const char* keys;  // QKeySequence texts, separated by "; "
    const char* tip;
};

constexpr CommandKeys kCommandKeys[] = {
    {"cmdHours", "Alt+H",
     "Hours (Alt+H): all records, then day (with critical hours and unlimited), "
     "then night (with critical hours and unlimited)"},
    {"cmdFreq", "Alt+F", "Frequency (Alt+F): choose the channel to map, step through the band or add channels"},
    {"cmdHome", "Alt+M", "Home (Alt+M): set your home from a city, a station, coordinates or a map"},
    {"cmdIn", "PgUp; Alt+I", "In (Page Up): zoom in around home. \"Map:\" in the legend is the zoom"},
    {"cmdOut", "PgDown; Alt+U", "Out (Page Down): zoom out around home. \"Map:\" in the legend is the zoom"},
    {"cmdLarger", "+; =; Alt+=", "+ (+ key): larger patterns. \"Pattern:\" in the legend is their size, 8 at most"},
    {"cmdSmaller", "-; Alt+-", "- (- key): smaller patterns. \"Pattern:\" in the legend is their size"},
    {"cmdData", "Alt+S", "Station data (Alt+S): look up a station of this channel, its pattern and towers"},
    {"cmdHets", "Alt+T", "Hets (Alt+T): the beat notes of the 9 kHz stations of other regions"},
    {"cmdAll", "Alt+A", "All (Alt+A): mark every station of every channel"},
    {"cmdPrint", "Ctrl+P", "Print (Ctrl+P): print this map"},
    {"cmdCompass", "Alt+C", "Compass (Alt+C): show or hide the compass rose around home"},
    {"cmdDistance", "Alt+D", "Distance (Alt+D): distance and bearing from home to a place"},
    {"cmdOptions", "Alt+O", "Options (Alt+O): pattern colours, web map language and aspect"},
    {"cmdLog", "Alt+L", "Log (Alt+L): the stations you have heard, their notes, QSLs and totals"},
    {"cmdExit", "Alt+X; Ctrl+Q", "Exit (Alt+X): save this session and end Corvex"},
    {"cmdNow", "Alt+N",
     "Now (Alt+N): the stations on the air now with the day/night line, following the clock; "
     "again for the hours modes"},
    {"cmdTonight", "Alt+W",
     "Tonight (Alt+W): who can be heard at home, on this channel and on the band, by night, by day or at the "
     "map's moment"},
    {"cmdStop", "Esc", "Stop (Escape): end the display of all stations"},
};

constexpr ControlPlace kNoticePlace{0, 3000, 12000, 400, 0.001};
// The status line of the receiver link, along the map's foot right of the legend.
constexpr ControlPlace kReceiverStatusPlace{4600, 9050, 7400, 360, 0.0008};

// The receiver is read twice a second while the map follows it; a lost link
// is tried again every 5 s.
constexpr int kReceiverReadMs = 500;
constexpr int kReceiverRetryMs = 5000;

}  // namespace

frmPlot::frmPlot(Session& session, Platform& platform, Surface* observer, QWidget* parent)
    : QWidget(parent), session_(session), platform_(platform) {
    setWindowTitle(QStringLiteral("Corvex - Plot"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    map_ = new QtMapWidget(kWhite, observer, this);
    const std::pair<const char*, void (frmPlot::*)()> handlers[] = {
        {"cmdHours", &frmPlot::OnHours},       {"cmdIn", &frmPlot::OnIn},           {"cmdOut", &frmPlot::OnOut},
        {"cmdFreq", &frmPlot::OnFreq},         {"cmdHome", &frmPlot::OnHome},       {"cmdLarger", &frmPlot::OnLarger},
        {"cmdSmaller", &frmPlot::OnSmaller},   {"cmdCompass", &frmPlot::OnCompass}, {"cmdAll", &frmPlot::OnAll},
        {"cmdStop", &frmPlot::OnStop},         {"cmdExit", &frmPlot::OnExit},       {"cmdHets", &frmPlot::OnHets},
        {"cmdDistance", &frmPlot::OnDistance}, {"cmdOptions", &frmPlot::OnOptions}, {"cmdPrint", &frmPlot::OnPrint},
        {"cmdData", &frmPlot::OnData},         {"cmdNow", &frmPlot::OnNow},         {"cmdTonight", &frmPlot::OnTonight},
        {"cmdLog", &frmPlot::OnLog},
    };
    for (const Command& command : kCommands) {
        QPushButton* button = AddButton(command.name, command.caption, command.available);
        for (const auto& [name, handler] : handlers) {
            if (std::string_view(name) == command.name) connect(button, &QPushButton::clicked, this, handler);
        }
    }
    for (const CommandKeys& command : kCommandKeys) AddKeys(command.name, command.keys, command.tip);
    cmdIn_ = findChild<QPushButton*>(QStringLiteral("cmdIn"));
    cmdOut_ = findChild<QPushButton*>(QStringLiteral("cmdOut"));
    cmdAll_ = findChild<QPushButton*>(QStringLiteral("cmdAll"));
    cmdStop_ = findChild<QPushButton*>(QStringLiteral("cmdStop"));
    cmdStop_->hide();
    cmdNow_ = findChild<QPushButton*>(QStringLiteral("cmdNow"));
    cmdNow_->setCheckable(true);  // shown pressed while the moment view is on

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setAutoFillBackground(true);
    QPalette notice = label1_->palette();
    notice.setColor(QPalette::Window, ToQColor(kFaceColour));
    notice.setColor(QPalette::WindowText, ToQColor(kNoticeTextColour));
    label1_->setPalette(notice);
    label1_->setFont(ControlFont(kControlFamily, 10, true));
    label1_->hide();

    receiverStatus_ = new QLabel(this);
    receiverStatus_->setObjectName(QStringLiteral("lblReceiverStatus"));
    receiverStatus_->setFont(ControlFont(kControlFamily, 8));
    receiverStatus_->hide();
    connect(&receiverTimer_, &QTimer::timeout, this, &frmPlot::OnReceiverTick);
    receiverTimer_.start(kReceiverReadMs);

    // A window resized by dragging redraws once the size has settled.
    resizeTimer_.setSingleShot(true);
    connect(&resizeTimer_, &QTimer::timeout, this, &frmPlot::RedrawForNewSize);
    minuteTimer_.setSingleShot(true);
    minuteTimer_.setTimerType(Qt::PreciseTimer);
    connect(&minuteTimer_, &QTimer::timeout, this, &frmPlot::OnMinute);
    replot_ = [this](Session& s, Surface& surface, Platform& platform, const ReplotSteps& steps) {
        ReplotMap(s, surface, platform, steps);
    };

    if (QScreen* screen = this->screen()) resize(screen->availableGeometry().size());
    PlaceControls();
    // The first map waits until the window is shown and has its final size
    // (a maximised window is resized once more as it appears), so that it is
    // drawn once, at that size; its picture is made then too, rather than
    // one of 8 MB here that the new size would throw away.
}

frmPlot::~frmPlot() = default;

namespace {

// A key as the table compares it: Shift and the keypad do not count for a
// key that is no letter ("+" is Shift and "=" on many keyboards).
QKeyCombination CommandKey(Qt::KeyboardModifiers modifiers, Qt::Key key) {
    if (key < Qt::Key_A || key > Qt::Key_Z) modifiers &= ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return QKeyCombination(modifiers, key);
}

}  // namespace

void frmPlot::AddKeys(const char* name, const char* keys, const char* tip) {
    QPushButton* button = findChild<QPushButton*>(QString::fromLatin1(name));
    if (!button) return;
    button->setToolTip(QString::fromLatin1(tip));
    for (const QString& key : QString::fromLatin1(keys).split(QStringLiteral("; "))) {
        const QKeyCombination combination = QKeySequence(key)[0];
        commandKeys_.emplace_back(CommandKey(combination.keyboardModifiers(), combination.key()), button);
    }
}

// The command keys reach this window only while the focus is in it: the
// dialogs and the options window keep their own keys (Escape among them).
void frmPlot::keyPressEvent(QKeyEvent* event) {
    const QKeyCombination pressed = CommandKey(event->modifiers(), static_cast<Qt::Key>(event->key()));
    for (const auto& [key, button] : commandKeys_) {
        if (key != pressed) continue;
        // A key works as its button does: not while it is disabled or hidden.
        if (button->isEnabled() && button->isVisible()) button->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmPlot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (firstMapDrawn_) return;
    // Where the shown size is final the first map is drawn as the window is
    // first exposed: the platform has given it that size by then, and the
    // window's first paint, just after, shows the map (painting the empty
    // window first cost a start some 15-20 ms). The wait is for where the
    // size settles later, or no exposure comes.
    if (ShownSizeIsFinal() && windowHandle()) windowHandle()->installEventFilter(this);
    resizeTimer_.start(kFirstMapSettleMs);
}

bool frmPlot::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        if (!firstMapDrawn_ && !exiting_ && isVisible()) {
            MakeStoreOnHugePages(*this);
            DrawFirstMapOnce();
        }
        // The controls ask to be painted once more after their showing; taken
        // now, this paint covers them instead of a second whole one after it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    }
    return QWidget::eventFilter(watched, event);
}

void frmPlot::DrawFirstMapOnce() {
    if (firstMapDrawn_) return;
    firstMapDrawn_ = true;
    if (!map_->ImageFitsWidget()) map_->FitImageToWidget();
    DrawFirstMap(session_, *map_, platform_);
    pictureChannels_ = ReplotChannels(session_, {.adjacents = false});  // the first map has none beside
}

void frmPlot::BeginCommand() {
    // A command draws a whole map of its own: the first map is not needed
    // any more, and a running all-stations display ends before it draws more.
    firstMapDrawn_ = true;
    allStationsShown_ = false;
    // A busy cursor until the command has drawn and the window takes input again.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(0, this, [] { QGuiApplication::restoreOverrideCursor(); });
    if (allStationsRunning_) {
        StopCommand(session_);
        replottedDuringDisplay_ = true;
    }
}

QPushButton* frmPlot::AddButton(const char* name, const char* caption, bool available) {
    QPushButton* button = AddNamedButton(*this, name, QString::fromLatin1(caption));
    button->setFont(ControlFont(kControlFamily, 8));
    QPalette face = button->palette();
    face.setColor(QPalette::Button, ToQColor(kFaceColour));
    button->setPalette(face);
    button->setEnabled(available);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

void frmPlot::PlaceControls() {
    map_->setGeometry(rect());
    const double screenHigh = platform_.ScreenSizeTwips().second;
    const double shrink = FontShrink(*map_, platform_);
    // A window wider than the map keeps the command column at its left edge,
    // beside the map rather than over it.
    const int columnShift = map_->UnitsToPixels(0, 0, 0, 0).left();
    for (const Command& command : kCommands) {
        if (auto* button = findChild<QPushButton*>(QString::fromLatin1(command.name))) {
            PlaceControl(*button, *map_, command.place, screenHigh, shrink);
            button->move(button->x() - columnShift, button->y());
            button->raise();
        }
    }
    PlaceControl(*label1_, *map_, kNoticePlace, screenHigh, shrink);
    label1_->raise();
    PlaceControl(*receiverStatus_, *map_, kReceiverStatusPlace, screenHigh, shrink);
    receiverStatus_->raise();
}

void frmPlot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceControls();
    // The resize a maximised window gets as it appears waits no longer
    // than its showing does.
    resizeTimer_.start(firstMapDrawn_ ? kResizeSettleMs : FirstMapWaitMs());
}

void frmPlot::RedrawForNewSize() {
    if (exiting_) return;
    if (!firstMapDrawn_) {
        if (isVisible()) DrawFirstMapOnce();
        return;
    }
    if (map_->ImageFitsWidget()) return;
    // The all-stations picture is kept (shown scaled) rather than read again
    // from 118 files; the next command draws at the new size.
    if (allStationsShown_ || allStationsRunning_) return;
    WithoutMessages quiet(platform_);
    // Every channel on the picture comes back, the added ones too.
    const std::vector<PictureChannel> underneath = ChannelsUnderneath(pictureChannels_, session_, kStandardReplot);
    ReplotSteps steps = kStandardReplot;
    steps.underneath = underneath;
    ReplotMap(session_, *map_, quiet, steps);
}

void frmPlot::ReplotMap(Session& session, Surface& surface, Platform& platform, const ReplotSteps& steps) {
    ReplotView(session, surface, platform, steps, momentView_);
    if (&surface != static_cast<Surface*>(map_)) return;
    NoteReplot(pictureChannels_, session, steps);
    if (receiverMarkerShown_) DrawReceiverMarker(session, surface, receiverMarker_);
    FollowInTonight();
}

void frmPlot::FollowInTonight() {
    if (!tonight_) return;
    tonight_->Follow(momentView_ ? std::optional<UtcTime>(MomentViewTime(platform_)) : std::nullopt);
}

void frmPlot::OnReceiverTick() {
    if (exiting_) return;
    if (session_.FollowReceiver != 1) {
        if (receiverLink_ || receiverLost_) StopFollowing();
        return;
    }
    if (!receiverLink_ || session_.ReceiverPlace != receiverPlace_) {
        StopFollowing();
        receiverPlace_ = session_.ReceiverPlace;
        const ReceiverPlaceResult place = ParseReceiverPlace(receiverPlace_);
        if (!place.place) {
            // Options keeps only places that are places; a hand-edited file may not.
            SayReceiverLost("Receiver: " + place.problem);
            return;
        }
        receiverLink_ = std::make_unique<ReceiverLink>(*place.place);
    }
    if (receiverLink_->Busy()) return;
    if (receiverLost_ && sinceReceiverLost_.elapsed() < kReceiverRetryMs) return;
    receiverLink_->ReadFrequency([this](const ReceiverAnswer& answer) { OnReceiverAnswer(answer); });
}

void frmPlot::OnReceiverAnswer(const ReceiverAnswer& answer) {
    if (exiting_) return;
    const ReceiverMarker before = receiverMarker_;
    receiverMarker_.place = receiverPlace_;
    if (!answer.ok) {
        if (!receiverLost_) SayReceiverLost(answer.problem);
        sinceReceiverLost_.restart();
        receiverMarker_.linked = false;
    } else {
        if (receiverLost_) receiverStatus_->hide();
        receiverLost_ = false;
        receiverMarker_.linked = true;
        receiverMarker_.hz = answer.hz;
        // The map waits while a dialog that may draw on it is open, and while
        // the all-stations display runs.
        const bool held = QApplication::activeModalWidget() != nullptr || allStationsRunning_;
        if (const std::optional<float> channel = receiverFollow_.Read(answer.hz, held)) {
            receiverMarkerShown_ = true;
            PlotChannel(*channel);
            return;
        }
    }
    const bool changed = !receiverMarkerShown_ || before.linked != receiverMarker_.linked ||
                         before.hz != receiverMarker_.hz || before.place != receiverMarker_.place;
    if (changed && !QApplication::activeModalWidget() && !allStationsRunning_) {
        receiverMarkerShown_ = true;
        DrawReceiverMarker(session_, *map_, receiverMarker_);
    }
}

void frmPlot::SayReceiverLost(const std::string& problem) {
    receiverLost_ = true;
    sinceReceiverLost_.restart();
    QString line = QString::fromStdString(problem + "; trying again every 5 s");
    if (!line.isEmpty()) line[0] = line[0].toUpper();  // a line of its own
    receiverStatus_->setText(line);
    receiverStatus_->show();
    receiverStatus_->raise();
}

void frmPlot::StopFollowing() {
    receiverLink_.reset();
    receiverPlace_.clear();
    receiverFollow_ = {};
    receiverMarker_ = {};
    receiverLost_ = false;
    receiverStatus_->hide();
    if (receiverMarkerShown_) EraseReceiverMarker(*map_);
    receiverMarkerShown_ = false;
}

void frmPlot::SetMomentView(bool on) {
    momentView_ = on;
    cmdNow_->setChecked(on);
    if (on) {
        minuteTimer_.start(MillisecondsToNextMinute(platform_.UtcSeconds()));
    } else {
        minuteTimer_.stop();
    }
    FollowInTonight();
}

void frmPlot::OnMinute() {
    if (!momentView_ || exiting_) return;
    minuteTimer_.start(MillisecondsToNextMinute(platform_.UtcSeconds()));
    // The all-stations picture stays, and so does the map under an open
    // dialog, which may be drawing on it; the next minute or command draws
    // the view.
    if (allStationsShown_ || allStationsRunning_ || QApplication::activeModalWidget()) return;
    WithoutMessages quiet(platform_);
    ReplotMap(session_, *map_, quiet, kStandardReplot);
}

void frmPlot::SetZoomButtons(const ZoomStep& step) {
    cmdIn_->setEnabled(step.InEnabled);
    cmdOut_->setEnabled(step.OutEnabled);
}

void frmPlot::OnHours() {
    BeginCommand();
    // Hours is the way back to the hours modes: it ends the moment view, then steps.
    if (momentView_) SetMomentView(false);
    HoursCommand(session_, *map_, platform_, replot_);
}

void frmPlot::OnFreq() {
    const int clearsBefore = map_->ClearCount();
    frmGetFrequency(session_, browserState_, *map_, platform_, this).exec();
    RedrawAfterFrequencyChoice(clearsBefore);
}

void frmPlot::RedrawAfterFrequencyChoice(int clearsBefore) {
    // "Erase and plot" and the channel steps clear the map; "Add plot" draws over it.
    if (map_->ClearCount() != clearsBefore) pictureChannels_.clear();
    BeginCommand();
    RedrawAfterFrequencyDialog(session_, *map_, platform_, replot_);
}

void frmPlot::PlotChannel(float frequency) {
    const int clearsBefore = map_->ClearCount();
    ErasePlotCommand(session_, GeneralNumber(frequency), browserState_, *map_, platform_);
    RedrawAfterFrequencyChoice(clearsBefore);
}

void frmPlot::OnHome() {
    frmGetHome(session_, homePlace_, platform_, this).exec();
    BeginCommand();
    RedrawAfterHomeDialog(session_, *map_, platform_, replot_);
}

void frmPlot::OnIn() {
    BeginCommand();
    SetZoomButtons(InCommand(session_, *map_, platform_, replot_));
}

void frmPlot::OnOut() {
    BeginCommand();
    SetZoomButtons(OutCommand(session_, *map_, platform_, replot_));
}

void frmPlot::OnLarger() {
    BeginCommand();
    LargerCommand(session_, *map_, platform_, replot_);
}

void frmPlot::OnSmaller() {
    BeginCommand();
    SmallerCommand(session_, *map_, platform_, replot_);
}

void frmPlot::OnCompass() {
    if (session_.CompassOn == 1) BeginCommand();  // turning it off redraws the map
    CompassCommand(session_, *map_, platform_, replot_);
}

void frmPlot::OnAll() {
    // A second All pressed while the display runs cannot start a display
    // inside this one: the button is off until it ends.
    cmdAll_->setEnabled(false);
    cmdStop_->show();
    firstMapDrawn_ = true;
    allStationsRunning_ = true;
    replottedDuringDisplay_ = false;
    pictureChannels_.clear();  // a picture of crosses, no channel's patterns
    AllStationsCommand(session_, *map_, platform_);
    allStationsRunning_ = false;
    allStationsShown_ = !replottedDuringDisplay_;
    cmdStop_->hide();
    cmdAll_->setEnabled(true);
}

void frmPlot::OnStop() { StopCommand(session_); }

// Neither dialog changes the map: no replot.
void frmPlot::OnHets() {
    frmShowHets dialog(session_, platform_, this);
    dialog.exec();
}

void frmPlot::OnDistance() {
    frmGetDistance dialog(session_, platform_, this);
    dialog.exec();
}

void frmPlot::PlaceBesideCommands(QWidget& window) const {
    QRect column;
    for (const Command& command : kCommands) {
        const auto* button = findChild<QPushButton*>(QString::fromLatin1(command.name));
        if (button && !button->isHidden()) column |= button->geometry();
    }
    QPoint place = mapToGlobal(QPoint(column.right() + 1 + kBesideCommandsGap, 0));
    // Up so far that its foot is on the screen, where it can be.
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        const int high = window.frameGeometry().height();
        place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - high)));
    }
    window.move(place);
}

void frmPlot::OnOptions() {
    // One options window at a time; it does not block this one. It opens
    // beside the command column, so that every command stays in sight.
    if (!options_ || !options_->isVisible()) {
        options_ = new frmOptions(session_, platform_, *map_, this, replot_);
        PlaceBesideCommands(*options_);
    }
    options_->show();
    options_->raise();
    options_->activateWindow();
    BeginCommand();
    ReplotMap(session_, *map_, platform_, kOptionsReplot);
}

void frmPlot::OnPrint() {
    QtPrinterPage printer;
    // The page shows what the map shows: in the moment view, the records on
    // the air at the map's moment.
    if (momentView_) {
        const ChannelSelection onAir = OnAirAt(MomentViewTime(platform_));
        PrintMap(session_, platform_, printer, &onAir);
    } else {
        PrintMap(session_, platform_, printer);
    }
}

void frmPlot::OnLog() {
    frmLog window(session_, platform_, this);
    window.exec();
    // A deleted entry's ring goes.
    if (!window.LogChanged() || session_.HeardMarksOn != 1) return;
    BeginCommand();
    ReplotMap(session_, *map_, platform_, kStandardReplot);
}

void frmPlot::OnData() {
    const float frequency = session_.CurrentFrequency;
    frmGetStationData browser(session_, browserState_, platform_, nullptr, this, StationLogDialog());
    browser.exec();
    // A station shown from another channel made that channel the current
    // one; a station logged there gets its ring.
    if (session_.CurrentFrequency == frequency && session_.HeardMarksOn != 1) return;
    BeginCommand();
    ReplotMap(session_, *map_, platform_, kStandardReplot);
}

void frmPlot::OnNow() {
    BeginCommand();
    bool on = momentView_;
    NowCommand(session_, *map_, platform_, on);
    SetMomentView(on);
}

void frmPlot::OnTonight() {
    // One window at a time; it does not block this one and opens beside
    // the command column.
    if (!tonight_) {
        tonight_ = new frmTonight(
            session_, platform_, *map_, replot_, [this](float frequency) { PlotChannel(frequency); }, this,
            StationLogDialog());
        FollowInTonight();
        PlaceBesideCommands(*tonight_);
    }
    tonight_->show();
    tonight_->raise();
    tonight_->activateWindow();
}

StationLogger frmPlot::StationLogDialog() {
    return [this](float frequency, const StationRecord& record, QWidget* parent) {
        LogStationHeard(session_, platform_, frequency, record, parent);
    };
}

void frmPlot::OnExit() { close(); }

void frmPlot::closeEvent(QCloseEvent* event) {
    ExitProgram();
    event->accept();
}

void frmPlot::ExitProgram() {
    if (exiting_) return;
    exiting_ = true;
    // An all-stations display running underneath ends after its channel.
    session_.StopRequested = -1;
    // After a failed write the user has seen why; saying it was saved would
    // be untrue.
    if (WriteSessionFile(session_, platform_)) {
        ShowExitNotice(true);
        WaitSeconds(platform_, 1);
        ShowExitNotice(false);
    }
    // Every other window closes with this one.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void frmPlot::ShowExitNotice(bool shown) {
    if (!shown) {
        label1_->hide();
        return;
    }
    label1_->setText(QStringLiteral("Session data has been saved"));
    label1_->show();
    label1_->raise();
    label1_->repaint();
}

}  // namespace corvex
