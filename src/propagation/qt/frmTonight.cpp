/*
 * Shows which stations are predicted at home in two sortable tables, one for the map's channel and
 * one for the band. Refresh compares the present inputs with those last shown and recomputes the
 * lists they affect. The channel is predicted at once on the window's thread; the band has a
 * thread of its own, whose queued reports carry a generation number so that those of a replaced
 * run are dropped. Received fields are kept apart from their antenna-weighed copy, so turning the
 * antenna needs no new channel prediction. The controls must exist before the first Refresh, which
 * writes into them.
 */
#include "propagation/qt/frmTonight.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "datafiles/SettingsFile.h"
#include "datafiles/WholeFile.h"
#include "dialogs/DistanceDialog.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "foundation/Text.h"
#include "platform/Platform.h"
#include "platform/qt/QtText.h"
#include "propagation/AntennaWeighting.h"
#include "propagation/GroundChoice.h"
#include "propagation/PredictionTable.h"
#include "propagation/Tonight.h"
#include "receiver/qt/ReceiverLink.h"
#include "widgets/QtControls.h"

namespace corvex {

namespace {

// A share of the screen's height in twips: a height of 16200 gives ControlFont a size of 12.96.
constexpr double kFontOfScreenHeight = 0.0008;
// Wide enough for the channel table's eleven columns on a screen of 1366
// pixels.
constexpr ScreenFraction kWindow{0, 0, 0.8, 0.66};
// Pixels above and below a table row's text.
constexpr int kRowPadding = 6;

// The value a cell sorts by: a number column's number (an empty cell sorts
// below every number), absent for a text column.
constexpr int kSortRole = Qt::UserRole;
// Zero would not do for an empty cell: margins and levels in dB can be negative, and the empty
// cell would land among them.
constexpr double kEmptyNumber = -std::numeric_limits<double>::infinity();
// A channel row's record: its FileOrder, which weighing keeps.
constexpr int kRecordRole = Qt::UserRole + 1;

// A cell that sorts numbers as numbers and words as words.
class TableItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    // Qt calls this for two cells of the sorted column. FillTable gives the sort role to number
    // cells alone, so a column has it throughout or not at all; words fall through to the
    // comparison of their text without regard to case.
    bool operator<(const QTableWidgetItem& other) const override {
        const QVariant mine = data(kSortRole), theirs = other.data(kSortRole);
        if (mine.isValid() && theirs.isValid()) return mine.toDouble() < theirs.toDouble();
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

// One table cell before it becomes an item. Whether `number` is set also decides the alignment in
// FillTable: right for numbers, the default for words.
struct Cell {
    QString text;
    std::optional<double> number;  // set in a number column, empty or not
};

// The absent number marks a text cell, even when the text is empty, so it sorts by its words.
Cell Words(const std::string& fileText) { return {FromFileText(TrimBlanks(fileText)), std::nullopt}; }

Cell Value(std::optional<double> value, int decimals) {
    if (!value) return {QString(), kEmptyNumber};
    return {QString::fromStdString(FixedDecimals(*value, decimals)), *value};
}

// "TX, USA"; the state or the country may be missing.
Cell Region(const StationRecord& r) {
    // With one of the two missing, plain joining gives the other alone: "TX" and "" make "TX",
    // with no stray comma. With both missing the cell is empty.
    const std::string state = TrimBlanks(r.State), country = TrimBlanks(r.Country);
    return Words(state.empty() || country.empty() ? state + country : state + ", " + country);
}

// The order must match the cells ChannelCells returns, since FillTable places them by position.
// The line breaks keep the columns narrow; OnCopy turns them into blanks.
const QStringList kChannelColumns = {
    QStringLiteral("Call"),
    QStringLiteral("City"),
    QStringLiteral("State/\ncountry"),
    QString(),  // the distance, in the session's unit
    QStringLiteral("Aim\n(\u00B0)"),
    QStringLiteral("50 %\n(dB\u00B5V/m)"),
    QStringLiteral("10 %\n(dB\u00B5V/m)"),
    QStringLiteral("Ground\n(dB\u00B5V/m)"),
    QStringLiteral("Sky 50 %\n(dB\u00B5V/m)"),
    QStringLiteral("Margin\n(dB)"),
    QStringLiteral("Status"),
    QStringLiteral("Antenna\n(dB)"),
};
// Counted from 0 in kChannelColumns: Call 0, City 1, State 2, distance 3, Aim 4, then the 50 %
// field at 5. A column put in before it moves this number, kChannelAntennaColumn and the 3 that
// Refresh uses for the distance header.
constexpr int kChannelSignalColumn = 5;
// Shown while the listener's antenna is a loop or a cardioid.
constexpr int kChannelAntennaColumn = 11;

// The antenna row's kinds, in its list's order.
constexpr AntennaKind kAntennaKinds[] = {AntennaKind::None, AntennaKind::Loop, AntennaKind::Cardioid};

// Eight captions for the eight cells of BandCells: the channel, five for the strongest station and
// two for the runner-up.
const QStringList kBandColumns = {
    QStringLiteral("Channel\n(kHz)"),
    QStringLiteral("Strongest"),
    QStringLiteral("City"),
    QStringLiteral("State/\ncountry"),
    QStringLiteral("50 %\n(dB\u00B5V/m)"),
    QStringLiteral("Margin\n(dB)"),
    QStringLiteral("Runner-up"),
    QStringLiteral("Runner-up 50 %\n(dB\u00B5V/m)"),
};

// Builds one row in the order of kChannelColumns. The antenna's cell is filled even when its
// column is hidden, so rows have the same length with and without an antenna.
std::vector<Cell> ChannelCells(const PredictedRecord& p, bool miles) {
    const StationRecord& r = p.Station;
    const double distance = miles ? p.Path.DistanceKm * kMilesPerKilometre : p.Path.DistanceKm;
    // E50, E10 and AntennaDb are plain numbers that cannot say they are missing. This turns them
    // into empty cells for a record without a prediction, where a number would pass for a result.
    auto predicted = [&p](double value) { return p.Predicted ? std::optional<double>(value) : std::nullopt; };
    std::optional<double> sky;
    if (p.Sky) sky = p.Sky->S50;
    // An aim of 359.97 rounds to 360.0, which AngleText prints as 0.0. The cell then takes a true
    // 0, so that it reads 0.0 and also sorts beside the other northerly aims.
    return {Words(r.CallSign),
            Words(r.City),
            Region(r),
            Value(distance, 1),
            Value(AngleText(p.Path.Aim) == "0.0" ? 0.0 : p.Path.Aim, 1),
            Value(predicted(p.E50), 1),
            Value(predicted(p.E10), 1),
            Value(p.Predicted ? p.Ground : std::nullopt, 1),
            Value(sky, 1),
            Value(p.Margin, 1),
            {QString::fromLatin1(StatusText(p.Status)), std::nullopt},
            Value(predicted(p.AntennaDb), 1)};
}

std::vector<Cell> BandCells(const BandLine& line) {
    // The number behind this cell is the row's channel: SelectMapChannel, PlotBandRow and OnTune
    // read it back from the sort role, so none of them has to parse the text.
    std::vector<Cell> cells = {{QString::fromStdString(GeneralNumber(line.Frequency)), line.Frequency}};
    if (line.Best) {
        const StationRecord& b = line.Best->Station;
        cells.insert(cells.end(), {Words(b.CallSign), Words(b.City), Region(b), Value(line.Best->E50, 1),
                                   Value(line.Best->Margin, 1)});
    } else {
        // A channel without a strongest station still gets its five cells, or the runner-up's
        // would slide to the left. The absent values go through Value, which keeps the number
        // columns sorting as numbers.
        cells.insert(cells.end(), {Words(""), Words(""), Words(""), Value(std::nullopt, 1), Value(std::nullopt, 1)});
    }
    if (line.RunnerUp) {
        cells.push_back(Words(line.RunnerUp->Station.CallSign));
        cells.push_back(Value(line.RunnerUp->E50, 1));
    } else {
        cells.push_back(Words(""));
        cells.push_back(Value(std::nullopt, 1));
    }
    return cells;
}

// The city column takes the width the others leave.
QTableWidget* MakeTable(QWidget* parent, const char* name, const QStringList& columns) {
    auto* table = new QTableWidget(0, static_cast<int>(columns.size()), parent);
    table->setObjectName(QString::fromLatin1(name));
    // This makes a header item for each column, an empty caption included; Refresh relies on that
    // when it writes the distance caption into column 3.
    table->setHorizontalHeaderLabels(columns);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setTabKeyNavigation(false);  // Tab leaves the table for the buttons
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionsClickable(true);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table->setSortingEnabled(true);
    // The column is found by its exact caption, so both lists of columns need an entry that reads
    // "City".
    table->horizontalHeader()->setSectionResizeMode(static_cast<int>(columns.indexOf(QStringLiteral("City"))),
                                                    QHeaderView::Stretch);
    return table;
}

// The rows of a table anew, sorted as its header shows; `records`, when
// given, are the rows' records' FileOrder.
void FillTable(QTableWidget& table, const std::vector<std::vector<Cell>>& rows,
               const std::vector<size_t>& records = {}) {
    // With sorting on, setting a cell in the sorted column would move its row at once, and the
    // row's remaining cells would land in another row.
    table.setSortingEnabled(false);
    // Drops the cells and the selection but keeps the headers. Callers that want a row selected
    // have to select it again after the fill.
    table.clearContents();
    table.setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        for (int column = 0; column < static_cast<int>(rows[row].size()); ++column) {
            const Cell& cell = rows[row][column];
            auto* item = new TableItem(cell.text);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            if (cell.number) {
                item->setData(kSortRole, *cell.number);
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            // The first column alone carries the record, and `records` must run parallel to
            // `rows`. Sorting moves the item with its row, so the tie between row and station
            // holds under any order.
            if (column == 0 && !records.empty()) item->setData(kRecordRole, static_cast<qulonglong>(records[row]));
            table.setItem(row, column, item);
        }
    }
    // Turning sorting on sorts at once by the column and direction the header shows, so the user's
    // choice of order outlives a refill. The row numbers used above no longer hold from here on.
    table.setSortingEnabled(true);
    table.resizeColumnsToContents();
}

// Compares the fields that TonightSettings fills in. A setting added there has to be added here as
// well, or Refresh would take lists computed with its old value for current ones.
bool SameSettings(const PredictionSettings& a, const PredictionSettings& b) {
    return a.HomeLat == b.HomeLat && a.HomeLon == b.HomeLon && a.Time == b.Time && a.Moment == b.Moment &&
           a.Conductivity == b.Conductivity;
}

QPushButton* AddButton(QWidget* parent, const char* name, const char* caption) {
    QPushButton* button = AddNamedButton(*parent, name, QString::fromUtf8(caption));
    button->setAutoDefault(true);  // Enter presses the button that has the focus
    return button;
}

}  // namespace

// The session, the platform and the map are held by reference and have to outlive the window.
// `replot` is called without a test and must be set; `plotChannel` and `logStation` may be empty,
// which turns off mapping from the band's table and leaves out the Log button.
frmTonight::frmTonight(Session& session, Platform& platform, Surface& plotMap, MapReplot replot,
                       std::function<void(float)> plotChannel, QWidget* parent, StationLogger logStation)
    : QWidget(parent, Qt::Window),
      session_(session),
      platform_(platform),
      plotMap_(plotMap),
      replot_(std::move(replot)),
      plotChannel_(std::move(plotChannel)),
      logStation_(std::move(logStation)) {
    // Closing destroys the window, so it has to be created with new, and a pointer kept elsewhere
    // is invalid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmTonight"));
    setWindowTitle(QStringLiteral("Corvex - Who can be heard"));
    BuildControls();
    // The font is set before the first fill, because FillTable measures the column widths with it.
    PlaceWindow();
    Refresh();
}

frmTonight::~frmTonight() {
    // The computing threads end before the window they report to.
    StopBands();
    // A thread looks at its stop flag between channels, so closing can wait for the channel in
    // progress. Reports already queued for the window are discarded by Qt when it is destroyed.
    for (const auto& run : bandRuns_) run->thread.join();
}

// Creates the controls from top to bottom. Refresh needs nearly all of them, so no signal that
// leads to it may fire before the end of this method; the starting values are therefore set before
// the connections or with signals blocked.
void frmTonight::BuildControls() {
    auto* layout = new QVBoxLayout(this);

    auto* choices = new QHBoxLayout;
    choices->setObjectName(QStringLiteral("rowChoices"));
    auto* timeLabel = AddNamedLabel(*this, "lblTime", QStringLiteral("Time:"));
    choices->addWidget(timeLabel);
    // Holds the addresses of the member pointers, so that the loop can store each new button in
    // its member.
    const struct {
        QRadioButton** button;
        const char* name;
        const char* caption;
    } times[] = {{&optNight_, "optNight", "&Night"},
                 {&optDay_, "optDay", "&Day"},
                 {&optMoment_, "optMoment", "At the map's &moment"}};
    for (const auto& t : times) {
        *t.button = new QRadioButton(QString::fromLatin1(t.caption), this);
        (*t.button)->setObjectName(QString::fromLatin1(t.name));
        choices->addWidget(*t.button);
    }
    // Comes before the connections below: its toggled signal would run Refresh while the heading
    // and the tables do not exist yet.
    optNight_->setChecked(true);
    for (QRadioButton* button : {optNight_, optDay_, optMoment_}) {
        // A change of choice toggles two buttons, one off and one on. Acting on the checked one
        // alone gives a single Refresh.
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked) Refresh();
        });
    }
    optMoment_->setEnabled(false);  // until the main map's moment view is on
    choices->addSpacing(fontMetrics().averageCharWidth() * 4);
    auto* groundLabel = AddNamedLabel(*this, "lblGround", QStringLiteral("&Ground:"));
    ground_ = new QComboBox(this);
    ground_->setObjectName(QStringLiteral("cboGround"));
    groundLabel->setBuddy(ground_);
    choices->addWidget(groundLabel);
    choices->addWidget(ground_);
    choices->addStretch();
    layout->addLayout(choices);
    ShowGroundChoices();
    // The activated signal comes from the user's choice only, so refilling the list in
    // ShowGroundChoices cannot come back as a chosen ground.
    connect(ground_, &QComboBox::activated, this, &frmTonight::OnGroundChosen);
    BuildAntennaRow(*layout);

    heading_ = AddNamedLabel(*this, "lblHeading", QString());
    heading_->setWordWrap(true);
    layout->addWidget(heading_);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabWho"));
    auto* channelPage = new QWidget(tabs_);
    channelPage->setObjectName(QStringLiteral("pageChannel"));
    auto* channelLayout = new QVBoxLayout(channelPage);
    channelNote_ = AddNamedLabel(*channelPage, "lblChannelNote", QString());
    channelNote_->setWordWrap(true);
    channelNote_->hide();
    channelLayout->addWidget(channelNote_);
    channelTable_ = MakeTable(channelPage, "tblChannel", kChannelColumns);
    channelLayout->addWidget(channelTable_);
    channelTable_->setColumnHidden(kChannelAntennaColumn, true);
    auto* nullRow = new QHBoxLayout;
    nullRow->setObjectName(QStringLiteral("rowBestNull"));
    bestNull_ = AddButton(channelPage, "cmdBestNull", "Best n&ull for this station");
    bestNull_->setToolTip(QStringLiteral("Turn the antenna so that the selected station comes through best"));
    connect(bestNull_, &QPushButton::clicked, this, &frmTonight::OnBestNull);
    bestNullNote_ = AddNamedLabel(*channelPage, "lblBestNull", QString());
    bestNullNote_->setWordWrap(true);
    bestNullNote_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    nullRow->addWidget(bestNull_);
    nullRow->addWidget(bestNullNote_, 1);
    channelLayout->addLayout(nullRow);
    tabs_->addTab(channelPage, QStringLiteral("This &channel"));

    auto* bandPage = new QWidget(tabs_);
    bandPage->setObjectName(QStringLiteral("pageBand"));
    auto* bandLayout = new QVBoxLayout(bandPage);
    bandProgress_ = AddNamedLabel(*bandPage, "lblBandProgress", QString());
    bandLayout->addWidget(bandProgress_);
    bandTable_ = MakeTable(bandPage, "tblBand", kBandColumns);
    bandTable_->setToolTip(QStringLiteral("Double-click a channel, or press Enter on it, to map it"));
    // Lets eventFilter see the Enter key before the table does.
    bandTable_->installEventFilter(this);
    connect(bandTable_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { PlotBandRow(row); });
    bandLayout->addWidget(bandTable_);
    tabs_->addTab(bandPage, QStringLiteral("The &band"));
    layout->addWidget(tabs_, 1);

    // The button row; the receiver's Tune and the log's button go beside
    // Copy and Save CSV.
    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("rowButtons"));
    connect(AddButton(this, "cmdCopy", "C&opy"), &QPushButton::clicked, this, &frmTonight::OnCopy);
    connect(AddButton(this, "cmdSaveCsv", "&Save CSV..."), &QPushButton::clicked, this, &frmTonight::OnSaveCsv);
    QPushButton* tune = AddButton(this, "cmdTune", "Tune");
    tune->setToolTip(QStringLiteral("Tune (Alt+R): set the receiver to the selected channel"));
    connect(tune, &QPushButton::clicked, this, &frmTonight::OnTune);
    // Tune's key is Alt+R wherever it appears; its caption has no R to mark.
    connect(new QShortcut(QKeySequence(QStringLiteral("Alt+R")), this), &QShortcut::activated, tune,
            &QPushButton::click);
    connect(AddButton(this, "cmdClose", "Close"), &QPushButton::clicked, this, &QWidget::close);
    // The names must match those given to AddButton above, since findChild returns null for an
    // unknown name. The order here is the order in the row; Close is added last, after the
    // stretch, and so stands at the right edge.
    for (const char* name : {"cmdCopy", "cmdSaveCsv", "cmdTune"}) {
        buttons->addWidget(findChild<QPushButton*>(QString::fromLatin1(name)));
    }
    // Without a logger there is no button, which is why OnLog can call logStation_ without testing
    // it.
    if (logStation_) {
        QPushButton* log = AddButton(this, "cmdLog", "&Log");
        log->setToolTip(
            QStringLiteral("Log (Alt+L): log the selected station of the channel as heard now, with a note"));
        connect(log, &QPushButton::clicked, this, &frmTonight::OnLog);
        buttons->addWidget(log);
    }
    buttons->addStretch();
    buttons->addWidget(findChild<QPushButton*>(QStringLiteral("cmdClose")));
    layout->addLayout(buttons);

    // The tables are still empty. This sets the column and direction by which FillTable sorts
    // later: the strongest 50 % field first here, the lowest channel first in the band, until the
    // user clicks another header.
    channelTable_->sortByColumn(kChannelSignalColumn, Qt::DescendingOrder);
    bandTable_->sortByColumn(0, Qt::AscendingOrder);
}

