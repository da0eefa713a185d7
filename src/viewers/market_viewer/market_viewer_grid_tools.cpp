// The market viewer's grid tools: export and import of the grid, ranking, the header sort and the
// hand-offs of a row to the quick chart and the stock information window.
#include "common/central_calculation.h"
#include "common/grid_files.h"
#include "common/launcher_services.h"
#include "common/refusal.h"
#include "common/sequential_input.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include "viewers/market_viewer/market_viewer.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The export or import file a setting names: none while it is empty or still the default
// "Specify"; a relative name lies in the program folder, never in whatever folder the program was
// started from.
std::optional<QString> chosenFile(const QString& setting) {
    const QString name = setting.trimmed();
    if (name.isEmpty() || name == QLatin1String("Specify")) return std::nullopt;
    if (QFileInfo(name).isRelative()) return QDir(platform::programFolder()).filePath(name);
    return name;
}

double rowProgress(int row, int rowCount) {
    // A grid of the header row alone has no rows to go through: it is done at once.
    return rowCount > 1 ? row / static_cast<double>(rowCount - 1) * 100 : 100;
}
} // namespace

void MarketViewer::Export() {
    // Without a chosen file the export asks for one first; a cancel writes nothing.
    if (!chosenFile(settings.exportFileName)) SetExportFileName();
    const std::optional<QString> target = chosenFile(settings.exportFileName);
    if (!target) return;
    MarketViewerMessage(QStringLiteral("Export Data, Process Started ..."));
    setRunning(true, true);
    // The lines are gathered first and the file is written whole at the end, so a stopped or
    // failed export never leaves the previous file half-written.
    QStringList lines;
    bool stopped = false;
    const int rowCount = grid.rows();
    for (int r = 0; r < rowCount; ++r) {
        QString line;
        for (int c = 0; c < grid.cols(); ++c) {
            QString cell;
            ReadMarketViewerCell(r, c, cell);
            line += cell;
            line += QLatin1Char(',');
        }
        lines << line + QLatin1String("<CR>");
        MarketViewerMessage(QLatin1String("Export Data, Row : ") + vb::str(r));
        setProgress(rowProgress(r, rowCount));
        pumpEvents();
        if (StopProcessFlag == -1) {
            stopped = true;
            break;
        }
    }
    bool written = false;
    if (!stopped) {
        written = platform::writeLinesAtomic(*target, lines);
        if (!written)
            dialogs().messageBox(platform::writeFailureText(
                QStringLiteral(
                    "Error in FileCreator. Could not write. Check for open file or other and try again."),
                *target));
    }
    setRunning(false, true);
    StopProcessFlag = 0;
    if (stopped)
        MarketViewerMessage(QStringLiteral("Export Data, Process Aborted"));
    else if (!written)
        MarketViewerMessage(QStringLiteral("Export Data, File Not Written"));
    else
        MarketViewerMessage(QStringLiteral("Export Data, Process Completed"));
}

