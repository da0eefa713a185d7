#pragma once
// The window "pelmora MetaStock": the frame of a planned conversion of price files into the
// MetaStock format. It holds the source and destination controls, converts nothing, and tells the
// user so when it opens.
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

class frmPelmoraMetaStock final : public QWidget {
    Q_OBJECT
public:
    frmPelmoraMetaStock();

    // The message the window's load shows.
    static QString notWorkingMessage();

    QPushButton* cmdExit = nullptr;
    QPushButton* cmdAboutVC = nullptr;
    QPushButton* cmdCloseAll = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdConvert = nullptr;
    QPushButton* cmdStopProcess = nullptr;
    QGroupBox* FrameDestination = nullptr;
    QPushButton* Command1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* frameSourceData = nullptr;
    QListWidget* flbAccounts = nullptr;
    QComboBox* cboPatternFLBPortfolio = nullptr;
    QLineEdit* txtHistoricDataFolder = nullptr;
    QPushButton* cmdSetHistoricDataFolder = nullptr;
    QLabel* Label25 = nullptr;
    QLabel* lbltxtHistoricDataFolder = nullptr;
    QProgressBar* pbProgressBarVMV = nullptr;
    QLabel* lblUserMessageConverterModule = nullptr;
};

// Opens the MetaStock window, not modal; its load tells that the conversion is not available.
void showMetaStockWindow();
