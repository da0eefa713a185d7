#pragma once
// The focus list window: a grid of symbols, its export file and the stop button that
// "GO ... for all" watches between files. The analysis window reaches it through focusListOf(),
// which loads it hidden.
#include "platform/flex_grid.h"
#include <QWidget>
#include <cstdint>
#include <memory>

class QuintaroAnalysis;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

class frmZZFocusList : public QWidget {
    Q_OBJECT
public:
    frmZZFocusList();

    // -1 once "Stop Process" was pressed; "GO ... for all" clears it before and after its loop.
    int16_t StopProcessFocusForm = 0;

    // Writes the grid to FocusExportFileName as a comma-delimited grid file (header row first).
    void cmdExportFocusList_Click();
    // The status label; no event pump.
    void UserMsgFocusList(const QString& Text);
    // A double click on a data row analyses that row's symbol ("GO ... for one").
    void MSFGFocusList_DblClick(int mouseRow, int mouseCol);
    // Puts the symbol of the grid's current row into the analysis window's ticker box and runs
    // "GO ... for one"; Column becomes the current column again.
    void StartTickerFromFocusList(int Column);

    void attachMainframe(QuintaroAnalysis* analysis);
    // The analysis object whose batches this window serves (the program's when none is attached
    // or that one is gone).
    QuintaroAnalysis& mainframe();

    QTabWidget* SSTab1 = nullptr;
    FlexGrid MSFGFocusList{12, 7};
    QLineEdit* txtFocusExportFileName = nullptr;
    QPushButton* cmdExportFocusList = nullptr;
    QPushButton* cmdStopProcess = nullptr;
    QPushButton* cmdFLGoForAll = nullptr;
    QProgressBar* pbProgressBar = nullptr;
    QLabel* lblUserMsgFocusList = nullptr;

signals:
    void messageShown(const QString& text);

private:
    QuintaroAnalysis* analysis_ = nullptr;
    std::weak_ptr<const void> analysisLifetime_;
};

// The focus list of the analysis window, loaded hidden on first access.
frmZZFocusList& focusListOf(QuintaroAnalysis& mf);