void MarketViewer::Import() {
    if (!chosenFile(settings.importFileName)) SetImportFileName();
    const std::optional<QString> source = chosenFile(settings.importFileName);
    if (!source) return;
    MarketViewerMessage(QStringLiteral("Import Data, Process Started"));
    CentralCalculation& cc = centralCalculation();
    int16_t exists = 0;
    cc.FileExister(*source, exists);
    if (exists == 0)
        return refuse(
            *this, &MarketViewer::MarketViewerMessage,
            *source +
                QLatin1String(" Folder And, Or File Does Not Exist. Enter Correct Values - System Ready"),
            launcherServices().ErrorBeepOnOff);
    QByteArray bytes;
    if (const platform::FileRead read =
            platform::readFileBytes(*source, bytes, platform::tableFileLimit(kMaxGridFileRows));
        read.tooLarge())
        return refuse(*this, &MarketViewer::MarketViewerMessage,
                      read.refusal + QLatin1String(" The grid is unchanged."),
                      launcherServices().ErrorBeepOnOff);
    grid.beginUpdate();
    grid.clear();
    double row = 0, col = 0;
    grid.setRows(5);
    setRunning(true, false);
    SequentialItemReader items(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    std::string_view item;
    // Events go through after every row, so the window answers; only a close of the window stops
    // the import (Stop Process stays disabled), and the rows read so far stay.
    bool stopped = false;
    bool cut = false;
    StopProcessFlag = 0;
    while (!stopped && items.next(item)) {
        if (item == "<CR>") {
            col = 0;
            cc.ADD(row, 1);
            if (row >= kMaxGridFileRows) {
                // The rows a grid takes; whatever follows is cut off, and the message says so.
                cut = items.next(item);
                break;
            }
            if (row >= grid.rows()) grid.setRows(grid.rows() + 10);
            pumpEvents();
            stopped = StopProcessFlag == -1;
            continue;
        }
        // Cells beyond the grid's columns are not written: the import keeps the column count.
        GridCellWriter(grid, static_cast<int>(row), static_cast<int>(col), items.text(item), 0, 7);
        cc.ADD(col, 1);
    }
    // Cells after the last "<CR>" are cut off; the header row stays even when no row was read.
    grid.setRows(std::max(static_cast<int>(row), 1));
    grid.endUpdate();
    setRunning(false, false);
    if (stopped)
        MarketViewerMessage(QStringLiteral("Import Data, Process Aborted"));
    else if (cut)
        MarketViewerMessage("Import Data, Process Cut Off. The file holds more than" +
                            vb::str(kMaxGridFileRows) + " rows; rows after row" + vb::str(kMaxGridFileRows) +
                            " not imported");
    else
        MarketViewerMessage(QStringLiteral("Import Data, Process Completed"));
}

void MarketViewer::rankLoop(bool reset) {
    StopProcessFlag = 0;
    controls.rank = false;
    changed(Change::Controls);
    const int rowCount = grid.rows();
    for (int r = 1; r < rowCount; ++r) {
        QString text;
        ReadMarketViewerCell(r, kMarketViewerRankColumn, text);
        const double rank = reset ? 0 : vb::val(text) + r;
        GridCellWriter(grid, r, kMarketViewerRankColumn, rank, 0, 7);
        MarketViewerMessage(
            (reset ? QLatin1String("Reseting Ranking Row : ") : QLatin1String("Ranking Row : ")) +
            vb::str(r));
        setProgress(rowProgress(r, rowCount));
        pumpEvents();
        // Stop Process is disabled meanwhile: only a close of the window stops the ranking.
        if (StopProcessFlag == -1) break;
    }
    controls.rank = true;
    changed(Change::Controls);
}

void MarketViewer::Rank() {
    rankLoop(false);
}

void MarketViewer::ResetRank() {
    rankLoop(true);
}

void MarketViewer::GridDoubleClick(int mouseCol, int mouseRow) {
    if (mouseRow > 0) {
        StartTickerWithQuickChart(mouseCol, mouseRow);
        return;
    }
    if (mouseCol < 0 || mouseCol >= grid.cols())
        return refuse(*this, &MarketViewer::MarketViewerMessage,
                      QStringLiteral("Error In Sorting Process - Check Data"),
                      launcherServices().ErrorBeepOnOff != 0 ? 1 : 0);
    grid.setCol(mouseCol);
    if (SortDirectionFlag == 0) {
        grid.sort(mouseCol, FlexGrid::SortOrder::Ascending);
        SortDirectionFlag = -1;
    } else {
        grid.sort(mouseCol, FlexGrid::SortOrder::Descending);
        SortDirectionFlag = 0;
    }
}

bool MarketViewer::handOffSymbol(int col, const char* errorText, bool asPath, QString& symbol) {
    grid.setCol(0);
    const int row = grid.row();
    symbol = row >= 1 && row < grid.rows() ? grid.text(row, 0) : QString();
    // Only a bare file name of a data row is handed on: a cell (an imported one too) that names
    // another folder never becomes a path.
    const bool refused = symbol.isEmpty() || (asPath && platform::containsPathSyntax(symbol));
    if (refused) refuse(*this, &MarketViewer::MarketViewerMessage, QString::fromLatin1(errorText));
    grid.setCol(col);
    return !refused;
}

void MarketViewer::StartTickerWithQuickChart(int col, int /*row*/) {
    QString symbol;
    if (!handOffSymbol(col, "Error in StartTickerWithQuickChart Module", true, symbol)) return;
    QString folder = settings.historicDataFolder;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    grid.setCol(0);
    if (openQuickChart) openQuickChart(folder + symbol);
    grid.setCol(col);
}

void MarketViewer::StartTickerPelmoraInfo(int col, int /*row*/) {
    QString symbol;
    if (!handOffSymbol(col, "Error in StartTickerPelmoraInfo Module", false, symbol)) return;
    grid.setCol(0);
    if (openStockInfo) openStockInfo(symbol);
    grid.setCol(col);
}
