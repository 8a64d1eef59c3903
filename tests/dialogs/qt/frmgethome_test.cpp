/*
 * Works the home dialog through its boxes, lists, search fields and map button, and checks the
 * home coordinates and name left in the session, the messages reported and the redraw of the main
 * map. The first test builds the dialog directly; the others press cmdHome on the main window and
 * act from a queued callback, and a dialog opened from there is queued for in the same way. The
 * ways out differ in what they store: accepting takes the text of the boxes and reports a message,
 * picking a row takes the row's own coordinates and name without one, and Escape or the frame
 * stores nothing.
 */
#include "dialogs/qt/frmGetHome.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <tuple>

#include "datafiles/SessionFile.h"
#include "dialogs/qt/DialogTestSupport.h"
#include "dialogs/qt/frmPlotStates.h"
#include "foundation/Session.h"
#include "mapdisplay/RecordingSurface.h"
#include "mapdisplay/qt/QtMapWidget.h"
#include "platform/ScriptedPlatform.h"
#include "shell/qt/frmPlot.h"
#include "support/Operations.h"

namespace corvex {
namespace {

using namespace corvex::testing;

const std::string kPlano = "US TX      Plano TX                   33.01984 -96.69889";
const std::string kDallas = "US TX      Dallas TX                  32.78306  96.80667";
const std::string kKrld = "KRLD          Dallas TX                                  32.75     -96.8";
const std::string kPortAuPrince = "HT         Port-au-Prince HTI          18.5392   72.3350";
const std::string kHouston = "US TX      Houston TX USA              29.7633   95.3633";
// "Montréal QC CAN" in Windows-1252.
const std::string kMontreal =
    "CA QC      Montr\xE9"
    "al QC CAN             45.5088   73.5878";
// The Montréal literal above is split after \xE9 because the a that follows is a hex digit too and
// would be read as part of the escape.
const std::string kPittsburgh = "US PA      Pittsburgh PA USA           40.4406   79.9959";
const std::string kKtsa = "KTSA          San Antonio TX                             29.4      -98.5";

// The rows a list shows, counted in the whole list.
std::vector<int> ShownRows(QListWidget* list) {
    std::vector<int> rows;
    for (int row = 0; row < list->count(); ++row) {
        // Filtering hides rows instead of removing them, so a row keeps its number: with 0, 1 and
        // 5 shown, the last is still row 5.
        if (!list->isRowHidden(row)) rows.push_back(row);
    }
    return rows;
}

QLineEdit* Box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); }
QListWidget* List(QWidget& w, const char* name) { return w.findChild<QListWidget*>(QString::fromLatin1(name)); }

void Type(QWidget& w, const char* lat, const char* lon) {
    Box(w, "txtLatitude")->setText(QString::fromLatin1(lat));
    Box(w, "txtLongitude")->setText(QString::fromLatin1(lon));
}

// The row is counted in the whole list, hidden rows included, and must be on screen, as nothing
// scrolls to it here. The item's rectangle is in viewport coordinates, so the click goes to the
// viewport and not to the list widget.
void ClickRow(QListWidget* list, int row) {
    ASSERT_NE(list, nullptr);
    const QRect at = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
}

class HomeDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetStartupConstants(s_);
        ReadSessionFile(s_);  // none there: 33.24278 N 96.54139 W, 620 kHz
        // Entry 0 is an empty placeholder that the count leaves out: two cities make three
        // entries, and CityLines[1] becomes row 0 of the list.
        s_.CityLines = {"", kPlano, kDallas};
        s_.CityCount = 2;
        s_.CallLines = {"", kKrld};
        s_.CallCount = 1;
        platform_.screenTwips = {1366 * 15.0, 768 * 15.0};
        main_ = std::make_unique<frmPlot>(s_, platform_, &recorded_);
        ShowWithFirstMap(*main_);
    }

    // Presses "Home" and lets `act` work the dialog; the main map's drawing
    // afterwards.
    std::vector<Operation> Home(std::function<void(QDialog&)> act) {
        // Drops the first map drawn in SetUp and anything since, so the result holds the drawing
        // of this press alone.
        recorded_.operations.clear();
        // Queued ahead of the click, because the dialog has come and gone by the time the
        // recording is parsed on the next line but one.
        WhenDialogOpens(std::move(act));
        Click(*main_, "cmdHome");
        auto ops = ParseOperations(recorded_.operations);
        recorded_.operations.clear();
        return ops;
    }

    DialogFolder folder_;
    Session s_;
    ScriptedPlatform platform_;
    RecordingSurface recorded_;
    std::unique_ptr<frmPlot> main_;
    // Handed only to the dialog the first test builds itself; those opened by cmdHome do not use
    // it.
    PickedPlace place_;
};

