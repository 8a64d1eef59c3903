#pragma once
// A search box over one of the dialogs' lists. Typing in the box (or in
// the list, whose keys go to the box) shows only the rows the typed text
// finds and makes the first of them current; typing never picks. The
// arrow and page keys move among the rows shown, in the box as in the
// list. A click on a row, Enter (in the box or the list) on the current
// row, or a row selected through the accessibility interface picks it.

#include <QObject>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QLineEdit;
class QListWidget;

namespace corvex {

class ListSearchBox : public QObject {
    Q_OBJECT

public:
    // Whether a list line shows for the typed text (ListSearch.h).
    using Rule = bool (*)(const std::string& line, std::string_view typed);
    // `lines` are the list's rows in order, as file text; `picked` gets the
    // row picked, counted in the whole list from 0.
    ListSearchBox(QLineEdit& box, QListWidget& list, std::vector<std::string> lines, Rule shows,
                  std::function<void(int row)> picked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Filter();
    void Pick(int row);
    void PickSelectedRow();

    QLineEdit& box_;
    QListWidget& list_;
    std::vector<std::string> lines_;
    Rule shows_;
    std::function<void(int)> picked_;
};

}  // namespace corvex
