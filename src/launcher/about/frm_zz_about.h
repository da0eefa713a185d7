#pragma once
// frmZZAbout, the analysis module's about box: the suite's version texts under the caption
// "Version:", and two buttons that both close it.
#include <QDialog>

class QLabel;
class QPushButton;

// frmZZAbout, the analysis module's about box: the same version texts.
class frmZZAbout final : public QDialog {
    Q_OBJECT
public:
    frmZZAbout();

    QLabel* lblVersionCaption = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblVersionDate = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};