void frmTonight::BuildAntennaRow(QVBoxLayout& layout) {
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("rowAntenna"));
    auto* kindLabel = AddNamedLabel(*this, "lblAntenna", QStringLiteral("&Antenna:"));
    antennaKind_ = new QComboBox(this);
    antennaKind_->setObjectName(QStringLiteral("cboAntenna"));
    antennaKind_->setAccessibleName(QStringLiteral("Antenna"));
    antennaKind_->addItems({QStringLiteral("Omnidirectional"), QStringLiteral("Loop"), QStringLiteral("Cardioid")});
    kindLabel->setBuddy(antennaKind_);

    auto* azimuthLabel = AddNamedLabel(*this, "lblAntennaAzimuth", QStringLiteral("A&zimuth:"));
    antennaAzimuth_ = new QSpinBox(this);
    antennaAzimuth_->setObjectName(QStringLiteral("spnAntennaAzimuth"));
    antennaAzimuth_->setAccessibleName(QStringLiteral("Azimuth"));
    antennaAzimuth_->setToolTip(QStringLiteral("The loop's null, or the cardioid's maximum, from true north"));
    antennaAzimuth_->setRange(0, 359);
    antennaAzimuth_->setWrapping(true);  // the arrow keys go round the compass
    // A typed number counts once it is complete (Enter or leaving the box),
    // the arrow keys at each step.
    antennaAzimuth_->setKeyboardTracking(false);
    antennaAzimuth_->setSuffix(QStringLiteral("\u00B0"));
    azimuthLabel->setBuddy(antennaAzimuth_);

    auto* depthLabel = AddNamedLabel(*this, "lblAntennaDepth", QStringLiteral("Null de&pth:"));
    antennaDepth_ = new QDoubleSpinBox(this);
    antennaDepth_->setObjectName(QStringLiteral("spnAntennaDepth"));
    antennaDepth_->setAccessibleName(QStringLiteral("Null depth"));
    antennaDepth_->setToolTip(QStringLiteral("How deep the antenna's null is"));
    antennaDepth_->setDecimals(1);
    antennaDepth_->setRange(0.1, kDeepestNullDb);
    antennaDepth_->setSuffix(QStringLiteral(" dB"));
    antennaDepth_->setKeyboardTracking(false);
    depthLabel->setBuddy(antennaDepth_);

    for (QWidget* widget : std::initializer_list<QWidget*>{kindLabel, antennaKind_, azimuthLabel, antennaAzimuth_,
                                                           depthLabel, antennaDepth_}) {
        row->addWidget(widget);
    }
    row->addStretch();
    layout.addLayout(row);
    // The heading and the tables are built after this row, so the session's antenna has to be
    // shown without reaching OnAntennaChanged and through it Refresh. ShowAntenna blocks the
    // signals, and the connections follow only afterwards.
    ShowAntenna(session_.Antenna);
    connect(antennaKind_, &QComboBox::currentIndexChanged, this, &frmTonight::OnAntennaChanged);
    connect(antennaAzimuth_, &QSpinBox::valueChanged, this, &frmTonight::OnAntennaChanged);
    connect(antennaDepth_, &QDoubleSpinBox::valueChanged, this, &frmTonight::OnAntennaChanged);
}

