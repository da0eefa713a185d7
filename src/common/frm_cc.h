#pragma once
// The "Central Calculation" window: a view of the service object CentralCalculation, showing the
// message log and the progress bar. Get it through Forms::get<frmCC>(); the services work without it.
#include "common/central_calculation.h"
#include <QWidget>

class QPlainTextEdit;
class QProgressBar;

class frmCC : public QWidget, public CCMessageLogView {
    Q_OBJECT
public:
    frmCC();
    ~frmCC() override;

    QPlainTextEdit* txtMessage = nullptr;
    QProgressBar* pbCCProgressBar = nullptr;
    // The window's common-dialog object, handed to DialogBoxMainControl by its callers.
    CommonDialog& dlgDialogBox() { return CentralCalculation::instance().dlgDialogBox(); }

    // Shows the service's present log text and progress now (the view refreshes on its own once
    // events run).
    void refresh();

    void logViewChanged() override;
    bool logViewUnloaded() const override;

protected:
    void showEvent(QShowEvent* event) override;
    // The close box unloads the window, which discards the log text it showed.
    void closeEvent(QCloseEvent* event) override;

private:
    bool refreshPending_ = false;
};
