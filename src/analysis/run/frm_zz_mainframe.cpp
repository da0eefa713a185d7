/*
 * Builds the analysis window's widgets and runs its start-up defaults, and holds the status line
 * and small services other routines call. The constructor creates the file list, two scroll bars,
 * an indicator label and a three-tab board whose Game tab holds the game buttons. It then runs the
 * variable defaults before the fixed state. The fixed-state routine enables or disables buttons,
 * hides the label and sets scroll steps and the tab, so every widget it touches must exist before
 * it runs. Message pumps events, sets the status label and emits messageShown for each text.
 */
#include "analysis/run/frm_zz_mainframe.h"
#include "common/central_calculation.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Sets the object name and hands back the same pointer, so a widget can be created, named and
// stored in one expression.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

frmZZMainframe::frmZZMainframe() {
    setObjectName("frmZZMainframe");
    resize(1024, 768);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    FileListerBox = named(new QListWidget(central), "FileListerBox");
    HScroll1 = named(new QScrollBar(Qt::Horizontal, central), "HScroll1");
    HScroll2 = named(new QScrollBar(Qt::Horizontal, central), "HScroll2");
    lblIndicatorValue1 = named(new QLabel(central), "lblIndicatorValue1");

    ToolBoardSSTab1 = named(new QTabWidget(central), "ToolBoardSSTab1");
    ToolBoardSSTab1->addTab(new QWidget, "Diverses");
    auto* infos = new QWidget;
    lblMessage = named(new QLabel("No Message", infos), "lblMessage");
    (new QVBoxLayout(infos))->addWidget(lblMessage);
    ToolBoardSSTab1->addTab(infos, "Infos");
    auto* game = new QWidget;
    auto* gameLayout = new QVBoxLayout(game);
    // Each call adds its button to the Game tab in call order. An empty tip string leaves the tool
    // tip unset, as for Start.
    const auto button = [&](const char* name, const char* caption, const char* tip) {
        auto* b = named(new QPushButton(QString::fromLatin1(caption), game), name);
        if (*tip) b->setToolTip(QString::fromLatin1(tip));
        gameLayout->addWidget(b);
        return b;
    };
    cmdGameStart = button("cmdGameStart", "Start", "");
    cmdGameGoLong = button("cmdGameGoLong", "Open Long", "Game Go Long. Buy Next Open Price");
    cmdGameGoShort = button("cmdGameGoShort", "Open Short", "Game Go Short. Sell Next Open Price");
    cmdGameClosePosition =
        button("cmdGameClosePosition", "Close Position", "Game Close Position. Close Open Position");
    cmdGameNext = button("cmdGameNext", "", "Load next Data Periode.");
    cmdGameStop = button("cmdGameStop", "Stop", "Stop Game");
    cmdGameReset = button("cmdGameReset", "Reset", "Stop Game");
    ToolBoardSSTab1->addTab(game, "Game");

    layout->addWidget(FileListerBox);
    layout->addWidget(HScroll1);
    layout->addWidget(HScroll2);
    layout->addWidget(lblIndicatorValue1);
    layout->addWidget(ToolBoardSSTab1);
    setCentralWidget(central);

    // CommonDialogMainControl appends this extension to a name chosen in save mode that has none.
    dlgCommonDialog1.DefaultExt = "csv";

    // Start-up: the defaults first, then the fixed state.
    DefaultValuesVariableCalculation();
    // Both routines call Message, which needs lblMessage, and the second one needs the buttons,
    // scroll bars and tab board built above.
    DefaultValuesFixQuintaroCalculation();
}

void frmZZMainframe::Message(const QString& MessageString) {
    // The text is set after the pump, so it is what the label shows when Message returns, even if
    // a handler run during the pump set another text.
    platform::pumpEvents();
    lblMessage->setText(MessageString);
    emit messageShown(MessageString);
}

void frmZZMainframe::FileOpenForAppend(const QString& DrivePathFileNameToOpenForAppend,
                                       const QString& RefAppendString) {
    // appendLine returns true on success, so only a failed write reaches the message and the beep.
    if (platform::appendLine(DrivePathFileNameToOpenForAppend, RefAppendString)) return;
    Message("Could Not Write to Result File : " + DrivePathFileNameToOpenForAppend);
    platform::beep();
}