void frmTonight::PlaceWindow() {
    const auto screen = platform_.ScreenSizeTwips();
    setFont(ControlFont(kControlFamily, kFontOfScreenHeight * screen.second));
    resize(ScreenFractionToPixels(*this, screen, kWindow).size());
    for (QTableWidget* table : {channelTable_, bandTable_}) {
        // Measured with the font set above, hence after setFont. The padding is the total for both
        // sides: a font 16 pixels high gives rows of 22.
        table->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + kRowPadding);
        // The header keeps the style's font unless told; its units must be
        // as large as the numbers under them.
        table->horizontalHeader()->setFont(font());
    }
}

// Returns Moment only while momentView_ holds a value, which lets CurrentInputs dereference it
// without a test of its own. With the moment button checked but no moment view, the answer is
// Night.
PredictionTime frmTonight::ChosenTime() const {
    if (optMoment_->isChecked() && momentView_) return PredictionTime::Moment;
    return optDay_->isChecked() ? PredictionTime::Day : PredictionTime::Night;
}

// Gathers what the lists depend on apart from the antenna. Refresh compares the result with the
// inputs last shown, so a value that changes without affecting the lists must not get in.
frmTonight::Inputs frmTonight::CurrentInputs() const {
    const PredictionTime time = ChosenTime();
    // The moment counts only for the moment's choice: the minutes of the
    // moment view leave the night's and the day's lists be.
    return {session_.CurrentFrequency,
            TonightSettings(session_, time, time == PredictionTime::Moment ? *momentView_ : 0)};
}

