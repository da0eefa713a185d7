#include "analysis/evaluator/frm_zz_focus_list.h"
#include "analysis/control/go_control.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/central_calculation.h"
#include "common/launcher_services.h"
#include "platform/flex_grid_view.h"
#include "platform/forms.h"
#include "platform/named.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

frmZZFocusList::frmZZFocusList() {
    setObjectName("frmZZFocusList");
    setWindowTitle("Focus List");

    auto* layout = new QVBoxLayout(this);
    SSTab1 = named(new QTabWidget(this), "SSTab1");
    auto* listTab = new QWidget;
    auto* grid = named(new FlexGridView(MSFGFocusList, listTab), "MSFGFocusList");
    (new QVBoxLayout(listTab))->addWidget(grid);
    SSTab1->addTab(listTab, "Focus List");

    auto* settingsTab = new QWidget;
    auto* settingsLayout = new QVBoxLayout(settingsTab);
    settingsLayout->addWidget(new QLabel("Export File Name for Focus List", settingsTab));
    txtFocusExportFileName = named(new QLineEdit(settingsTab), "txtFocusExportFileName");
    settingsLayout->addWidget(txtFocusExportFileName);
    cmdExportFocusList = named(new QPushButton("Export", settingsTab), "cmdExportFocusList");
    settingsLayout->addWidget(cmdExportFocusList);
    SSTab1->addTab(settingsTab, "Operational Settings");
    SSTab1->addTab(new QWidget, "Other");
    layout->addWidget(SSTab1);

    auto* buttons = new QHBoxLayout;
    cmdStopProcess = named(new QPushButton("Stop Process", this), "cmdStopProcess");
    cmdFLGoForAll = named(new QPushButton("&GO ... for all", this), "cmdFLGoForAll");
    buttons->addWidget(cmdStopProcess);
    buttons->addWidget(cmdFLGoForAll);
    layout->addLayout(buttons);
    pbProgressBar = named(new QProgressBar(this), "pbProgressBar");
    pbProgressBar->setRange(0, 100);
    pbProgressBar->setValue(0);
    layout->addWidget(pbProgressBar);
    lblUserMsgFocusList = named(new QLabel("No Message - System Ready", this), "lblUserMsgFocusList");
    layout->addWidget(lblUserMsgFocusList);

    connect(grid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& cell) { MSFGFocusList_DblClick(cell.row(), cell.column()); });
    connect(cmdExportFocusList, &QPushButton::clicked, this, [this] { cmdExportFocusList_Click(); });
    connect(cmdStopProcess, &QPushButton::clicked, this, [this] { StopProcessFocusForm = -1; });
    connect(cmdFLGoForAll, &QPushButton::clicked, this,
            [this] { mainframe::GoForAllMainControl(mainframe()); });

    // Load.
    SSTab1->setCurrentIndex(0);
    StopProcessFocusForm = 0;
}

void frmZZFocusList::attachMainframe(QuintaroAnalysis* analysis) {
    analysis_ = analysis;
    analysisLifetime_ = analysis ? analysis->lifetime() : std::weak_ptr<const void>();
}

QuintaroAnalysis& frmZZFocusList::mainframe() {
    if (!analysisLifetime_.expired()) return *analysis_;
    return QuintaroAnalysis::programAnalysis();
}

void frmZZFocusList::UserMsgFocusList(const QString& Text) {
    lblUserMsgFocusList->setText(Text);
    emit messageShown(Text);
}

void frmZZFocusList::MSFGFocusList_DblClick(int mouseRow, int mouseCol) {
    // A double click on the header sorts the list; that comes with the focus list's own tools.
    if (mouseRow <= 0) return;
    MSFGFocusList.setRow(mouseRow);
    StartTickerFromFocusList(mouseCol);
}

void frmZZFocusList::StartTickerFromFocusList(int Column) {
    QuintaroAnalysis& mf = mainframe();
    // Typing into the ticker box during a run would change the running file's name.
    if (mainframe::refuseWhileRunning(mf)) return;
    MSFGFocusList.setCol(0);
    mf.reporter().enterTicker(MSFGFocusList.text(MSFGFocusList.row(), 0));
    mf.reporter().goForOne();
    MSFGFocusList.setCol(Column);
}

void frmZZFocusList::cmdExportFocusList_Click() {
    if (txtFocusExportFileName->text().left(20) == "Set Export File Name") {
        UserMsgFocusList("No export file specifyed");
        platform::beep();
        return;
    }
    UserMsgFocusList("Exporting data ...");
    const QString file = mainframe().FocusExportFileName;
    centralCalculation().FileCreater(file);
    const int rows = MSFGFocusList.rows();
    for (int row = 0; row <= rows - 1; ++row) {
        QString line;
        for (int col = 0; col <= MSFGFocusList.cols() - 1; ++col)
            line += MSFGFocusList.text(row, col) + ",";
        line += "<CR>";
        LauncherServices::instance().FileOpenForAppend(file, line);
        UserMsgFocusList("Exporting data row : " + vb::str(row) + " of " + vb::str(rows - 1));
        if (rows > 1)
            pbProgressBar->setValue(static_cast<int>(vb::toWhole(row / static_cast<double>(rows - 1) * 100)));
        platform::pumpEvents();
    }
    UserMsgFocusList("Exporting data, completed");
}

frmZZFocusList& focusListOf(QuintaroAnalysis& mf) {
    const bool fresh = !Forms::isLoaded<frmZZFocusList>();
    frmZZFocusList& fl = Forms::get<frmZZFocusList>();
    fl.attachMainframe(&mf);
    // The load shows the export file name of the analysis window it belongs to.
    if (fresh) fl.txtFocusExportFileName->setText(mf.FocusExportFileName);
    return fl;
}
