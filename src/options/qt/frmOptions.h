#pragma once
// The options window: the five pattern colours, their defaults, the web
// map's language, the way to the aspect adjustment, the ground and the day
// reach, the receiver link and the rings of the stations heard. It does not
// block the main window. Changed colours show at the main window's next
// replot; the ground, the day reach and the rings replot it at once.

#include <QWidget>

#include "options/Options.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace corvex {

class Surface;
class Platform;

class frmOptions : public QWidget {
    Q_OBJECT

public:
    // `plotMap` is the main window's surface, which the aspect window
    // redraws with `replot`; `parent` the main window, which outlives both.
    frmOptions(Session& session, Platform& platform, Surface& plotMap, QWidget* parent = nullptr,
               MapReplot replot = PlainReplot);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PlaceControls();
    void ShowColour(PlotColour which);
    void ShowColours();
    void OnColour(PlotColour which);
    void OnDefaults();
    void OnAspect();
    // The ground and the day reach, a group of their own.
    void AddGroundAndReach();
    void PlaceGroundAndReach(const QFont& font);
    void ShowGroundAndReach();
    void OnGroundChosen(int index);
    void OnGroundTyped();
    // The "Receiver" group: the place of its server and following it.
    void AddReceiverGroup();
    void PlaceReceiverGroup(const QRect& frame, const QFont& font);
    void OnReceiverPlaceDone();
    void OnHeard(bool on);

    Session& session_;
    Platform& platform_;
    Surface& plotMap_;
    MapReplot replot_;
    QComboBox* ground_ = nullptr;
    QLineEdit* typedGround_ = nullptr;
    QCheckBox* dayReach_ = nullptr;
    QComboBox* reachLevel_ = nullptr;
    bool takingTypedGround_ = false;  // its message moves the focus, which ends the typing again
};

}  // namespace corvex