// Reads the antenna from the controls, not from the session. A list without a selection has index
// -1 and counts as its first kind, Omnidirectional; that kind returns a default antenna whatever
// the two boxes hold, so two omnidirectional antennas compare equal.
ListeningAntenna frmTonight::ChosenAntenna() const {
    const AntennaKind kind = kAntennaKinds[std::max(antennaKind_->currentIndex(), 0)];
    if (kind == AntennaKind::None) return {};
    return {kind, static_cast<double>(antennaAzimuth_->value()), antennaDepth_->value()};
}

// Puts an antenna into the three controls without telling anyone; the caller applies it. The kind
// must be in kAntennaKinds, whose order is also that of the list's entries.
void frmTonight::ShowAntenna(const ListeningAntenna& antenna) {
    // Each setter below would otherwise call OnAntennaChanged while the controls are a mixture of
    // the old antenna and the new one.
    const QSignalBlocker quietKind(antennaKind_), quietAzimuth(antennaAzimuth_), quietDepth(antennaDepth_);
    const auto* kind = std::find(std::begin(kAntennaKinds), std::end(kAntennaKinds), antenna.Kind);
    antennaKind_->setCurrentIndex(static_cast<int>(kind - std::begin(kAntennaKinds)));
    // A loop's null at 180 degrees is the one at 0: the box keeps 0 to 359.
    antennaAzimuth_->setValue(static_cast<int>(std::lround(antenna.Azimuth)) % 360);
    antennaDepth_->setValue(antenna.DepthDb);
    const bool directional = antenna.Kind != AntennaKind::None;
    antennaAzimuth_->setEnabled(directional);
    antennaDepth_->setEnabled(directional);
}

