/*
 * Builds a fixed-size dialog that turns a latitude and longitude into a bearing and a distance
 * from home. The two coordinate boxes feed every computation: a city pick only fills them, while
 * the button, Enter in one of them or a change of units reads them again. The result controls stay
 * hidden until a computation first returns texts. Controls are created under object names and then
 * placed by a table of the same names, so creation has to come before placement.
 */
#include "dialogs/qt/frmGetDistance.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "dialogs/DistanceDialog.h"
#include "dialogs/ListSearch.h"
#include "dialogs/qt/ListSearchBox.h"
#include "dialogs/qt/ReturnFocus.h"
#include "foundation/Session.h"
#include "platform/Platform.h"
#include "platform/qt/QtText.h"
#include "widgets/QtControls.h"

namespace corvex {

namespace {

constexpr double kFontFactor = 0.0008;

// In the main window's units; the option buttons inside their frame.
struct Placed {
    const char* name;
    ControlPlace place;
};
// Each name must equal the object name set in the constructor. An entry that finds no control is
// skipped without a message, so a control renamed in one place only is left unplaced.
constexpr Placed kPlaces[] = {
    {"lblInstructions", {1500, 240, 11900, 330, kFontFactor}},
    {"lblTargetLatitude", {1000, 780, 1600, 330, kFontFactor}},
    {"txtLatitude", {2700, 780, 1695, 330, kFontFactor}},
    {"lblTargetLongitude", {4300, 780, 1800, 330, kFontFactor}},
    {"txtLongitude", {6200, 780, 1695, 330, kFontFactor}},
    {"Frame6", {8280, 780, 3255, 735, kFontFactor}},
    {"Option11", {360, 360, 1575, 240, kFontFactor}},
    {"Option12", {1920, 360, 1215, 240, kFontFactor}},
    {"lblTargetBearing", {1000, 1200, 1600, 330, kFontFactor}},
    {"txtTargetBearing", {2700, 1200, 1695, 330, kFontFactor}},
    {"lblTargetDistance", {4300, 1200, 1800, 330, kFontFactor}},
    {"txtTargetDistance", {6200, 1200, 1695, 330, kFontFactor}},
    {"Label1", {1500, 1920, 1900, 330, kFontFactor}},
    {"txtCitySearch", {3500, 1890, 5000, 330, kFontFactor}},
    {"lstTarget", {1500, 2260, 7000, 2940, kFontFactor}},
    {"cmdGetDistance", {1500, 5500, 1800, 300, kFontFactor}},
    {"cmdExit", {1500, 6000, 1800, 300, kFontFactor}},
};

// The window: the main window's width, down to below "Close".
constexpr double kUnitsWide = 12000;
// The "Close" button ends at 6000 + 300 = 6300 units, which leaves 400 below it.
constexpr double kUnitsHigh = 6700;

// Hands back the same pointer with its own type, so that a control can be created, named and
// stored in one expression.
template <typename Control>
Control* Named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    control->setFont(ControlFont(kControlFamily, 8));
    return control;
}

QLabel* RightAligned(QLabel* label) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

frmGetDistance::frmGetDistance(Session& session, Platform& platform, QWidget* parent)
    : QDialog(parent), session_(session) {
    ReturnFocusOnClose(*this);
    setWindowTitle(QStringLiteral("Corvex - Get distance"));

    // Created in tab order.
    lblInstructions_ = Named(new QLabel(this), "lblInstructions");
    lblInstructions_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    RightAligned(Named(new QLabel(QStringLiteral("Target latitude: "), this), "lblTargetLatitude"));
    txtLatitude_ = Named(new QLineEdit(this), "txtLatitude");
    RightAligned(Named(new QLabel(QStringLiteral("Target longitude: "), this), "lblTargetLongitude"));
    txtLongitude_ = Named(new QLineEdit(this), "txtLongitude");
    auto* frame = Named(new QGroupBox(QStringLiteral("Distance units"), this), "Frame6");
    option11_ = Named(new QRadioButton(QStringLiteral("Kilometers"), frame), "Option11");
    option12_ = Named(new QRadioButton(QStringLiteral("Miles"), frame), "Option12");
    // Set before the toggled signals are connected below, so opening the dialog neither computes
    // nor writes DistanceUnits.
    option11_->setChecked(true);  // at every opening, whatever DistanceUnits holds
    lblTargetBearing_ = RightAligned(Named(new QLabel(QStringLiteral("Target bearing: "), this), "lblTargetBearing"));
    txtTargetBearing_ = Named(new QLineEdit(this), "txtTargetBearing");
    lblTargetDistance_ =
        RightAligned(Named(new QLabel(QStringLiteral("Target distance: "), this), "lblTargetDistance"));
    txtTargetDistance_ = Named(new QLineEdit(this), "txtTargetDistance");
    Named(new QLabel(QStringLiteral("Select a city:"), this), "Label1");
    auto* citySearch = Named(new QLineEdit(this), "txtCitySearch");
    citySearch->setAccessibleName(QStringLiteral("Find a city"));
    citySearch->setPlaceholderText(QStringLiteral("Type the start of its name to find a city"));
    citySearch->setClearButtonEnabled(true);
    lstTarget_ = Named(new QListWidget(this), "lstTarget");
    // Whole list lines in columns.
    lstTarget_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* cmdGetDistance = Named(new QPushButton(QStringLiteral("Get distance"), this), "cmdGetDistance");
    auto* cmdExit = Named(new QPushButton(QStringLiteral("Close"), this), "cmdExit");
    // Enter in a box computes.
    cmdGetDistance->setDefault(true);

    // Dereferences all four result controls, so it must come after the last of them is created.
    SetResultsVisible(false);
    txtTargetBearing_->setReadOnly(true);
    txtTargetDistance_->setReadOnly(true);

    // Finds the controls by name, so every control in the table has to exist by now.
    PlaceControls(platform);
    // The list becomes the search's parent and deletes it, so no pointer is kept. The row it
    // reports counts hidden rows too, so it stays the city's place in the whole list while a
    // search is typed.
    new ListSearchBox(*citySearch, *lstTarget_, ListRows(session_.CityLines, session_.CityCount), CityLineMatches,
                      [this](int row) { OnCityPicked(row); });
    lblInstructions_->setText(FromFileText(DistanceHeading(session_)));

    connect(cmdGetDistance, &QPushButton::clicked, this, &frmGetDistance::OnGetDistance);
    // On the change of the checked state, however it came: a click, a key,
    // or the accessibility interface's toggle.
    connect(option11_, &QRadioButton::toggled, this, [this](bool checked) {
        // Going from Kilometers to Miles toggles both buttons. Only the one that becomes checked
        // acts, so a change computes once and stores the new unit.
        if (checked) OnUnits(kKilometres);
    });
    connect(option12_, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) OnUnits(kMiles);
    });
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    txtLatitude_->setFocus();
}

