/*
 * Shows the log as a table rebuilt from entries_, the copy of the log in memory: Reload reads it
 * and works out the totals, ShowRows filters it and lays out the rows. Each row keeps its entry's
 * Id in the UTC item, so EntryOfRow finds the entry again however the rows are sorted or filtered.
 * An edited note or QSL mark goes through OnItemChanged to the stored log, and a queued Reload
 * then refreshes the window. OnDelete asks first and reloads directly. Both record a success in
 * changed_, for whoever opened the window.
 */
#include "dxlog/qt/frmLog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>
#include <optional>

#include "dxlog/DxLog.h"
#include "foundation/NumberForms.h"
#include "foundation/Session.h"
#include "platform/Platform.h"
#include "platform/qt/QtText.h"
#include "widgets/QtControls.h"

namespace corvex {

namespace {

// The window's size on the screen, twips.
constexpr double kWindowWideTwips = 15000;
constexpr double kWindowHighTwips = 8000;

// The row's entry, in the first column's item.
constexpr int kIdRole = Qt::UserRole + 1;
// The number a column sorts by.
constexpr int kSortRole = Qt::UserRole + 2;

// The columns in screen order. kColumns stays last because it counts them and sizes both the table
// and kHeadings; a new column goes before it, with its heading at the same place.
enum Column { kUtc, kFrequency, kCall, kCity, kState, kCountry, kHours, kDistance, kAim, kE50, kQsl, kNote, kColumns };

// Paired with Column by position. Too few headings would still compile and leave null pointers at
// the end.
const char* const kHeadings[kColumns] = {"UTC",   "kHz", "Call",  "City", "State", "Country",
                                         "Hours", "km",  "Aim °", "E50",  "QSL",   "Note"};

// An item that sorts by its number (an empty E50 below every other), text
// items by their text.
class LogItem : public QTableWidgetItem {
public:
    // Items start out read-only; ShowRows afterwards gives the QSL item its check box and the note
    // item its editing.
    explicit LogItem(const QString& text, std::optional<double> number = std::nullopt) : QTableWidgetItem(text) {
        if (number) setData(kSortRole, *number);
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    // Sorting calls this for the cells of one column. Ascending, E50 cells of 54.20, none and
    // 48.10 come out as none, 48.10, 54.20. Two cells without a number fall through to the text
    // comparison, where two empty ones are equal, so the order stays consistent.
    bool operator<(const QTableWidgetItem& other) const override {
        const QVariant mine = data(kSortRole), theirs = other.data(kSortRole);
        if (mine.isValid() || theirs.isValid()) {
            if (!mine.isValid()) return theirs.isValid();
            if (!theirs.isValid()) return false;
            return mine.toDouble() < theirs.toDouble();
        }
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

QString Utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// Builds the controls, connects them and only then loads the log, so an unreadable log brings up
// its message before the window is shown.
frmLog::frmLog(const Session& session, Platform& platform, QWidget* parent)
    : QDialog(parent), session_(session), platform_(platform) {
    setWindowTitle(QStringLiteral("Corvex - Log"));
    const QFont font = ControlFont(kControlFamily, 9);

    auto* lblSearch = AddNamedLabel(*this, "lblSearch", QStringLiteral("&Search:"));
    txtSearch_ = new QLineEdit(this);
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    txtSearch_->setToolTip(QStringLiteral("Shows the entries whose call, city, state, country or note has this text"));
    lblSearch->setBuddy(txtSearch_);

    tblLog_ = new QTableWidget(0, kColumns, this);
    tblLog_->setObjectName(QStringLiteral("tblLog"));
    tblLog_->setAccessibleName(QStringLiteral("Log entries"));
    QStringList headings;
    for (const char* heading : kHeadings) headings << QString::fromUtf8(heading);
    tblLog_->setHorizontalHeaderLabels(headings);
    tblLog_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblLog_->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers act only on items flagged editable, which are the notes; typing on a selected
    // note cell starts editing it.
    tblLog_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    tblLog_->verticalHeader()->hide();
    tblLog_->horizontalHeader()->setStretchLastSection(true);
    tblLog_->setSortingEnabled(true);
    // Sets the sort indicator that ShowRows reads back at each rebuild, so the window opens with
    // the oldest entry first.
    tblLog_->sortByColumn(kUtc, Qt::AscendingOrder);

    lblTotals_ = AddNamedLabel(*this, "lblTotals", QString());
    lblMissing_ = AddNamedLabel(*this, "lblMissing", QString());
    lblMissing_->setWordWrap(true);
    cmdDelete_ = AddNamedButton(*this, "cmdDelete", QStringLiteral("Delete"));
    QPushButton* cmdClose = AddNamedButton(*this, "cmdClose", QStringLiteral("Close"));
    cmdDelete_->setToolTip(QStringLiteral("Deletes the selected entry, after asking (Delete key)"));
    cmdDelete_->setShortcut(QKeySequence::Delete);
    for (QWidget* control : std::initializer_list<QWidget*>{lblSearch, txtSearch_, tblLog_, lblTotals_, lblMissing_,
                                                            cmdDelete_, cmdClose}) {
        control->setFont(font);
    }
    // Enter in the search box does not close the window.
    cmdDelete_->setAutoDefault(false);
    cmdClose->setAutoDefault(false);

    auto* search = new QHBoxLayout;
    search->addWidget(lblSearch);
    search->addWidget(txtSearch_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDelete_);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(tblLog_, 1);
    layout->addWidget(lblTotals_);
    layout->addWidget(lblMissing_);
    layout->addLayout(buttons);
    setTabOrder(txtSearch_, tblLog_);
    setTabOrder(tblLog_, cmdDelete_);
    setTabOrder(cmdDelete_, cmdClose);

    // Searching filters the entries already in memory; the log is not read again for each letter
    // typed.
    connect(txtSearch_, &QLineEdit::textChanged, this, &frmLog::ShowRows);
    connect(tblLog_, &QTableWidget::itemChanged, this, &frmLog::OnItemChanged);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmLog::OnDelete);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    resize(TwipsToPixels(*this, kWindowWideTwips, kWindowHighTwips));
    Reload();
    txtSearch_->setFocus();
}

// Replaces the contents of entries_, so a pointer from EntryOfRow must not be used after this
// call.
void frmLog::Reload() {
    const LogResult read = ReadLog(entries_);
    readable_ = read.ok;
    if (!read.ok) {
        platform_.ShowMessage(read.problem + ".");
        lblTotals_->setText(FromFileText(read.problem));
        lblMissing_->clear();
    } else {
        lblTotals_->setText(Utf8(TotalsText(TotalsOf(entries_))));
        const std::vector<std::string> missing = StatesNotLogged(session_, entries_);
        // With NY and ON missing, the label reads "Not in the log yet (2): NY ON".
        std::string text = missing.empty() ? "Every state and province of the city list is in the log."
                                           : "Not in the log yet (" + std::to_string(missing.size()) + "):";
        for (const std::string& state : missing) text += " " + state;
        lblMissing_->setText(FromFileText(text));
    }
    // An unreadable log can be neither searched nor edited; ShowRows uses readable_ to turn off
    // the Delete button as well.
    txtSearch_->setEnabled(readable_);
    tblLog_->setEnabled(readable_);
    ShowRows();
}

void frmLog::ShowRows() {
    // Filling cells emits itemChanged, which would run OnItemChanged for values the user never
    // touched. Only the table's own signals are blocked, so its model still updates the view.
    const QSignalBlocker quiet(tblLog_);
    // The user's chosen sorting is noted before the rebuild and applied again at the end.
    const int sortColumn = tblLog_->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder order = tblLog_->horizontalHeader()->sortIndicatorOrder();
    // With sorting on, setting an item in the sort column could move the row at once, and the
    // remaining cells would land in another entry's row.
    tblLog_->setSortingEnabled(false);
    tblLog_->setRowCount(0);
    const std::string search = txtSearch_->text().toStdString();
    for (const LogEntry& e : entries_) {
        if (!EntryMatches(e, search)) continue;
        const int row = tblLog_->rowCount();
        tblLog_->insertRow(row);
        auto* utc = new LogItem(QString::fromLatin1(LogMomentText(e.Utc)), static_cast<double>(e.Utc));
        // The only link from a row back to its entry. Row numbers will not do, since they change
        // with sorting and the search.
        utc->setData(kIdRole, static_cast<qlonglong>(e.Id));
        tblLog_->setItem(row, kUtc, utc);
        tblLog_->setItem(row, kFrequency,
                         new LogItem(QString::fromLatin1(GeneralNumber(e.FrequencyKhz)), e.FrequencyKhz));
        tblLog_->setItem(row, kCall, new LogItem(Utf8(e.Call)));
        tblLog_->setItem(row, kCity, new LogItem(Utf8(e.City)));
        tblLog_->setItem(row, kState, new LogItem(Utf8(e.State)));
        tblLog_->setItem(row, kCountry, new LogItem(Utf8(e.Country)));
        tblLog_->setItem(row, kHours, new LogItem(Utf8(e.Hours)));
        // Sorted by the unrounded number: as text, "12.0" would come before "9.5".
        tblLog_->setItem(row, kDistance,
                         new LogItem(QString::fromLatin1(FixedDecimals(e.DistanceKm, 1)), e.DistanceKm));
        tblLog_->setItem(row, kAim, new LogItem(QString::fromLatin1(FixedDecimals(e.AimDeg, 1)), e.AimDeg));
        // An absent E50 passes on as no number, which puts the cell below the others in ascending
        // order.
        tblLog_->setItem(row, kE50, new LogItem(QString::fromLatin1(E50Text(e.E50)), e.E50));
        // The cell has no text, so 1 or 0 stands in as its sort number and groups the entries with
        // a reply together.
        auto* qsl = new LogItem(QString(), e.Qsl ? 1.0 : 0.0);
        qsl->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        qsl->setCheckState(e.Qsl ? Qt::Checked : Qt::Unchecked);
        qsl->setToolTip(QStringLiteral("A reply (QSL) was received"));
        tblLog_->setItem(row, kQsl, qsl);
        auto* note = new LogItem(Utf8(e.Note));
        note->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        tblLog_->setItem(row, kNote, note);
    }
    tblLog_->setSortingEnabled(true);
    tblLog_->sortByColumn(sortColumn, order);
    tblLog_->resizeColumnsToContents();
    // Off when the search matches nothing, as there is then no row to delete.
    cmdDelete_->setEnabled(readable_ && tblLog_->rowCount() > 0);
}

// Null for row -1, which the table gives when no cell is current, and for an Id no longer in
// entries_. The result points into entries_ and lasts until the next Reload.
LogEntry* frmLog::EntryOfRow(int row) {
    const QTableWidgetItem* first = row >= 0 ? tblLog_->item(row, kUtc) : nullptr;
    if (!first) return nullptr;
    const auto id = first->data(kIdRole).toLongLong();
    for (LogEntry& e : entries_) {
        if (e.Id == id) return &e;
    }
    return nullptr;
}

// Handles edits made in the table. The change is made on a copy and stored first, so when storing
// fails entries_ still has the old value and the reload puts it back on the screen.
void frmLog::OnItemChanged(QTableWidgetItem* item) {
    LogEntry* entry = item ? EntryOfRow(item->row()) : nullptr;
    if (!entry || (item->column() != kNote && item->column() != kQsl)) return;
    LogEntry changed = *entry;
    if (item->column() == kNote) {
        changed.Note = item->text().toStdString();
    } else {
        changed.Qsl = item->checkState() == Qt::Checked;
    }
    // Closing the editor with the same text, for example, neither writes to the log nor reloads
    // it.
    if (changed == *entry) return;
    const LogResult stored = UpdateLogEntry(changed);
    if (stored.ok) {
        // Kept here at once: the next change (the QSL mark after the note)
        // starts from this one.
        *entry = changed;
        changed_ = true;
    } else {
        platform_.ShowMessage("The change was not kept: " + stored.problem + ".");
    }
    // Not while the table is inside the change of its own item.
    QMetaObject::invokeMethod(this, &frmLog::Reload, Qt::QueuedConnection);
}

// The entry is that of the current row, looked up before the question, and its Id is used before
// Reload replaces entries_.
void frmLog::OnDelete() {
    const LogEntry* entry = EntryOfRow(tblLog_->currentRow());
    if (!entry) {
        platform_.ShowMessage("Choose the entry to delete in the list first.");
        return;
    }
    if (!platform_.Confirm("Delete " + entry->Call + " on " + GeneralNumber(entry->FrequencyKhz) + " kHz at " +
                           LogMomentText(entry->Utc) + " from the log?")) {
        return;
    }
    const LogResult deleted = DeleteLogEntry(entry->Id);
    if (!deleted.ok) platform_.ShowMessage("Nothing was deleted: " + deleted.problem + ".");
    // Keeps an earlier success: a failed deletion does not clear the mark of a change already
    // stored.
    changed_ = changed_ || deleted.ok;
    // Done after a failure too, so the table shows what the log holds now.
    Reload();
}

}  // namespace corvex
