#pragma once
// The focus list window: a grid of symbols that the user imports, sorts, ranks and exports, a
// double click that analyses a row's symbol, the stop button that "GO ... for all" watches between
// files, and the list's settings. The behaviour lives in focus_list.h; the analysis window reaches
// this window through focusListOf(), which loads it hidden.
#include "analysis/evaluator/focus_list.h"
#include "platform/flex_grid.h"
#include "platform/run_guard.h"
#include <QWidget>
#include <cstdint>
#include <memory>

class QuintaroAnalysis;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

class frmZZFocusList : public QWidget {
    Q_OBJECT
public:
    frmZZFocusList();

    // Held by the list's long tasks (ranking, export, import, and the analysis runs started here):
    // one at a time; Cancel, Close All and the close box stop the task in hand (a "GO ... for all"
    // after the file in work) and the window goes once it has returned.
    platform::RunGuard guard{this};

    // -1 once "Stop Process" was pressed; "GO ... for all" clears it before and after its loop.
    int16_t StopProcessFocusForm = 0;

    // "Export": writes the grid to FocusExportFileName, or to a name typed into its box, as a
    // comma-delimited grid file (header row first); a name without a folder lies in the program
    // folder. A name the user has not chosen in this window is shown and confirmed once first.
    void cmdExportFocusList_Click();
    // The export after "GO ... for all": only to a file the user chose or confirmed in this window.
    void automaticExport();
    // The export file name as the "Set" button takes it: the setting, its box, and chosen.
    void setExportFileName(const QString& fileName);
    void cmdSetExportPathFileName_Click();
    void cmdSetImportPathFileName_Click();
    // "Import": reads FocusImportFileName into the grid.
    void cmdImport_Click();
    // "&GO ... for all": the analysis window's batch over its file list.
    void cmdFLGoForAll_Click();
    // "Clear Focus List" and "Cancel" (which closes the window afterwards).
    void cmdClearFocusList_Click();
    void cmdCloseFocusList_Click();
    // "Rank (c)" and "Reset Rank" on column 6.
    void cmdRank_Click();
    void cmdRankReset_Click();
    // The status label; no event pump.
    void UserMsgFocusList(const QString& Text);
    // A double click on the header sorts the rows by that column (ascending and descending in
    // turn); on a data row it analyses that row's symbol ("GO ... for one").
    void MSFGFocusList_DblClick(int mouseRow, int mouseCol);
    // Puts the symbol of the grid's current row into the analysis window's ticker box and runs
    // "GO ... for one"; Column becomes the current column again. A cell that is no bare file name
    // is refused.
    void StartTickerFromFocusList(int Column);
    // Makes (Row, Col) the current cell and answers its text in Text.
    static void GridCellTextAt(FlexGrid& Grid, int Row, int Col, QString& Text);

    void attachMainframe(QuintaroAnalysis* analysis);
    // The analysis object whose batches this window serves; when none is attached or that one has
    // gone, null, and the step is refused on the window's status line.
    QuintaroAnalysis* mainframe();

    QTabWidget* SSTab1 = nullptr;
    FlexGrid MSFGFocusList{12, 7};
    QLineEdit* txtFocusImportFileName = nullptr;
    QLineEdit* txtFocusExportFileName = nullptr;
    QPushButton* cmdSetImportPathFileName = nullptr;
    QPushButton* cmdSetExportPathFileName = nullptr;
    QPushButton* cmdImport = nullptr;
    QPushButton* cmdExportFocusList = nullptr;
    QCheckBox* chkAutomaticlySaveFocusListResultsIntoExportFileAfterAnalysis = nullptr;
    QLineEdit* txtIncludeTradingSignalsInThePastXPeriodes = nullptr;
    QCheckBox* chkHideFocusListDuringOperation = nullptr;
    QPushButton* cmdSaveSettings = nullptr;
    QPushButton* cmdRank = nullptr;
    QPushButton* cmdRankReset = nullptr;
    QPushButton* cmdStopProcess = nullptr;
    QPushButton* cmdFLGoForAll = nullptr;
    QPushButton* cmdClearFocusList = nullptr;
    QPushButton* cmdCloseFocusList = nullptr;
    QProgressBar* pbProgressBar = nullptr;
    QLabel* lblUserMsgFocusList = nullptr;

    // The settings as the load shows them (also after a new analysis window is attached).
    void showSettings();

signals:
    void messageShown(const QString& text);

private:
    focuslist::Reporting reporting();
    // True, after a message and a beep, when `run` was refused because another task runs.
    bool refusedWhileBusy(const platform::RunGuard::Scope& run);
    bool exportTo(const QString& fileName);
    // The file dialog of a "Set" button (a dialog_kind that takes a new name too): the chosen
    // file, or "" after `noneText` and a beep.
    QString chooseListFile(const QString& title, const QString& message, const QString& current,
                           const QString& noneText, int dialogKind);

    focuslist::HeaderSort headerSort_;
    // The export file the user chose or confirmed in this window.
    QString confirmedExportFile_;
    // True while a "GO ... for all" started here runs: its export at the end runs inside its hold of
    // the guard.
    bool ownBatchRunning_ = false;
    QuintaroAnalysis* analysis_ = nullptr;
    std::weak_ptr<const void> analysisLifetime_;
};

// The focus list of the analysis window, loaded hidden on first access.
frmZZFocusList& focusListOf(QuintaroAnalysis& mf);
