#pragma once
// Form4, the suite's about box: the version texts, the list of the suite's modules and the
// disclaimer, with the buttons to accept, cancel or decline the terms.
#include "launcher/about/about_boxes.h"
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class Form4 final : public QDialog {
    Q_OBJECT
public:
    Form4(); // its load: sets the version texts and fills the module list

    void OKButtonAbout_Click();
    // How the box was closed (Closed until a button or the frame closes it).
    AboutAnswer answer() const { return answer_; }

    QLabel* lblVersion = nullptr;
    QLabel* lblVersionDate = nullptr;
    QPlainTextEdit* txtModuleComponents = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QPushButton* OKButtonAbout = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* Command1 = nullptr;

private:
    void FillModuleList();
    void AddModuleLine(const QString& line);
    void closeWith(AboutAnswer answer);

    AboutAnswer answer_ = AboutAnswer::Closed;
};
