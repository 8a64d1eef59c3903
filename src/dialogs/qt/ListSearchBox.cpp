#include "dialogs/qt/ListSearchBox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <utility>

#include "foundation/Text.h"
#include "platform/qt/QtText.h"

namespace corvex {

namespace {

bool IsEnter(const QKeyEvent& key) { return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter; }

// The keys that move in a list.
bool IsListMove(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

// A key that types into the search box: a character or Backspace, without
// Ctrl, Alt or Meta (those stay shortcuts).
bool TypesText(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (key.key() == Qt::Key_Backspace) return true;
    return !key.text().isEmpty() && key.text().at(0).isPrint();
}

}  // namespace

ListSearchBox::ListSearchBox(QLineEdit& box, QListWidget& list, std::vector<std::string> lines, Rule shows,
                             std::function<void(int row)> picked)
    : QObject(&list), box_(box), list_(list), lines_(std::move(lines)), shows_(shows), picked_(std::move(picked)) {
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(lines_.size()));
    for (const std::string& line : lines_) rows << FromFileText(line);
    list_.addItems(rows);
    // No row is current, so that entering the list makes none current.
    list_.setCurrentIndex(QModelIndex());

    box_.installEventFilter(this);
    list_.installEventFilter(this);
    connect(&box_, &QLineEdit::textChanged, this, &ListSearchBox::Filter);
    connect(&list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Pick(list_.row(item)); });
    connect(list_.selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListSearchBox::PickSelectedRow);
}

bool ListSearchBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto& key = static_cast<QKeyEvent&>(*event);
    // Enter picks the current row and nothing else: in the box it is not
    // the dialog's default button.
    if (IsEnter(key)) {
        Pick(list_.currentRow());
        return true;
    }
    if (watched == &box_ && IsListMove(key)) {
        QCoreApplication::sendEvent(&list_, &key);
        return true;
    }
    // The list's own type-ahead would make a row current letter by letter;
    // its typing goes to the search instead.
    if (watched == &list_ && TypesText(key)) {
        box_.setFocus(Qt::OtherFocusReason);
        QCoreApplication::sendEvent(&box_, &key);
        return true;
    }
    return false;
}

void ListSearchBox::Filter() {
    const std::string typed = ToFileText(box_.text());
    int first = -1;
    for (int row = 0; row < list_.count(); ++row) {
        const bool shown = shows_(lines_[static_cast<size_t>(row)], typed);
        if (list_.isRowHidden(row) == shown) list_.setRowHidden(row, !shown);
        if (shown && first < 0) first = row;
    }
    // The first row found is current, so that Enter picks the row the user
    // sees marked; with nothing typed, none is, as at opening.
    if (TrimBlanks(typed).empty()) first = -1;
    list_.clearSelection();
    list_.setCurrentRow(first);
    if (first < 0) list_.scrollToTop();
}

void ListSearchBox::Pick(int row) {
    if (row < 0 || row >= list_.count() || list_.isRowHidden(row)) return;
    picked_(row);
}

void ListSearchBox::PickSelectedRow() {
    // The keys, a click and the search make a row current before they
    // select it; a row selected that is not current was selected through
    // the accessibility interface. While a mouse button is held the
    // selection follows the pointer, and the click picks on release.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
    const QList<QListWidgetItem*> selected = list_.selectedItems();
    if (selected.size() != 1) return;
    const int row = list_.row(selected.front());
    if (row != list_.currentRow()) Pick(row);
}

}  // namespace corvex
