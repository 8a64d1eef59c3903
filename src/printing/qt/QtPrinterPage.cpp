/*
 * Paints the page with one QPainter, straight onto the QPrinter or, when that has an output file
 * name, into a QPdfWriter over a memory buffer that EndDocument writes to the file. Paper,
 * orientation, document information and file name go before BeginPage, which starts the painter
 * with them; drawing and measuring go after it, since it sets the dots per twip. EndDocument or
 * DiscardJob then ends the painter. Lines and text keep separate positions, so moving one leaves
 * the other where it was.
 */
#include "printing/qt/QtPrinterPage.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <algorithm>
#include <string_view>

#include "datafiles/WholeFile.h"
#include "platform/Platform.h"
#include "platform/qt/QtText.h"

namespace corvex {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr int kPdfDotsPerInch = 600;
// A PDF page keeps a quarter inch free on every side: the page's twips fit
// inside on letter and on A4 paper.
constexpr double kPdfMarginInches = 0.25;

// The one font of the printed pages.
QFont PageFont(double points) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // Qt refuses a point size of 0 or less, so anything under 1 point becomes 1.
    font.setPointSizeF(std::max(1.0, points));
    return font;
}

}  // namespace

QtPrinterPage::QtPrinterPage() : printer_(QPrinter::HighResolution) { SetPaper(SystemPaper()); }

void QtPrinterPage::SetPaper(Paper paper) {
    printer_.setPageSize(QPageSize(paper == Paper::kLetter ? QPageSize::Letter : QPageSize::A4));
}

void QtPrinterPage::DiscardJob() {
    if (!painter_.isActive()) return;
    // Aborted before the painter ends, because ending it would finish the job and let it print. A
    // PDF needs no abort: it is still in memory and has not been written to its file.
    if (!pdf_) printer_.abort();
    painter_.end();
    DropPdf();
}

void QtPrinterPage::DropPdf() {
    // The writer goes before the buffer it writes to, and the bytes are cleared so that a later
    // page starts from an empty buffer.
    pdf_.reset();
    pdfBuffer_.close();
    pdfBytes_.clear();
}

