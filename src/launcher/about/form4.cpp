/*
 * Builds the suite's about box. Its constructor writes the version texts into the shared
 * aboutVersionTexts, which the other about box reads later, and it lays out the labels, the
 * read-only module list and the disclaimer. It wires three buttons that all end the box through
 * closeWith, which records the answer and closes the dialog. The module list is filled last, one
 * line at a time, from aboutModuleLines.
 */
#include "launcher/about/form4.h"
#include "common/standard_commands.h"
#include "platform/button_grid.h"
#include "platform/named.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const kDisclaimer =
    "Disclaimer: you run Pelmora(R) and all its modules at your own risk. No warranty or guarantee "
    "of any kind is given: not for the correctness of any data, download, calculation, signal or "
    "result, nor for any loss or damage that the use of the program may cause. Nothing the program "
    "shows is advice to buy or sell.";
} // namespace

Form4::Form4() {
    setObjectName("Form4");
    setWindowTitle("About Pelmora & included modules");
    // The texts are written on every construction, so they are set as soon as Form4 has been
    // loaded once, even if it is never shown (flashAboutPelmora relies on this).
    AboutVersionTexts& texts = aboutVersionTexts();
    texts.VersionNumberString = QStringLiteral("Version number: 1.0.0.0.");
    texts.VersionDateString = QStringLiteral("Last change: 12. December 2026");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Pelmora(R) and included modules", this));
    lblVersion = named<QLabel>(this, "lblVersion");
    lblVersion->setText(texts.VersionNumberString);
    lblVersionDate = named<QLabel>(this, "lblVersionDate");
    lblVersionDate->setText(texts.VersionDateString);
    layout->addWidget(lblVersion);
    layout->addWidget(lblVersionDate);
    txtModuleComponents = named<QPlainTextEdit>(this, "txtModuleComponents");
    txtModuleComponents->setReadOnly(true);
    layout->addWidget(txtModuleComponents, 1);
    lblDisclaimer = named<QLabel>(this, "lblDisclaimer", kDisclaimer);
    lblDisclaimer->setWordWrap(true);
    layout->addWidget(lblDisclaimer);

    OKButtonAbout = named<QPushButton>(this, "OKButtonAbout", "OK - I Accept");
    // Cancel answers the box; the box's owner closes it.
    CancelButton = StandardCommands(this).make(StandardCommand::Cancel, "CancelButton",
                                               {.action = [this] { closeWith(AboutAnswer::Closed); }});
    Command1 = named<QPushButton>(this, "Command1", "I Do NOT Accept Terms and Condition");
    layout->addLayout(platform::buttonRow({OKButtonAbout, CancelButton, Command1}));
    connect(OKButtonAbout, &QPushButton::clicked, this, &Form4::OKButtonAbout_Click);
    // Declining only records Declined and closes the box; the program end happens in
    // showAboutPelmora once the modal run returns.
    connect(Command1, &QPushButton::clicked, this, [this] { closeWith(AboutAnswer::Declined); });

    FillModuleList();
}

void Form4::OKButtonAbout_Click() {
    closeWith(AboutAnswer::Accepted);
}

void Form4::closeWith(AboutAnswer answer) {
    answer_ = answer;
    // Closed and Declined both reject the dialog, so answer_, not the dialog's result code, is
    // what tells them apart.
    done(answer == AboutAnswer::Accepted ? QDialog::Accepted : QDialog::Rejected);
}

void Form4::FillModuleList() {
    for (const QString& line : aboutModuleLines())
        AddModuleLine(line);
}

void Form4::AddModuleLine(const QString& line) {
    // Each call reads the whole text and sets it again, so filling n lines copies the growing text
    // n times. Every line, the last included, ends with a newline.
    txtModuleComponents->setPlainText(txtModuleComponents->toPlainText() + line + QLatin1Char('\n'));
}
