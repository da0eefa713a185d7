#pragma once
// "Setting": a window of the analysis module that nothing in the program shows. It carries the
// module windows' button row (Hide, Help, Cancel, Close All), a status label, a progress bar and
// two empty grids; only the four buttons of the row do anything.
#include "platform/flex_grid.h"
#include <QWidget>

class FlexGridView;
class QLabel;
class QProgressBar;
class QPushButton;
class QuintaroAnalysis;
class StatusLineLabel;

class frmSetting : public QWidget {
    Q_OBJECT
public:
    frmSetting();
    explicit frmSetting(QuintaroAnalysis& mf);
    ~frmSetting() override;

    // Hides the window; it stays loaded.
    void cmdHide_Click();
    // Unloads the window.
    void cmdCancelThisModule_Click();
    // Unloads every window and ends the program; refused while an analysis runs, as the analysis
    // window's "Exit all modules" is, since the run still uses the windows it would unload.
    void cmdCloseAll_Click();

    QPushButton* cmdHide = nullptr;
    QPushButton* cmdHelp = nullptr;
    StatusLineLabel* lblUserMessageSE = nullptr;
    QProgressBar* pbProgressBarSE = nullptr;
    QPushButton* cmdAbout = nullptr;
    QPushButton* cmdCloseAll = nullptr;
    QPushButton* cmdCancelThisModule = nullptr;
    QPushButton* cmdIndicator = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* lblHistoricDailyAnalysisLog = nullptr;
    FlexGrid MSFGFilter;
    QLabel* Label1 = nullptr;
    FlexGrid MSFlexGrid1;
    QPushButton* cmdSaveSettings3 = nullptr;

    FlexGridView* MSFGFilterView = nullptr;
    FlexGridView* MSFlexGrid1View = nullptr;

private:
    QuintaroAnalysis& mf_;
};
