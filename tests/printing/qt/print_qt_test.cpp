#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>

#include "datafiles/SessionFile.h"
#include "foundation/Session.h"
#include "mapdisplay/frmPlot.h"
#include "mapdisplay/qt/WindowTestSupport.h"
#include "platform/ScriptedPlatform.h"
#include "support/RunCommand.h"

namespace corvex {
namespace {

using namespace corvex::testing;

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
    ScriptedPlatform platform_;
    std::unique_ptr<frmPlot> window_;
};

TEST_F(PrintFromWindowTest, CancelledPrinterDialogShowsPrinterError) {
    platform_.printerDialogCancels = true;
    ASSERT_TRUE(Button(*window_, "cmdPrint")->isEnabled());
    Click(*window_, "cmdPrint");
    EXPECT_EQ(platform_.printerDialogs, 1);
    ASSERT_EQ(platform_.titledMessages.size(), 1u);
    EXPECT_EQ(platform_.titledMessages[0].title, "Printer Error");
    EXPECT_EQ(platform_.titledMessages[0].text, kPrinterCancelledText);
}

TEST_F(PrintFromWindowTest, PrintToFileWritesTheMapPage) {
    const auto pdf = folder_.Path() / "map.pdf";
    platform_.printerPdfFile = pdf.string();
    Click(*window_, "cmdPrint");
    EXPECT_TRUE(platform_.titledMessages.empty());
    const std::string bytes = ReadWholeFile(pdf);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    const size_t page = bytes.find("/Type /Page\n");
    ASSERT_NE(page, std::string::npos);
    EXPECT_EQ(bytes.find("/Type /Page\n", page + 1), std::string::npos);  // one page
}

}  // namespace
}  // namespace corvex
