#pragma once
// The short dialog that logs a station heard: its note and its moment (now,
// UTC, unless changed); Enter logs it.

#include <QDialog>

#include "dxlog/DxLog.h"

class QLineEdit;

namespace corvex {

struct Session;
struct StationRecord;
class Platform;

class frmLogEntry : public QDialog {
    Q_OBJECT

public:
    // `record` of the channel `frequency` is logged as heard, at the
    // platform's UTC clock unless the moment is changed.
    frmLogEntry(const Session& session, Platform& platform, float frequency, const StationRecord& record,
                QWidget* parent = nullptr);

    // Logs the entry; a moment that does not read keeps the dialog open.
    void accept() override;
    // What the log said, once accepted.
    const LogOutcome& Outcome() const { return outcome_; }

private:
    const Session& session_;
    Platform& platform_;
    LogRequest request_;
    QLineEdit* txtNote_;
    QLineEdit* txtMoment_;
    LogOutcome outcome_;
};

// The dialog for `record`, and a message when the log could not take it or
// had it already. True when the entry was added.
bool LogStationHeard(const Session& session, Platform& platform, float frequency, const StationRecord& record,
                     QWidget* parent);

}  // namespace corvex
