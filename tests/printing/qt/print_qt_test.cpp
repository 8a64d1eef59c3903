/*
 * Prints real PDF files through Qt and checks the results, first from the main window's print
 * button and then on the printer page class directly. The window tests share a fixture whose
 * platform stands in for the printer dialog and sends the page to a file by one of two routes; the
 * tests that write a file run both. They then read back the messages the platform recorded and the
 * bytes on disk. The page tests skip the window: they choose the output file, begin a page, draw
 * or measure, end the document, and in one case render the PDF to dots to find where the ink
 * landed.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "datafiles/SessionFile.h"
#include "foundation/Session.h"
#include "platform/ScriptedPlatform.h"
#include "printing/qt/QtPrinterPage.h"
#include "shell/qt/WindowTestSupport.h"
#include "shell/qt/frmPlot.h"
#include "support/FileSizeLimit.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

using namespace corvex::testing;

// Where the page goes to a file: by SetOutputFile (as corvex-cli prints),
// or named on the printer itself, as the printer dialog's "Print to File
// (PDF)" does.
enum class ToFile { kSetOutputFile, kPrinterDialog };

class PrintToFilePlatform : public ScriptedPlatform {
public:
    ToFile route = ToFile::kSetOutputFile;

    bool ChoosePrinter(PrinterDevice& printer, std::string& failure) override {
        if (route == ToFile::kSetOutputFile) return ScriptedPlatform::ChoosePrinter(printer, failure);
        // The base class is not called on this route, so the dialog is counted here.
        ++printerDialogs;
        // A cast to a reference throws std::bad_cast if the window ever passes another kind of
        // printer, so the test fails instead of printing elsewhere.
        QPrinter& chosen = dynamic_cast<QtPrinterPage&>(printer).Printer();
        chosen.setPrinterName({});
        chosen.setOutputFormat(QPrinter::PdfFormat);
        chosen.setOutputFileName(QString::fromStdString(printerPdfFile));
        return true;
    }
};

constexpr ToFile kRoutes[] = {ToFile::kSetOutputFile, ToFile::kPrinterDialog};

const char* RouteName(ToFile route) { return route == ToFile::kSetOutputFile ? "SetOutputFile" : "dialog"; }

class PrintFromWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetStartupConstants(s_);
        ReadSessionFile(s_);
        platform_.screenTwips = {1200 * 15.0, 945 * 15.0};
        window_ = std::make_unique<frmPlot>(s_, platform_);
        ShowWithFirstMap(*window_);
    }

    WorkingFolder folder_;
    Session s_;
    PrintToFilePlatform platform_;
    // Declared last and so destroyed first, while the session and platform it was built with still
    // exist.
    std::unique_ptr<frmPlot> window_;
};

TEST_F(PrintFromWindowTest, CancelledPrinterDialogShowsPrinterError) {
    platform_.printerDialogCancels = true;
    // A disabled button ignores clicks, and the checks below would then fail without showing why.
    ASSERT_TRUE(Button(*window_, "cmdPrint")->isEnabled());
    Click(*window_, "cmdPrint");
    EXPECT_EQ(platform_.printerDialogs, 1);
    ASSERT_EQ(platform_.titledMessages.size(), 1u);
    EXPECT_EQ(platform_.titledMessages[0].title, "Printer Error");
    EXPECT_EQ(platform_.titledMessages[0].text, kPrinterCancelledText);
}

TEST_F(PrintFromWindowTest, PrintToFileWritesTheMapPage) {
    for (const ToFile route : kRoutes) {
        const auto pdf = folder_.Path() / "map.pdf";
        // Without this, the PDF from the first route could satisfy the checks for the second.
        std::filesystem::remove(pdf);
        platform_.route = route;
        platform_.printerPdfFile = pdf.string();
        Click(*window_, "cmdPrint");
        EXPECT_TRUE(platform_.titledMessages.empty()) << RouteName(route);
        const std::string bytes = ReadWholeFile(pdf);
        EXPECT_EQ(bytes.substr(0, 5), "%PDF-") << RouteName(route);
        // The line break in the search text keeps the page tree's "/Type /Pages" from counting as
        // a page.
        const size_t page = bytes.find("/Type /Page\n");
        ASSERT_NE(page, std::string::npos) << RouteName(route);
        EXPECT_EQ(bytes.find("/Type /Page\n", page + 1), std::string::npos) << RouteName(route);  // one page
    }
}

TEST_F(PrintFromWindowTest, AFileThatCannotBeWrittenShowsPrinterErrorWithTheReasonAndStaysAsItWas) {
    std::ofstream(folder_.Path() / "plain") << "a plain file\n";
    // Below a plain file there is no folder; on a full disk the page stops
    // part way (it is larger than 4 KB).
    const struct {
        const char* place;
        std::filesystem::path folder;
        rlim_t sizeLimit;  // 0: none
        const char* reason;
    } places[] = {
        {"below a plain file", folder_.Path() / "plain", 0, "Not a directory"},
        {"on a full disk", folder_.Path(), 4096, "File too large"},
    };
    for (const ToFile route : kRoutes) {
        for (const auto& place : places) {
            const std::string what = std::string(RouteName(route)) + ", " + place.place;
            // Written before the size limit starts, and again on each pass, so that a changed file
            // in one case cannot carry over into the next.
            std::ofstream(folder_.Path() / "map.pdf") << "before\n";
            const auto before = FolderListing(folder_.Path());
            const std::string pdf = (place.folder / "map.pdf").string();
            platform_.route = route;
            platform_.printerPdfFile = pdf;
            platform_.titledMessages.clear();
            {
                // The optional ends with this block, so a limit covers the click but not the file
                // reads and writes that follow. It stays empty when sizeLimit is 0.
                std::optional<FileSizeLimit> limit;
                if (place.sizeLimit) limit.emplace(place.sizeLimit);
                Click(*window_, "cmdPrint");
            }
            ASSERT_EQ(platform_.titledMessages.size(), 1u) << what;
            EXPECT_EQ(platform_.titledMessages[0].title, "Printer Error") << what;
            EXPECT_EQ(platform_.titledMessages[0].text, "The page could not be written to " + pdf + ": " + place.reason)
                << what;
            EXPECT_EQ(ReadWholeFile(folder_.Path() / "map.pdf"), "before\n") << what;
            EXPECT_EQ(FolderListing(folder_.Path()), before) << what;  // nothing cut left beside it
        }
    }
}

// The sheet as pdftoppm renders it at 72 dots per inch, one dot a point:
// its size and the box around its dark dots.
struct Rendered {
    int width = 0, height = 0;
    // Edges are inclusive dot positions; -1 means no dark dot was found.
    int left = -1, top = -1, right = -1, bottom = -1;
};

// Reads the binary greymap that pdftoppm writes to its output: a text header of "P5", width,
// height and greatest value, then one byte a dot, row by row.
Rendered RenderPdf(const std::filesystem::path& pdf) {
    const auto r = RunCommand("pdftoppm -r 72 -gray -singlefile '" + pdf.string() + "'");
    Rendered sheet;
    std::istringstream in(r.out);
    std::string magic;
    int most = 0;
    in >> magic >> sheet.width >> sheet.height >> most;
    // Exactly one whitespace byte separates the header from the dots. Skipping more could swallow
    // dots whose value happens to be that of a space or line break.
    in.get();
    const std::string dots((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Failed or short output gives a sheet of size 0 by 0, which the caller's size checks reject.
    if (magic != "P5" || dots.size() < static_cast<size_t>(sheet.width) * sheet.height) return {};
    for (int y = 0; y < sheet.height; ++y) {
        for (int x = 0; x < sheet.width; ++x) {
            // Without the cast to unsigned, a white dot of 255 would be -1 where char is signed,
            // and would pass for dark.
            if (static_cast<unsigned char>(dots[static_cast<size_t>(y) * sheet.width + x]) >= 128) continue;
            if (sheet.left < 0 || x < sheet.left) sheet.left = x;
            // Rows run downward, so the first dark dot fixes the top and the latest one the
            // bottom; left and right need comparing in each row.
            if (sheet.top < 0) sheet.top = y;
            sheet.right = std::max(sheet.right, x);
            sheet.bottom = y;
        }
    }
    return sheet;
}

TEST(QtPrinterPage, ThePageIsCentredOnTheSheetAndNothingIsDrawnBeyondIt) {
    WorkingFolder folder;
    const struct {
        Paper paper;
        int width, height;  // points
    } sheets[] = {{Paper::kLetter, 792, 612}, {Paper::kA4, 842, 595}};
    for (const auto& sheet : sheets) {
        const auto pdf = folder.Path() / "sheet.pdf";
        QtPrinterPage printer;
        printer.SetPaper(sheet.paper);
        printer.SetLandscape(true);
        printer.SetOutputFile(pdf.string());
        std::string failure;
        ASSERT_TRUE(printer.BeginPage(failure)) << failure;
        // Black far beyond the page on every side.
        printer.Page().Box(-2000, -2000, kPageWidth + 2000, kPageHeight + 2000, kBlack, true);
        ASSERT_TRUE(printer.EndDocument(failure)) << failure;
        const Rendered r = RenderPdf(pdf);
        EXPECT_EQ(r.width, sheet.width);
        EXPECT_EQ(r.height, sheet.height);
        // The page's 750 x 550 points, in the middle of the sheet.
        EXPECT_NEAR(r.left, (sheet.width - 750) / 2.0, 1.5) << sheet.width;
        // The right edge is inclusive, hence the 1. On Letter the page should cover dots 21 to
        // 770, as (792 - 750) / 2 = 21.
        EXPECT_NEAR(r.right + 1 - r.left, 750, 1.5) << sheet.width;
        EXPECT_NEAR(r.top, (sheet.height - 550) / 2.0, 1.5) << sheet.width;
        EXPECT_NEAR(r.bottom + 1 - r.top, 550, 1.5) << sheet.width;
    }
}

TEST(QtPrinterPage, TextIsMeasuredInTwipsOfThePage) {
    WorkingFolder folder;
    QtPrinterPage printer;
    printer.SetOutputFile((folder.Path() / "text.pdf").string());
    std::string failure;
    ASSERT_TRUE(printer.BeginPage(failure)) << failure;
    // Ten capitals at 18 points are some 0.6 to 0.9 em each, 20 twips a point.
    const double width = printer.TextWidth("MMMMMMMMMM", 18);
    // 10 letters x 18 points x 20 twips make 3600, so the width must lie between 2160 and 3240. A
    // result in points or printer dots would most likely fall outside.
    EXPECT_GT(width, 10 * 18 * 20 * 0.6);
    EXPECT_LT(width, 10 * 18 * 20 * 0.9);
    EXPECT_NEAR(printer.TextWidth("MMMMMMMMMM", 9), width / 2, width * 0.05);
    // Windows-1252 bytes are the characters they stand for: an e with an acute accent is one letter.
    EXPECT_NEAR(printer.TextWidth("caf\xe9", 18), printer.TextWidth("cafe", 18), width * 0.02);
    ASSERT_TRUE(printer.EndDocument(failure)) << failure;
}

}  // namespace
}  // namespace corvex
