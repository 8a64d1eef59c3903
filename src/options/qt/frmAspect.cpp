#include "options/qt/frmAspect.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <utility>

#include "options/Options.h"
#include "platform/Platform.h"
#include "platform/qt/QtText.h"
#include "widgets/QtControls.h"

namespace corvex {

namespace {

constexpr double kFontOfScreenHeight = 0.0008;

struct Place {
    const char* name;
    ScreenFraction share;
};

constexpr ScreenFraction kWindow{0.1, 0.7, 0.2, 0.23};
// Beside the title, a title bar holds the window's icon and its buttons:
// room for this many squares of the title bar's height.
constexpr int kTitleBarSquares = 6;

constexpr Place kPlaces[] = {
    {"cmdNarrow", {0.02, 0.02, 0.075, 0.03}},
    {"cmdWide", {0.1, 0.02, 0.07, 0.03}},
    {"Label1", {0, 0.06, 0.2, 0.03}},
    {"cmdExit", {0.02, 0.12, 0.15, 0.03}},
};

}  // namespace

frmAspect::frmAspect(Session& session, Platform& platform, Surface& plotMap, QWidget* parent, MapReplot replot)
    : QWidget(parent, Qt::Window),
      session_(session),
      platform_(platform),
      plotMap_(plotMap),
      replot_(std::move(replot)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmAspect"));
    setWindowTitle(QStringLiteral("Corvex - Aspect adjustment"));

    const struct {
        const char* name;
        const char* caption;
        void (frmAspect::*handler)();
    } buttons[] = {{"cmdNarrow", "<narrower", &frmAspect::OnNarrow},
                   {"cmdWide", "wider>", &frmAspect::OnWide},
                   {"cmdExit", "Return to Corvex", &frmAspect::OnReturn}};
    for (const auto& b : buttons) {
        QPushButton* button = AddNamedButton(*this, b.name, QString::fromLatin1(b.caption));
        button->setAutoDefault(true);  // Enter presses the button that has the focus
        connect(button, &QPushButton::clicked, this, b.handler);
    }
    label1_ = AddNamedLabel(*this, "Label1", FromFileText(AspectText(session_)));
    label1_->setAlignment(Qt::AlignCenter);

    PlaceControls();
}

void frmAspect::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        OnReturn();
        return;
    }
    QWidget::keyPressEvent(event);
}

int frmAspect::TitleWidth() const {
    // Many window managers draw titles bold: measured so, the title fits either way.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    return QFontMetrics(titleFont).horizontalAdvance(windowTitle()) + kTitleBarSquares * titleBar;
}

void frmAspect::PlaceControls() {
    const auto screenTwips = platform_.ScreenSizeTwips();
    const QRect window = ScreenFractionToPixels(*this, screenTwips, kWindow);
    // A small screen would cut the title short: the window grows to hold
    // it, with its controls kept in the middle.
    const int wide = std::max(window.width(), TitleWidth());
    const int shift = (wide - window.width()) / 2;
    setFixedSize(wide, window.height());
    const QScreen* screen = this->screen();
    move((screen ? screen->geometry().topLeft() : QPoint()) + window.topLeft());
    const QFont font = ControlFont(kControlFamily, kFontOfScreenHeight * screenTwips.second);
    for (const Place& place : kPlaces) {
        QWidget* control = findChild<QWidget*>(QString::fromLatin1(place.name));
        control->setGeometry(ScreenFractionToPixels(*this, screenTwips, place.share).translated(shift, 0));
        control->setFont(font);
    }
}

void frmAspect::OnNarrow() {
    StepAspect(session_, plotMap_, platform_, AspectStep::Narrower, replot_);
    label1_->setText(FromFileText(AspectText(session_)));
}

void frmAspect::OnWide() {
    StepAspect(session_, plotMap_, platform_, AspectStep::Wider, replot_);
    label1_->setText(FromFileText(AspectText(session_)));
}

void frmAspect::OnReturn() {
    ReplotForAspect(session_, plotMap_, platform_, replot_);
    // The options window that opened this one may have been opened again
    // while this one was up; it goes too. It is found by its name, so that
    // this window and the one that opens it need not know each other.
    if (QWidget* owner = parentWidget()) {
        for (QWidget* options :
             owner->findChildren<QWidget*>(QStringLiteral("frmOptions"), Qt::FindDirectChildrenOnly)) {
            options->close();
        }
    }
    close();
}

}  // namespace corvex
