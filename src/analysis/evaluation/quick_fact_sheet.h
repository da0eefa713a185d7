#pragma once
// The quick fact sheet: a two-column sheet of labels and values that sums up the walk-forward
// trade log, a few walk-forward settings and fixed texts describing the model. The labels are laid
// out with the evaluator's other headers; the values are worked out only on demand.
#include "platform/vbtext.h"
#include <QString>
#include <functional>

class FlexGrid;
class QFontMetrics;
class QuintaroAnalysis;

namespace evaluation {

// What the sheet reads besides the trade log.
struct FactSheetInputs {
    QString modelName;
    QString ticker;
    vb::DateSerial testDate = 0;
    vb::DateSerial windowStart = 0;
    vb::DateSerial windowEnd = 0;
    double startAccountBalance = 0;
    QString clearAccountBalanceInterval;
    double inactivityExit = 0;
    double profitStop = 0;
    double stopLoss = 0;
    // The forms in which the walk-forward writes its open and close dates into the log.
    QString openDateFormat = QStringLiteral("YYYYMMDD");
    QString closeDateFormat = QStringLiteral("YYYYMMDD");
};

// The analysis window's settings and ticker at this moment, dated now.
FactSheetInputs factSheetInputs(const QuintaroAnalysis& analysis);

// The labels of the sheet, rows 1 to 47 in order.
const QStringList& factSheetLabels();

// Empties the sheet, gives it 50 rows and its two headed columns, and writes the labels into
// column 0 (status texts through `message`).
void HeaderMSFGGenerelStatistic(FlexGrid& sheet, const QFontMetrics* metrics,
                                const std::function<void(const QString&)>& message);

// The first row from the top whose cell in column `column` equals `label` exactly; `row` is left
// as it was when none does.
void FindGridRowByLabel(FlexGrid& sheet, const QString& label, double column, double& row);

// Writes the values into column 1 of the sheet from the trade log `log` (found by header texts).
// The log's dates are read in the forms of `inputs`; when one is in another form, or reads as a
// day the trade cannot have (a close before its open, an open before the close of the trade
// before), the time in market says so and the two figures made from it are left empty.
void calculateQuickFactSheet(FlexGrid& sheet, FlexGrid& log, const FactSheetInputs& inputs);

// The regional currency form with `decimals` places.
QString currencyText(double value, int decimals);

} // namespace evaluation
