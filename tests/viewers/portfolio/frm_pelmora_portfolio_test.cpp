/*
 * Drives the portfolio window through its own widgets with QTest clicks and key presses. It checks
 * that the trader's input reaches the journal the window shows and that the grids and boxes then
 * show the result. The fixture destroys every form before and after each test, so Forms::get hands
 * each test a freshly built window. The tests cover creating an account, booking a cash deposit
 * and a position, loading a row back by double click, the visible start of long box texts,
 * reopening the same window, and Close All arriving in the middle of a long save.
 */
#include "close_all_window.h"
#include "event_loop_runs.h"
#include "platform/file_list_box.h"
#include "platform/flex_grid_view.h"
#include "platform/forms.h"
#include "platform/status_line_label.h"
#include "portfolio_journal_fixture.h"
#include "viewers/portfolio/frm_pelmora_portfolio.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace portfolio;

namespace {

class PortfolioWindowTest : public PortfolioJournalTest {
protected:
    // Destroying all forms in both the constructor and the destructor means no window, and no
    // state held in one, carries over from an earlier test.
    PortfolioWindowTest() { Forms::destroyAll(); }
    ~PortfolioWindowTest() override { Forms::destroyAll(); }
    frmPelmoraPortfolio& window() { return Forms::get<frmPelmoraPortfolio>(); }
    // The box is cleared and then typed into key by key, so the window's edit handlers run as they
    // would for a user rather than through setText.
    static void type(QLineEdit* edit, const QString& text) {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // The combo box is editable, so the text goes into its line edit the same way as in type.
    static void typeInto(QComboBox* box, const QString& text) {
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), text);
    }
};

