#pragma once
// frmSetControls, the display-settings dialog: a font size and a back and fore colour of the
// 16-colour palette for the launcher's monitor box or symbol list. It opens with the launcher's
// hand-shake values and, on Apply and Exit, writes the chosen values to "TempSettingValues.txt"
// and sets the launcher's go-on flag.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "TempSettingValues.txt" in the program folder.
QString tempSettingValuesPath();

class frmSetControls final : public QDialog {
    Q_OBJECT
public:
    frmSetControls(); // its load: the go-on flag to 0, the boxes show the hand-shake values

    void cmdApplyAndExit_Click();

    QComboBox* cmbFontSize = nullptr;
    QComboBox* cmbBackColor = nullptr;
    QComboBox* cmbForeColor = nullptr;
    QPushButton* cmdApplyAndExit = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdpelmoraConverterAbout = nullptr;
    QLineEdit* txtQuickSetupPath = nullptr;

signals:
    // The dialog went away, however it was closed.
    void dismissed();

protected:
    void hideEvent(QHideEvent* event) override;
};

// EditControlSetting: shows the dialog with the three display texts and waits, in the event loop,
// until it goes away. After Apply and Exit the three texts take the values it wrote (true); a
// dialog closed any other way changes nothing (false). A second call while the dialog is open
// only brings it to the front.
bool EditControlSetting(QString& fontSize, QString& backColor, QString& foreColor);

// ReadControlSetting: the three items of "TempSettingValues.txt" into the three texts, blanks
// around them dropped. False, and the texts unchanged, when the file cannot be read or holds fewer.
bool ReadControlSetting(QString& RefFontSize, QString& RefBackColor, QString& RefForeColor);
