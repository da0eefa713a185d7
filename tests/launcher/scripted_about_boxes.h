#pragma once
// Modal about boxes in tests: each one shown is recorded and answered at once by a click on a
// scripted button (by default the one that accepts), and ending the program is only counted.
#include "launcher/about/about_boxes.h"
#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <deque>

class ScopedScriptedAboutBoxes {
public:
    ScopedScriptedAboutBoxes() {
        setAboutModalRunner([this](QDialog& box) {
            shown << box.objectName();
            QString button = box.objectName() == QLatin1String("Form4") ? "OKButtonAbout" : "OKButton";
            if (!clicks.empty()) {
                button = clicks.front();
                clicks.pop_front();
            }
            if (auto* b = box.findChild<QPushButton*>(button)) b->click();
        });
        setEndProgramHandler([this] { ++programEnds; });
    }
    ~ScopedScriptedAboutBoxes() {
        setAboutModalRunner({});
        setEndProgramHandler({});
    }
    ScopedScriptedAboutBoxes(const ScopedScriptedAboutBoxes&) = delete;
    ScopedScriptedAboutBoxes& operator=(const ScopedScriptedAboutBoxes&) = delete;

    QStringList shown;          // object names of the boxes shown, in order
    std::deque<QString> clicks; // the buttons to click, in order; then the accepting one
    int programEnds = 0;
};