TEST_F(PortfolioWindowTest, TheWindowShowsItsJournalAndPassesOnTheTradersInput) {
    frmPelmoraPortfolio& w = window();
    EXPECT_EQ(w.windowTitle(), "pelmoraPortfolio");
    EXPECT_EQ(w.SSTab1->tabText(0), "  Setup");
    EXPECT_EQ(w.txtAccountName->text(), "RealWalkForwardTest");
    EXPECT_EQ(w.txtAccountFileName->text(), "RealWalkForwardTest.csv");
    EXPECT_EQ(w.txtPortfoliosSavingPath->text(), "Set");
    EXPECT_FALSE(w.chkConfirmOpenPosition->isEnabled());
    EXPECT_EQ(w.chkConfirmOpenPosition->text(), "Not Confirmed");
    EXPECT_FALSE(w.cmdBookPositionToAccountLog->isEnabled());
    EXPECT_EQ(w.MSFGPositionLog->grid().text(0, 0), "Position Number");

    // The scripted answer is the folder the saving path dialog returns; the box then shows it in
    // the form savingFolder() gives.
    script.answer(saving.path());
    QTest::mouseClick(w.cmdSetPortfoliosSavingPath, Qt::LeftButton);
    EXPECT_EQ(w.txtPortfoliosSavingPath->text(), savingFolder());
    // Typing the account name also fills the file name box with the name plus ".csv".
    type(w.txtAccountName, "Alpha");
    EXPECT_EQ(w.txtAccountFileName->text(), "Alpha.csv");
    // Creating the portfolio writes "Alpha Account.acc" into the saving folder and selects the new
    // account in the cash tab's list.
    QTest::mouseClick(w.cmdCreatePortfolio, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(saved("Alpha Account.acc")));
    EXPECT_EQ(w.cboSelectAccountNameAccount->currentText(), "Alpha");
    EXPECT_EQ(w.lblUserMessageVSP->text(), "Export grid data, completed");

    // A cash deposit: a click empties the amount box, the tick books it.
    QTest::mouseClick(w.txtAddWithdrawAmount, Qt::LeftButton);
    EXPECT_EQ(w.txtAddWithdrawAmount->text(), "");
    QTest::keyClicks(w.txtAddWithdrawAmount, "2000");
    type(w.txtCashTransactionRemarks, "in,cash");
    // The comma typed into the remark comes out as a space, so the remark stays a single cell of
    // the comma-separated journal file.
    EXPECT_EQ(w.txtCashTransactionRemarks->text(), "in cash");
    w.chkConfirmCashTransaction->click();
    // Booking the deposit unticks the box again, and its amount becomes the running cash balance
    // of the first log row.
    EXPECT_FALSE(w.chkConfirmCashTransaction->isChecked());
    EXPECT_EQ(w.MSFGAccountLog->grid().text(1, CashBalance), "2000");

    // A position: the type is chosen from its list, the totals come from "C".
    QTest::mouseClick(w.cmdNewPositionDefaults, Qt::LeftButton);
    typeInto(w.txtSelectAccountNamePosition, "Alpha");
    w.txtPositionsTypeOfTransaction->setCurrentIndex(0);
    emit w.txtPositionsTypeOfTransaction->activated(0);
    EXPECT_TRUE(w.chkConfirmOpenPosition->isEnabled());
    type(w.txtPositionNumberOfShares, "10");
    type(w.txtPositionOpenPricePerShare, "20");
    type(w.txtPositionEntryCommission, "5");
    QTest::mouseClick(w.cmdCalculateTotalOpenCost, Qt::LeftButton);
    // Worked: 10 shares at 20 plus a commission of 5 gives 10 × 20 + 5 = 205.
    EXPECT_EQ(w.txtPositionTotalOpenCost->text(), "205");
    w.chkConfirmOpenPosition->click();
    EXPECT_EQ(w.chkConfirmOpenPosition->text(), "Confirmed");
    EXPECT_FALSE(w.txtPositionNumberOfShares->isEnabled());
    EXPECT_TRUE(w.chkConfirmClosePosition->isEnabled());
    // Confirming the open locks the entry boxes and enables the close, and the new position takes
    // number 1, shown here as " 1".
    EXPECT_EQ(w.txtPositionNumber->text(), " 1");
    type(w.txtPositionClosePricePerShare, "25");
    type(w.txtPositionExitCommission, "5");
    QTest::mouseClick(w.cmdCalculateTotalCloseAmount, Qt::LeftButton);
    w.chkConfirmClosePosition->click();
    EXPECT_TRUE(w.cmdBookPositionToAccountLog->isEnabled());
    // Worked: the close amount is 10 × 25 − 5 = 245, so the gain is 245 − 205 = 40 points, and the
    // cash balance moves from 2000 to 2040.
    EXPECT_EQ(w.txtGainLossInPoints->text(), "40");
    EXPECT_EQ(w.MSFGAccountLog->grid().text(3, CashBalance), "2040");

    // A double click on a row loads it back into the entry.
    QTest::mouseClick(w.cmdNewPositionDefaults, Qt::LeftButton);
    EXPECT_EQ(w.txtPositionNumber->text(), "Position Number");
    const QModelIndex cell = w.MSFGPositionLog->model()->index(1, 2);
    emit w.MSFGPositionLog->doubleClicked(cell);
    // A double click on a logged row fills the entry from that row, so the number reads "1" with
    // no leading space.
    EXPECT_EQ(w.txtPositionNumber->text(), "1");
    EXPECT_EQ(w.txtSelectAccountNamePosition->currentText(), "Alpha");
    // Worked: 40 / 205 × 100 = 19.512…, shown with two decimals as 19.51.
    EXPECT_EQ(w.txtGainLossInProcent->text(), "19.51");
}

// The texts that "New" puts into the position boxes are longer than some boxes: each box shows its
// text from the start ("Position Number", not "osition Number").
TEST_F(PortfolioWindowTest, ThePositionBoxesShowTheStartOfTheirTexts) {
    // The window is shown and the position tab made current so that each line edit has a real
    // cursor position to check.
    frmPelmoraPortfolio& w = window();
    w.show();
    w.SSTab1->setCurrentIndex(1);
    QTest::mouseClick(w.cmdNewPositionDefaults, Qt::LeftButton);
    int filled = 0;
    for (QLineEdit* box : w.SSTab1->widget(1)->findChildren<QLineEdit*>()) {
        if (box->text().isEmpty()) continue;
        ++filled;
        EXPECT_EQ(box->cursorPosition(), 0)
            << box->objectName().toStdString() << " shows " << box->text().toStdString() << " from its end";
    }
    // At least twelve boxes must hold text, so that the cursor check covers the boxes New fills
    // and does not pass vacuously.
    EXPECT_GE(filled, 12) << "the boxes New fills";
    EXPECT_EQ(w.txtPositionNumber->text(), "Position Number");
    EXPECT_EQ(w.txtPositionNumberOfShares->text(), "Quantity of shares");
}

