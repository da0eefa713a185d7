#pragma once
// "Setting": a window of the analysis module that nothing in the program shows. It carries the
// module windows' button row (Hide, Help, Cancel, Close All), a status label, a progress bar and
// two empty grids; only the four buttons of the row do anything.
#include "common/standard_commands.h"
#include "platform/flex_grid.h"
#include <QWidget>

class FlexGridView;
class QLabel;
class QProgressBar;
class QPushButton;
class QuintaroAnalysis;
class StatusLineLabel;

class frmSetting : public QWidget, public StandardCommandButtons {
    Q_OBJECT
public:
    frmSetting();
    explicit frmSetting(QuintaroAnalysis& mf);
    ~frmSetting() override;

    // Unloads every window and ends the program; refused while an analysis runs, as the analysis
    // window's "Exit all modules" is, since the run still uses the windows it would unload.
    void cmdCloseAll_Click();

    StatusLineLabel* lblUserMessageSE = nullptr;
    QProgressBar* pbProgressBarSE = nullptr;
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