TEST_F(HomeDialogTest, ControlsByNameWithTheListsInFixedPitch) {
    frmGetHome w(s_, place_, platform_);
    EXPECT_EQ(w.windowTitle(), "Corvex - Get home");
    // The coordinate boxes show the session's 33.24278 and 96.54139 rounded to three decimals.
    // Accepting reads this text back, so the rounding matters in later tests.
    const struct {
        const char* name;
        const char* text;
    } controls[] = {
        {"lblLatitude", "Home latitude: "},
        {"txtLatitude", "33.243"},
        {"lblLongitude", "Home longitude: "},
        {"txtLongitude", "96.541"},
        {"cmdExit", "Accept and return"},
        {"cmdGetMap", "Use map"},
        {"cmdQuickExit", "Use old values and return"},
        {"lblInfo", "Entries are positive for North and for West."},
        {"Label1", "Select a city:"},
        {"txtCitySearch", ""},
        {"Label2", "Select a call:"},
        {"txtCallSearch", ""},
    };
    for (const auto& c : controls) {
        auto* control = w.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
        if (auto* box = qobject_cast<QLineEdit*>(control)) text = box->text();
        if (auto* button = qobject_cast<QPushButton*>(control)) text = button->text();
        EXPECT_EQ(text, c.text) << c.name;
        // Each control must lie wholly inside the dialog at the screen size set in SetUp, 1366 by
        // 768 pixels.
        EXPECT_TRUE(w.rect().contains(control->geometry())) << c.name;
    }
    // The headings stand 240 units above their lists, in a larger font.
    auto* heading = w.findChild<QLabel*>("Label1");
    EXPECT_GT(heading->font().pointSizeF(), Button(w, "cmdExit")->font().pointSizeF());
    for (const char* name : {"lstCities", "lstCalls"}) {
        QListWidget* list = List(w, name);
        ASSERT_NE(list, nullptr);
        // Columns line up: every character as wide as every other.
        const QFontMetrics metrics(list->font());
        EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')), metrics.horizontalAdvance(QLatin1Char('W'))) << name;
        EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char(' ')), metrics.horizontalAdvance(QLatin1Char('W'))) << name;
        EXPECT_FALSE(list->isSortingEnabled());
        // No row is current on opening, so none is marked before the user has typed or moved.
        EXPECT_EQ(list->currentRow(), -1);
    }
    EXPECT_EQ(List(w, "lstCities")->count(), 2);
    EXPECT_EQ(List(w, "lstCities")->item(1)->text().toStdString(), kDallas);
    EXPECT_EQ(List(w, "lstCalls")->item(0)->text().toStdString(), kKrld);
    EXPECT_EQ(w.focusWidget(), Box(w, "txtLatitude"));

    // Each search box stands above its list, and comes before it in the tab order.
    for (const auto& [box, list, name] : {std::tuple{"txtCitySearch", "lstCities", "Find a city"},
                                          std::tuple{"txtCallSearch", "lstCalls", "Find a call"}}) {
        QLineEdit* search = Box(w, box);
        EXPECT_LE(search->geometry().bottom(), List(w, list)->geometry().top()) << box;
        // The focus chain also links widgets that Tab passes over, so the walk goes on to the
        // first one that accepts Tab focus.
        QWidget* next = search->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
        EXPECT_EQ(next, List(w, list)) << box;
        EXPECT_EQ(search->accessibleName(), name);
        // Asks for the name once more through the interface that assistive software uses, not just
        // the widget's property.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(search);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), name);
    }
}

