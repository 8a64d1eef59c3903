/*
 * Builds and runs the start-up window. The constructor makes the map, labels and buttons, fixes
 * the window's size, places everything, and then hands the session to the start-up sequence, which
 * gets FillControls as a callback. Import opens a frmImport that is kept for reuse; its callback
 * loads the new data into the same session and map. Start makes the frmPlot on that session and
 * closes this window, though this object goes on owning both windows.
 */
#include "shell/qt/frmOpening.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <filesystem>
#include <system_error>

#include "datafiles/DataFolder.h"
#include "foundation/Session.h"
#include "mapdisplay/qt/QtMapWidget.h"
#include "platform/Platform.h"
#include "platform/qt/QtText.h"
#include "shell/qt/frmImport.h"
#include "shell/qt/frmPlot.h"
#include "widgets/QtControls.h"

namespace corvex {

namespace {

constexpr Colour kBackground = kNavy;

// The share of the screen's height the window takes.
constexpr double kWindowShareOfScreen = 0.8;

struct Control {
    const char* name;
    ControlPlace place;
};

// PlaceControls finds each widget by these names, so they must match the names given in the
// constructor. An entry with no widget is skipped, and a widget with no entry is never placed.
constexpr Control kControls[] = {
    {"Label1", {10, 1020, 11775, 1800, 0.006}},     {"lblNorthAmerica", {0, 2920, 11775, 480, 0.0015}},
    {"lblVersion", {10, 3600, 12000, 360, 0.0012}}, {"lblVisit", {10, 7500, 11775, 360, 0.0012}},
    {"cmdExit", {5160, 6000, 1500, 300, 0.0008}},   {"cmdEnter", {5160, 6500, 1500, 300, 0.0008}},
    {"cmdImport", {4910, 7000, 2000, 300, 0.0008}},
};

}  // namespace

frmOpening::frmOpening(Session& session, Platform& platform, const std::string& programDirectory, Surface* observer,
                       QWidget* parent)
    : QWidget(parent), session_(session), platform_(platform), programDirectory_(programDirectory) {
    setWindowTitle(QStringLiteral("Corvex"));
    map_ = new QtMapWidget(kBackground, observer, this);

    // The labels' design texts; the load fills in the version.
    AddLabel("Label1", QStringLiteral("Corvex"), QStringLiteral("Times New Roman"));
    AddLabel("lblNorthAmerica", QStringLiteral("Showing Region II stations in the FCC database"),
             QStringLiteral("Arial"));
    lblVersion_ = AddLabel("lblVersion", QStringLiteral("Version"), QStringLiteral("Arial"));
    // A QLabel has no clicked signal, so eventFilter watches for the mouse press instead.
    lblVersion_->installEventFilter(this);
    lblVisit_ = AddLabel("lblVisit", QString(), QStringLiteral("Arial"));
    ShowDataLine();

    // A null handler marks the button that just closes the window.
    const struct {
        const char* name;
        const char* caption;
        void (frmOpening::*handler)();
    } buttons[] = {{"cmdExit", "Exit", nullptr},
                   {"cmdEnter", "Start", &frmOpening::OnStart},
                   {"cmdImport", "Import FCC data...", &frmOpening::OnImport}};
    for (const auto& b : buttons) {
        QPushButton* button = AddNamedButton(*this, b.name, QString::fromLatin1(b.caption));
        button->setFont(ControlFont(kControlFamily, 8));
        QPalette face = button->palette();
        face.setColor(QPalette::Button, Qt::white);
        button->setPalette(face);
        if (b.handler) {
            connect(button, &QPushButton::clicked, this, b.handler);
        } else {
            connect(button, &QPushButton::clicked, this, &QWidget::close);
        }
    }

    // A fixed window in the map's proportions, so the gradient fills it.
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        const QSize available = area.size();
        // The height is chosen first and the width follows from the map's proportions: 1000
        // available pixels give a height of 800. If that width exceeds the screen, the full
        // available width is taken and the height is worked out again from it, so the proportions
        // hold either way.
        int high = static_cast<int>(available.height() * kWindowShareOfScreen);
        int wide = static_cast<int>(high * ImageSurface::kUnitsWide / ImageSurface::kUnitsHigh);
        if (wide > available.width()) {
            wide = available.width();
            high = static_cast<int>(wide * ImageSurface::kUnitsHigh / ImageSurface::kUnitsWide);
        }
        setFixedSize(wide, high);
        move(area.center() - QPoint(wide / 2, high / 2));
    }
    // The order matters: PlaceControls gives the map its geometry, FitImageToWidget sizes the
    // picture to it, and only then is PixelsPerUnit right for the start-up drawing. The size is
    // fixed, so the controls are placed only this once.
    PlaceControls();
    map_->FitImageToWidget();
    RunStartupSequence(session_, *map_, map_->PixelsPerUnit(), platform_, programDirectory, [this] { FillControls(); });
}

