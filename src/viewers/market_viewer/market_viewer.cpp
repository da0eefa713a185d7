/*
 * Holds the market viewer's state without its window and tells the view of each change through
 * changed(), which calls onChange only when it is set. LoadData is the main run: it refuses an
 * empty file list, switches the buttons off, clears the grid and the breadth summary, and writes
 * the header row. It then reads each listed file through reader, writes one row per good file, and
 * refreshes the summary and progress after every entry. StopProcess sets StopProcessFlag to -1,
 * and the loop checks it after each event pump. The component methods move selected column titles
 * from the "Grid Components" list to the active list.
 */
#include "viewers/market_viewer/market_viewer.h"
#include "common/grid_files.h"
#include "platform/system.h"
#include <QElapsedTimer>

namespace {
// How long the outer grid update stays open during LoadData before it is closed and reopened so
// the view is told of the new rows.
constexpr qint64 kGridShowIntervalMs = 250;
} // namespace

MarketViewer::MarketViewer() : grid(kMarketViewerDesignRows, kMarketViewerColumns, 1, 0) {}

void MarketViewer::MarketViewerMessage(const QString& text) {
    message = text;
    changed(Change::Message);
}

// Uses the pump hook when one is set, so tests can inject their clicks; otherwise it runs the
// platform's own event pump.
void MarketViewer::pumpEvents() {
    if (pump)
        pump();
    else
        platform::pumpEvents();
}

void MarketViewer::setRunning(bool running, bool includeStop) {
    // The six run-switched buttons are disabled while a run is going and enabled afterwards. Stop
    // Process follows `running` only when includeStop is true, so a caller passing false leaves it
    // as it was.
    controls.loadData = controls.cancel = controls.closeAll = !running;
    controls.exportButton = controls.import = controls.rank = !running;
    if (includeStop) controls.stopProcess = running;
    changed(Change::Controls);
}

void MarketViewer::setProgress(double percent) {
    progress = percent;
    changed(Change::Progress);
}

void MarketViewer::HeaderMarketViewer() {
    // Indexing titles[c] needs at least kMarketViewerColumns titles; the titles go into row 0, one
    // per column.
    const QStringList& titles = marketViewerTitles();
    grid.beginUpdate();
    for (int c = 0; c < kMarketViewerColumns; ++c)
        GridCellWriter(grid, 0, c, titles[c], 0, 7);
    grid.endUpdate();
    FillGridComponentList();
}

void MarketViewer::FillGridComponentList() {
    // Fills only once: later calls, such as the one made at every LoadData, keep the list and the
    // user's selection.
    if (!gridComponents.isEmpty()) return;
    gridComponents = marketViewerTitles();
    // One selection flag per title, all starting unselected.
    gridComponentSelected.assign(static_cast<size_t>(gridComponents.size()), false);
    changed(Change::Components);
}

bool MarketViewer::ReadMarketViewerCell(int row, int col, QString& text) {
    // The grid's current row and column move to the requested cell even when it lies outside the
    // grid; in that case `text` is left untouched and false is returned.
    grid.setRow(row);
    grid.setCol(col);
    if (!grid.contains(row, col)) return false;
    text = grid.text(row, col);
    return true;
}

void MarketViewer::StopProcess() {
    // Usually reached from inside a pump during a long loop; each loop sees -1 after its
    // pumpEvents call and ends.
    StopProcessFlag = -1;
    MarketViewerMessage(QStringLiteral("Loading Data, Process Aborted"));
}