// The minus sign of a longitude is dropped and the values are then held to limits: latitude 95
// becomes 88, and longitude -100 becomes 100. The loop at the end covers both longitude limits, 10
// becoming 30 and 200 becoming 170.
TEST_F(HomeDialogTest, TypedHomeIsHeldToTheLimitsAndTheMapRedrawnAroundIt) {
    s_.PlotAdjacents = 1;
    auto ops = Home([](QDialog& d) {
        Type(d, "95", "-100");
        Click(d, "cmdExit");
    });
    EXPECT_EQ(s_.HomeLat, 88);
    EXPECT_EQ(s_.HomeLon, 100);
    EXPECT_EQ(platform_.messages, std::vector<std::string>{"frmGetHome Exit; HomeLon:100  HomeLat:88"});
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front().name, "clear");
    const auto texts = testing::Printed(ops);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Home Lat: 88    Home Lon: 100"), texts.end());
    // The current channel alone, even with the adjacent channels on.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), " 620 "), 2);
    // The count compares whole texts, blanks included, so a legend line that merely contains a
    // frequency does not add to it.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), " 610 "), 0);

    for (const auto& [typed, held] : {std::pair{"10", 30.0f}, std::pair{"200", 170.0f}}) {
        // The init capture is needed because typed is a structured binding, which a C++17 lambda
        // cannot capture by its plain name.
        Home([typed = typed](QDialog& d) {
            Type(d, "40", typed);
            Click(d, "cmdExit");
        });
        EXPECT_EQ(s_.HomeLon, held) << typed;
    }
}

TEST_F(HomeDialogTest, AcceptWithoutTypingStoresTheHomeAsShownAndNoName) {
    Home([](QDialog& d) { QTest::keyClick(Box(d, "txtLatitude"), Qt::Key_Return); });
    // The values come from the text in the boxes, so 33.24278 turns into 33.243 although nothing
    // was typed. No row lies at these coordinates, so the home gets no name.
    EXPECT_EQ(s_.HomeLat, 33.243f);
    EXPECT_EQ(s_.HomeLon, 96.541f);
    EXPECT_EQ(s_.HomeCity, "");
    EXPECT_EQ(platform_.messages.size(), 1u);
}

TEST_F(HomeDialogTest, TheCityPickedNamesTheHomeWhileTheHomeIsThere) {
    Home([](QDialog& d) { ClickRow(List(d, "lstCities"), 1); });
    EXPECT_EQ(s_.HomeCity, "Dallas TX                 ");
    EXPECT_EQ(s_.HomeLat, 32.78306f);
    EXPECT_EQ(s_.HomeLon, 96.80667f);
    EXPECT_TRUE(platform_.messages.empty());

    // Opened again and accepted as it shows: still the city.
    Home([](QDialog& d) { Click(d, "cmdExit"); });
    // The boxes showed the city's 32.78306 and 96.80667 as 32.783 and 96.807. The name has to
    // survive that rounding when the dialog is merely accepted again.
    EXPECT_EQ(s_.HomeCity, "Dallas TX                 ");

    Home([](QDialog& d) { ClickRow(List(d, "lstCalls"), 0); });
    // The name keeps its trailing blanks, and the field in a call row is one character narrower
    // than in a city row. The missing blank shows that the name came from the call list.
    EXPECT_EQ(s_.HomeCity, "Dallas TX                ");
    EXPECT_EQ(s_.HomeLon, 96.8f);

    // Other coordinates typed: the home has no name, and the legend none.
    auto ops = Home([](QDialog& d) {
        Type(d, "40.7", "74");
        Click(d, "cmdExit");
    });
    EXPECT_EQ(s_.HomeLat, 40.7f);
    EXPECT_EQ(s_.HomeCity, "");
    // The name would stand inside a longer legend text, so each printed text is searched for it
    // instead of compared.
    for (const std::string& text : testing::Printed(ops)) EXPECT_EQ(text.find("Dallas"), std::string::npos) << text;

    // The city's coordinates typed again: its name again.
    ops = Home([](QDialog& d) {
        // These are the city's coordinates to three decimals. They must lead back to the Dallas
        // city row, not to KRLD, which has the same place name but lies at 32.75 and 96.8.
        Type(d, "32.783", "96.807");
        Click(d, "cmdExit");
    });
    EXPECT_EQ(s_.HomeCity, "Dallas TX                 ");
    const auto texts = testing::Printed(ops);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Home:  Dallas TX                 "), texts.end());
}