void QtPrinterPage::SetLandscape(bool landscape) {
    printer_.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void QtPrinterPage::SetDocumentInfo(const DocumentInfo& info) {
    printer_.setDocName(FromFileText(info.title));
    printer_.setCreator(FromFileText(info.creator));
}

void QtPrinterPage::SetOutputFile(const std::string& pdfPath) {
    printer_.setOutputFormat(QPrinter::PdfFormat);
    printer_.setOutputFileName(QString::fromStdString(pdfPath));
    // Kept as bytes because a path that is not valid UTF-8 would not survive the trip through
    // QString.
    outputPath_ = pdfPath;
    printer_.setResolution(kPdfDotsPerInch);
    printer_.setPageMargins(QMarginsF(kPdfMarginInches, kPdfMarginInches, kPdfMarginInches, kPdfMarginInches),
                            QPageLayout::Inch);
}

bool QtPrinterPage::ShowPrinterDialog(std::string& failure) {
    QPrintDialog dialog(&printer_, QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("cdbPlotted"));
    if (dialog.exec() != QDialog::Accepted) {
        failure = kPrinterCancelledText;
        return false;
    }
    return true;
}

bool QtPrinterPage::BeginPage(std::string& failure) {
    QPaintDevice* device = &printer_;
    // A file name on the printer means a PDF file, however it was chosen.
    if (!printer_.outputFileName().isEmpty()) {
        DropPdf();
        pdfBuffer_.open(QIODevice::WriteOnly);
        pdf_ = std::make_unique<QPdfWriter>(&pdfBuffer_);
        pdf_->setPdfVersion(printer_.pdfVersion());
        pdf_->setTitle(printer_.docName());
        pdf_->setCreator(printer_.creator());
        pdf_->setResolution(printer_.resolution());
        pdf_->setPageLayout(printer_.pageLayout());
        device = pdf_.get();
    }
    if (!painter_.begin(device)) {
        DropPdf();
        const QString where = printer_.outputFileName().isEmpty() ? printer_.printerName() : printer_.outputFileName();
        failure = "The printer could not start: " + ToFileText(where);
        return false;
    }
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    dotsPerTwip_ = printer_.resolution() / kTwipsPerInch;
    const double pageWidth = kPageWidth * dotsPerTwip_, pageHeight = kPageHeight * dotsPerTwip_;
    const QPaintDevice& area = *painter_.device();
    // Shrinks but never enlarges, by one factor for both directions: a width that fits at 0.9 and
    // a height at 1.2 give 0.9.
    const double scale = std::min({1.0, area.width() / pageWidth, area.height() / pageHeight});
    // The offset is in device dots, so it goes before the scaling; the clip comes after both and
    // is in page coordinates.
    painter_.translate((area.width() - pageWidth * scale) / 2, (area.height() - pageHeight * scale) / 2);
    painter_.scale(scale, scale);
    painter_.setClipRect(QRectF(0, 0, pageWidth, pageHeight));
    return true;
}

bool QtPrinterPage::EndDocument(std::string& failure) {
    // Ending the painter completes the PDF in the buffer; before that the bytes are not a whole
    // file.
    painter_.end();
    if (pdf_) {
        const QString file = printer_.outputFileName();
        // The name as it was given, byte for byte, unless the dialog chose another.
        const std::string path = !outputPath_.empty() && QString::fromStdString(outputPath_) == file
                                     ? outputPath_
                                     : QFile::encodeName(file).toStdString();
        const std::string reason =
            WriteWholeFile(path, std::string_view(pdfBytes_.constData(), static_cast<size_t>(pdfBytes_.size())));
        DropPdf();
        if (reason.empty()) return true;
        failure = "The page could not be written to " + ToFileText(file) + ": " + reason;
        return false;
    }
    if (printer_.printerState() == QPrinter::Error) {
        failure = "The printer reported an error.";
        return false;
    }
    return true;
}

// A width below 1 is drawn as one dot, as for the inset's state borders, whose style ends at width
// 0.
QPen QtPrinterPage::Pen(Colour colour) const {
    // Widths count the printer's dots.
    return QPen(ToQColor(colour), std::max(1, lineWidth_), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A square as wide as the current line, centred on the point; it also stands for a line without
// length.
void QtPrinterPage::Dot(double x, double y, Colour colour) {
    if (colour == kWhite) return;
    const double size = std::max(1, lineWidth_);
    const QPointF centre = Dots(x, y);
    painter_.fillRect(QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size), ToQColor(colour));
}

void QtPrinterPage::Clear() { textX_ = textY_ = 0; }

void QtPrinterPage::Line(double x1, double y1, double x2, double y2, Colour colour) {
    if (x1 == x2 && y1 == y2) {
        Dot(x1, y1, colour);
    } else if (colour != kWhite) {
        painter_.setPen(Pen(colour));
        painter_.drawLine(Dots(x1, y1), Dots(x2, y2));
    }
    // Kept for a white line as well, so that LineTo goes on from a pen-up point.
    lastX_ = x2;
    lastY_ = y2;
}

void QtPrinterPage::LineTo(double x, double y, Colour colour) { Line(lastX_, lastY_, x, y, colour); }

void QtPrinterPage::Box(double x1, double y1, double x2, double y2, Colour colour, bool filled) {
    const QRectF rect(Dots(std::min(x1, x2), std::min(y1, y2)), Dots(std::max(x1, x2), std::max(y1, y2)));
    if (filled) {
        painter_.fillRect(rect, ToQColor(colour));
    } else {
        painter_.setPen(Pen(colour));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(rect);
    }
    lastX_ = x2;
    lastY_ = y2;
}

void QtPrinterPage::Circle(double x, double y, double radius, Colour colour) {
    painter_.setPen(Pen(colour));
    painter_.setBrush(Qt::NoBrush);
    const double r = radius * dotsPerTwip_;
    painter_.drawEllipse(Dots(x, y), r, r);
    lastX_ = x;
    lastY_ = y;
}

void QtPrinterPage::Point(double x, double y, Colour colour) {
    Dot(x, y, colour);
    textX_ = x;
    textY_ = y;
}

// Needs a page begun, as the metrics come from the painter's device. The width is in twips before
// any shrinking, like the positions it is compared with.
double QtPrinterPage::TextWidth(const std::string& text, double points) {
    const QFontMetricsF metrics(PageFont(points), painter_.device());
    return metrics.horizontalAdvance(FromFileText(text)) / dotsPerTwip_;
}

void QtPrinterPage::Print(const std::string& text) {
    const QFont font = PageFont(fontPoints_);
    painter_.setFont(font);
    painter_.setPen(ToQColor(textColour_));
    const QFontMetricsF metrics(font, painter_.device());
    const QPointF topLeft = Dots(textX_, textY_);
    // drawText places the baseline, while the text position is the top left corner, so the ascent
    // is added.
    painter_.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), FromFileText(text));
    // The next line starts at x 0, not below this one's first letter, so indented lines need a
    // move each time.
    textX_ = 0;
    textY_ += metrics.height() / dotsPerTwip_;
}

// Stored as given; the lower limits apply when a pen, dot or font is made.
void QtPrinterPage::SetLineWidth(int width) { lineWidth_ = width; }
void QtPrinterPage::SetFontSize(double points) { fontPoints_ = points; }
void QtPrinterPage::SetTextColour(Colour colour) { textColour_ = colour; }

}  // namespace corvex
