/*
 * Builds the analysis module's about box. It beeps when it is constructed and only reads the
 * shared version texts, so it shows whatever Form4 last wrote there, or empty strings if Form4 was
 * never loaded. OK accepts and Cancel rejects, and showAboutQuintaro unloads the box either way.
 */
#include "launcher/about/frm_zz_about.h"
#include "common/standard_commands.h"
#include "launcher/about/about_boxes.h"
#include "platform/button_grid.h"
#include "platform/named.h"
#include "platform/system.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmZZAbout::frmZZAbout() {
    setObjectName("frmZZAbout");
    setWindowTitle("About Quintaro");
    // This box greets with a beep of its own, whatever the launcher's beep switches say.
    platform::beep();
    const AboutVersionTexts& texts = aboutVersionTexts();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Quintaro(R) - the analysis module of Pelmora(R)", this));
    lblVersionCaption = named<QLabel>(this, "lblVersionCaption", "Version:");
    lblVersion = named<QLabel>(this, "lblVersion");
    lblVersion->setText(texts.VersionNumberString);
    lblVersionDate = named<QLabel>(this, "lblVersionDate");
    lblVersionDate->setText(texts.VersionDateString);
    layout->addWidget(lblVersionCaption);
    layout->addWidget(lblVersion);
    layout->addWidget(lblVersionDate);
    OKButton = named<QPushButton>(this, "OKButton", "OK");
    // Cancel is given its own action, so the usual Cancel unload of the window does not run from
    // the button; reject only closes the dialog, and showAboutQuintaro unloads it afterwards.
    CancelButton = StandardCommands(this).make(StandardCommand::Cancel, "CancelButton",
                                               {.action = [this] { reject(); }});
    layout->addLayout(platform::buttonRow({OKButton, CancelButton}));
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}