void frmTonight::OnAntennaChanged() {
    bestNullNote_->clear();  // it spoke of the antenna as it was
    // Reads the controls and writes them back, which enables or disables the two boxes for the new
    // kind. For Omnidirectional it also puts the default antenna's azimuth and depth into them.
    ShowAntenna(ChosenAntenna());
    ApplyAntenna();
}

// Takes the antenna from the controls, so a caller with an antenna of its own has to pass it to
// ShowAntenna first, as OnBestNull does.
void frmTonight::ApplyAntenna() {
    const ListeningAntenna antenna = ChosenAntenna();
    // The session gets the antenna before the replot, which is handed that session. With an
    // unchanged antenna the map is left alone.
    if (session_.Antenna != antenna) {
        session_.Antenna = antenna;
        replot_(session_, plotMap_, platform_, ReplotSteps{});
    }
    Refresh();
}

void frmTonight::Follow(std::optional<UtcTime> momentView) {
    const bool wasOn = momentView_.has_value();
    // Stored before the buttons change: their toggled signal runs Refresh at once, and ChosenTime
    // then reads this member.
    momentView_ = momentView;
    optMoment_->setEnabled(momentView.has_value());
    // The moment view turned on chooses its moment; turned off, the night.
    if (momentView && !wasOn) optMoment_->setChecked(true);
    if (!momentView && optMoment_->isChecked()) optNight_->setChecked(true);
    Refresh();
}

// May be called at any time after construction, and twice in a row at little cost, since the lists
// are compared with what is shown. Moving the map from 1000 to 1010 kHz predicts the channel anew
// and leaves the band as it is. Turning the antenna by one degree reweighs the channel's list but
// starts the band over.
void frmTonight::Refresh() {
    const Inputs now = CurrentInputs();
    heading_->setText(FromFileText(TonightHeading(session_, now.settings.Time, now.settings.Moment)));
    // Filled again each time because the ground can also be changed outside this window.
    ShowGroundChoices();
    const QString unit = session_.DistanceUnits == kMiles ? QStringLiteral("(mi)") : QStringLiteral("(km)");
    channelTable_->horizontalHeaderItem(3)->setText(QStringLiteral("Distance\n") + unit);
    const ListeningAntenna antenna = ChosenAntenna();
    if (!shownChannel_ || shownChannel_->frequency != now.frequency ||
        !SameSettings(shownChannel_->settings, now.settings)) {
        // Set before the two calls below, which read it: PredictShownChannel takes its frequency
        // and settings from here. The same holds for shownAntenna_, which ShowChannel
        // dereferences.
        shownChannel_ = now;
        bestNullNote_->clear();
        PredictShownChannel();
        shownAntenna_ = antenna;
        ShowChannel();
        SelectMapChannel();
    } else if (shownAntenna_ != antenna) {
        // The weights change, the received fields do not.
        shownAntenna_ = antenna;
        ShowChannel();
    }
    // The band's lists do not depend on the map's channel.
    if (!shownBand_ || !SameSettings(*shownBand_, now.settings) || bandAntenna_ != antenna) {
        // StartBand hands copies of these two to its thread, so they have to be current before the
        // call.
        shownBand_ = now.settings;
        bandAntenna_ = antenna;
        StartBand();
    }
}

