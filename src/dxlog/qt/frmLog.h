#pragma once
// The Log window: the entries of the log as a sortable table with a search
// box, the note and QSL mark edited in place, an entry deleted after a
// question, and the totals with the states and provinces still to hear.

#include <QDialog>
#include <vector>

#include "datafiles/LogDatabase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace corvex {

struct Session;
class Platform;

class frmLog : public QDialog {
    Q_OBJECT

public:
    frmLog(const Session& session, Platform& platform, QWidget* parent = nullptr);

    // Whether an entry was changed or deleted while the window was open.
    bool LogChanged() const { return changed_; }

private:
    // The log read again and shown.
    void Reload();
    void ShowRows();
    void OnItemChanged(QTableWidgetItem* item);
    void OnDelete();
    LogEntry* EntryOfRow(int row);

    const Session& session_;
    Platform& platform_;
    QLineEdit* txtSearch_;
    QTableWidget* tblLog_;
    QLabel* lblTotals_;
    QLabel* lblMissing_;
    QPushButton* cmdDelete_;
    std::vector<LogEntry> entries_;
    bool readable_ = true;
    bool changed_ = false;
};

}  // namespace corvex
