#pragma once
// A push button whose enabled state changes at every run (a command locked while its work runs). It
// shows, takes the keyboard and mouse and is laid out exactly as a QPushButton.
//
// A QPushButton reports every change of its enabled state to the accessibility layer, and that report
// looks the button up in Qt's store of accessible objects, which makes memory even while no assistive
// tool listens. This button reports the change only while one does.
#include <QPushButton>

class QuietButton : public QPushButton {
public:
    explicit QuietButton(const QString& text, QWidget* parent = nullptr) : QPushButton(text, parent) {}

protected:
    void changeEvent(QEvent* event) override;
};
