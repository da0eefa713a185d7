#pragma once
// The suite's two about boxes: Form4 (the suite and its modules, with the disclaimer) and
// frmZZAbout (the analysis module). Every module's "About" button opens Form4 through
// showAboutPelmora(); the analysis window's About menu opens frmZZAbout through showAboutQuintaro().
// This library sits below the analysis module and the tools so that all of them can link it.
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;

// The version texts: Form4's public texts, set when it loads and kept after it closes.
struct AboutVersionTexts {
    QString VersionNumberString;
    QString VersionDateString;
};
AboutVersionTexts& aboutVersionTexts();

// The fifteen lines of the module list, in the suite's order.
QStringList aboutModuleLines();

// How an about box was closed.
enum class AboutAnswer { Accepted, Closed, Declined };

// Shows Form4 modally. "I Do NOT Accept Terms and Condition" closes it and ends the program
// (every window is unloaded); the caller sees Declined and must not go on with its work.
AboutAnswer showAboutPelmora();
// Shows frmZZAbout modally; it beeps when it opens, whatever the beep switches say.
void showAboutQuintaro();
// Loads Form4, shows it and unloads it at once: its load sets the version texts.
void flashAboutPelmora();

// Ends the program: unloads every window and leaves the event loop (also when it has not started
// yet, as at the first start).
void endProgram();

// Tests replace how a modal box runs (the program runs the box's own event loop until it closes)
// and what ending the program does. An empty function restores the real one.
void setAboutModalRunner(std::function<void(QDialog&)> runner);
void setEndProgramHandler(std::function<void()> handler);