void frmZZMainframe::CommonDialogMainControl(CommonDialog& RefdlgName, bool RefCancelErrorTrueFalse,
                                             const QString& RefErrorMessage, const QString& RefDialogTitle,
                                             const QString& RefInitDir, const QString& RefFilter,
                                             int RefHowToShowForm, QString& GetFileName) {
    RefdlgName.CancelError = RefCancelErrorTrueFalse;
    RefdlgName.DialogTitle = RefDialogTitle;
    RefdlgName.InitDir = RefInitDir;
    RefdlgName.Filter = RefFilter;
    // The dialog's fields are set even for an unknown mode, which then returns without showing
    // anything or changing GetFileName.
    if (RefHowToShowForm != 1 && RefHowToShowForm != 2) return;

    const bool shown = RefHowToShowForm == 1 ? RefdlgName.ShowOpen() : RefdlgName.ShowSave();
    if (!shown) {
        Message(RefErrorMessage);
        platform::beep();
        return;
    }
    // Only a save with a non-empty name and no suffix is changed. E.g. "results" becomes
    // "results.csv", while "results.txt" is kept as it is.
    if (RefHowToShowForm == 2 && !RefdlgName.FileName.isEmpty() && !RefdlgName.DefaultExt.isEmpty() &&
        QFileInfo(RefdlgName.FileName).suffix().isEmpty())
        RefdlgName.FileName += "." + RefdlgName.DefaultExt;
    // Reached only after a dialog was shown successfully.
    GetFileName = RefdlgName.FileName;
}

void frmZZMainframe::SelectAllTextInTextBox(int selStart, int selLength, QLineEdit& textBox) {
    Message("Select All Text From Text Box calculation ...");
    // The status text brackets the selection change, "... calculation ..." before it and "...,
    // completed" after it.
    textBox.setSelection(selStart, selLength);
    Message("Select All Text From Text Box calculation, completed");
}

void frmZZMainframe::SetToolTipText(QWidget& control, const QString& text) {
    control.setToolTip(text);
}

void frmZZMainframe::DefaultValuesVariableCalculation() {
    Message("Default Values Variable Quintaro calculation ...");
    mainframe::assignVariableDefaults(*this);
    Message("Default Values Variable Quintaro calculation, completed");
}

void frmZZMainframe::DefaultValuesFixQuintaroCalculation() {
    Message("Default Values Fix Quintaro calculation ...");
    centralCalculation().CalendarSettingCalculation(0);
    // atan(1) is π/4, so this yields π, about 3.14159.
    Pi = 4 * std::atan(1.0);
    mainframe::assignFixedDefaults(*this);
    // Outside a go-for-all batch the flag stays 1, the value GoForAllMainControl also leaves
    // behind when a batch ends.
    LastFileFlag = 1;

    // Only Start can be pressed at first. The six other game buttons are disabled here.
    cmdGameStart->setEnabled(true);
    for (QPushButton* b :
         {cmdGameGoLong, cmdGameGoShort, cmdGameClosePosition, cmdGameNext, cmdGameStop, cmdGameReset})
        b->setEnabled(false);
    // The game's position values and pending requests are cleared, and its position text reads "No
    // Position".
    game.GameLongPositionValue = 0;
    game.GameShortPositionValue = 0;
    game.GameOpenLongRequest = 0;
    game.GameOpenShortRequest = 0;
    game.GameClosePositionRequest = 0;
    game.GameNextPeriodeRequest = 0;
    game.GameCurrentPosition = "No Position";

    setWindowTitle(WindowCaptionText);
    lblIndicatorValue1->hide();
    // Tab 1 is "Infos", the tab holding the status line. The tabs are ordered Diverses 0, Infos 1,
    // Game 2.
    ToolBoardSSTab1->setCurrentIndex(1);
    // A page click moves each scroll bar by 20 steps.
    HScroll1->setPageStep(20);
    HScroll2->setPageStep(20);
    // The tip uses the entry count at this call. E.g. 12 entries give the vb::str text of 12
    // followed by " Files".
    SetToolTipText(*FileListerBox, vb::str(FileListerBox->count()) + " Files");
    Message("Default Values Fix Quintaro calculation, completed");
}
