/*
 * Remembers the focused control and, once the dialog finishes, activates the parent's window and
 * focuses that control again.
 */
#include "dialogs/qt/ReturnFocus.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace corvex {

void ReturnFocusOnClose(QDialog& dialog) {
    QWidget* parent = dialog.parentWidget();
    if (!parent) return;
    QPointer<QWidget> window = parent->window();
    // Read at the call, not at closing, so call this before the dialog takes the focus. Both
    // pointers become null if their widget is deleted meanwhile.
    QPointer<QWidget> control = QApplication::focusWidget();
    if (control && control->window() != window) control = nullptr;
    QObject::connect(&dialog, &QDialog::finished, &dialog, [window, control] {
        if (!window || !window->isVisible()) return;
        window->activateWindow();
        QWidget* focus =
            control && control->isVisible() && control->isEnabled() ? control.data() : window->focusWidget();
        (focus ? focus : window.data())->setFocus(Qt::ActiveWindowFocusReason);
    });
}

}  // namespace corvex
