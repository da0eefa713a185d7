// The result grid's own controls: manual ranking, the header sort, the row counter, and the clicks
// of the other grids and of the status label, which only beep.
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "common/grid_files.h"
#include "platform/flex_grid_view.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <functional>

namespace {

// Calls `action` on every left-button release over the watched widget.
class ClickFilter : public QObject {
public:
    // The filter is parented to the watched label, so it and its captured action are deleted with
    // that label.
    ClickFilter(QObject* parent, std::function<void()> action)
        : QObject(parent), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A release of any mouse button fires the action. The base filter then returns false, so
        // the label still receives the event.
        if (event->type() == QEvent::MouseButtonRelease) action_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

} // namespace

// Creates the row counter label in the evaluator tab's layout and hooks clicks on it and on the
// status label. It also connects ranking and the header double-click sort, and makes cell clicks
// on the other grids beep.
void frmZZSignalEvaluator::connectResultGridControls(QWidget* evaluatorTab) {
    lblTotalNumberOfGridRows =
        new QLabel(QStringLiteral("Total number of grid rows : Click to refresh"), evaluatorTab);
    lblTotalNumberOfGridRows->setObjectName(QStringLiteral("lblTotalNumberOfGridRows"));
    evaluatorTab->layout()->addWidget(lblTotalNumberOfGridRows);
    lblTotalNumberOfGridRows->installEventFilter(
        new ClickFilter(lblTotalNumberOfGridRows, [this] { lblTotalNumberOfGridRows_Click(); }));
    lblUserMessageSE->installEventFilter(new ClickFilter(lblUserMessageSE, [] { platform::beep(); }));

    connect(cmdRank, &QPushButton::clicked, this, [this] { RankCalculation(); });
    connect(MSFGSignalEvaluatorView, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { MSFGSignalEvaluator_DblClick(index.row(), index.column()); });
    // Each view is looked up by object name among all descendants of the window. A name that is
    // not found is skipped, and no connection is made for it.
    for (const char* name :
         {"MSFGPoolView", "MSFGDailyAnalysisView", "MSFGHistoricDailyAnalysisView", "MSFGRWFTLogView",
          "MSFGRWFTSavingAccountView", "MSFGRWFTStatisticView", "MSFGContinouseTradingLogView"})
        if (auto* view = findChild<FlexGridView*>(QString::fromLatin1(name)))
            connect(view, &FlexGridView::cellClicked, this, [] { platform::beep(); });
}

void frmZZSignalEvaluator::RankCalculation() {
    const platform::RunGuard::Scope run(guard);
    if (refusedWhileBusy(run)) return;
    evaluation::RankCalculation(MSFGSignalEvaluator, rankReporting());
}

void frmZZSignalEvaluator::MSFGSignalEvaluator_DblClick(int MouseRow, int MouseCol) {
    // Rows sorted under a rank or an export would be ranked or written twice or not at all.
    const platform::RunGuard::Scope run(guard);
    if (refusedWhileBusy(run)) return;
    UserMessageSE(QStringLiteral("Sorting calculation ..."));
    if (guard.stopRequested()) return; // the window closes: nothing to sort for
    // Only a double click on row 0 sorts; any other row reports completion and returns.
    if (MouseRow > 0) {
        UserMessageSE(QStringLiteral("Sorting calculation, completed"));
        return;
    }
    MSFGSignalEvaluator.setCol(MouseCol);
    MSFGSignalEvaluator.sort(MouseCol, sortDescendingNext_ ? FlexGrid::SortOrder::Descending
                                                           : FlexGrid::SortOrder::Ascending);
    // Each sort flips the direction for the next one, whatever the column. For example, an
    // ascending sort of column 3 makes the next double click, on column 3 or on column 5, sort
    // descending.
    sortDescendingNext_ = !sortDescendingNext_;
}

void frmZZSignalEvaluator::lblTotalNumberOfGridRows_Click() {
    // Subtracting one leaves out the header row, so a grid of 11 rows shows 10. The count changes
    // only on a click.
    lblTotalNumberOfGridRows->setText(QStringLiteral("Total number of grid rows : ") +
                                      vb::str(MSFGSignalEvaluator.rows() - 1));
}

void frmZZSignalEvaluator::EnabledBySwitch(int Switch, QWidget& Control) {
    // Only 1 and 0 change the control. Any other value, such as 2 or -1, leaves it as it is.
    if (Switch == 1)
        Control.setEnabled(true);
    else if (Switch == 0)
        Control.setEnabled(false);
}
