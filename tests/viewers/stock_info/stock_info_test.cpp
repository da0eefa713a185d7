// The stock information window: loading, searching, adding and saving company descriptions.
#include "platform/forms.h"
#include "platform/system.h"
#include "test_support.h"
#include "viewers/stock_info/description_table.h"
#include "viewers/stock_info/frm_pelmora_info.h"
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Builds a 13-field record with 12 commas: company name, ticker, ten fixed text fields and 1000
// shares outstanding, ending in CRLF.
QByteArray line(const char* name, const char* ticker) {
    return QByteArray(name) + "," + ticker +
           ",Tech,Software,Apps,Sys,Nasdaq 100,NDX,NASDAQ,USA,Stock,USD,1000\r\n";
}

class StockInfoTest : public ::testing::Test {
protected:
    ~StockInfoTest() override { Forms::destroyAll(); }
    QString file(const QString& name) const { return program.file(name); }
    // Tests write the description file before the first call, so the window finds it when the form
    // is loaded.
    frmPelmoraInfo& window() { return Forms::get<frmPelmoraInfo>(); }
    QString status() { return window().userMessage(); }
    // Splitting on CRLF leaves an empty piece after the final line end, and that piece is dropped.
    QStringList savedLines() {
        QStringList lines = QString::fromLatin1(readAll(file("DemoDescriptionData.csv"))).split("\r\n");
        lines.removeLast();
        return lines;
    }

    TempProgramFolder program;
};

// The scroll bar has one position per record and starts at 1; setting it shows that record, and
// the first and last buttons jump to its ends.
TEST_F(StockInfoTest, LoadShowsTheFirstRecord) {
    writeAll(file("DemoDescriptionData.csv"), line("Acme Corp", "ACME") + line("Beta Inc", "BETA"));
    frmPelmoraInfo& w = window();
    EXPECT_EQ(w.windowTitle(), "pelmoraInfo");
    EXPECT_EQ(w.table.count(), 2);
    EXPECT_EQ(w.txtCompanyName->text(), "Acme Corp");
    EXPECT_EQ(w.txtSharesOutstanding->text(), "1000");
    EXPECT_EQ(w.HScroll1->minimum(), 1);
    EXPECT_EQ(w.HScroll1->maximum(), 2);
    EXPECT_EQ(status(), "Description Data loaded\r\nTotal Data lines loaded : 2");
    w.HScroll1->setValue(2);
    EXPECT_EQ(w.txtTicker->text(), "BETA");
    w.cmdFirstData->click();
    EXPECT_EQ(w.txtTicker->text(), "ACME");
    w.cmdLastData->click();
    EXPECT_EQ(w.txtTicker->text(), "BETA");
}

// Search ignores case but needs the whole ticker; of two BETA records, the one with the lower
// record number is shown.
TEST_F(StockInfoTest, SearchMatchesWholeTickersInAnyCase) {
    writeAll(file("DemoDescriptionData.csv"),
             line("Acme Corp", "ACME") + line("Beta Inc", "BETA") + line("Beta Two", "BETA"));
    frmPelmoraInfo& w = window();
    w.txtSearchTicker->setText("beta");
    w.cmdSearch->click();
    EXPECT_EQ(w.txtCompanyName->text(), "Beta Inc"); // the lower record number of two
    EXPECT_EQ(w.HScroll1->value(), 2);

    // A partial ticker finds nothing, beeps and leaves the record that was shown before on screen.
    const auto beeps = platform::beepCount();
    w.txtSearchTicker->setText("AC");
    w.Search();
    EXPECT_EQ(status(), "No data found - System ready.");
    EXPECT_GT(platform::beepCount(), beeps);
    EXPECT_EQ(w.txtCompanyName->text(), "Beta Inc");

    w.txtSearchTicker->setText("EnterTicker");
    EXPECT_EQ(w.FindTickerRecord(), -1);

    // The market viewer passes a file name, and the ".csv" ending is dropped before the search.
    w.cmdOutSideStartSearch("acme.csv"); // the market viewer's file name
    EXPECT_EQ(w.txtSearchTicker->text(), "acme");
    EXPECT_EQ(w.txtCompanyName->text(), "Acme Corp");
}

