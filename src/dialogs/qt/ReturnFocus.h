#pragma once
// The window under a dialog takes the keyboard back when the dialog
// closes. Left to the desktop, the window under a closed dialog is not
// always made active again (most often after a window inside the dialog,
// or a message box, closed just before it), and then the keys do nothing
// until a click.

class QDialog;

namespace corvex {

// Once `dialog` has closed, however it closed: its parent's window is made
// active, with the focus on the control that had it when the dialog was
// made (the button that opened it), or else on the control that last had
// it in that window.
void ReturnFocusOnClose(QDialog& dialog);

}  // namespace corvex
