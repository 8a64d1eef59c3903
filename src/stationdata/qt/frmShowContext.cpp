/*
 * Shows a map around one station's site in a dialog and lets its buttons change the zoom or open a
 * web map. The constructor sizes the window from the screen, places the buttons and draws once;
 * after that a zoom press stores the new level in zoom_ and redraws from it. Session and station
 * are kept by reference, so both must outlive the dialog.
 */
#include "stationdata/qt/frmShowContext.h"

#include <QPushButton>

#include "foundation/Session.h"
#include "mapdisplay/qt/QtMapWidget.h"
#include "platform/Platform.h"
#include "stationdata/ContextMap.h"
#include "stationdata/qt/QtStationWindows.h"
#include "widgets/QtControls.h"

namespace corvex {

frmShowContext::frmShowContext(const Session& session, const SelectedStation& station, Platform& platform,
                               Surface* observer, QWidget* parent)
    : QDialog(parent), session_(session), station_(station), platform_(platform) {
    setWindowTitle(QStringLiteral("Corvex - Context map"));
    map_ = new QtMapWidget(kWhite, observer, this);
    // Kept in members because Redraw needs the same screen measures later.
    std::tie(screenWide_, screenHigh_) = platform.ScreenSizeTwips();
    const double w = screenWide_, h = screenHigh_;
    SizeTwipsWindow(*this, *map_, 0.7 * w, 0.8 * h);

    // Lefts and tops are shares of the screen, not of the window: the last button ends at 0.53 +
    // 0.13 = 0.66 of the width, inside the window's 0.7.
    const struct {
        const char* name;
        const char* caption;
        double left;
        void (frmShowContext::*handler)();
    } buttons[] = {
        {"cmdClose", "Close", 0.05, nullptr},
        {"cmdMore", "Zoom in", 0.21, &frmShowContext::OnMore},
        {"cmdLess", "Zoom out", 0.37, &frmShowContext::OnLess},
        {"cmdMap", "Google map", 0.53, &frmShowContext::OnMap},
    };
    for (const auto& b : buttons) {
        QPushButton* button = AddStationButton(*this, b.name, b.caption);
        PlaceTwipsControl(*button, *map_, {b.left * w, 0.7 * h, 0.13 * w, 0.04 * h, 0.0008}, h);
        if (b.handler) {
            connect(button, &QPushButton::clicked, this, b.handler);
        } else {
            connect(button, &QPushButton::clicked, this, &QDialog::accept);
        }
    }
    // Looked up by object name, so this must follow the loop and match the table; a mismatch would
    // leave a null pointer for the zoom handlers.
    cmdMore_ = findChild<QPushButton*>(QStringLiteral("cmdMore"));
    cmdLess_ = findChild<QPushButton*>(QStringLiteral("cmdLess"));
    DrawContextMap(*map_, platform_, station_, zoom_, w, h);
}

// After a step in there is room to step out, so only this button's own state depends on the limit.
void frmShowContext::OnMore() {
    const ContextZoom step = ContextZoomIn(zoom_);
    zoom_ = step.Zoom;
    cmdLess_->setEnabled(true);
    cmdMore_->setEnabled(step.InEnabled);
    Redraw();
}

void frmShowContext::OnLess() {
    const ContextZoom step = ContextZoomOut(zoom_);
    zoom_ = step.Zoom;
    cmdMore_->setEnabled(true);
    cmdLess_->setEnabled(step.OutEnabled);
    Redraw();
}

void frmShowContext::OnMap() { OpenWebMap(session_, station_, platform_); }

void frmShowContext::Redraw() { RedrawContextMap(*map_, platform_, station_, zoom_, screenWide_, screenHigh_); }

}  // namespace corvex