// New model appends an empty record and moves to it; saving writes every record, and an empty one
// is written as 12 commas.
TEST_F(StockInfoTest, NewModelAndSaveWriteTheTableWithoutCommas) {
    writeAll(file("DemoDescriptionData.csv"), line("Acme Corp", "ACME"));
    frmPelmoraInfo& w = window();
    w.cmdNewModel->click();
    EXPECT_EQ(w.table.count(), 2);
    EXPECT_EQ(w.HScroll1->value(), 2);
    EXPECT_EQ(w.txtCompanyName->text(), "");
    w.cmdSave->click();
    EXPECT_EQ(status(), "Description data saved");
    EXPECT_EQ(savedLines(),
              QStringList({QString::fromLatin1(line("Acme Corp", "ACME")).trimmed(), ",,,,,,,,,,,,"}));

    w.cmdNewModel->click(); // in memory only until the next save of any record
    w.HScroll1->setValue(1);
    // The comma typed into the name is removed on save, so the record keeps its 12 separators and
    // its name reads "Acme Corp".
    w.txtCompanyName->setText("Acme, Corp");
    w.cmdSave->click();
    const QStringList lines = savedLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("Acme Corp,ACME,"));
    EXPECT_EQ(lines[0].count(','), 12);
    EXPECT_EQ(lines[2], ",,,,,,,,,,,,");
    EXPECT_TRUE(w.cmdSave->isEnabled());
}

TEST_F(StockInfoTest, TickerLabelTakesTheClipboard) {
    writeAll(file("DemoDescriptionData.csv"), line("Acme Corp", "ACME"));
    platform::setClipboardText("MSFT");
    window().TickerSearchLabelClick();
    EXPECT_EQ(window().txtSearchTicker->text(), "MSFT");
}

// With no description file, the table is empty and the status names the path it looked for.
TEST_F(StockInfoTest, AMissingTableSaysSo) {
    frmPelmoraInfo& w = window();
    EXPECT_EQ(w.table.count(), 0);
    EXPECT_EQ(status(), "Description Data File Not Found : " + frmPelmoraInfo::descriptionDataFilePath());
    EXPECT_EQ(w.txtCompanyName->text(), "");
}

// Record numbers start at 1, and fields run on across line ends, so the second line's items fill
// indexes 3 and 4 of the first record.
TEST(DescriptionTable, ShortLastLineAndSlotLimit) {
    TempProgramFolder program;
    writeAll(program.file("d.csv"), "A,AAA,x\r\nB,BBB\r\n");
    DescriptionTable t;
    ASSERT_TRUE(t.load(program.file("d.csv")));
    // Items run on across lines: the file holds one record, its fields 1 to 5 filled.
    EXPECT_EQ(t.count(), 1);
    EXPECT_EQ(t.record(1)[3], "B");
    EXPECT_EQ(t.record(1)[4], "BBB");
    EXPECT_EQ(t.record(1)[12], "");

    // Two more lines than kSlots are written, so the load reports truncation, keeps only kSlots
    // records and leaves no room to add one.
    QByteArray many;
    for (int i = 0; i < DescriptionTable::kSlots + 2; ++i)
        many += "n,t,,,,,,,,,,,\r\n";
    writeAll(program.file("d.csv"), many);
    bool truncated = false;
    ASSERT_TRUE(t.load(program.file("d.csv"), &truncated));
    EXPECT_TRUE(truncated);
    EXPECT_EQ(t.count(), DescriptionTable::kSlots);
    EXPECT_FALSE(t.addRecord());
}

} // namespace
