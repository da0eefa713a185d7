#pragma once
// Drives the next real file or folder dialog the way a user does: waits for it to come up, types a
// name into its name box and presses Return. A question the dialog then asks (a message box) is
// recorded and answered with a chosen button. A dialog still open afterwards (a name it refused)
// is cancelled, so a refusal ends the dialog, not the test.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

class FileDialogDriver {
public:
    // How the name is typed: into a cleared box, or as a user types it, into whatever the box
    // holds when the dialog comes up (a proposed name) and wherever its caret and selection are.
    enum class Typing { IntoEmptyBox, AsItComesUp };

    explicit FileDialogDriver(QString name, QMessageBox::StandardButton answer = QMessageBox::No,
                              Typing typing = Typing::IntoEmptyBox)
        : name_(std::move(name)), answer_(answer), typing_(typing) {
        watch_.setInterval(0);
        QObject::connect(&watch_, &QTimer::timeout, [this] { step(); });
        watch_.start();
    }

    QStringList questions;      // the texts of the message boxes the dialog asked
    bool stillOpen = false;     // the dialog did not take the name and was cancelled
    QStringList acceptLabels;   // the text of the dialog's accept button, after the name was typed
    bool acceptEnabled = false; // whether that button could be pressed
    QString proposedText;       // what the name box held when the dialog came up
    QString typedText;          // what the name box held once the name was typed
    bool hadFocus = false;      // whether the name box had the keyboard focus for the typing

private:
    void step() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            questions << box->text();
            if (QAbstractButton* b = box->button(answer_))
                b->click();
            else
                box->reject();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog || typed_) return;
        typed_ = true;
        auto* nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!nameBox) {
            dialog->reject();
            return;
        }
        proposedText = nameBox->text();
        if (typing_ == Typing::IntoEmptyBox) nameBox->clear();
        QTest::keyClicks(nameBox, name_);
        typedText = nameBox->text();
        hadFocus = nameBox->hasFocus();
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
            const QString text = b->text();
            if (text.contains(QStringLiteral("Open")) || text.contains(QStringLiteral("Save")) ||
                text.contains(QStringLiteral("Choose"))) {
                acceptLabels << text;
                acceptEnabled = acceptEnabled || b->isEnabled();
            }
        }
        // Return is pressed from an event of its own: a question it raises runs a nested event loop,
        // in which this watch (a timer does not fire while its own handler runs) answers it.
        QPointer<QFileDialog> open(dialog);
        QPointer<QLineEdit> box(nameBox);
        QTimer::singleShot(0, dialog, [this, open, box] {
            if (box) QTest::keyClick(box, Qt::Key_Return);
            if (open && open->isVisible()) {
                stillOpen = true;
                open->reject();
            }
            watch_.stop();
        });
    }

    QString name_;
    QMessageBox::StandardButton answer_;
    Typing typing_;
    QTimer watch_;
    bool typed_ = false;
};
