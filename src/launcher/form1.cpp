#include "launcher/form1.h"
#include "common/launcher_services.h"
#include <QLabel>
#include <QPointer>
#include <QStatusBar>

Form1::Form1() {
    setObjectName("Form1");
    setWindowTitle("Pelmora");
    resize(800, 600);

    lblUserMessage = new QLabel(this);
    lblUserMessage->setObjectName("lblUserMessage");
    statusBar()->addWidget(lblUserMessage, 1);
    LauncherServices& services = launcherServices();
    lblUserMessage->setText(services.userMessage());
    // A window being unloaded may outlive its successor for a moment: the label is watched.
    QPointer<QLabel> label(lblUserMessage);
    services.setUserMessageListener([label](const QString& text) {
        if (label) label->setText(text);
    });
}

Form1::~Form1() = default;
