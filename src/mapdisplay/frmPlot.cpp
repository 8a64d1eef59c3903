/*
 * Runs the plot window: a map widget with command buttons over it, and a notice shown on exit. The
 * drawing commands that need no dialog are free functions on a session and a surface, so they work
 * without the window; the frmPlot handlers call them with the map and look after the buttons.
 * Flags for an all-stations display, running or shown, and for exiting decide whether a settled
 * resize may redraw. The Exit button and the window's own close both arrive at closeEvent, which
 * saves the session before the application quits.
 */
#include "mapdisplay/frmPlot.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <cmath>
#include <string_view>
#include <utility>

#include "datafiles/SessionFile.h"
#include "dialogs/FrequencyDialog.h"
#include "dialogs/HomeDialog.h"
#include "dialogs/frmGetFrequency.h"
#include "dialogs/frmGetHome.h"
#include "foundation/Session.h"
#include "foundation/Wait.h"
#include "mapdisplay/Compass.h"
#include "mapdisplay/QtControls.h"
#include "mapdisplay/QtMapWidget.h"
#include "platform/Platform.h"

namespace corvex {

namespace {

constexpr Colour kFaceColour = 16777198;
constexpr Colour kNoticeTextColour = 16711680;  // blue
constexpr const char* kControlFamily = "Microsoft Sans Serif";

// The window's font, 0.0008 x the screen height in points, is the map's
// first font. The map surface stands for a screen 9000 twips high.
constexpr double kFirstMapFontPoints = 0.0008 * 9000;

// Hours, In and Out.
constexpr ReplotSteps kStandardReplot{};
// "+" and "-": the compass before the adjacent channels.
constexpr ReplotSteps kPatternSizeReplot{true, true, true, true};
constexpr ReplotSteps kCompassOffReplot{true, false, false, false};
constexpr ReplotSteps kFirstMapSteps{false, false, true, false};

constexpr float kLargestPattern = 2.0f;
constexpr float kSmallestPattern = 0.02f;

// One button of the window. The name becomes the button's object name, and the handler table, the
// findChild calls and PlaceControls all find the button by it, so a name changed here must be
// changed in the constructor too.
struct Command {
    const char* name;
    const char* caption;
    ControlPlace place;
    bool available;  // false while the window it opens does not exist
};

// Places are in the map's units: In and Out share a row, 645 + 645 filling the 1290 of the
// full-width buttons. Stop has a factor of 0, so its font comes from the fixed 9.75 points instead
// of the screen height.
constexpr Command kCommands[] = {
    {"cmdHours", "Hours", {0, 0, 1290, 360, 0.0008}, true},
    {"cmdFreq", "Frequency", {0, 400, 1290, 360, 0.0008}, true},
    {"cmdHome", "Home", {0, 800, 1290, 360, 0.0008}, true},
    {"cmdIn", "In", {0, 1200, 645, 360, 0.0008}, true},
    {"cmdOut", "Out", {645, 1200, 645, 360, 0.0008}, true},
    {"cmdLarger", "+", {0, 1600, 645, 360, 0.0015}, true},
    {"cmdSmaller", "-", {645, 1600, 645, 360, 0.0025}, true},
    {"cmdData", "Station data", {0, 2000, 1290, 360, 0.0008}, false},
    {"cmdHets", "Hets", {0, 2400, 1290, 360, 0.0008}, false},
    {"cmdAll", "All", {0, 2800, 1290, 360, 0.0008}, true},
    {"cmdPrint", "Print", {0, 3200, 1290, 360, 0.0008}, false},
    {"cmdCompass", "Compass", {0, 3600, 1290, 360, 0.0008}, true},
    {"cmdDistance", "Distance", {0, 4000, 1290, 360, 0.0008}, false},
    {"cmdOptions", "Options", {0, 4400, 1290, 360, 0.0008}, false},
    {"cmdExit", "Exit", {0, 5600, 1290, 360, 0.0008}, true},
    {"cmdStop", "Stop", {1320, 0, 780, 430, 0, 9.75}, true},
};

constexpr ControlPlace kNoticePlace{0, 3000, 12000, 400, 0.001};

// A resize redraws the map without repeating the messages of its first
// drawing: the user has seen them already.
class WithoutMessages : public Platform {
public:
    explicit WithoutMessages(Platform& platform) : platform_(platform) {}
    // Only the message is dropped; the other calls pass through, so a quiet redraw still has the
    // real clock, screen size and event handling.
    void ShowMessage(const std::string&) override {}
    void Beep() override { platform_.Beep(); }
    bool OpenUrl(const std::string& url) override { return platform_.OpenUrl(url); }
    bool PickColour(int32_t initial, int32_t& chosen) override { return platform_.PickColour(initial, chosen); }
    std::pair<double, double> ScreenSizeTwips() override { return platform_.ScreenSizeTwips(); }
    void ProcessEvents() override { platform_.ProcessEvents(); }
    double SecondsSinceMidnight() override { return platform_.SecondsSinceMidnight(); }
    std::string LocalDateTimeText() override { return platform_.LocalDateTimeText(); }

private:
    // Not owned: the wrapped platform must outlive this object.
    Platform& platform_;
};

}  // namespace

// The font size, 0.0008 x 9000 = 7.2 points, is set first so that it is in force when the replot
// starts.
void DrawFirstMap(Session& session, Surface& surface, Platform& platform) {
    surface.SetFontSize(kFirstMapFontPoints);
    Replot(session, surface, platform, kFirstMapSteps);
}

void HoursCommand(Session& session, Surface& surface, Platform& platform) {
    // The mode goes 0, 1, 2 and back to 0. The sum is made as an int, so the wrap is decided
    // before narrowing to 16 bits.
    const int mode = session.HoursMode + 1;
    session.HoursMode = static_cast<int16_t>(mode > 2 ? 0 : mode);
    Replot(session, surface, platform, kStandardReplot);
}

ZoomStep InCommand(Session& session, Surface& surface, Platform& platform) {
    ZoomStep step = ZoomIn(session.ScaleFactor);
    // Stored before the replot, because the main map's view takes its scale from the session
    // (HomeView). The returned step is for the caller's buttons.
    session.ScaleFactor = step.ScaleFactor;
    Replot(session, surface, platform, kStandardReplot);
    return step;
}

ZoomStep OutCommand(Session& session, Surface& surface, Platform& platform) {
    ZoomStep step = ZoomOut(session.ScaleFactor);
    session.ScaleFactor = step.ScaleFactor;
    Replot(session, surface, platform, kStandardReplot);
    return step;
}

void LargerCommand(Session& session, Surface& surface, Platform& platform) {
    const float size = static_cast<float>(session.PatternSize * std::sqrt(2.0));
    // From 1.5 the size would become about 2.12 and is held at 2. Unlike the zoom, nothing reports
    // that the limit was reached, and the map is replotted all the same.
    session.PatternSize = size > kLargestPattern ? kLargestPattern : size;
    Replot(session, surface, platform, kPatternSizeReplot);
}

void SmallerCommand(Session& session, Surface& surface, Platform& platform) {
    const float size = static_cast<float>(session.PatternSize / std::sqrt(2.0));
    // From 0.025 the size would become about 0.0177 and is held at 0.02.
    session.PatternSize = size < kSmallestPattern ? kSmallestPattern : size;
    Replot(session, surface, platform, kPatternSizeReplot);
}

void CompassCommand(Session& session, Surface& surface, Platform& platform) {
    const int on = session.CompassOn + 1;
    session.CompassOn = static_cast<int16_t>(on > 1 ? 0 : on);
    // Turning the compass on draws it over the map as it stands. Turning it off takes a replot,
    // since what lies beneath it has to be drawn again.
    if (session.CompassOn == 1) {
        DrawCompass(session, surface);
    } else {
        Replot(session, surface, platform, kCompassOffReplot);
    }
}

void AllStationsCommand(Session& session, Surface& surface, Platform& platform) {
    // The callback lets waiting window events be handled from inside the display; without it a
    // click on Stop could not arrive until the display had ended.
    ShowAllStations(session, surface, platform, [&platform] { platform.ProcessEvents(); });
}

// Raises a flag and returns at once; the running display has to notice it and end by itself.
void StopCommand(Session& session) { session.StopRequested = -1; }

frmPlot::frmPlot(Session& session, Platform& platform, Surface* observer, QWidget* parent)
    : QWidget(parent), session_(session), platform_(platform) {
    setWindowTitle(QStringLiteral("Corvex - Plot"));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    // Made before the buttons and the notice, which are its siblings and lie over it. As a child
    // of the window it is deleted by Qt, like the buttons and the label.
    map_ = new QtMapWidget(kWhite, observer, this);
    const std::pair<const char*, void (frmPlot::*)()> handlers[] = {
        {"cmdHours", &frmPlot::OnHours},     {"cmdIn", &frmPlot::OnIn},   {"cmdOut", &frmPlot::OnOut},
        {"cmdFreq", &frmPlot::OnFreq},       {"cmdHome", &frmPlot::OnHome},
        {"cmdLarger", &frmPlot::OnLarger},   {"cmdSmaller", &frmPlot::OnSmaller},
        {"cmdCompass", &frmPlot::OnCompass}, {"cmdAll", &frmPlot::OnAll}, {"cmdStop", &frmPlot::OnStop},
        {"cmdExit", &frmPlot::OnExit},
    };
    for (const Command& command : kCommands) {
        QPushButton* button = AddButton(command.name, command.caption, command.available);
        for (const auto& [name, handler] : handlers) {
            // Compared as text, since two equal literals need not share an address. The commands
            // left without a handler are the ones marked unavailable, whose buttons are disabled.
            if (std::string_view(name) == command.name) connect(button, &QPushButton::clicked, this, handler);
        }
    }
    // These lookups go by object name, so they must follow the loop that makes the buttons.
    cmdIn_ = findChild<QPushButton*>(QStringLiteral("cmdIn"));
    cmdOut_ = findChild<QPushButton*>(QStringLiteral("cmdOut"));
    cmdAll_ = findChild<QPushButton*>(QStringLiteral("cmdAll"));
    cmdStop_ = findChild<QPushButton*>(QStringLiteral("cmdStop"));
    cmdStop_->hide();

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

    // A window resized by dragging redraws once the size has settled.
    resizeTimer_.setSingleShot(true);
    resizeTimer_.setInterval(150);
    connect(&resizeTimer_, &QTimer::timeout, this, &frmPlot::RedrawForNewSize);

    if (QScreen* screen = this->screen()) resize(screen->availableGeometry().size());
    // The order matters: placing gives the map widget its size, the image is then fitted to that
    // size, and only then is the first map drawn into it.
    PlaceControls();
    map_->FitImageToWidget();
    DrawFirstMap(session_, *map_, platform_);
}

QPushButton* frmPlot::AddButton(const char* name, const char* caption, bool available) {
    auto* button = new QPushButton(QString::fromLatin1(caption), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(ControlFont(kControlFamily, 8));
    QPalette face = button->palette();
    face.setColor(QPalette::Button, ToQColor(kFaceColour));
    button->setPalette(face);
    button->setEnabled(available);
    // Clicking or tabbing does not move the keyboard focus to a button.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void frmPlot::PlaceControls() {
    // The map takes its new size first, because the font shrink and the pixel rectangles below are
    // asked of it.
    map_->setGeometry(rect());
    const double screenHigh = platform_.ScreenSizeTwips().second;
    const double shrink = FontShrink(*map_, platform_);
    for (const Command& command : kCommands) {
        if (auto* button = findChild<QPushButton*>(QString::fromLatin1(command.name))) {
            PlaceControl(*button, *map_, command.place, screenHigh, shrink);
            button->raise();
        }
    }
    PlaceControl(*label1_, *map_, kNoticePlace, screenHigh, shrink);
    // Raised after the buttons, so the notice lies above any it crosses.
    label1_->raise();
}

void frmPlot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceControls();
    // Starting a running timer begins its 150 ms again, so a drag that sends many resize events
    // ends in one redraw.
    resizeTimer_.start();
}

void frmPlot::RedrawForNewSize() {
    // A window brought back to the image's size needs no drawing, and once exiting has begun a
    // late timer must not start a replot.
    if (map_->ImageFitsWidget() || exiting_) return;
    // The all-stations picture is kept (shown scaled) rather than read again
    // from 118 files; the next command draws at the new size.
    if (allStationsShown_ || allStationsRunning_) return;
    WithoutMessages quiet(platform_);
    Replot(session_, *map_, quiet, kStandardReplot);
}

void frmPlot::SetZoomButtons(const ZoomStep& step) {
    cmdIn_->setEnabled(step.InEnabled);
    cmdOut_->setEnabled(step.OutEnabled);
}

void frmPlot::OnHours() {
    // The replot replaces an all-stations picture, so later resizes may redraw the map again. The
    // other redrawing handlers clear the flag for the same reason.
    allStationsShown_ = false;
    HoursCommand(session_, *map_, platform_);
}

void frmPlot::OnFreq() {
    // exec returns when the dialog is closed. The flag is cleared only after that, so an
    // all-stations picture behind the open dialog is still kept on a resize. The result of exec is
    // not used: the redraw function is called however the dialog ended.
    frmGetFrequency(session_, browserState_, *map_, platform_, this).exec();
    allStationsShown_ = false;
    RedrawAfterFrequencyDialog(session_, *map_, platform_);
}

void frmPlot::OnHome() {
    frmGetHome(session_, homePlaceName_, platform_, this).exec();
    allStationsShown_ = false;
    RedrawAfterHomeDialog(session_, *map_, platform_);
}

void frmPlot::OnIn() {
    allStationsShown_ = false;
    // The buttons are set after the replot, from the step the command returned. Each step sets
    // both, so leaving one limit enables that limit's button again.
    SetZoomButtons(InCommand(session_, *map_, platform_));
}

void frmPlot::OnOut() {
    allStationsShown_ = false;
    SetZoomButtons(OutCommand(session_, *map_, platform_));
}

void frmPlot::OnLarger() {
    allStationsShown_ = false;
    LargerCommand(session_, *map_, platform_);
}

void frmPlot::OnSmaller() {
    allStationsShown_ = false;
    SmallerCommand(session_, *map_, platform_);
}

void frmPlot::OnCompass() {
    // Tested before CompassCommand flips the setting. Turning the compass on only adds to the
    // picture, so an all-stations picture stays marked as shown.
    if (session_.CompassOn == 1) allStationsShown_ = false;  // turning it off redraws the map
    CompassCommand(session_, *map_, platform_);
}

void frmPlot::OnAll() {
    // A second All pressed while the display runs cannot start a display
    // inside this one: the button is off until it ends.
    cmdAll_->setEnabled(false);
    cmdStop_->show();
    // Events are handled while the display runs, so the resize timer can fire in the middle of it;
    // this flag keeps RedrawForNewSize from replotting over the unfinished picture.
    allStationsRunning_ = true;
    AllStationsCommand(session_, *map_, platform_);
    allStationsRunning_ = false;
    // Set after a stopped display too: the part already drawn is kept on a resize like a whole
    // one.
    allStationsShown_ = true;
    cmdStop_->hide();
    cmdAll_->setEnabled(true);
}

void frmPlot::OnStop() { StopCommand(session_); }

// Goes through closeEvent, so that the button saves and quits just as closing the window does.
void frmPlot::OnExit() { close(); }

void frmPlot::closeEvent(QCloseEvent* event) {
    // The quit this asks for is queued, so it does not run before the event has been accepted
    // below.
    ExitProgram();
    event->accept();
}

void frmPlot::ExitProgram() {
    // The flag is set before anything else is done, so a second close arriving during the wait
    // returns here instead of saving and waiting again.
    if (exiting_) return;
    exiting_ = true;
    // An all-stations display running underneath ends after its channel.
    session_.StopRequested = -1;
    // Saved before the notice appears, since its text speaks of the saving as done.
    WriteSessionFile(session_, platform_);
    ShowExitNotice(true);
    WaitSeconds(platform_, 1);
    ShowExitNotice(false);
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
    // Painted at once: a merely scheduled update might not show before the one-second wait that
    // follows.
    label1_->repaint();
}

}  // namespace corvex