// Fills channelReceived_ with the fields as they arrive, before any antenna. It runs on the
// window's thread, so the window does not respond until it returns.
void frmTonight::PredictShownChannel() {
    const auto result = PredictChannel(shownChannel_->frequency, shownChannel_->settings, channelReceived_);
    tabs_->setTabText(
        0,
        QStringLiteral("This &channel, %1 kHz").arg(QString::fromStdString(GeneralNumber(shownChannel_->frequency))));
    if (!result.ok) {
        // Both places are filled in one step, so a "%2" within the file name would stay as it is.
        channelNote_->setText(QStringLiteral("The channel file %1 cannot be read%2.")
                                  .arg(FromFileText(result.fileName),
                                       result.outOfMemory ? QStringLiteral(": out of memory") : QString()));
    } else if (channelReceived_.empty()) {
        channelNote_->setText(QStringLiteral("No station of this channel counts at this time."));
    }
    channelNote_->setVisible(!result.ok || channelReceived_.empty());
}

void frmTonight::ShowChannel() {
    // Filling the table drops the selection, and weighing or sorting can give the station another
    // row. Its FileOrder is therefore noted first and looked up again after the fill.
    const std::optional<size_t> selected = SelectedChannelRecord();
    // Each weighing starts from the received fields. Weighing the previous result again would add
    // the new antenna on top of the old one.
    channelRecords_ = channelReceived_;
    const bool directional = shownAntenna_->Kind != AntennaKind::None;
    if (directional) WeighByAntenna(channelRecords_, *shownAntenna_);
    channelTable_->setColumnHidden(kChannelAntennaColumn, !directional);
    const bool miles = session_.DistanceUnits == kMiles;
    std::vector<std::vector<Cell>> rows;
    rows.reserve(channelRecords_.size());
    std::vector<size_t> records;
    records.reserve(channelRecords_.size());
    for (const PredictedRecord& p : channelRecords_) {
        rows.push_back(ChannelCells(p, miles));
        records.push_back(p.FileOrder);
    }
    FillTable(*channelTable_, rows, records);
    if (selected) SelectChannelRecord(*selected);
}

// Finds the selected row's record through its first cell, the one FillTable marks; the row number
// would say nothing about the record once the table is sorted. Empty when no row is selected.
std::optional<size_t> frmTonight::SelectedChannelRecord() const {
    const QList<QTableWidgetItem*> selected = channelTable_->selectedItems();
    if (selected.isEmpty()) return std::nullopt;
    const QTableWidgetItem* call = channelTable_->item(selected.front()->row(), 0);
    if (!call) return std::nullopt;
    return static_cast<size_t>(call->data(kRecordRole).toULongLong());
}

// Searches the rows as they are sorted now. A record that is not in the table leaves the selection
// as it was.
void frmTonight::SelectChannelRecord(size_t fileOrder) {
    for (int row = 0; row < channelTable_->rowCount(); ++row) {
        if (channelTable_->item(row, 0)->data(kRecordRole).toULongLong() != fileOrder) continue;
        channelTable_->setCurrentCell(row, 0);
        channelTable_->scrollToItem(channelTable_->item(row, 0));
        return;
    }
}

// Searches for the antenna azimuth that favours the selected station, then sets, applies and
// describes it. The search works on the received fields, so its result does not depend on the
// azimuth in use.
void frmTonight::OnBestNull() {
    const std::optional<size_t> fileOrder = SelectedChannelRecord();
    // Without a selection the test fails for each record and the search ends at end(), so one
    // check below covers both no selection and a record not found.
    const auto target = std::find_if(channelReceived_.begin(), channelReceived_.end(),
                                     [&](const PredictedRecord& p) { return fileOrder && p.FileOrder == *fileOrder; });
    if (target == channelReceived_.end()) {
        bestNullNote_->setText(QStringLiteral("Choose a station in the channel's list first."));
        return;
    }
    const QString call = Words(target->Station.CallSign).text;
    const ListeningAntenna chosen = ChosenAntenna();
    // Omnidirectional has no null to turn: a loop is searched then.
    const AntennaKind kind = chosen.Kind == AntennaKind::None ? AntennaKind::Loop : chosen.Kind;
    // Taken from the box because an omnidirectional `chosen` carries only a default depth, while
    // the box has a value even when it is disabled.
    const double depth = antennaDepth_->value();
    const auto best =
        FindBestNull(channelReceived_, static_cast<size_t>(target - channelReceived_.begin()), kind, depth);
    if (!best) {
        bestNullNote_->setText(
            target->Predicted
                ? QStringLiteral("%1 is the only station predicted on this channel: no null can raise it.").arg(call)
                : QStringLiteral("%1 has no prediction at this time: no null can bring it in.").arg(call));
        return;
    }
    // ShowAntenna changes the controls silently and ApplyAntenna reads them back, so the session,
    // the map and both lists follow in a single pass.
    ShowAntenna({kind, best->Azimuth, depth});
    ApplyAntenna();
    // The new weights can move the station to another row, so it is selected again and scrolled
    // into view.
    SelectChannelRecord(target->FileOrder);
    const QString azimuth = QString::fromStdString(GeneralNumber(static_cast<float>(best->Azimuth))) + u'\u00B0';
    const QString where = kind == AntennaKind::Loop ? QStringLiteral("Loop null at ") + azimuth
                                                    : QStringLiteral("Cardioid toward ") + azimuth;
    QString gain = QStringLiteral("%1: %2 %3 dB over the rest")
                       .arg(where, call, QString::fromStdString(FixedDecimals(best->MarginDb, 1)));
    // `target` belongs to the unweighed list, so its margin is the one without an antenna. With
    // -3.1 dB there and 6.2 dB at the best null, the note reads 6.2 dB over the rest and 9.3 dB
    // better than without. A station without such a margin gets the first part alone.
    if (target->Margin) {
        gain += QStringLiteral(", %1 dB better than without")
                    .arg(QString::fromStdString(FixedDecimals(best->MarginDb - *target->Margin, 1)));
    }
    // Written last, since Refresh within ApplyAntenna clears the note when the channel's inputs
    // have changed.
    bestNullNote_->setText(gain);
}

