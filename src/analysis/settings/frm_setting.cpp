/*
 * Builds the Setting window of the analysis. It has a top bar of standard commands with a status
 * line and progress bar, two topic buttons, and two headed grids shown through FlexGridView over
 * the window's grid members, ending in a Save Settings button. Only Close All is given a working
 * handler: it refuses while the analysis runs and otherwise closes all modules. The window stays
 * bound to one QuintaroAnalysis for its whole life.
 */
#include "analysis/settings/frm_setting.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/run_scope.h"
#include "common/standard_commands.h"
#include "platform/flex_grid_view.h"
#include "platform/named.h"
#include "platform/status_line_label.h"
#include "platform/twips.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The inner area of the window, 11625 x 7620 twips.
constexpr int kWidth = 11625 / kTwipsPerPixel;
constexpr int kHeight = 7620 / kTwipsPerPixel;

// Creates a named label with the given text on a light orange background; both grid headings use
// it.
QLabel* heading(const char* name, const char* text, QWidget* parent) {
    auto* label = named(new QLabel(QString::fromLatin1(text), parent), name);
    // Light orange: red 255, green 192, blue 128.
    label->setStyleSheet("background-color: rgb(255, 192, 128);");
    return label;
}

} // namespace

// Without an analysis given, the window works on the program's analysis.
frmSetting::frmSetting() : frmSetting(QuintaroAnalysis::programAnalysis()) {}

// A top-level window without a parent; mf_ is held by reference, so the analysis must outlive the
// window.
frmSetting::frmSetting(QuintaroAnalysis& mf) : QWidget(nullptr, Qt::Window), mf_(mf) {
    setObjectName("frmSetting");
    setWindowTitle("Setting");
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    resize(kWidth, kHeight);

    // Every command below is made as a child of this window with the usual tool tips.
    const StandardCommands commands(this, CommandToolTips::Usual);
    cmdHide = commands.make(StandardCommand::Hide, "cmdHide");
    cmdHide->setIcon(style()->standardIcon(QStyle::SP_TitleBarMinButton));
    cmdHelp = commands.make(StandardCommand::Help, "cmdHelp");
    cmdHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    lblUserMessageSE = named(new StatusLineLabel("No Message", this), "lblUserMessageSE");
    lblUserMessageSE->setToolTip("User Message Window. Shows Status, Tasks And Errors");
    lblUserMessageSE->setStyleSheet("color: white; background-color: black;");
    pbProgressBarSE = named(new QProgressBar(this), "pbProgressBarSE");
    pbProgressBarSE->setToolTip("Shows Progress Of Running Task");
    pbProgressBarSE->setValue(0);
    // Never shown, and without an action.
    cmdAbout = commands.make(StandardCommand::About, "cmdAbout",
                             {.caption = "About, Disclaimer, (c)",
                              .toolTip = "About, Disclaimer, Version and License Information",
                              .action = [] {}});
    cmdAbout->setVisible(false);
    // Close All is the only command given a handler here.
    cmdCloseAll =
        commands.make(StandardCommand::CloseAll, "cmdCloseAll", {.action = [this] { cmdCloseAll_Click(); }});
    cmdCloseAll->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    cmdCancelThisModule = commands.make(StandardCommand::Cancel, "cmdCancelThisModule");
    cmdCancelThisModule->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // Plain named push buttons, children of the window, with no handler connected.
    const auto button = [this](const char* name, const char* caption) {
        return named(new QPushButton(QString::fromLatin1(caption), this), name);
    };
    cmdIndicator = button("cmdIndicator", "Indicator");
    Command1 = button("Command1", "Misc");
    lblHistoricDailyAnalysisLog = heading("lblHistoricDailyAnalysisLog", "Topic", this);
    // Each view shows the grid member named just before it and carries that grid's name.
    MSFGFilterView = named(new FlexGridView(MSFGFilter, this), "MSFGFilter");
    Label1 = heading("Label1", "Setting", this);
    MSFlexGrid1View = named(new FlexGridView(MSFlexGrid1, this), "MSFlexGrid1");
    cmdSaveSettings3 = button("cmdSaveSettings3", "Save Settings");

    // Stacked top to bottom: the command bar, the topic buttons, each heading with its grid, and
    // the save button pushed to the right; the two grids share the spare height equally.
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(cmdHide);
    top->addWidget(cmdHelp);
    // The status line takes the bar's spare width.
    top->addWidget(lblUserMessageSE, 1);
    top->addWidget(pbProgressBarSE);
    top->addWidget(cmdAbout);
    top->addWidget(cmdCloseAll);
    top->addWidget(cmdCancelThisModule);
    layout->addLayout(top);
    auto* topics = new QHBoxLayout;
    topics->addWidget(cmdIndicator);
    topics->addWidget(Command1);
    topics->addStretch(1);
    layout->addLayout(topics);
    layout->addWidget(lblHistoricDailyAnalysisLog);
    layout->addWidget(MSFGFilterView, 1);
    layout->addWidget(Label1);
    layout->addWidget(MSFlexGrid1View, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdSaveSettings3);
    layout->addLayout(bottom);

    // "Indicator", "Misc" and "Save Settings" have no handlers.
}

frmSetting::~frmSetting() {
    // The grid views refer to the grids, which are members: they go first.
    delete MSFGFilterView;
    delete MSFlexGrid1View;
}

void frmSetting::cmdCloseAll_Click() {
    // Nothing is closed while the analysis is running; refuseWhileRunning returns true when it
    // refuses.
    if (mainframe::refuseWhileRunning(mf_)) return;
    closeAllModules();
}
