#pragma once
// The start-up window's "Import FCC data...": the user lists the sources
// (zip files, folders of .dat files or of per-table zips; each table is read
// from the first that has it), the import runs on a thread of its own with a
// progress bar naming the table read and a Cancel, and its summary is shown
// at the end. A failure or a Cancel leaves the data folder as it was.

#include <QDialog>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace corvex {

class Platform;
struct FccImportResult;

class frmImport : public QDialog {
    Q_OBJECT

public:
    // Imports into `dataFolder`; `imported` is called once new data is in
    // place there.
    frmImport(Platform& platform, std::string dataFolder, std::function<void()> imported, QWidget* parent = nullptr);
    ~frmImport() override;

    // True while an import runs.
    bool Running() const { return running_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void OnAddZip();
    void OnAddFolder();
    void OnRemove();
    void OnImport();
    void OnCancel();
    void AddSource(const std::string& path);
    void UpdateButtons();
    void ShowTable(const std::string& table, int index, int perMille);
    void OnLastWord();
    void OnFinished(const FccImportResult& result, const std::string& progress);

    Platform& platform_;
    const std::string dataFolder_;
    std::function<void()> imported_;
    std::vector<std::string> sources_;

    QListWidget* lstSources_;
    QPushButton* cmdRemove_;
    QPushButton* cmdImport_;
    QPushButton* cmdCancel_;
    QLabel* lblTable_;
    QProgressBar* barTable_;
    QPlainTextEdit* txtSummary_;

    bool running_ = false;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    // The last word before the new folder takes the data folder's place:
    // the worker waits for the window's thread to answer, so that a Cancel
    // pressed before then always counts.
    enum class Answer { None, Pending, Go, Stop };
    std::mutex answerMutex_;
    std::condition_variable answered_;
    Answer answer_ = Answer::None;
};

}  // namespace corvex
