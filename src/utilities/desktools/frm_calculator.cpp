/*
 * Builds the calculator and calendar windows and the functions that bring each one up. The
 * calculator window lays out its buttons and forwards each button's caption to a Calculator, which
 * holds all the arithmetic state. The window itself only copies the readout back and reports a
 * division by zero. The calendar window holds a month view, a message label, a progress bar and
 * the standard command buttons, with no handling of its own.
 */
#include "utilities/desktools/frm_calculator.h"
#include "common/standard_commands.h"
#include "platform/button_grid.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/named.h"
#include <QCalendarWidget>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

frmCalculator::frmCalculator() {
    setObjectName(QStringLiteral("frmCalculator"));
    setWindowTitle(QStringLiteral("Calculator"));
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);
    QFont bold = font();
    bold.setBold(true);
    // The bold font set on the window is inherited by its child widgets.
    setFont(bold);

    Readout = named<QLabel>(this, "Readout", "0.");
    Readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Readout->setFrameShape(QFrame::Box);
    Readout->setStyleSheet(QStringLiteral("QLabel { background: yellow; color: black; font-size: 12pt; }"));
    for (int n = 0; n < 10; ++n) {
        Number[n] = new QPushButton(QString::number(n), this);
        // Object names Number0 to Number9 follow the index; the caption is the key
        // Calculator::press expects.
        Number[n]->setObjectName(QStringLiteral("Number%1").arg(n));
    }
    // Operator index to key: 0 "/", 1 "+", 2 "X", 3 "-", 4 "="; the layout table below refers to
    // them by these indices.
    const char* const ops[5] = {"/", "+", "X", "-", "="};
    for (int i = 0; i < 5; ++i) {
        Operator[i] = new QPushButton(QString::fromLatin1(ops[i]), this);
        Operator[i]->setObjectName(QStringLiteral("Operator%1").arg(i));
    }
    Cancel = named<QPushButton>(this, "Cancel", "C");
    CancelEntry = named<QPushButton>(this, "CancelEntry", "CE");
    Decimal = named<QPushButton>(this, "Decimal", ".");
    Percent = named<QPushButton>(this, "Percent", "%");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Readout, 0, 0, 1, 5);
    // Each row of the table is one grid row below the readout; the nullptr cell stays empty
    // because Number[0] spans two columns.
    QPushButton* const rows[4][5] = {{Number[7], Number[8], Number[9], Cancel, CancelEntry},
                                     {Number[4], Number[5], Number[6], Operator[1], Operator[3]},
                                     {Number[1], Number[2], Number[3], Operator[2], Operator[0]},
                                     {Number[0], nullptr, Decimal, Operator[4], Percent}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            if (rows[r][c]) grid->addWidget(rows[r][c], r + 1, c, 1, rows[r][c] == Number[0] ? 2 : 1);

    // Every button created above is wired to pressKey with its own caption, so the caption text is
    // the key: changing a caption changes what the button does. Buttons added after this loop are
    // not wired.
    for (QPushButton* b : findChildren<QPushButton*>())
        connect(b, &QPushButton::clicked, this, [this, b] { pressKey(b->text()); });
}

void frmCalculator::pressKey(const QString& caption) {
    // The return of press() is not checked; a caption press() does not know leaves the readout as
    // it was.
    calculator.press(caption);
    // The message comes before the readout update; after a divide by zero the readout then shows
    // the kept first operand.
    if (calculator.divideByZero())
        dialogs().messageBox(QStringLiteral("Can't divide by zero"), MsgButtons::OkOnly, MsgIcon::Exclamation,
                             QStringLiteral("Calculator"));
    Readout->setText(calculator.readout());
}

frmCalendar::frmCalendar() {
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(QStringLiteral("pelmoraCalendar"));
    MonthView1 = named<QCalendarWidget>(this, "MonthView1");
    const StandardCommands commands(this, CommandToolTips::Usual);
    cmdAbout = commands.make(StandardCommand::About, "cmdAbout", {.caption = "About, Disclaimer, (c)"});
    cmdHelp = commands.make(StandardCommand::Help, "cmdHelp");
    cmdCloseAll = commands.make(StandardCommand::CloseAll, "cmdCloseAll");
    cmdCancelThisModule = commands.make(StandardCommand::Cancel, "cmdCancelThisModule");
    pbProgressBarSE = named<QProgressBar>(this, "pbProgressBarSE");
    pbProgressBarSE->setToolTip(QStringLiteral("Shows Progress Of Running Task"));
    lblUserMessageSE = named<QLabel>(this, "lblUserMessageSE", "No Message");
    lblUserMessageSE->setStyleSheet(QStringLiteral("QLabel { background: black; color: white; }"));
    lblUserMessageSE->setToolTip(QStringLiteral("User Message Window. Shows Status, Tasks And Errors"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(MonthView1, 0, 0, 1, 4);
    grid->addWidget(lblUserMessageSE, 1, 0, 1, 4);
    grid->addWidget(pbProgressBarSE, 2, 0, 1, 4);
    platform::buttonGrid(grid, 3, 0, 4, {cmdAbout, cmdHelp, cmdCloseAll, cmdCancelThisModule});
}

// Brings the calculator window from Forms::get to the front; showCalendar does the same for the
// calendar.
void showCalculator() {
    auto& w = Forms::get<frmCalculator>();
    w.show();
    w.raise();
}

void showCalendar() {
    auto& w = Forms::get<frmCalendar>();
    w.show();
    w.raise();
}
