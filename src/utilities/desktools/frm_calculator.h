#pragma once
// The calculator window; its logic is Calculator.
#include "utilities/desktools/calculator.h"
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

class frmCalculator : public QWidget {
    Q_OBJECT
public:
    frmCalculator();

    Calculator calculator;
    // Presses a key as its button does (also from tests).
    void pressKey(const QString& caption);

    QLabel* Readout = nullptr;
    std::array<QPushButton*, 10> Number{};
    std::array<QPushButton*, 5> Operator{}; // "/", "+", "X", "-", "="
    QPushButton* Cancel = nullptr;
    QPushButton* CancelEntry = nullptr;
    QPushButton* Decimal = nullptr;
    QPushButton* Percent = nullptr;
};

class QCalendarWidget;
class QProgressBar;

// The calendar window: a month view and the frame buttons.
class frmCalendar : public QWidget {
    Q_OBJECT
public:
    frmCalendar();

    QCalendarWidget* MonthView1 = nullptr;
    QPushButton* cmdAbout = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdCloseAll = nullptr;
    QPushButton* cmdCancelThisModule = nullptr;
    QProgressBar* pbProgressBarSE = nullptr;
    QLabel* lblUserMessageSE = nullptr;
};

// Load (hidden, the first time) and show without blocking.
void showCalculator();
void showCalendar();