TEST_F(HomeDialogTest, AnArrowKeyInAListMovesAndEnterPicks) {
    Home([this](QDialog& d) {
        QListWidget* cities = List(d, "lstCities");
        cities->setFocus();
        QTest::keyClick(cities, Qt::Key_Down);
        QTest::keyClick(cities, Qt::Key_Down);
        QTest::keyClick(cities, Qt::Key_Up);
        // With two rows, two Downs and one Up end on the first. The checks run while the dialog is
        // still open, to show that moving neither closes it nor stores a home.
        EXPECT_EQ(cities->currentRow(), 0);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(s_.HomeLat, 33.24278f);
        QTest::keyClick(cities, Qt::Key_Return);
    });
    EXPECT_EQ(s_.HomeCity, "Plano TX                  ");
    EXPECT_EQ(s_.HomeLat, 33.01984f);
    EXPECT_TRUE(platform_.messages.empty());  // not "Accept and return"
}

TEST_F(HomeDialogTest, TypingInASearchBoxFiltersItsListAndNeverPicks) {
    // The rows are 0 Port-au-Prince, 1 Plano, 2 Dallas, 3 Houston, 4 Montréal and 5 Pittsburgh.
    // The main window already exists at this point, so the dialog has to take its lists from the
    // session when it opens.
    s_.CityLines = {"", kPortAuPrince, kPlano, kDallas, kHouston, kMontreal, kPittsburgh};
    s_.CityCount = 6;
    s_.CallLines = {"", kKrld, kKtsa};
    s_.CallCount = 2;
    const std::string homeCity = s_.HomeCity;
    Home([this, &homeCity](QDialog& d) {
        QLineEdit* citySearch = Box(d, "txtCitySearch");
        QListWidget* cities = List(d, "lstCities");
        // A city is found by the start of its name: h gives Houston but not Port-au-Prince HTI or
        // Pittsburgh, and x gives nothing although several names end in TX. Case and accents do
        // not count, so montreal finds Montréal. A call is found by its letters or by its place,
        // as dal finds KRLD in Dallas.
        const struct {
            const char* search;
            const char* list;
            QString typed;
            std::vector<int> shown;
        } cases[] = {
            {"txtCitySearch", "lstCities", QStringLiteral("Houston"), {3}},
            {"txtCitySearch", "lstCities", QStringLiteral("h"), {3}},
            {"txtCitySearch", "lstCities", QStringLiteral("P"), {0, 1, 5}},
            {"txtCitySearch", "lstCities", QStringLiteral("MONTR\u00C9AL"), {4}},
            {"txtCitySearch", "lstCities", QStringLiteral("montreal"), {4}},
            {"txtCitySearch", "lstCities", QStringLiteral("x"), {}},
            {"txtCitySearch", "lstCities", QString(), {0, 1, 2, 3, 4, 5}},
            {"txtCallSearch", "lstCalls", QStringLiteral("kt"), {1}},
            {"txtCallSearch", "lstCalls", QStringLiteral("dal"), {0}},
            {"txtCallSearch", "lstCalls", QStringLiteral("K"), {0, 1}},
            {"txtCallSearch", "lstCalls", QStringLiteral("san ant"), {1}},
        };
        for (const auto& c : cases) {
            QLineEdit* search = Box(d, c.search);
            QListWidget* list = List(d, c.list);
            // Emptying the box brings all rows back, so each case filters the full list and not
            // what the case before it left.
            search->clear();
            search->setFocus();
            QTest::keyClicks(search, c.typed);
            EXPECT_EQ(ShownRows(list), c.shown) << c.search << " " << c.typed.toStdString();
            // The first row found is marked, for Enter; nothing typed marks none.
            EXPECT_EQ(list->currentRow(), c.typed.isEmpty() || c.shown.empty() ? -1 : c.shown.front())
                << c.typed.toStdString();
        }
        // Typing in the list goes to its search box: no row found by its
        // first letter (the list's own type-ahead) is made current.
        citySearch->clear();
        cities->setFocus();
        // All three letters are addressed to the list widget, so each of them has to be passed on
        // to the search box, and the focus has to move there too.
        QTest::keyClicks(cities, QStringLiteral("Hou"));
        EXPECT_EQ(citySearch->text(), "Hou");
        EXPECT_EQ(d.focusWidget(), citySearch);
        EXPECT_EQ(ShownRows(cities), std::vector<int>{3});
        // Three Backspaces take away the three letters, and the emptied box shows all six rows
        // again.
        QTest::keyClick(citySearch, Qt::Key_Backspace);
        QTest::keyClick(citySearch, Qt::Key_Backspace);
        QTest::keyClick(citySearch, Qt::Key_Backspace);
        EXPECT_EQ(ShownRows(cities).size(), 6u);

        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(s_.HomeLat, 33.24278f);
        EXPECT_EQ(s_.HomeCity, homeCity);
        EXPECT_TRUE(platform_.messages.empty());
        // Typing never closes the dialog, so the callback has to end it for the press of cmdHome
        // to return.
        Click(d, "cmdQuickExit");
    });
}

