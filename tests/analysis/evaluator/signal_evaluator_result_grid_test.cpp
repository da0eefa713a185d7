/*
 * Tests the result grid of the signal evaluator form: the rank pass, sorting by a header
 * double-click, the row counter label, the beeps from the other controls, and the static
 * EnabledBySwitch helper. The fixture takes the form from Forms and records every messageShown
 * text in `shown`, so a test can check which status lines came first and last. Rows are written
 * and read by header text rather than by column number. Row 0 is the header, so only the rows
 * below it count as data.
 */
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "platform/flex_grid_view.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "test_support.h"
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class ResultGridControls : public ProgramFolderTest {
protected:
    ResultGridControls() {
        // Collects every status text in the order it is shown, so tests can check the first, last
        // and in-between messages.
        QObject::connect(&se, &frmZZSignalEvaluator::messageShown, [this](const QString& t) { shown << t; });
    }
    // Destroying the loaded forms keeps grid rows and form state from one test out of the next.
    ~ResultGridControls() override { Forms::destroyAll(); }

    // Data rows with a system name and a profit in their columns.
    void addRow(const QString& system, const QString& profit, const QString& rank = {}) {
        // Columns are found by their header text, so these writes do not depend on the grid's
        // column order.
        FlexGrid& g = se.MSFGSignalEvaluator;
        const int row = g.addRow();
        g.setText(row, column("SystemName"), system);
        g.setText(row, column("NetCumGainLossInProcent"), profit);
        g.setText(row, column("Rank"), rank);
    }
    int column(const char* header) const { return se.MSFGSignalEvaluator.findColumnByHeader(header); }
    QStringList columnTexts(const char* header) const {
        QStringList out;
        // Starts at 1 to skip the header row.
        for (int row = 1; row < se.MSFGSignalEvaluator.rows(); ++row)
            out << se.MSFGSignalEvaluator.text(row, column(header));
        return out;
    }

    frmZZSignalEvaluator& se = Forms::get<frmZZSignalEvaluator>();
    QStringList shown;
};

TEST_F(ResultGridControls, RankAddsEachRowsPositionToItsLeadingNumber) {
    // Rank is the cell's leading number plus the row's position: "" gives 0+1=1, "3.5 points"
    // gives 3.5+2=5.5, and " 10" gives 10+3=13.
    addRow("a", " 1", "");
    addRow("b", " 2", "3.5 points");
    addRow("c", " 3", " 10");
    se.RankCalculation();
    EXPECT_EQ(columnTexts("Rank"), QStringList({"1", "5.5", "13"}));
    EXPECT_EQ(shown.first(), "R-Calculation ...");
    // The form also shows a progress message for each row, with the number padded by a leading
    // space.
    EXPECT_TRUE(shown.contains("R-Row :  2"));
    EXPECT_EQ(shown.last(), "R-Calculation, completed");
    EXPECT_TRUE(se.cmdRank->isEnabled());

    // Reset, then twice without a sort in between: twice each position.
    se.RankResetCalculation();
    se.cmdRank->click();
    se.cmdRank->click();
    EXPECT_EQ(columnTexts("Rank"), QStringList({"2", "4", "6"}));
}

TEST_F(ResultGridControls, RankOnAHeaderOnlyGridOnlyReports) {
    // With only the header row there is nothing to rank, and just the start and end messages
    // appear.
    se.RankCalculation();
    EXPECT_EQ(shown, QStringList({"R-Calculation ...", "R-Calculation, completed"}));
    // Without a Rank header the status line keeps the starting text.
    const int rank = column("Rank");
    se.MSFGSignalEvaluator.setText(0, rank, "Score");
    addRow("a", " 1");
    se.MSFGSignalEvaluator.setText(1, rank, "7");
    shown.clear();
    se.RankCalculation();
    // With no column headed "Rank", no completion message follows and the cell keeps its 7.
    EXPECT_EQ(shown, QStringList({"R-Calculation ..."}));
    EXPECT_EQ(se.MSFGSignalEvaluator.text(1, rank), "7");
}

