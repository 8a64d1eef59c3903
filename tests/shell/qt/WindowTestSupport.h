#pragma once
// A working folder holding copies of the window fixtures (channel and outline
// files), entered for the length of a test.

#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "support/InDirectory.h"

namespace corvex::testing {

inline const std::filesystem::path kWindowFixtures = std::filesystem::path(CORVEX_FIXTURES) / "window";
inline const std::string kListFixtures = std::string(CORVEX_FIXTURES) + "/lists";

class WorkingFolder {
public:
    WorkingFolder() : path_(MakeTemporaryDirectory("corvex-window")) {
        for (const auto& entry : std::filesystem::directory_iterator(kWindowFixtures)) {
            std::filesystem::copy(entry.path(), path_ / entry.path().filename());
        }
        here_ = std::make_unique<InDirectory>(path_);
    }
    ~WorkingFolder() {
        here_.reset();
        std::filesystem::remove_all(path_);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    std::unique_ptr<InDirectory> here_;
};

// Shows the main window and waits for its first map, which it draws once
// its size has settled.
template <typename PlotWindow>
inline void ShowWithFirstMap(PlotWindow& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.FirstMapDrawn(); }, 5000));
}

inline QPushButton* Button(QWidget& window, const char* name) {
    return window.findChild<QPushButton*>(QString::fromLatin1(name));
}

inline void Click(QWidget& window, const char* name) {
    QPushButton* button = Button(window, name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace corvex::testing
