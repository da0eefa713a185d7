#pragma once
// The quick chart window: a file list of the historic-data folder, the close chart and the volume
// chart of the newest days, and a scroll bar for the number of days shown.
#include "platform/file_list_box_view.h"
#include "platform/picture_box_widget.h"
#include "viewers/quick_chart/quick_chart.h"
#include <QWidget>

class FileListBoxView;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

class frmPelmoraQuickChart : public QWidget {
    Q_OBJECT
public:
    frmPelmoraQuickChart();
    ~frmPelmoraQuickChart() override;

    // Public: charts the price file of that full path (the caller shows the window first).
    void OutsideChartLoadMain(const QString& RefGlobalQuickChartTicker);

    QuickChart chart;
    PictureBox closePicture;
    PictureBox volumePicture;

    // ---- controls ----
    FileListBoxView* flbPelmoraQuickChartFileListBox = nullptr;
    QScrollBar* HScroll1 = nullptr;
    PictureBoxWidget* MSChart2 = nullptr;
    PictureBoxWidget* MSChart3 = nullptr;
    QPlainTextEdit* txtUserMessageVCT = nullptr;
    QPushButton* cmdSetHistoricDataFolderVQC = nullptr;
    QPushButton* cmdLastData = nullptr;
    QPushButton* cmdSaveChartAsPicture = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdAbout = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdCloseAllVQC = nullptr;

private:
    void buildControls();
    void refresh(QuickChart::Change change);
    void redraw();
};

namespace viewers {
// Loads (on first use) and shows the quick chart window.
frmPelmoraQuickChart& showQuickChart();
} // namespace viewers
