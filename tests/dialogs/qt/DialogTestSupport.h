#pragma once
// Driving the modal dialogs: a working folder with the window fixtures and
// the dialogs' own, and a way to act on a dialog while its command waits.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "shell/qt/WindowTestSupport.h"

namespace corvex::testing {

inline const std::filesystem::path kDialogFixtures = std::filesystem::path(CORVEX_FIXTURES) / "dialogs";

// The window fixtures and the channels only the dialogs use.
class DialogFolder : public WorkingFolder {
public:
    DialogFolder() {
        for (const auto& entry : std::filesystem::directory_iterator(kDialogFixtures)) {
            std::filesystem::copy(entry.path(), Path() / entry.path().filename(),
                                  std::filesystem::copy_options::overwrite_existing);
        }
    }
};

// Runs `act` on the modal dialog the next command opens, once it shows. A
// dialog that `act` leaves open is closed, so a failing test cannot hang.
inline void WhenDialogOpens(std::function<void(QDialog&)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog open";
            return;
        }
        act(*dialog);
        if (dialog->isVisible() && QApplication::activeModalWidget() == dialog) {
            ADD_FAILURE() << dialog->windowTitle().toStdString() << " left open";
            dialog->reject();
        }
    });
}

}  // namespace corvex::testing