// Defined here, where frmPlot and frmImport are complete types, as unique_ptr needs to delete
// them. The import window is also a Qt child of this one; the member goes before the QWidget base
// does, so it is deleted only once.
frmOpening::~frmOpening() = default;

QLabel* frmOpening::AddLabel(const char* name, const QString& text, const QString& family) {
    QLabel* label = AddNamedLabel(*this, name, text);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(ControlFont(family, 10));
    QPalette white = label->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(white);
    return label;
}

void frmOpening::PlaceControls() {
    map_->setGeometry(rect());
    const double screenHigh = platform_.ScreenSizeTwips().second;
    const double shrink = FontShrink(*map_, platform_);
    for (const Control& control : kControls) {
        if (auto* widget = findChild<QWidget*>(QString::fromLatin1(control.name))) {
            PlaceControl(*widget, *map_, control.place, screenHigh, shrink);
            widget->raise();
        }
    }
}

// The demo marker is checked first, so it wins even if a data source can be read too. With
// neither, the general text stays. Runs at construction and again after an import.
void frmOpening::ShowDataLine() {
    // The bundled demo set must never pass for real stations; imported data
    // says where it came from and how old it is.
    QString dataLine =
        QStringLiteral("Station data: the FCC's public database (Import FCC data...) or the bundled demo set");
    if (FolderHasDemoMarker()) {
        dataLine = QStringLiteral(
            "Demo stations, not real ones: import the FCC database with Import FCC data... "
            "(see the README)");
    } else if (const auto source = ReadDataSource()) {
        dataLine = FromFileText(DataSourceLine(*source));
    }
    lblVisit_->setText(dataLine);
}

void frmOpening::FillControls() {
    lblVersion_->setText(QStringLiteral("Version ") + FromFileText(session_.VersionText));
}

bool frmOpening::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblVersion_ && event->type() == QEvent::MouseButtonPress) {
        // Returning true consumes the press, so the label itself never gets it.
        platform_.Beep();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmOpening::OnImport() {
    if (plot_) return;
    if (!import_) {
        // The folder the program works in, by its path: the import puts the
        // new folder at that path, and the program enters it there again.
        std::error_code error;
        // On failure current_path returns an empty path and sets the error. import_ then stays
        // null, so the next press tries again.
        dataFolder_ = std::filesystem::current_path(error).string();
        if (error) {
            platform_.ShowMessage("Cannot tell which folder the program works in: " + error.message());
            return;
        }
        import_ = std::make_unique<frmImport>(
            platform_, dataFolder_, [this] { OnImported(); }, this);
    }
    import_->show();
    import_->raise();
    import_->activateWindow();
}

void frmOpening::OnImported() {
    EnterImportedData(session_, *map_, map_->PixelsPerUnit(), platform_, dataFolder_, programDirectory_);
    ShowDataLine();
}

void frmOpening::OnStart() {
    if (plot_) return;
    // An import still running keeps the program in the start-up window.
    if (import_ && import_->Running()) return;
    // frmPlot gets no parent, so closing this window does not hide it. It is shown before the
    // close so that a window is still open when this one goes; otherwise Qt, by default, would end
    // the program.
    plot_ = std::make_unique<frmPlot>(session_, platform_);
    plot_->showMaximized();
    close();
}

}  // namespace corvex