TEST_F(PortfolioWindowTest, OpeningTheWindowAgainShowsTheSameWindow) {
    showPortfolio();
    // Opening the window a second time must bring back the same object, not build a new one.
    frmPelmoraPortfolio* first = &window();
    EXPECT_TRUE(first->isVisible());
    first->hide();
    showPortfolio();
    EXPECT_EQ(&window(), first);
    EXPECT_TRUE(first->isVisible());
    QTest::mouseClick(first->cmdCancel, Qt::LeftButton);
    // After Cancel the window is either unloaded or hidden; either outcome passes.
    EXPECT_FALSE(Forms::isLoaded<frmPelmoraPortfolio>() && window().isVisible());
}

// Close All clicked in another window while a long position log is saved: the window is hidden at
// once, its save writes the whole log, and the window goes once the save has returned.
TEST_F(PortfolioWindowTest, CloseAllDuringALongLogSaveClosesTheWindowOnceTheSaveHasReturned) {
    frmPelmoraPortfolio& w = window();
    script.answer(saving.path());
    QTest::mouseClick(w.cmdSetPortfoliosSavingPath, Qt::LeftButton);
    type(w.txtAccountName, "Alpha");
    QTest::mouseClick(w.cmdCreatePortfolio, Qt::LeftButton);
    // 20000 rows make the save long enough for the queued Close All click to land while it is
    // still writing.
    constexpr int kRows = 20000;
    FlexGrid& log = w.journal().MSFGPositionLog;
    log.setRows(kRows + 1);
    for (int r = 1; r <= kRows; ++r) {
        log.setText(r, 0, QString::number(r));
        log.setText(r, 1, QStringLiteral("Alpha"));
        log.setText(r, 2, QStringLiteral("ACME"));
    }
    // The journal's data are set directly rather than through the widgets, and sync is called
    // before the window is shown.
    w.journal().txtSelectAccountNamePosition.text = "Alpha";
    w.sync();
    w.show();
    Forms::get<CloseAllWindow>().show();

    // A QPointer turns null when the window is deleted, so the same pointer can show the window
    // still alive during the save and gone after it.
    const QPointer<frmPelmoraPortfolio> alive = &w;
    bool hiddenAndAlive = false;
    {
        // QueuedIntoWork performs the Close All click during the save and then records whether the
        // window is hidden but not yet deleted.
        const QueuedIntoWork closeAll([] { Forms::get<CloseAllWindow>().cmdCloseAll->click(); },
                                      [&] { hiddenAndAlive = alive && !alive->isVisible(); });
        QTest::mouseClick(w.cmdSavePositionLog, Qt::LeftButton);
        EXPECT_TRUE(closeAll.done()) << "Close All did not come during the save";
    }
    EXPECT_TRUE(hiddenAndAlive) << "the window was deleted under its save";
    const QList<QByteArray> lines = readAll(saved("Alpha Positions.pos")).split('\n');
    ASSERT_GE(lines.size(), kRows + 1);
    // Line kRows must begin with "20000,", which shows the save finished writing every row even
    // though Close All came in between.
    EXPECT_TRUE(lines[kRows].startsWith(QByteArray::number(kRows) + ",")) << "the log was not written whole";
    // One more pass of the event loop lets the deferred close run, after which both the portfolio
    // window and the Close All window are gone.
    eventLoopPass();
    EXPECT_FALSE(alive);
    EXPECT_FALSE(Forms::isLoaded<CloseAllWindow>());
}
} // namespace
