#pragma once
// The printer device of the program: a QPrinter page painted in twips on a
// landscape page, line widths in printer dots, fonts in points.

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>
#include <string>

#include "printing/Paper.h"
#include "surface/PrinterDevice.h"

namespace corvex {

// White lines and dots leave no ink: on both pages they only move the pen
// (pen-up points, text positions, the enlarged view outside its box), and on
// paper they would rub out what lies beneath. White boxes are masks and are
// painted.
//
// A page printed to a file (SetOutputFile, or the printer dialog's "Print
// to File (PDF)") is painted into memory with the printer's page layout and
// resolution, and written whole when the document ends: QPrinter's own PDF
// output loses write errors and leaves a cut file.
class QtPrinterPage : public PrinterDevice, private Surface {
public:
    // On the paper of the system locale (SystemPaper).
    QtPrinterPage();

    QPrinter& Printer() { return printer_; }

    void DiscardJob() override;
    void SetLandscape(bool landscape) override;
    // The paper size; the printer dialog may choose another.
    void SetPaper(Paper paper);
    // The print job's name, or the PDF's title, and its creator.
    void SetDocumentInfo(const DocumentInfo& info) override;
    // Qt's dialog, which lists "Print to File (PDF)" beside the printers.
    bool ShowPrinterDialog(std::string& failure) override;
    // A PDF file at 600 dots per inch, a common laser printer's resolution,
    // so that line widths look as they would on paper.
    void SetOutputFile(const std::string& pdfPath) override;
    // The page is centred in the printable area and nothing is drawn beyond
    // it, so that every sheet shows the same; a printable area smaller than
    // the page (a printer's wide margins) shrinks the whole drawing to fit.
    bool BeginPage(std::string& failure) override;
    Surface& Page() override { return *this; }
    // Measured with the page's font on the page's device.
    double TextWidth(const std::string& text, double points) override;
    // A file that cannot be written fails with the system's reason and is
    // left as it was.
    bool EndDocument(std::string& failure) override;

private:
    void Clear() override;
    void Line(double x1, double y1, double x2, double y2, Colour colour) override;
    void LineTo(double x, double y, Colour colour) override;
    void Box(double x1, double y1, double x2, double y2, Colour colour, bool filled) override;
    void Circle(double x, double y, double radius, Colour colour) override;
    void Point(double x, double y, Colour colour) override;
    void Print(const std::string& text) override;
    void SetLineWidth(int width) override;
    void SetFontSize(double points) override;
    void SetTextColour(Colour colour) override;

    QPointF Dots(double x, double y) const { return QPointF(x * dotsPerTwip_, y * dotsPerTwip_); }
    void Dot(double x, double y, Colour colour);
    QPen Pen(Colour colour) const;
    void DropPdf();

    QPrinter printer_;
    std::string outputPath_;  // as SetOutputFile was given it
    // The page printed to a file, while it is painted.
    QByteArray pdfBytes_;
    QBuffer pdfBuffer_{&pdfBytes_};
    std::unique_ptr<QPdfWriter> pdf_;
    QPainter painter_;
    double dotsPerTwip_ = 1;
    int lineWidth_ = 1;
    double fontPoints_ = 7.2;
    Colour textColour_ = 0;
    double lastX_ = 0, lastY_ = 0;  // end of the previous line
    double textX_ = 0, textY_ = 0;  // text position
};

}  // namespace corvex