TEST_F(HomeDialogTest, AfterASearchTheArrowsMoveAmongTheRowsFoundAndAPickTakesTheRowShown) {
    s_.CityLines = {"", kPortAuPrince, kPlano, kDallas, kHouston, kMontreal, kPittsburgh};
    s_.CityCount = 6;
    s_.CallLines = {"", kKrld, kKtsa};
    s_.CallCount = 2;
    // Each case types a search and then picks in its own way. The coordinates expected are the
    // row's own, unrounded, which shows that a pick does not go through the text of the boxes.
    const struct {
        const char* what;
        const char* search;
        const char* list;
        const char* typed;
        std::function<void(QLineEdit*, QListWidget*)> pick;
        std::string homeCity;
        float homeLat;
    } cases[] = {
        {"Enter in the box", "txtCitySearch", "lstCities", "hou",
         [](QLineEdit* box, QListWidget*) { QTest::keyClick(box, Qt::Key_Return); }, "Houston TX USA            ",
         29.7633f},
        {"Down in the box, then Enter", "txtCitySearch", "lstCities", "p",
         [](QLineEdit* box, QListWidget* list) {
             // Typing p leaves rows 0, 1 and 5, with row 0 current. The first Down goes to 1, the
             // second to 5 and the third has nowhere to go; the Up then returns to 1, which is
             // Plano.
             QTest::keyClick(box, Qt::Key_Down);
             QTest::keyClick(box, Qt::Key_Down);
             QTest::keyClick(box, Qt::Key_Down);  // held at the last row found
             EXPECT_EQ(list->currentRow(), 5);
             QTest::keyClick(box, Qt::Key_Up);
             EXPECT_EQ(list->currentRow(), 1);
             // Key_Enter is the keypad's key and Key_Return the main one; the cases use both, and
             // either must pick.
             QTest::keyClick(box, Qt::Key_Enter);
         },
         "Plano TX                  ", 33.01984f},
        {"Down in the list past the rows hidden, then Enter", "txtCitySearch", "lstCities", "p",
         [](QLineEdit*, QListWidget* list) {
             list->setFocus();
             // From row 0 the list's own arrows must go to 1 and then to 5, stepping over the
             // hidden rows 2 to 4.
             QTest::keyClick(list, Qt::Key_Down);
             QTest::keyClick(list, Qt::Key_Down);
             QTest::keyClick(list, Qt::Key_Return);
         },
         "Pittsburgh PA USA         ", 40.4406f},
        {"a click on the last row found", "txtCitySearch", "lstCities", "p",
         [](QLineEdit*, QListWidget* list) { ClickRow(list, 5); }, "Pittsburgh PA USA         ", 40.4406f},
        {"Enter in the call search", "txtCallSearch", "lstCalls", "ant",
         [](QLineEdit* box, QListWidget*) { QTest::keyClick(box, Qt::Key_Return); }, "San Antonio TX           ",
         29.4f},
    };
    for (const auto& c : cases) {
        // Two cases in a row expect Pittsburgh. Without this, the second could pass on the name
        // left by the first.
        s_.HomeCity.clear();
        Home([&c](QDialog& d) {
            QLineEdit* box = Box(d, c.search);
            box->setFocus();
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            // The search alone must leave the dialog open; only the pick that follows may close
            // it.
            EXPECT_TRUE(d.isVisible()) << c.what;
            c.pick(box, List(d, c.list));
            EXPECT_FALSE(d.isVisible()) << c.what;
        });
        EXPECT_EQ(s_.HomeCity, c.homeCity) << c.what;
        EXPECT_EQ(s_.HomeLat, c.homeLat) << c.what;
    }
    EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(HomeDialogTest, EnterInASearchBoxWithNoRowFoundChangesNothing) {
    Home([this](QDialog& d) {
        QLineEdit* search = Box(d, "txtCitySearch");
        // An empty box shows all rows but marks none, and zzz leaves no row at all, so Enter has
        // nothing to pick. It must not work as cmdExit either, which would store the rounded
        // coordinates and report a message.
        for (const char* typed : {"", "zzz"}) {
            search->setText(QString::fromLatin1(typed));
            QTest::keyClick(search, Qt::Key_Return);
            EXPECT_TRUE(d.isVisible()) << typed;
        }
        EXPECT_EQ(s_.HomeLat, 33.24278f);
        Click(d, "cmdQuickExit");
    });
    EXPECT_TRUE(platform_.messages.empty());
}

TEST_F(HomeDialogTest, ARowSelectedThroughTheAccessibilityInterfaceIsPicked) {
    Home([](QDialog& d) {
        QListWidget* cities = List(d, "lstCities");
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(cities);
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->tableInterface(), nullptr);
        // Row 1, column 0, counted from zero, is the second city.
        QAccessibleInterface* dallas = list->tableInterface()->cellAt(1, 0);
        ASSERT_NE(dallas, nullptr);
        EXPECT_EQ(dallas->text(QAccessible::Name).toStdString(), kDallas);
        ASSERT_NE(dallas->actionInterface(), nullptr);
        // Selects the row without a mouse or key event, so the pick has to follow from the
        // selection itself.
        dallas->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    });
    EXPECT_EQ(s_.HomeCity, "Dallas TX                 ");
}

