/*
 * Lets the user gather source paths and runs the import of them on a worker thread while the
 * dialog stays responsive. The worker touches no widget: progress, the question before the data is
 * replaced, and the result are posted to the dialog's thread as queued calls. Cancelling goes the
 * other way through cancel_, which the import asks for. Before replacing the data the worker
 * blocks until OnLastWord has set answer_ under answerMutex_. OnFinished joins the worker and
 * makes the dialog ready for another run.
 */
#include "shell/qt/frmImport.h"

#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <sstream>
#include <utility>

#include "datafiles/FccImport.h"
#include "platform/Platform.h"
#include "platform/qt/QtText.h"
#include "widgets/QtControls.h"

namespace corvex {

namespace {

constexpr int kBarSteps = 1000;

// Paths are kept as the bytes the file system uses and decoded only for display; the import gets
// the undecoded ones.
QString PathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace

frmImport::frmImport(Platform& platform, std::string dataFolder, std::function<void()> imported, QWidget* parent)
    : QDialog(parent), platform_(platform), dataFolder_(std::move(dataFolder)), imported_(std::move(imported)) {
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Import FCC data"));
    setModal(true);
    setFont(ControlFont(kControlFamily, 9));

    auto* layout = new QVBoxLayout(this);
    QLabel* lblSources = AddNamedLabel(
        *this, "lblSources",
        QStringLiteral("The FCC's AM tables, as downloaded: the LMS dump or all-cdbs-files.zip, a folder of the "
                       "per-table zips, or a folder of .dat files. Each table is read from the first source "
                       "that has it, so a second source (am_towers.zip) can add what the first lacks."));
    lblSources->setWordWrap(true);
    layout->addWidget(lblSources);

    lstSources_ = new QListWidget(this);
    lstSources_->setObjectName(QStringLiteral("lstSources"));
    lstSources_->setAccessibleName(QStringLiteral("Sources"));
    lstSources_->setMinimumHeight(80);
    layout->addWidget(lstSources_);

    auto* sourceButtons = new QHBoxLayout;
    QPushButton* cmdAddZip = AddNamedButton(*this, "cmdAddZip", QStringLiteral("Add zip file..."));
    QPushButton* cmdAddFolder = AddNamedButton(*this, "cmdAddFolder", QStringLiteral("Add folder..."));
    cmdRemove_ = AddNamedButton(*this, "cmdRemoveSource", QStringLiteral("Remove"));
    for (QPushButton* button : {cmdAddZip, cmdAddFolder, cmdRemove_}) sourceButtons->addWidget(button);
    sourceButtons->addStretch();
    layout->addLayout(sourceButtons);

    lblTable_ = AddNamedLabel(*this, "lblTable", QStringLiteral("Into the data folder ") + PathText(dataFolder_));
    lblTable_->setWordWrap(true);
    layout->addWidget(lblTable_);
    barTable_ = new QProgressBar(this);
    barTable_->setObjectName(QStringLiteral("barTable"));
    barTable_->setAccessibleName(QStringLiteral("Table read"));
    barTable_->setRange(0, kBarSteps);
    barTable_->setValue(0);
    layout->addWidget(barTable_);

    txtSummary_ = new QPlainTextEdit(this);
    txtSummary_->setObjectName(QStringLiteral("txtSummary"));
    txtSummary_->setAccessibleName(QStringLiteral("Summary"));
    txtSummary_->setReadOnly(true);
    txtSummary_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtSummary_->setMinimumSize(560, 220);
    layout->addWidget(txtSummary_);

    auto* endButtons = new QHBoxLayout;
    endButtons->addStretch();
    cmdImport_ = AddNamedButton(*this, "cmdStartImport", QStringLiteral("Import"));
    cmdCancel_ = AddNamedButton(*this, "cmdCancelImport", QStringLiteral("Close"));
    endButtons->addWidget(cmdImport_);
    endButtons->addWidget(cmdCancel_);
    layout->addLayout(endButtons);
    // Enter must never start an import the user did not ask for.
    for (QPushButton* button : findChildren<QPushButton*>()) button->setAutoDefault(false);

    connect(cmdAddZip, &QPushButton::clicked, this, &frmImport::OnAddZip);
    connect(cmdAddFolder, &QPushButton::clicked, this, &frmImport::OnAddFolder);
    connect(cmdRemove_, &QPushButton::clicked, this, &frmImport::OnRemove);
    connect(cmdImport_, &QPushButton::clicked, this, &frmImport::OnImport);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmImport::OnCancel);
    // Remove depends on a selected row, so each change of the selection sets the buttons again.
    connect(lstSources_, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    UpdateButtons();
}

// The worker uses this object, so it must have ended before the members go. A worker already
// waiting in mayReplace would wait for an answer this thread can no longer give from its event
// loop, so it is told to stop and woken before the join.
frmImport::~frmImport() {
    cancel_ = true;
    {
        std::lock_guard<std::mutex> lock(answerMutex_);
        if (answer_ == Answer::Pending) answer_ = Answer::Stop;
    }
    answered_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void frmImport::OnAddZip() {
    std::string path;
    if (platform_.ChooseFile("Import FCC data: a zip file", "Zip archives (*.zip *.ZIP);;All files (*)", path)) {
        AddSource(path);
    }
}

void frmImport::OnAddFolder() {
    std::string path;
    if (platform_.ChooseFolder("Import FCC data: a folder of .dat files or of per-table zips", path)) AddSource(path);
}

// Keeps sources_ and the rows of the list in step, so that a row number is also an index into
// sources_; OnRemove relies on this. The order matters too, since a table is read from the first
// source that has it. A path already listed changes nothing.
void frmImport::AddSource(const std::string& path) {
    for (const std::string& source : sources_) {
        if (source == path) return;
    }
    sources_.push_back(path);
    lstSources_->addItem(PathText(path));
    lstSources_->setCurrentRow(lstSources_->count() - 1);
    UpdateButtons();
}

void frmImport::OnRemove() {
    const int row = lstSources_->currentRow();
    if (row < 0 || row >= static_cast<int>(sources_.size())) return;
    // sources_ shrinks first, because taking the item can change the current row and so run
    // UpdateButtons, which reads sources_.
    sources_.erase(sources_.begin() + row);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete lstSources_->takeItem(row);
    UpdateButtons();
}

// First switches all buttons but Cancel by running_, then narrows Remove and Import by their own
// conditions; the other order would undo the narrowing. Whether Cancel is enabled is left alone,
// because OnCancel and OnLastWord disable it during a run and a call here must not bring it back.
void frmImport::UpdateButtons() {
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button != cmdCancel_) button->setEnabled(!running_);
    }
    lstSources_->setEnabled(!running_);
    cmdRemove_->setEnabled(!running_ && lstSources_->currentRow() >= 0);
    cmdImport_->setEnabled(!running_ && !sources_.empty());
    cmdCancel_->setText(running_ ? QStringLiteral("Cancel") : QStringLiteral("Close"));
}

void frmImport::OnImport() {
    if (running_ || sources_.empty()) return;
    // Assigning to a std::thread that is still joinable ends the program, so an earlier worker is
    // joined first.
    if (worker_.joinable()) worker_.join();
    running_ = true;
    cancel_ = false;
    // Set without the mutex, which is possible only because no worker is running at this point.
    answer_ = Answer::None;
    cmdCancel_->setEnabled(true);
    UpdateButtons();
    txtSummary_->clear();
    barTable_->setValue(0);
    lblTable_->setText(QStringLiteral("Looking for the tables..."));

    FccImportOptions options;
    options.from = sources_;
    options.out = dataFolder_;
    // The bar moves in steps of a thousandth, so that the window is not
    // flooded by a large table's reads.
    options.onRead = [this, shown = -1, shownTable = -1](const std::string& table, int index, uint64_t bytes,
                                                         uint64_t total) mutable {
        // 3,000,000 of 40,000,000 bytes give 75 of 1000. A total of 0 counts as fully read, which
        // also avoids dividing by it.
        const int perMille = total > 0 ? static_cast<int>(bytes * kBarSteps / total) : kBarSteps;
        // The table is compared as well, since a new table can start at the same step at which the
        // last one was shown.
        if (index == shownTable && perMille == shown) return;
        shown = perMille;
        shownTable = index;
        // The values are copied into the queued call, because `table` is only a reference and the
        // call runs later on the dialog's thread.
        QMetaObject::invokeMethod(
            this, [this, table, index, perMille] { ShowTable(table, index, perMille); }, Qt::QueuedConnection);
    };
    options.cancelled = [this] { return cancel_.load(); };
    options.mayReplace = [this] {
        std::unique_lock<std::mutex> lock(answerMutex_);
        // Pending is set before the call is posted and under the mutex, so OnLastWord cannot run
        // and find no question. The wait releases the mutex, which lets OnLastWord take it, and
        // its condition guards against waking without an answer.
        answer_ = Answer::Pending;
        QMetaObject::invokeMethod(
            this, [this] { OnLastWord(); }, Qt::QueuedConnection);
        answered_.wait(lock, [this] { return answer_ != Answer::Pending; });
        return answer_ == Answer::Go;
    };
    // The worker owns its options, with a copy of the source list. The progress text is gathered
    // in a stream of its own and reaches the dialog in one piece with the result.
    worker_ = std::thread([this, options = std::move(options)] {
        std::ostringstream progress;
        const FccImportResult result = ImportFccData(options, progress);
        QMetaObject::invokeMethod(
            this, [this, result, text = progress.str()] { OnFinished(result, text); }, Qt::QueuedConnection);
    });
}

void frmImport::ShowTable(const std::string& table, int index, int perMille) {
    if (!running_) return;
    // The index counts from 0, so index 0 is shown as table 1.
    lblTable_->setText(
        QStringLiteral("Reading %1 (table %2 of %3)").arg(FromFileText(table)).arg(index + 1).arg(kFccImportTables));
    barTable_->setValue(perMille);
}

void frmImport::OnLastWord() {
    {
        std::lock_guard<std::mutex> lock(answerMutex_);
        if (answer_ != Answer::Pending) return;
        // Cancel clicks are handled on this same thread, so a click comes either before this
        // decision and stops the import, or finds the button disabled.
        answer_ = cancel_ ? Answer::Stop : Answer::Go;
        if (answer_ == Answer::Go) {
            // From here on the new folder goes in whatever happens.
            cmdCancel_->setEnabled(false);
            lblTable_->setText(QStringLiteral("Putting the new station data in place..."));
            barTable_->setValue(kBarSteps);
        }
    }
    // Notified after the mutex is released, so the woken worker need not wait for it again.
    answered_.notify_all();
}

void frmImport::OnCancel() {
    if (!running_) {
        close();
        return;
    }
    // Only asks the import to stop and does not wait for it. The dialog stays in its running state
    // until OnFinished arrives.
    cancel_ = true;
    cmdCancel_->setEnabled(false);
    lblTable_->setText(QStringLiteral("Cancelling..."));
}

void frmImport::OnFinished(const FccImportResult& result, const std::string& progress) {
    // Posting this call was the worker's last act, so the join takes hardly any time.
    if (worker_.joinable()) worker_.join();
    running_ = false;
    // Needed on its own, since UpdateButtons does not enable this button again after a cancel or
    // the last word.
    cmdCancel_->setEnabled(true);
    UpdateButtons();
    QString text = FromFileText(progress);
    if (result.ok) {
        lblTable_->setText(QStringLiteral("Imported into ") + PathText(dataFolder_));
        barTable_->setValue(kBarSteps);
        txtSummary_->setPlainText(text);
        // Called last, when the dialog already shows the result and no longer counts as running;
        // it may be empty.
        if (imported_) imported_();
        return;
    }
    barTable_->setValue(0);
    const QString error = FromFileText(result.error);
    lblTable_->setText(result.cancelled ? QStringLiteral("Cancelled: the data folder is unchanged.")
                                        : QStringLiteral("The import failed: the data folder is unchanged."));
    // A line feed goes between the progress text and the error only where there is text that does
    // not already end in one.
    txtSummary_->setPlainText(text + (text.isEmpty() || text.endsWith('\n') ? "" : "\n") + error);
    // A cancelled run gets no message box, as the user asked for it.
    if (!result.cancelled) platform_.ShowMessage("The import failed: " + result.error);
}

void frmImport::closeEvent(QCloseEvent* event) {
    // While an import runs the window stays: Cancel first, then Close.
    if (running_) {
        OnCancel();
        // Without this the window would close while the worker still runs.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape comes here without passing through closeEvent, so a running import needs the same guard
// again.
void frmImport::reject() {
    if (running_) {
        OnCancel();
        return;
    }
    QDialog::reject();
}

}  // namespace corvex
