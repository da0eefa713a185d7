/*
 * Hosts a QuickChart in a window: the constructor builds the controls, routes the chart's change
 * notices to refresh and the file list's clicks to the chart, then runs the chart's start-up and
 * draws both pictures. The chart holds all state (message, caption, scroll range and the two
 * series), and the window copies a part of it onto its widgets when a notice names what changed.
 * User actions go the other way, through the connections made at the end of buildControls, into
 * the chart's handlers, which send notices back. Resizing either picture widget redraws just that
 * picture from the chart's current series.
 */
#include "viewers/quick_chart/frm_pelmora_quick_chart.h"
#include "common/standard_commands.h"
#include "platform/button_grid.h"
#include "platform/file_list_box_view.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/picture_box_widget.h"
#include "viewers/quick_chart/quick_chart_drawing.h"
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

frmPelmoraQuickChart::frmPelmoraQuickChart() : closePicture(640, 300), volumePicture(640, 160) {
    setObjectName("frmPelmoraQuickChart");
    setWindowTitle(chart.caption);
    buildControls();
    // The callbacks are set before StartUp so that the messages it sends already reach the text
    // box built just above; redraw then paints whatever series start-up left, which may be empty.
    chart.onChange = [this](QuickChart::Change c) { refresh(c); };
    chart.fileList.onClick = [this] { chart.fileListClick(); };
    chart.StartUp();
    redraw();
}

frmPelmoraQuickChart::~frmPelmoraQuickChart() {
    // Both callbacks capture this; clearing them keeps anything the chart reports during the rest
    // of the teardown from calling back into this window.
    chart.onChange = nullptr;
    chart.fileList.onClick = nullptr;
}

void frmPelmoraQuickChart::buildControls() {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    flbPelmoraQuickChartFileListBox =
        named(new FileListBoxView(chart.fileList, this), "flbPelmoraQuickChartFileListBox");
    cmdSetHistoricDataFolderVQC =
        named(new QPushButton(QStringLiteral("Historic Data Path"), this), "cmdSetHistoricDataFolderVQC");
    left->addWidget(flbPelmoraQuickChartFileListBox, 1);
    left->addWidget(cmdSetHistoricDataFolderVQC);
    layout->addLayout(left);

    auto* right = new QVBoxLayout;
    MSChart2 = named(new PictureBoxWidget(closePicture, this), "MSChart2");
    MSChart3 = named(new PictureBoxWidget(volumePicture, this), "MSChart3");
    right->addWidget(MSChart2, 3);
    right->addWidget(MSChart3, 2);
    auto* scrollRow = new QHBoxLayout;
    HScroll1 = named(new QScrollBar(Qt::Horizontal, this), "HScroll1");
    // A one-value range until a chart load sets the range from the day count through refresh.
    HScroll1->setRange(1, 1);
    cmdLastData = named(new QPushButton(QStringLiteral(">|"), this), "cmdLastData");
    cmdLastData->setToolTip(QStringLiteral("Display all data"));
    scrollRow->addWidget(HScroll1, 1);
    scrollRow->addWidget(cmdLastData);
    right->addLayout(scrollRow);
    txtUserMessageVCT = named(new QPlainTextEdit(chart.message, this), "txtUserMessageVCT");
    txtUserMessageVCT->setReadOnly(true);
    txtUserMessageVCT->setMaximumHeight(50);
    right->addWidget(txtUserMessageVCT);
    cmdSaveChartAsPicture =
        named(new QPushButton(QStringLiteral("Save Chart as Picture"), this), "cmdSaveChartAsPicture");
    const StandardCommands commands(this);
    cmdHelp = commands.make(StandardCommand::Help, "cmdHelp");
    cmdAbout = commands.make(StandardCommand::About, "cmdAbout");
    // Cancel closes the window (as its close box does) before it unloads it.
    cmdCancel = commands.make(StandardCommand::Cancel, "cmdCancel", {.before = [this] { close(); }});
    cmdCloseAllVQC = commands.make(StandardCommand::CloseAll, "cmdCloseAllVQC");
    right->addLayout(
        platform::buttonRow({cmdSaveChartAsPicture, cmdHelp, cmdAbout, cmdCancel, cmdCloseAllVQC}));
    layout->addLayout(right, 1);

    // Only the user's moves arrive here, because refresh sets range and value under a signal
    // blocker, so the chart's own scroll notices do not loop back into scrollChanged.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int value) { chart.scrollChanged(value); });
    connect(cmdLastData, &QPushButton::clicked, this, [this] { chart.DisplayAllData(); });
    connect(cmdSetHistoricDataFolderVQC, &QPushButton::clicked, this,
            [this] { chart.SetHistoricDataFolder(); });
    connect(MSChart2, &PictureBoxWidget::resized, this,
            [this] { drawCloseChart(closePicture, chart.closeChart); });
    connect(MSChart3, &PictureBoxWidget::resized, this,
            [this] { drawVolumeChart(volumePicture, chart.volumeChart); });
}

void frmPelmoraQuickChart::redraw() {
    drawCloseChart(closePicture, chart.closeChart);
    drawVolumeChart(volumePicture, chart.volumeChart);
}

void frmPelmoraQuickChart::refresh(QuickChart::Change change) {
    switch (change) {
    case QuickChart::Change::Message:
        txtUserMessageVCT->setPlainText(chart.message);
        break;
    case QuickChart::Change::Caption:
        setWindowTitle(chart.caption);
        break;
    case QuickChart::Change::Scroll: {
        // valueChanged is blocked while range and value are set, so syncing the bar from the chart
        // reports nothing back to it; the upper bound is raised to scrollMin when the chart's
        // maximum is lower.
        const QSignalBlocker block(HScroll1);
        HScroll1->setRange(chart.scrollMin, std::max(chart.scrollMin, chart.scrollMax));
        HScroll1->setValue(chart.scrollValue);
        break;
    }
    case QuickChart::Change::Charts:
        redraw();
        break;
    // A file-list notice needs nothing from this window.
    case QuickChart::Change::FileList:
        break;
    }
}

void frmPelmoraQuickChart::OutsideChartLoadMain(const QString& RefGlobalQuickChartTicker) {
    chart.OutsideChartLoadMain(RefGlobalQuickChartTicker);
}

namespace viewers {
frmPelmoraQuickChart& showQuickChart() {
    auto& w = Forms::get<frmPelmoraQuickChart>();
    w.show();
    w.raise();
    return w;
}
} // namespace viewers