TEST_F(HomeDialogTest, UseMapThenReturnThenOldValuesLeavesTheHomeWithoutAName) {
    s_.HomeCity = "Sherman TX";
    auto ops = Home([](QDialog& d) {
        // Queued from inside the first callback, before cmdGetMap is clicked, because that click
        // opens the second dialog on top of this one.
        WhenDialogOpens([](QDialog& map) {
            EXPECT_EQ(map.windowTitle(), "Corvex - States");
            Click(map, "cmdExit");
        });
        Click(d, "cmdGetMap");
        // Leaving the map without a pick comes back to the home dialog, still open and with its
        // boxes as they were.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Box(d, "txtLatitude")->text(), "33.243");
        Click(d, "cmdQuickExit");
    });
    // The coordinates are still the unrounded ones, so cmdQuickExit does not read the boxes. The
    // name is lost all the same, even though the home has not moved.
    EXPECT_EQ(s_.HomeLat, 33.24278f);
    EXPECT_EQ(s_.HomeLon, 96.54139f);
    EXPECT_EQ(s_.HomeCity, "");
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_EQ(ops.front().name, "clear");
}

TEST_F(HomeDialogTest, APickOnTheMapClosesBothWindows) {
    Home([](QDialog& d) {
        WhenDialogOpens([](QDialog& dialog) {
            // The cast is unchecked, so the dialog that opens here must be the states map; it is
            // needed to reach the map widget.
            auto& map = static_cast<frmPlotStates&>(dialog);
            // The point is given in map units and turned into the widget's pixels, as a mouse
            // click needs. Nothing here closes either dialog, so the pick itself has to end both
            // before Home can return.
            QTest::mouseClick(&map.Map(), Qt::LeftButton, {}, map.Map().UnitsToPixels(6000, 4500, 0, 0).topLeft());
        });
        Click(d, "cmdGetMap");
    });
    // The click falls on a whole pixel, so the degrees are compared within 0.2 and not exactly.
    EXPECT_NEAR(s_.HomeLat, 35, 0.2);
    EXPECT_NEAR(s_.HomeLon, 95.5, 0.2);
    EXPECT_EQ(s_.HomeCity, "");
}

TEST_F(HomeDialogTest, EscapeOrTheFrameChangesNothingButTheMapIsRedrawn) {
    s_.HomeCity = "Sherman TX";
    // Each closing leaves 10 and 10 in the boxes, values that would have changed the home if
    // accepted.
    const std::function<void(QDialog&)> closings[] = {
        [](QDialog& d) {
            Type(d, "10", "10");
            QTest::keyClick(Box(d, "txtLongitude"), Qt::Key_Escape);
        },
        [](QDialog& d) {
            Type(d, "10", "10");
            d.close();
        },
    };
    // Nothing is reset between the two closings, since each must leave the session as it found it,
    // the name and the unrounded coordinates included.
    for (const auto& close : closings) {
        auto ops = Home(close);
        EXPECT_EQ(s_.HomeLat, 33.24278f);
        EXPECT_EQ(s_.HomeLon, 96.54139f);
        EXPECT_EQ(s_.HomeCity, "Sherman TX");
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.front().name, "clear");
    }
    EXPECT_TRUE(platform_.messages.empty());
}

}  // namespace
}  // namespace corvex