TEST_F(ResultGridControls, HeaderDoubleClickSortsAscendingThenDescending) {
    addRow("two", " 2");
    addRow("ten", " 10");
    addRow("minus", "-1");
    // The profit column sorts by number: -1, 2, 10. Text order would put " 10" before " 2".
    se.MSFGSignalEvaluator_DblClick(0, column("NetCumGainLossInProcent"));
    EXPECT_EQ(columnTexts("SystemName"), QStringList({"minus", "two", "ten"}));
    EXPECT_EQ(shown.last(), "Sorting calculation ...");
    // The toggle is shared: the next header double-click sorts descending, whatever the column.
    se.MSFGSignalEvaluator_DblClick(0, column("SystemName"));
    // Descending by name: "two" comes before "ten" because 'w' is after 'e', and both come before
    // "minus".
    EXPECT_EQ(columnTexts("SystemName"), QStringList({"two", "ten", "minus"}));
    se.MSFGSignalEvaluator_DblClick(0, column("NetCumGainLossInProcent"));
    // The third header double-click toggles back to ascending.
    EXPECT_EQ(columnTexts("SystemName"), QStringList({"minus", "two", "ten"}));
}

TEST_F(ResultGridControls, DoubleClickOnADataRowSortsNothing) {
    addRow("b", " 2");
    addRow("a", " 1");
    // Row 1 is a data row, so the order stays as it is, yet the completion message is still shown.
    se.MSFGSignalEvaluator_DblClick(1, column("NetCumGainLossInProcent"));
    EXPECT_EQ(columnTexts("SystemName"), QStringList({"b", "a"}));
    EXPECT_EQ(shown.last(), "Sorting calculation, completed");
    // The view's double-click on a header cell reaches the same handler.
    FlexGridView* view = se.MSFGSignalEvaluatorView;
    QCoreApplication::sendPostedEvents(); // the model takes the grid's new shape
    emit view->doubleClicked(view->model()->index(0, column("SystemName")));
    // This sort is ascending, so the earlier data-row double-click did not move the shared
    // direction toggle.
    EXPECT_EQ(columnTexts("SystemName"), QStringList({"a", "b"}));
}

TEST_F(ResultGridControls, RowCounterCountsDataRowsOnClick) {
    EXPECT_EQ(se.lblTotalNumberOfGridRows->text(), "Total number of grid rows : Click to refresh");
    QTest::mouseClick(se.lblTotalNumberOfGridRows, Qt::LeftButton);
    // The count is padded with a leading space and leaves out the header row, so a header-only
    // grid reads 0.
    EXPECT_EQ(se.lblTotalNumberOfGridRows->text(), "Total number of grid rows :  0");
    for (int i = 0; i < 12; ++i)
        addRow("s", " 1");
    QTest::mouseClick(se.lblTotalNumberOfGridRows, Qt::LeftButton);
    EXPECT_EQ(se.lblTotalNumberOfGridRows->text(), "Total number of grid rows :  12");
}

TEST_F(ResultGridControls, OtherGridsAndTheStatusLabelOnlyBeep) {
    // The count is reset so the expected values below are absolute.
    platform::resetBeepCount();
    QTest::mouseClick(se.lblUserMessageSE, Qt::LeftButton);
    EXPECT_EQ(platform::beepCount(), 1u);
    auto* pool = se.findChild<FlexGridView*>("MSFGPoolView");
    ASSERT_NE(pool, nullptr);
    // A cell click on the pool grid adds exactly one beep, for a total of 2.
    emit pool->cellClicked(0, 0);
    EXPECT_EQ(platform::beepCount(), 2u);
}

TEST(EnabledBySwitch, OnlyOneAndZeroAct) {
    QPushButton button;
    // Only 0 disables and only 1 enables. Other values leave the button as it was: still disabled
    // after 2, still enabled after -1.
    frmZZSignalEvaluator::EnabledBySwitch(0, button);
    EXPECT_FALSE(button.isEnabled());
    frmZZSignalEvaluator::EnabledBySwitch(2, button);
    EXPECT_FALSE(button.isEnabled());
    frmZZSignalEvaluator::EnabledBySwitch(1, button);
    EXPECT_TRUE(button.isEnabled());
    frmZZSignalEvaluator::EnabledBySwitch(-1, button);
    EXPECT_TRUE(button.isEnabled());
}

} // namespace
