/*
 * Lets the user set the home from typed coordinates, a city row, a call row or a map window opened
 * on top of this one. Typed values and rows go to functions that work on the session, and the
 * dialog then accepts at once; the map closes it only when the map itself was accepted. The quick
 * exit rejects without using the boxes. The constructor creates the controls under object names,
 * places them from a table of those names, fills the boxes, and last attaches the searches that
 * fill the lists.
 */
#include "dialogs/qt/frmGetHome.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <string>

#include "dialogs/HomeDialog.h"
#include "dialogs/ListSearch.h"
#include "dialogs/qt/ListSearchBox.h"
#include "dialogs/qt/ReturnFocus.h"
#include "dialogs/qt/frmPlotStates.h"
#include "foundation/Session.h"
#include "platform/Platform.h"
#include "platform/qt/QtText.h"
#include "widgets/QtControls.h"

namespace corvex {

namespace {

constexpr double kFontFactor = 0.0008;
constexpr double kHeadingFactor = 0.0011;

struct Control {
    const char* name;
    ControlPlace place;
};

// Names must match those given in the constructor; an entry without a control is skipped. Each
// search box ends level with its list: 4000 + 7040 = 1440 + 9600 = 11040.
constexpr Control kControls[] = {
    {"lblLatitude", {390, 270, 1455, 360, kFontFactor}},
    {"txtLatitude", {1900, 240, 1200, 330, kFontFactor}},
    {"lblLongitude", {3500, 270, 1575, 360, kFontFactor}},
    {"txtLongitude", {5100, 240, 1200, 330, kFontFactor}},
    {"cmdExit", {1440, 840, 3255, 390, kFontFactor}},
    {"cmdGetMap", {1440, 1320, 3255, 390, kFontFactor}},
    {"cmdQuickExit", {1440, 1800, 3255, 390, kFontFactor}},
    {"lblInfo", {5200, 900, 2200, 900, kFontFactor}},
    // Each list with its heading and, beside that, its search box above it.
    {"Label1", {1440, 2520, 2500, 300, kHeadingFactor}},
    {"txtCitySearch", {4000, 2460, 7040, 330, kFontFactor}},
    {"lstCities", {1440, 2820, 9600, 2000, kFontFactor}},
    {"Label2", {1440, 4900, 2500, 300, kHeadingFactor}},
    {"txtCallSearch", {4000, 4840, 7040, 330, kFontFactor}},
    {"lstCalls", {1440, 5200, 9600, 2000, kFontFactor}},
};

// The window's client area in layout units: the controls with a margin.
constexpr double kUnitsWide = 11600;
// The lower list ends at 5200 + 2000 = 7200, so 300 units remain below it. A control moved further
// down needs this raised too.
constexpr double kUnitsHigh = 7500;
// The most of the screen the window may take.
constexpr double kMostOfScreen = 0.92;

QLabel* AddLabel(QWidget* parent, const char* name, const char* text, Qt::Alignment alignment) {
    QLabel* label = AddNamedLabel(*parent, name, QString::fromLatin1(text));
    label->setAlignment(alignment);
    return label;
}

QLineEdit* AddBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A list's search box: its hint shows while it is empty.
QLineEdit* AddSearchBox(QWidget* parent, const char* name, const char* accessibleName, const char* hint) {
    QLineEdit* box = AddBox(parent, name);
    box->setAccessibleName(QString::fromLatin1(accessibleName));
    box->setPlaceholderText(QString::fromLatin1(hint));
    box->setClearButtonEnabled(true);
    return box;
}

QListWidget* AddList(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    // The rows must keep the order of the session's lines, because a pick is passed on as a row
    // number. Sorting would make that number point at another line.
    list->setSortingEnabled(false);
    // Lets the view take one row's size for all of them, which keeps a long list quick to lay out.
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

}  // namespace

// The session, place and platform are kept as references and must outlive the dialog.
frmGetHome::frmGetHome(Session& session, PickedPlace& place, Platform& platform, QWidget* parent)
    : QDialog(parent), session_(session), place_(place), platform_(platform) {
    ReturnFocusOnClose(*this);
    setWindowTitle(QStringLiteral("Corvex - Get home"));
    setModal(true);

    // Created in the tab order: the boxes, the buttons, each list after its
    // search box.
    AddLabel(this, "lblLatitude", "Home latitude: ", Qt::AlignRight | Qt::AlignVCenter);
    txtLatitude_ = AddBox(this, "txtLatitude");
    AddLabel(this, "lblLongitude", "Home longitude: ", Qt::AlignRight | Qt::AlignVCenter);
    txtLongitude_ = AddBox(this, "txtLongitude");
    const struct {
        const char* name;
        const char* caption;
        void (frmGetHome::*handler)();
    } buttons[] = {
        {"cmdExit", "Accept and return", &frmGetHome::OnAccept},
        {"cmdGetMap", "Use map", &frmGetHome::OnUseMap},
        {"cmdQuickExit", "Use old values and return", nullptr},
    };
    for (const auto& b : buttons) {
        QPushButton* button = AddNamedButton(*this, b.name, QString::fromLatin1(b.caption));
        // "Use old values and return" has no handler of its own and goes straight to reject, so
        // whatever was typed is dropped.
        if (b.handler) {
            connect(button, &QPushButton::clicked, this, b.handler);
        } else {
            connect(button, &QPushButton::clicked, this, &QDialog::reject);
        }
    }
    // Enter in a box accepts the typed values; Escape is "Use old values".
    findChild<QPushButton*>(QStringLiteral("cmdExit"))->setDefault(true);
    QLabel* info =
        AddLabel(this, "lblInfo", "Entries are positive for North and for West.", Qt::AlignLeft | Qt::AlignTop);
    info->setWordWrap(true);
    AddLabel(this, "Label1", "Select a city:", Qt::AlignLeft | Qt::AlignVCenter);
    QLineEdit* citySearch =
        AddSearchBox(this, "txtCitySearch", "Find a city", "Type the start of its name to find a city");
    lstCities_ = AddList(this, "lstCities");
    AddLabel(this, "Label2", "Select a call:", Qt::AlignLeft | Qt::AlignVCenter);
    QLineEdit* callSearch =
        AddSearchBox(this, "txtCallSearch", "Find a call", "Type the start of a call sign or of its city");
    lstCalls_ = AddList(this, "lstCalls");

    PlaceControls();
    ShowBoxes(OpenHomeDialog(session_));
    // Each search is a child of its list and is deleted with it. It reports rows counted in the
    // whole list, hidden ones included, which is what the row handlers pass on.
    new ListSearchBox(*citySearch, *lstCities_, ListRows(session_.CityLines, session_.CityCount), CityLineMatches,
                      [this](int row) { OnCityRow(row); });
    new ListSearchBox(*callSearch, *lstCalls_, ListRows(session_.CallLines, session_.CallCount), CallLineMatches,
                      [this](int row) { OnCallRow(row); });
    txtLatitude_->setFocus();
}

void frmGetHome::PlaceControls() {
    const double screenHigh = platform_.ScreenSizeTwips().second;
    // The main window's scale, made smaller only when the window would not
    // fit on the screen; fonts shrink with it.
    double pixelsPerUnit = FullScreenPixelsPerUnit(*this, platform_);
    double shrink = 1;
    // With no screen known the shrink stays 1 and the main window's scale is used as it is.
    if (QScreen* screen = this->screen()) {
        const QSize available = screen->availableGeometry().size();
        // The tighter direction decides. With 1920 by 1032 pixels available and 0.16 pixels a
        // unit, the window would be 1856 by 1200; the width gives 0.95 and the height 0.79, so it
        // becomes 1468 by 949.
        const double fits = std::min(kMostOfScreen * available.width() / (kUnitsWide * pixelsPerUnit),
                                     kMostOfScreen * available.height() / (kUnitsHigh * pixelsPerUnit));
        // A window that already fits is never enlarged, and an available area of zero size is
        // ignored, since it would shrink everything to nothing.
        if (fits > 0 && fits < 1) shrink = fits;
    }
    pixelsPerUnit *= shrink;
    setFixedSize(static_cast<int>(kUnitsWide * pixelsPerUnit), static_cast<int>(kUnitsHigh * pixelsPerUnit));

    const QFont fixedPitch = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (const Control& c : kControls) {
        auto* control = findChild<QWidget*>(QString::fromLatin1(c.name));
        if (!control) continue;
        // List lines are text in columns, which line up only in a fixed-pitch font. The cast gives
        // null for any control that is not a list, and those get the normal font.
        control->setFont(qobject_cast<QListWidget*>(control) ? fixedPitch : ControlFont(kControlFamily, 8));
        // The scale already contains the shrink but the screen height does not, so the shrink is
        // passed separately as well.
        PlaceControl(*control, pixelsPerUnit, c.place, screenHigh, shrink);
    }
}

void frmGetHome::ShowBoxes(const HomeBoxes& boxes) {
    txtLatitude_->setText(FromFileText(boxes.LatText));
    txtLongitude_->setText(FromFileText(boxes.LonText));
}

void frmGetHome::OnCityRow(int row) {
    // A row picked closes the dialog at once, so the boxes cannot be edited after it. To change a
    // city's values the user has to type them.
    ShowBoxes(PickCityRow(session_, row, place_));
    accept();
}

void frmGetHome::OnCallRow(int row) {
    // Unlike a city row or typed values, a call row is not given the picked place.
    ShowBoxes(PickCallRow(session_, row));
    accept();
}

void frmGetHome::OnAccept() {
    // The texts are passed on as typed, and the dialog closes whatever comes of them.
    AcceptHome(session_, ToFileText(txtLatitude_->text()), ToFileText(txtLongitude_->text()), place_, platform_);
    accept();
}

void frmGetHome::OnUseMap() {
    // Done before the map opens, so it has already taken effect when the user returns from the map
    // without a pick.
    ForgetHomeName(session_);
    // Lives on the stack with this dialog as parent: exec returns only when the map has closed,
    // and the map is destroyed at the end of this call, before its parent can be.
    frmPlotStates map(session_, platform_, this);
    // A pick there closes this dialog too; "Return" comes back here.
    if (map.exec() == QDialog::Accepted) accept();
}

}  // namespace corvex