void frmGetDistance::PlaceControls(Platform& platform) {
    const double pixelsPerUnit = FullScreenPixelsPerUnit(*this, platform);
    const double screenHigh = platform.ScreenSizeTwips().second;
    for (const Placed& placed : kPlaces) {
        // The search goes down through all levels of children, so it also finds the two option
        // buttons, whose parent is the frame and not the dialog.
        if (auto* control = findChild<QWidget*>(QString::fromLatin1(placed.name))) {
            PlaceControl(*control, pixelsPerUnit, placed.place, screenHigh);
        }
    }
    // Rounded to whole pixels: at 0.08 pixels a unit the window is 960 by 536.
    setFixedSize(static_cast<int>(std::lround(kUnitsWide * pixelsPerUnit)),
                 static_cast<int>(std::lround(kUnitsHigh * pixelsPerUnit)));
}

void frmGetDistance::OnCityPicked(int row) {
    auto target = CityTarget(session_, row);
    // A row without a target leaves the boxes and the results as they are.
    if (!target) return;
    txtLatitude_->setText(FromFileText(target->Latitude));
    txtLongitude_->setText(FromFileText(target->Longitude));
    // The old results belong to the former target. They are emptied, not hidden, and nothing is
    // computed until the user asks for it.
    txtTargetBearing_->clear();
    txtTargetDistance_->clear();
}

void frmGetDistance::OnGetDistance() {
    // The unit comes from the option buttons and not from the session, because at opening the
    // session may hold a unit other than the one checked.
    auto texts = GetDistance(session_, ToFileText(txtLatitude_->text()), ToFileText(txtLongitude_->text()),
                             option12_->isChecked() ? kMiles : kKilometres);
    // Without texts the result controls keep what they showed before, or stay hidden if nothing
    // has been shown yet.
    if (texts) ShowResults(*texts);
}

void frmGetDistance::OnUnits(int16_t units) {
    // Stored before computing, so the choice is kept even when the boxes give no result.
    session_.DistanceUnits = units;
    OnGetDistance();
}

void frmGetDistance::SetResultsVisible(bool visible) {
    lblTargetBearing_->setVisible(visible);
    txtTargetBearing_->setVisible(visible);
    lblTargetDistance_->setVisible(visible);
    txtTargetDistance_->setVisible(visible);
}

void frmGetDistance::ShowResults(const DistanceTexts& texts) {
    // Nothing hides the results again while the dialog lives; a later city pick only empties them.
    SetResultsVisible(true);
    txtTargetBearing_->setText(FromFileText(texts.Bearing));
    txtTargetDistance_->setText(FromFileText(texts.Distance));
}

}  // namespace corvex
