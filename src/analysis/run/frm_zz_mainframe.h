#pragma once
// The analysis window. It owns the settings variables (mainframe_variables.def), the data of a run
// and the status line with the window's small services. Indicator families, chart steps and the
// profile store are free functions that take the window by reference.
#include "analysis/run/mainframe_variables.h"
#include "analysis/run/price_sets.h"
#include "analysis/run/run_data.h"
#include "common/common_dialog.h"
#include <QMainWindow>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QTabWidget;

class frmZZMainframe : public QMainWindow,
                       public mainframe::MainframeVariables,
                       public mainframe::RunData,
                       public mainframe::PriceWorkingSet,
                       public mainframe::PriceBufferSet {
    Q_OBJECT
public:
    frmZZMainframe();

    // Status line: lets pending window events run, then shows the text.
    void Message(const QString& MessageString);
    // Appends one CR LF line; a failure is reported on the status line with a beep.
    void FileOpenForAppend(const QString& DrivePathFileNameToOpenForAppend, const QString& RefAppendString);
    // Open (1) or save (2) dialog; any other mode shows nothing. A cancel with CancelError set, or a
    // failure, shows RefErrorMessage on the status line with a beep and leaves GetFileName as it was.
    void CommonDialogMainControl(CommonDialog& RefdlgName, bool RefCancelErrorTrueFalse,
                                 const QString& RefErrorMessage, const QString& RefDialogTitle,
                                 const QString& RefInitDir, const QString& RefFilter, int RefHowToShowForm,
                                 QString& GetFileName);
    void SelectAllTextInTextBox(int selStart, int selLength, QLineEdit& textBox);
    void SetToolTipText(QWidget& control, const QString& text);

    // Every setting back to its default (start-up and the menu "Default Settings").
    void DefaultValuesVariableCalculation();
    // The fixed start-up state: run values, game buttons and state, caption, tab, scroll steps and
    // the file list's tool tip.
    void DefaultValuesFixQuintaroCalculation();

    // Controls.
    QLabel* lblMessage = nullptr;
    QLabel* lblIndicatorValue1 = nullptr;
    QTabWidget* ToolBoardSSTab1 = nullptr;
    QPushButton* cmdGameStart = nullptr;
    QPushButton* cmdGameGoLong = nullptr;
    QPushButton* cmdGameGoShort = nullptr;
    QPushButton* cmdGameClosePosition = nullptr;
    QPushButton* cmdGameNext = nullptr;
    QPushButton* cmdGameStop = nullptr;
    QPushButton* cmdGameReset = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QScrollBar* HScroll2 = nullptr;
    QListWidget* FileListerBox = nullptr;
    // Its default extension "csv" is added to a name chosen in the save dialog without one.
    CommonDialog dlgCommonDialog1;

signals:
    // Every text the status line shows, in order.
    void messageShown(const QString& text);
};
