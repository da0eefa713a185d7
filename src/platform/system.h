#pragma once
// Beep, event pumping, shell open and program start, clipboard.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace platform {

// Counts every call; the audible beep sounds at most once every ~250 ms.
void beep();
uint64_t beepCount();
void resetBeepCount();
// Tests: `hook` runs at every beep() on the windows' thread, once it is counted, so a test can see
// what the screen showed when the beep came. An empty function removes it.
void setBeepHook(std::function<void()> hook);

// Lets the windows process pending events, at most about once every 15 ms of wall time; on any
// other thread than the windows' it does nothing (there are no events to process).
void pumpEvents();
// The same, but mouse, key and close events wait: for a wait inside a step that a click could end
// (a window closed under its own save), while the windows still paint.
void pumpEventsWithoutInput();
// Tests: `hook` runs at every pumpEvents() call on the windows' thread, the ones the 15 ms spacing
// lets pass without pumping included, before any event goes through; so a test acts at a fixed step
// of a long loop. An empty function removes it.
void setPumpHook(std::function<void()> hook);

// True for an http, https or mailto address, or an existing file or folder.
bool isSafeDocumentTarget(const QString& target);
// Opens a web address or an existing document with the desktop's handler; never runs a program
// and never goes through a shell. False when the target is refused or cannot be opened.
bool openDocument(const QString& target);
// Starts a program with its arguments as a list (no shell). False when it cannot be started.
bool startProgram(const QString& path, const QStringList& args = {});
// Tests replace what openDocument and startProgram do; an empty function restores the real one.
void setOpenDocumentHandler(std::function<bool(const QString&)> handler);
void setStartProgramHandler(std::function<bool(const QString&, const QStringList&)> handler);

QString clipboardText();
void setClipboardText(const QString& text);

} // namespace platform
