#include "dialogs/qt/frmGetHome.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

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

QLineEdit* Box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); }
QListWidget* List(QWidget& w, const char* name) { return w.findChild<QListWidget*>(QString::fromLatin1(name)); }

void Type(QWidget& w, const char* lat, const char* lon) {
    Box(w, "txtLatitude")->setText(QString::fromLatin1(lat));
    Box(w, "txtLongitude")->setText(QString::fromLatin1(lon));
}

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
        recorded_.operations.clear();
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
    PickedPlace place_;
};

TEST_F(HomeDialogTest, ControlsByNameWithTheListsInFixedPitch) {
    frmGetHome w(s_, place_, platform_);
    EXPECT_EQ(w.windowTitle(), "Corvex - Get home");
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
        {"Label2", "Select a call:"},
    };
    for (const auto& c : controls) {
        auto* control = w.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
        if (auto* box = qobject_cast<QLineEdit*>(control)) text = box->text();
        if (auto* button = qobject_cast<QPushButton*>(control)) text = button->text();
        EXPECT_EQ(text, c.text) << c.name;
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
        EXPECT_EQ(list->currentRow(), -1);
    }
    EXPECT_EQ(List(w, "lstCities")->count(), 2);
    EXPECT_EQ(List(w, "lstCities")->item(1)->text().toStdString(), kDallas);
    EXPECT_EQ(List(w, "lstCalls")->item(0)->text().toStdString(), kKrld);
    EXPECT_EQ(w.focusWidget(), Box(w, "txtLatitude"));
}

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
    EXPECT_EQ(std::count(texts.begin(), texts.end(), " 610 "), 0);

    for (const auto& [typed, held] : {std::pair{"10", 30.0f}, std::pair{"200", 170.0f}}) {
        Home([typed = typed](QDialog& d) {
            Type(d, "40", typed);
            Click(d, "cmdExit");
        });
        EXPECT_EQ(s_.HomeLon, held) << typed;
    }
}

TEST_F(HomeDialogTest, AcceptWithoutTypingStoresTheHomeAsShownAndNoName) {
    Home([](QDialog& d) { QTest::keyClick(Box(d, "txtLatitude"), Qt::Key_Return); });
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
    EXPECT_EQ(s_.HomeCity, "Dallas TX                 ");

    Home([](QDialog& d) { ClickRow(List(d, "lstCalls"), 0); });
    EXPECT_EQ(s_.HomeCity, "Dallas TX                ");
    EXPECT_EQ(s_.HomeLon, 96.8f);

    // Other coordinates typed: the home has no name, and the legend none.
    auto ops = Home([](QDialog& d) {
        Type(d, "40.7", "74");
        Click(d, "cmdExit");
    });
    EXPECT_EQ(s_.HomeLat, 40.7f);
    EXPECT_EQ(s_.HomeCity, "");
    for (const std::string& text : testing::Printed(ops)) EXPECT_EQ(text.find("Dallas"), std::string::npos) << text;

    // The city's coordinates typed again: its name again.
    ops = Home([](QDialog& d) {
        Type(d, "32.783", "96.807");
        Click(d, "cmdExit");
    });
    EXPECT_EQ(s_.HomeCity, "Dallas TX                 ");
    const auto texts = testing::Printed(ops);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Home:  Dallas TX                 "), texts.end());
}

TEST_F(HomeDialogTest, AnArrowKeyInAListPicksTheRowAtOnce) {
    Home([](QDialog& d) {
        QListWidget* cities = List(d, "lstCities");
        cities->setFocus();
        QTest::keyClick(cities, Qt::Key_Down);
    });
    EXPECT_EQ(s_.HomeCity, "Plano TX                  ");
    EXPECT_EQ(s_.HomeLat, 33.01984f);
}

TEST_F(HomeDialogTest, UseMapThenReturnThenOldValuesLeavesTheHomeWithoutAName) {
    s_.HomeCity = "Sherman TX";
    auto ops = Home([](QDialog& d) {
        WhenDialogOpens([](QDialog& map) {
            EXPECT_EQ(map.windowTitle(), "Corvex - States");
            Click(map, "cmdExit");
        });
        Click(d, "cmdGetMap");
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Box(d, "txtLatitude")->text(), "33.243");
        Click(d, "cmdQuickExit");
    });
    EXPECT_EQ(s_.HomeLat, 33.24278f);
    EXPECT_EQ(s_.HomeLon, 96.54139f);
    EXPECT_EQ(s_.HomeCity, "");
    EXPECT_TRUE(platform_.messages.empty());
    EXPECT_EQ(ops.front().name, "clear");
}

TEST_F(HomeDialogTest, APickOnTheMapClosesBothWindows) {
    Home([](QDialog& d) {
        WhenDialogOpens([](QDialog& dialog) {
            auto& map = static_cast<frmPlotStates&>(dialog);
            QTest::mouseClick(&map.Map(), Qt::LeftButton, {}, map.Map().UnitsToPixels(6000, 4500, 0, 0).topLeft());
        });
        Click(d, "cmdGetMap");
    });
    EXPECT_NEAR(s_.HomeLat, 35, 0.2);
    EXPECT_NEAR(s_.HomeLon, 95.5, 0.2);
    EXPECT_EQ(s_.HomeCity, "");
}

TEST_F(HomeDialogTest, EscapeOrTheFrameChangesNothingButTheMapIsRedrawn) {
    s_.HomeCity = "Sherman TX";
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
