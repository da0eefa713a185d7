#pragma once
// The two journal grids of the portfolio window and the arithmetic around them: headers, the next
// free row, amounts and the running balance, position totals and the gain or loss of a closed
// position. Plain functions over FlexGrid, so every rule is tested without a window.
#include <QString>
#include <QStringList>
#include <vector>

class FlexGrid;

namespace portfolio {

constexpr int kPositionColumns = 18;
constexpr int kCashColumns = 4;
constexpr int kDesignRows = 5;

// Columns of the position log.
enum PositionColumn {
    PosNumber = 0,
    PosAccount = 1,
    PosTicker = 2,
    PosType = 3,
    PosShares = 4,
    PosOpenDate = 5,
    PosOpenPrice = 6,
    PosEntryCommission = 7,
    PosTotalOpenCost = 8,
    PosOpenConfirmed = 9,
    PosCloseDate = 10,
    PosClosePrice = 11,
    PosExitCommission = 12,
    PosTotalCloseAmount = 13,
    PosCloseConfirmed = 14,
    PosGainLossPoints = 15,
    PosGainLossPercent = 16,
    PosRemarks = 17
};
// Columns of the cash log.
enum CashColumn { CashDate = 0, CashAmount = 1, CashBalance = 2, CashRemarks = 3 };

inline const QString kLongTrade = QStringLiteral("Long Trade");
inline const QString kShortTrade = QStringLiteral("Short Trade");
inline const QString kConfirmed = QStringLiteral("Confirmed");
inline const QString kNotConfirmed = QStringLiteral("Not Confirmed");

const QStringList& positionHeaders();
const QStringList& cashHeaders();
// Header row (fore colour 0, back colour 7) and column widths from the padded header texts.
void HeaderPositionLog(FlexGrid& grid);
void HeaderAccountLog(FlexGrid& grid);
// Empties every cell (the row count stays) and writes the header again.
void clearPositionLog(FlexGrid& grid);
void clearCashLog(FlexGrid& grid);
// Writes a data cell in the journal's colours (fore 0, back 7).
void writeJournalCell(FlexGrid& grid, int row, int col, const QString& text);

// The row a new entry takes: the row after the last row holding any cell, so an entry with an
// empty first cell is never overwritten. The grid gets at most one more row when it has none left.
int nextFreeRow(FlexGrid& grid);
// The same row without growing the grid.
int firstRowAfterEntries(const FlexGrid& grid);

// The one reading of an amount, price, share count or commission of the journal: blanks around, an
// optional sign, digits with at most one "." ("1000", "-250.5", ".5"). Thousands separators,
// exponents and anything after the number are refused, so a value the check accepts is the value
// the balance adds.
bool parseAmount(const QString& text, double& value);
inline bool isAmount(const QString& text) {
    double v;
    return parseAmount(text, v);
}
// The amount with the opposite sign, as text: "-" put in front, or a leading "-" taken away.
QString negatedAmount(const QString& text);
// A text that can stand in a journal file cell: no comma, no double quote, no line break.
bool isJournalCellText(const QString& text);

// Rewrites the balance column from row 1 on: the running sum of the amounts, written without a
// leading blank; a row with an empty amount keeps its balance cell. Amounts that are no number
// are left out of the sum and their balance cell is emptied; their rows are returned.
std::vector<int> RecalculateRunningBalance(FlexGrid& grid, int amountCol, int balanceCol);
// The balance after the last booked amount (0 for an empty log).
double finalBalance(const FlexGrid& grid, int amountCol);

// Number of shares x price + commission, and x price - commission, as plain number text.
QString totalOpenCost(double shares, double price, double commission);
QString totalCloseAmount(double shares, double price, double commission);

struct GainLoss {
    bool pointsSet = false; // false for a type that is neither long nor short
    QString points;
    bool percentSet = false; // false when the open cost is 0
    QString percent;
};
// Gain or loss of a closed position, rounded to 2 places with halves to the even digit; the percent
// is taken of the rounded points.
GainLoss gainLoss(const QString& type, double totalOpenCost, double totalCloseAmount);

} // namespace portfolio