void frmTonight::OnTune() {
    // The band's selected channel on its tab, the channel tab's own on the other.
    float kHz = shownChannel_->frequency;
    const int bandRow = bandTable_->currentRow();
    // The current row can be -1, for instance while the band's table is still empty; the channel
    // tab's frequency then stands.
    if (ShownTable() == bandTable_ && bandRow >= 0) kHz = bandTable_->item(bandRow, 0)->data(kSortRole).toFloat();
    TuneReceiver(session_.ReceiverPlace, kHz, *this,
                 [this](const std::string& message) { platform_.ShowMessage(message); });
}

void frmTonight::OnLog() {
    const std::optional<size_t> fileOrder = SelectedChannelRecord();
    const auto chosen = std::find_if(channelReceived_.begin(), channelReceived_.end(),
                                     [&](const PredictedRecord& p) { return fileOrder && p.FileOrder == *fileOrder; });
    if (ShownTable() != channelTable_ || chosen == channelReceived_.end()) {
        bestNullNote_->setText(QStringLiteral("Choose a station in the channel's list to log it."));
        return;
    }
    // The received record is passed, not the weighed copy, together with the frequency the list
    // was predicted for.
    logStation_(shownChannel_->frequency, chosen->Station, this);
}

// Only asks the threads to stop and does not wait for them. Each one sees its flag at its next
// progress call and gives up there.
void frmTonight::StopBands() {
    for (const auto& run : bandRuns_) run->stop = true;
}

// Begins a new computation of the band and abandons the one in progress. The old thread may go on
// for a while beside the new one, so several runs can be in bandRuns_ at once.
void frmTonight::StartBand() {
    StopBands();
    // Threads that have ended are let go; a stopped one ends after its
    // present channel, and is let go at a later start or with the window.
    std::erase_if(bandRuns_, [](const std::unique_ptr<BandRun>& run) {
        // The flag is the last thing a thread sets, so the join below returns almost at once and
        // does not hold up the window. Without the join, destroying the thread object would end
        // the program.
        if (!run->finished) return false;
        run->thread.join();
        return true;
    });
    // Tells the reports of this run from older ones still in the event queue. If run 3 is replaced
    // while a report of it is waiting, the number is 4 by the time the report arrives, and it is
    // dropped.
    const uint64_t generation = ++bandGeneration_;
    bandComputing_ = true;
    bandProgress_->setText(QStringLiteral("Computing the band..."));
    // The thread keeps a reference to its BandRun. Held by pointer, the object stays in place when
    // the vector grows or loses other runs.
    auto& run = *bandRuns_.emplace_back(std::make_unique<BandRun>());
    // Settings, antenna and generation are copied into the thread, because Refresh may change the
    // members while it computes. The thread touches no control itself; it only posts calls to the
    // window.
    run.thread = std::thread([this, generation, settings = *shownBand_, antenna = bandAntenna_, &run] {
        std::vector<ChannelReadResult> failures;
        // Shared so that the queued call keeps the list alive after the thread has ended, without
        // copying the lines into the call.
        auto lines = std::make_shared<std::vector<BandLine>>(PredictBand(
            settings, failures,
            [&](float frequency, int done, int channels) {
                // Returning false makes PredictBand give up, so this is where a stop takes effect.
                if (run.stop) return false;
                // Queued, so that the label is changed on the window's thread. The values are
                // captured by copy, since they are gone by the time the call runs.
                QMetaObject::invokeMethod(
                    this, [=, this] { OnBandProgress(generation, frequency, done, channels); }, Qt::QueuedConnection);
                return true;
            },
            [&antenna](std::vector<PredictedRecord>& rows) {
                if (antenna.Kind != AntennaKind::None) WeighByAntenna(rows, antenna);
            }));
        // A stopped run has only part of the band and reports nothing. The generation check in
        // OnBandDone is still needed, for a stop can come between this test and the delivery of
        // the call.
        if (!run.stop) {
            const int failed = static_cast<int>(failures.size());
            QMetaObject::invokeMethod(
                this, [=, this] { OnBandDone(generation, *lines, failed); }, Qt::QueuedConnection);
        }
        // Has to stay the last statement: StartBand takes it as the sign that joining costs no
        // wait.
        run.finished = true;
    });
}

void frmTonight::OnBandProgress(uint64_t generation, float frequency, int done, int channels) {
    // A late report of a replaced run would overwrite the progress of the present one.
    if (generation != bandGeneration_) return;
    bandProgress_->setText(QStringLiteral("Computing the band: %1 kHz, channel %2 of %3...")
                               .arg(QString::fromStdString(GeneralNumber(frequency)))
                               .arg(done + 1)
                               .arg(channels));
}

void frmTonight::OnBandDone(uint64_t generation, const std::vector<BandLine>& lines, int failures) {
    if (generation != bandGeneration_) return;
    // Cleared for the present run only, past the check above, so OnSaveCsv keeps refusing while a
    // newer run is at work.
    bandComputing_ = false;
    // Copied, because the list goes away with the queued call; ShowBand and OnSaveCsv read this
    // member later.
    bandLines_ = lines;
    QString text = QStringLiteral("%1 channels with a station file").arg(lines.size());
    if (failures > 0) text += QStringLiteral("; %1 channel files could not be read").arg(failures);
    bandProgress_->setText(text + QStringLiteral(". Double-click a channel, or press Enter on it, to map it."));
    ShowBand();
    // Follows ShowBand, whose fill drops the selection. The signal comes last, when the table and
    // its selection are complete.
    SelectMapChannel();
    emit BandShown();
}

void frmTonight::ShowBand() {
    std::vector<std::vector<Cell>> rows;
    rows.reserve(bandLines_.size());
    for (const BandLine& line : bandLines_) rows.push_back(BandCells(line));
    FillTable(*bandTable_, rows);
}

