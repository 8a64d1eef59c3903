/*
 * Asks for the note and moment of a station heard and logs it. The constructor fills request_ from
 * the channel record, accept adds what was typed and calls LogStation, and the result waits in
 * outcome_. LogStationHeard runs the dialog and, once it has closed, turns that result into a
 * message or a plain success.
 */
#include "dxlog/qt/frmLogEntry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "datafiles/ChannelFile.h"
#include "foundation/NumberForms.h"
#include "foundation/Text.h"
#include "listening/SunTimes.h"
#include "platform/Platform.h"
#include "platform/qt/QtText.h"
#include "widgets/QtControls.h"

namespace corvex {

namespace {

// The dialog's width on the screen, twips.
constexpr double kDialogWideTwips = 6600;

// Gives a control its object name and font, and returns it with its own type so that creation and
// naming fit in one expression.
template <typename Control>
Control* Named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    control->setFont(ControlFont(kControlFamily, 9));
    return control;
}

}  // namespace

// The record's texts are copied into request_, so the record is needed only during construction;
// the session and platform are kept by reference and must outlive the dialog.
frmLogEntry::frmLogEntry(const Session& session, Platform& platform, float frequency, const StationRecord& record,
                         QWidget* parent)
    : QDialog(parent), session_(session), platform_(platform) {
    setWindowTitle(QStringLiteral("Corvex - Log"));
    request_.Frequency = frequency;
    request_.Call = TrimBlanks(record.CallSign);
    // A blank hours code becomes empty here, which leaves the choice of record to the moment
    // logged.
    request_.Hours = TrimBlanks(record.HoursCode);

    const std::string station = request_.Call + "  " + TrimBlanks(record.City) + " " + TrimBlanks(record.State) + " " +
                                TrimBlanks(record.Country) + "   " + GeneralNumber(frequency) + " kHz, hours " +
                                request_.Hours;
    auto* lblStation = Named(new QLabel(FromFileText(station), this), "lblStation");
    auto* lblNote = Named(new QLabel(QStringLiteral("&Note:"), this), "lblNote");
    txtNote_ = Named(new QLineEdit(this), "txtNote");
    lblNote->setBuddy(txtNote_);
    auto* lblMoment = Named(new QLabel(QStringLiteral("&Moment (UTC):"), this), "lblMoment");
    txtMoment_ = Named(new QLineEdit(this), "txtMoment");
    // The moment is taken when the dialog opens, not when Enter is pressed, so a long note does
    // not shift it. It is shown in the form that accept reads back.
    txtMoment_->setText(QString::fromLatin1(LogMomentText(WholeMinute(platform.UtcSeconds()))));
    txtMoment_->setToolTip(QStringLiteral("YYYY-MM-DDTHH:MMZ, such as 2026-12-18T03:00Z"));
    lblMoment->setBuddy(txtMoment_);
    QPushButton* cmdLog = AddNamedButton(*this, "cmdLog", QStringLiteral("Log"));
    QPushButton* cmdCancel = AddNamedButton(*this, "cmdCancel", QStringLiteral("Cancel"));
    for (QPushButton* button : {cmdLog, cmdCancel}) button->setFont(ControlFont(kControlFamily, 9));
    cmdLog->setDefault(true);  // Enter logs
    connect(cmdLog, &QPushButton::clicked, this, &frmLogEntry::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogEntry::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblStation, 0, 0, 1, 2);
    grid->addWidget(lblNote, 1, 0);
    grid->addWidget(txtNote_, 1, 1);
    grid->addWidget(lblMoment, 2, 0);
    grid->addWidget(txtMoment_, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdLog);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    setTabOrder(txtNote_, txtMoment_);
    setTabOrder(txtMoment_, cmdLog);
    setTabOrder(cmdLog, cmdCancel);
    // The width is fixed in twips, while the height comes from what the layout needs.
    resize(TwipsToPixels(*this, kDialogWideTwips, 0).width(), sizeHint().height());
    txtNote_->setFocus();
}

// Runs for the Log button and for Enter. Text that is no moment returns before anything is stored,
// with the field selected for retyping.
void frmLogEntry::accept() {
    const auto moment = ParseMoment(txtMoment_->text().trimmed().toStdString());
    if (!moment) {
        platform_.ShowMessage("The moment is in UTC as YYYY-MM-DDTHH:MMZ, such as 2026-12-18T03:00Z.");
        txtMoment_->setFocus();
        txtMoment_->selectAll();
        return;
    }
    request_.Moment = *moment;
    request_.Note = txtNote_->text().toStdString();  // UTF-8, as the log keeps it
    // Set before the dialog closes, so it is ready when exec returns. The dialog closes even when
    // logging failed; LogStationHeard reports the reason.
    outcome_ = LogStation(session_, request_);
    QDialog::accept();
}

// False covers three cases: cancelled, which shows no message, refused by the log, and already
// there.
bool LogStationHeard(const Session& session, Platform& platform, float frequency, const StationRecord& record,
                     QWidget* parent) {
    frmLogEntry dialog(session, platform, frequency, record, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    const LogOutcome& outcome = dialog.Outcome();
    if (!outcome.ok) {
        platform.ShowMessage("Nothing was logged: " + outcome.problem + ".");
        return false;
    }
    // Tested after ok, since finding the entry in the log already is not a failure but adds
    // nothing either. The message uses the moment of the entry returned, not the text typed.
    if (outcome.alreadyThere) {
        platform.ShowMessage(outcome.entry.Call + " on " + GeneralNumber(frequency) + " kHz at " +
                             LogMomentText(outcome.entry.Utc) + " is in the log already.");
        return false;
    }
    return true;
}

}  // namespace corvex
