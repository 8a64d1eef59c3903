/*
 * Draws the pick map once into a fixed-size widget and turns mouse events over it into map units.
 * The constructor settles the window and map size first, then places the button, fits the image
 * and draws, since the picture is not redrawn for a later size. After that the event filter does
 * the work: moves feed the readout, and a press goes to PickPoint, whose answer decides whether
 * the dialog closes as accepted.
 */
#include "dialogs/qt/frmPlotStates.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "dialogs/PickMap.h"
#include "dialogs/qt/ReturnFocus.h"
#include "mapdisplay/qt/QtMapWidget.h"
#include "platform/Platform.h"
#include "platform/qt/QtText.h"
#include "widgets/QtControls.h"

namespace corvex {

namespace {

constexpr ControlPlace kReturnPlace{300, 7100, 1290, 360, 0.0008};
// The share of the screen's height the window takes.
constexpr double kWindowShareOfScreen = 0.85;

// Gives the button number that PickPoint is called with; a button outside the three named here,
// such as a side button, becomes 0.
int ToolkitButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return kLeftButton;
        case Qt::RightButton:
            return kRightButton;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

}  // namespace

frmPlotStates::frmPlotStates(Session& session, Platform& platform, QWidget* parent)
    : QDialog(parent), session_(session), platform_(platform) {
    ReturnFocusOnClose(*this);
    setWindowTitle(QStringLiteral("Corvex - States"));
    setModal(true);

    map_ = new QtMapWidget(kWhite, nullptr, this);
    // Without tracking, Qt sends move events only while a button is held, and the readout would
    // not follow a free pointer.
    map_->setMouseTracking(true);
    map_->installEventFilter(this);

    cmdExit_ = new QPushButton(QStringLiteral("Return"), this);
    cmdExit_->setObjectName(QStringLiteral("cmdExit"));
    cmdExit_->setFont(ControlFont(kControlFamily, 8));
    connect(cmdExit_, &QPushButton::clicked, this, &QDialog::reject);

    // A fixed window in the map's proportions: the picture is drawn once.
    int high = 630, wide = 800;
    // Height leads and width follows from the map's proportions. Where that is too wide, as on an
    // upright screen, the width is capped and the height worked out again, so the proportions hold
    // either way.
    if (QScreen* screen = this->screen()) {
        const QSize available = screen->availableGeometry().size();
        high = static_cast<int>(available.height() * kWindowShareOfScreen);
        wide = static_cast<int>(high * ImageSurface::kUnitsWide / ImageSurface::kUnitsHigh);
        if (wide > available.width()) {
            wide = available.width();
            high = static_cast<int>(wide * ImageSurface::kUnitsHigh / ImageSurface::kUnitsWide);
        }
    }
    setFixedSize(wide, high);
    map_->setGeometry(rect());
    PlaceControl(*cmdExit_, *map_, kReturnPlace, platform_.ScreenSizeTwips().second, FontShrink(*map_, platform_));
    map_->FitImageToWidget();
    DrawPickMap(*map_, platform_);
    cmdExit_->setFocus();
}

bool frmPlotStates::eventFilter(QObject* watched, QEvent* event) {
    if (watched != map_) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        const QPointF at = map_->PixelsToUnits(static_cast<QMouseEvent*>(event)->position());
        ShowMouseReadout(*map_, session_, at.x(), at.y());
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = map_->PixelsToUnits(mouse->position());
        // A press that PickPoint turns down leaves the window open for another try.
        if (PickPoint(session_, ToolkitButton(mouse->button()), at.x(), at.y())) accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace corvex