// Selects the map's channel in the band's table. While the table is empty it does nothing, which
// is why OnBandDone calls it again after the fill; a channel the band does not list leaves the
// selection alone.
void frmTonight::SelectMapChannel() {
    for (int row = 0; row < bandTable_->rowCount(); ++row) {
        // An exact comparison is enough: a float widened to a double for the cell comes back as
        // the same float.
        if (bandTable_->item(row, 0)->data(kSortRole).toFloat() != session_.CurrentFrequency) continue;
        bandTable_->setCurrentCell(row, 0);
        bandTable_->scrollToItem(bandTable_->item(row, 0));
        return;
    }
}

void frmTonight::ShowGroundChoices() {
    const QSignalBlocker quiet(ground_);
    ground_->clear();
    // Added in the order of kGroundChoices, so that an entry's index is also its index in that
    // array. GroundChoiceIndex and OnGroundChosen both count on it.
    for (size_t i = 0; i < std::size(kGroundChoices); ++i) {
        ground_->addItem(FromFileText(GroundText(kGroundChoices[i])));
    }
    const auto index = GroundChoiceIndex(session_.GroundConductivity);
    // A typed ground (from Options) is shown as the last choice.
    if (!index) ground_->addItem(FromFileText("Typed, " + GroundText(session_.GroundConductivity)));
    ground_->setCurrentIndex(index ? *index : ground_->count() - 1);
}

void frmTonight::OnGroundChosen(int index) {
    // The index just past the array is the typed ground. It is listed only while it is in use, so
    // choosing it changes nothing.
    if (index < 0 || index >= static_cast<int>(std::size(kGroundChoices))) return;
    if (session_.GroundConductivity == kGroundChoices[index]) return;
    session_.GroundConductivity = kGroundChoices[index];
    // The map draws with the ground too (the day reach); its replot brings
    // this window up to date, and so does Refresh where nothing replots.
    replot_(session_, plotMap_, platform_, ReplotSteps{});
    Refresh();
}

void frmTonight::PlotBandRow(int row) {
    const QTableWidgetItem* item = bandTable_->item(row, 0);
    // Tested because a row may have no item and the window may have been given no way to plot.
    if (!item || !plotChannel_) return;
    plotChannel_(item->data(kSortRole).toFloat());
}

bool frmTonight::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bandTable_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The main key and the one on the keypad have different codes. Returning true keeps the
        // key from the table; without a current row it goes on as usual.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && bandTable_->currentRow() >= 0) {
            PlotBandRow(bandTable_->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmTonight::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // With WA_DeleteOnClose set, closing also destroys the window, so nothing may use it after
        // this.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The channel's page is added first in BuildControls and so has index 0; a tab put before it would
// break this test.
QTableWidget* frmTonight::ShownTable() const { return tabs_->currentIndex() == 0 ? channelTable_ : bandTable_; }

// Copies the shown tab's table as lines of tab-separated cells under a header line. Sorting
// rearranges the rows themselves, so going through them by number gives the order on the screen.
void frmTonight::OnCopy() {
    const QTableWidget& table = *ShownTable();
    QString text;
    // The columns shown, as they are shown.
    std::vector<int> columns;
    for (int column = 0; column < table.columnCount(); ++column) {
        if (!table.isColumnHidden(column)) columns.push_back(column);
    }
    for (const int column : columns) {
        if (column != columns.front()) text += u'\t';
        // Captions such as "Sky 50 %" have their unit on a second line; a blank in place of the
        // break keeps the header to one line of text.
        text += table.horizontalHeaderItem(column)->text().replace(u'\n', u' ');
    }
    text += u'\n';
    for (int row = 0; row < table.rowCount(); ++row) {
        for (const int column : columns) {
            if (column != columns.front()) text += u'\t';
            if (const QTableWidgetItem* item = table.item(row, column)) text += item->text();
        }
        text += u'\n';
    }
    platform_.CopyToClipboard(ToFileText(text));
}

void frmTonight::OnSaveCsv() {
    const bool band = ShownTable() == bandTable_;
    // Until the run ends, bandLines_ is still empty or holds the lines of an earlier run, possibly
    // for another time or antenna than the file's name would say.
    if (band && bandComputing_) {
        platform_.ShowMessage("The band is still being computed. Save it once its table is complete.");
        return;
    }
    // Serves both tabs, since Refresh brings the two lists to the same time.
    const PredictionTime time = shownBand_->Time;
    // Built from the records and not from the table's cells, so sorting by a header does not alter
    // the file. The weighed list is used for the channel, with the antenna's column only when
    // there is such an antenna.
    const std::string csv =
        band ? PredictionCsv(BandPredictionTable(bandLines_))
             : PredictionCsv(ChannelPredictionTable(channelRecords_, shownAntenna_->Kind != AntennaKind::None));
    std::string what = band ? "band" : GeneralNumber(shownChannel_->frequency);
    // A list weighed by an antenna is named for it, apart from the
    // omnidirectional one.
    const ListeningAntenna& antenna = band ? bandAntenna_ : *shownAntenna_;
    // For 1000 kHz with a loop at 45 degrees by night, the name becomes "predict-1000-", the
    // kind's name, then "-45-night.csv". The depth is not part of it, so two depths at one azimuth
    // suggest the same name.
    if (antenna.Kind != AntennaKind::None) {
        what +=
            std::string("-") + AntennaKindName(antenna.Kind) + "-" + GeneralNumber(static_cast<float>(antenna.Azimuth));
    }
    const std::string name = TonightCsvName(what, time);
    std::string path;
    if (!platform_.ChooseFileToSave("Save the predictions", name, "CSV files (*.csv)", path)) return;
    // An empty answer means the file was written; otherwise it is the reason shown to the user.
    const std::string failure = WriteWholeFile(path, csv);
    if (!failure.empty()) platform_.ShowMessage("The CSV file was not saved: " + failure);
}

}  // namespace corvex