void MarketViewer::LoadData() {
    MarketViewerMessage(QStringLiteral("Loading Data, Process Started ..."));
    const int n = fileList.listCount();
    if (n < 1) {
        MarketViewerMessage(QStringLiteral("Empty Folder; Select Folder With Data - System Ready"));
        return;
    }
    setRunning(true, true);
    grid.clear();
    // Room for the header, n rows and spares; the count is trimmed afterwards. For example, n = 10
    // gives 13 rows, and 8 good files leave GridRowCounter at 9, so the grid ends with 9 rows.
    grid.setRows(n + 3);
    summaryText.clear();
    summary = MarketBreadthSummary{};
    changed(Change::Summary);
    GridRowCounter = 1;
    // Cleared so that a stop left over from an earlier run does not end this one at once.
    StopProcessFlag = 0;
    HeaderMarketViewer();

    reader.message = [this](const QString& text) { MarketViewerMessage(text); };
    // Carries the row-colour alternation between 7 and 11 from row to row; it is only passed on
    // for files that get a row, so the bands alternate over written rows.
    bool toggle = false;
    bool stopped = false;
    // A view repaints every visible cell when told of a change: it is told of the new rows a few
    // times a second, not at every event pump.
    QElapsedTimer sinceShown;
    sinceShown.start();
    grid.beginUpdate();
    for (int i = 1; i <= n; ++i) {
        pumpEvents();
        // The count is fixed at the start; a list that has become shorter meanwhile has no entry here.
        if (i - 1 < fileList.listCount()) {
            fileList.select(i - 1);
            const QString name = fileList.list(i - 1);
            const PriceFileSummary s =
                reader.ReadPriceFileSummary(settings.historicDataFolder, name, QString(), summary);
            if (!s.badFile) {
                int back = 0;
                AlternateRowBackColour(toggle, 7, 11, back);
                // This pair is nested inside the outer update opened before the loop.
                grid.beginUpdate();
                writeMarketViewerRow(grid, static_cast<int>(GridRowCounter), name, s, back);
                grid.endUpdate();
                GridRowCounter += 1;
                // Closing and reopening the outer update lets the view repaint at most about every
                // 250 ms.
                if (sinceShown.elapsed() >= kGridShowIntervalMs) {
                    grid.endUpdate();
                    grid.beginUpdate();
                    sinceShown.restart();
                }
            }
            // A bad file changes the Bad File Counter: the monitor shows it as well.
            summaryText = summary.text();
            changed(Change::Summary);
        }
        // Progress counts list entries, so skipped and bad files advance it too.
        progress = loadDataProgressPercent(i, n);
        progressCaption = loadDataProgressCaption(progress);
        changed(Change::Progress);
        // The stop is checked after the current entry is finished, so its row and totals are kept.
        if (StopProcessFlag == -1) {
            stopped = true;
            break;
        }
    }
    grid.endUpdate();
    if (fileList.listCount() > 0) fileList.select(0);
    // Cuts the spare rows: the header plus one row per written file.
    grid.setRows(static_cast<int>(GridRowCounter));
    setRunning(false, true);
    StopProcessFlag = 0;
    // A stopped run says so: its grid holds only the files read before the stop.
    MarketViewerMessage(stopped ? QStringLiteral("Loading Data, Process Aborted")
                                : QStringLiteral("Loading Data, Process Completed"));
}

void MarketViewer::setGridComponentSelected(int index, bool selected) {
    if (index < 0 || index >= static_cast<int>(gridComponentSelected.size())) return;
    gridComponentSelected[static_cast<size_t>(index)] = selected;
}

void MarketViewer::SelectAllListItems(bool value) {
    std::fill(gridComponentSelected.begin(), gridComponentSelected.end(), value);
    // The cursor is -1 for an empty list, otherwise it points at the first item.
    gridComponentsCursor = gridComponents.isEmpty() ? -1 : 0;
    changed(Change::Components);
}

void MarketViewer::AddToGrid() {
    addToGridEnabled = false;
    changed(Change::Components);
    for (int i = 0; i < gridComponents.size(); ++i) {
        gridComponentsCursor = i;
        // Selected titles are appended, so adding again repeats them. The flag vector is then
        // rebuilt, and every active entry, old or new, ends up selected.
        if (gridComponentSelected[static_cast<size_t>(i)]) activeComponents << gridComponents[i];
    }
    activeComponentSelected.assign(static_cast<size_t>(activeComponents.size()), true);
    addToGridEnabled = true;
    changed(Change::Components);
}

void MarketViewer::ClearActiveGridComponents() {
    activeComponents.clear();
    activeComponentSelected.clear();
    changed(Change::Components);
}

std::optional<MarketViewerSizes> marketViewerResize(int formHeight, int formWidth, int tabTop, int gridTop) {
    // Example: formHeight 6000, tabTop 500, formWidth 8000, gridTop 300 gives a tab of 5000 by
    // 7900 and a grid of 4500 by 7400.
    const int h = formHeight - tabTop - 500;
    const int w = formWidth - 100;
    if (h < 0 || w < 0) return std::nullopt;
    return MarketViewerSizes{h, w, h - gridTop - 200, w - 500};
}
