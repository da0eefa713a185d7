/*
 * Builds and reads the two journal grids of the portfolio window. Headers go into row 0 with
 * widths taken from character counts, and the clear functions rewrite them after emptying the
 * grid. firstRowAfterEntries and nextFreeRow find where a new entry goes. parseAmount is the one
 * check for numbers, and RecalculateRunningBalance and finalBalance rely on it. The position
 * functions turn shares, prices and commissions into totals, then into a gain or loss in points
 * and percent.
 */
#include "viewers/portfolio/journal_grids.h"
#include "common/grid_files.h"
#include "platform/flex_grid.h"
#include "platform/vbtext.h"
#include <QRegularExpression>

namespace portfolio {
namespace {

constexpr int kForeColor = 0;
constexpr int kBackColor = 7;
// Pixels per character of a header's padded width.
constexpr int kPixelsPerChar = 7;

// widthsInChars needs at least as many entries as headers; each width is converted to pixels
// column by column.
void writeHeader(FlexGrid& grid, const QStringList& headers, const std::vector<int>& widthsInChars) {
    for (int col = 0; col < headers.size(); ++col) {
        GridCellWriter(grid, 0, col, headers[col], kForeColor, kBackColor);
        grid.setColWidth(col, widthsInChars[static_cast<size_t>(col)] * kPixelsPerChar);
    }
}

} // namespace

const QStringList& positionHeaders() {
    static const QStringList headers = {"Position Number",
                                        "Accont Name",
                                        "Symbole Name",
                                        "Type of Position",
                                        "Numbers of shares",
                                        "Open Position Date",
                                        "Open Position Price per Share",
                                        "Entry Commission",
                                        "Total Open Cost",
                                        "Confirm Open Position",
                                        "Close Position Date",
                                        "Close Position Price per Share",
                                        "Exit Commission",
                                        "Total close amount",
                                        "Confirm Close Position",
                                        "Gain Loss in Points",
                                        "Gain Loss in Procent",
                                        "Remarks"};
    return headers;
}

const QStringList& cashHeaders() {
    static const QStringList headers = {"Date", "Amount", "Balance", "Remarks"};
    return headers;
}

void HeaderPositionLog(FlexGrid& grid) {
    // The column count is changed only when it differs, so a grid that already has its columns
    // keeps its cells.
    if (grid.cols() != kPositionColumns) grid.setCols(kPositionColumns);
    std::vector<int> widths;
    // Each column as wide as its header and a separator; the remarks column is the widest.
    for (const QString& h : positionHeaders())
        widths.push_back(static_cast<int>(h.size()) + 2);
    // The remarks column ignores its header length: 41 characters, which is 287 pixels.
    widths.back() = 41;
    writeHeader(grid, positionHeaders(), widths);
}

void HeaderAccountLog(FlexGrid& grid) {
    if (grid.cols() != kCashColumns) grid.setCols(kCashColumns);
    writeHeader(grid, cashHeaders(), {26, 33, 34, 62});
}

void clearPositionLog(FlexGrid& grid) {
    // clear empties row 0 as well, so the header has to be written again.
    grid.clear();
    HeaderPositionLog(grid);
}

void clearCashLog(FlexGrid& grid) {
    grid.clear();
    HeaderAccountLog(grid);
}

void writeJournalCell(FlexGrid& grid, int row, int col, const QString& text) {
    GridCellWriter(grid, row, col, text, kForeColor, kBackColor);
}

int firstRowAfterEntries(const FlexGrid& grid) {
    // Scans upward from the last row; header text in row 0 stops the scan there and yields 1. With
    // rows 0 to 4 and row 2 as the last filled row, the result is 3. Empty rows between entries
    // are never reused.
    for (int row = grid.rows() - 1; row >= 0; --row)
        for (int col = 0; col < grid.cols(); ++col)
            if (!grid.text(row, col).isEmpty()) return row + 1;
    return 1; // an empty grid still has its header row
}

int nextFreeRow(FlexGrid& grid) {
    const int row = firstRowAfterEntries(grid);
    // The row found is at most rows(), so one extra row is always enough: a 5-row grid with row 4
    // filled grows to 6 and returns 5.
    if (grid.rows() <= row) grid.setRows(grid.rows() + 1);
    return row;
}

bool parseAmount(const QString& text, double& value) {
    static const QRegularExpression form(
        QStringLiteral("\\A[ \\t]*([+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+))[ \\t]*\\z"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return false;
    bool ok = false;
    value = m.captured(1).toDouble(&ok);
    return ok;
}

QString negatedAmount(const QString& text) {
    // "-250" gives "250", "+3" gives "-3" and "40" gives "-40"; the text is not checked to be a
    // number.
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('-'))) return t.mid(1);
    if (t.startsWith(QLatin1Char('+'))) return QLatin1Char('-') + t.mid(1);
    return QLatin1Char('-') + t;
}

bool isJournalCellText(const QString& text) {
    for (QChar c : text)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            return false;
    return true;
}

std::vector<int> RecalculateRunningBalance(FlexGrid& grid, int amountCol, int balanceCol) {
    std::vector<int> unreadable;
    double sum = 0;
    // Row 0 is skipped as the header. With amounts 1000, empty, -250.5, "abc" and 100 in rows 1 to
    // 5, the balances become 1000, unchanged, 749.5, emptied and 849.5, and the function returns
    // {4}.
    for (int row = 1; row < grid.rows(); ++row) {
        const QString& amount = grid.text(row, amountCol);
        if (amount.isEmpty()) continue;
        double value = 0;
        if (!parseAmount(amount, value)) {
            unreadable.push_back(row);
            writeJournalCell(grid, row, balanceCol, QString());
            continue;
        }
        sum += value;
        writeJournalCell(grid, row, balanceCol, vb::cstr(sum));
    }
    return unreadable;
}

double finalBalance(const FlexGrid& grid, int amountCol) {
    double sum = 0;
    // The sum is taken from the amounts again, not from the balance column; empty and unreadable
    // amounts fail parseAmount and add nothing.
    for (int row = 1; row < grid.rows(); ++row) {
        double value = 0;
        if (parseAmount(grid.text(row, amountCol), value)) sum += value;
    }
    return sum;
}

QString totalOpenCost(double shares, double price, double commission) {
    // 10 shares at 20.5 with 5 commission give 210.
    return vb::cstr(shares * price + commission);
}

QString totalCloseAmount(double shares, double price, double commission) {
    // 10 shares at 22 with 5 commission give 215.
    return vb::cstr(shares * price - commission);
}

GainLoss gainLoss(const QString& type, double openCost, double closeAmount) {
    GainLoss out;
    double points = 0;
    // The type must equal kLongTrade or kShortTrade exactly; any other text returns both flags
    // false.
    if (type == kLongTrade)
        points = closeAmount - openCost;
    else if (type == kShortTrade)
        points = openCost - closeAmount;
    else
        return out;
    // Long, open cost 210, close amount 215: 5 points. The same position held short gives -5.
    points = vb::roundHalfEven(points, 2);
    out.pointsSet = true;
    out.points = vb::cstr(points);
    // A zero open cost would divide by zero, so no percent is set.
    if (openCost != 0) {
        out.percentSet = true;
        // The percent comes from the rounded points: 5 / (210 / 100) = 2.3809… gives 2.38.
        out.percent = vb::cstr(vb::roundHalfEven(points / (openCost / 100), 2));
    }
    return out;
}

} // namespace portfolio
