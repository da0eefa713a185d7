#pragma once
// Ending the program (Close All, "Exit all modules", a shut-down, the last window closed).

class QWidget;

namespace platform {

// Asks the application to quit. A window whose operation runs refuses to close until the operation
// has returned, and the application then drops the quit: it is asked again once the last running
// operation has returned, however that ended.
void quitProgram();

// The program ends with its last window: every window that leaves the screen by a close (its close
// box, close()), an unload (Cancel, "Exit this module", "Bye Bye", Close All) or a Cancel that hides
// it (hideAsClose) asks quitWhenNoWindowShows(), in place of Qt's own quit when the last window is
// closed, which misses a window hidden before its close and one that is only unloaded. Set once by
// run() in src/app/program.cpp, the main sequence that both programs start through.
void endWithTheLastWindow();
// Once the work that took a window off the screen has returned to the event loop (and no pump, wait
// or modal box lets events through), ends the program through quitProgram() when no window shows;
// a window that work showed in its place (the launcher's "Quintaro" opens the analysis window as it
// unloads itself) keeps it. Nothing unless endWithTheLastWindow() was set.
void quitWhenNoWindowShows();
// Takes `window` off the screen as a close that keeps it loaded (a Cancel that only hides the
// window, whose data the program still reads): hidden, and the program ends as above when it was the
// last window shown. Nothing for a window that does not show.
void hideAsClose(QWidget* window);

} // namespace platform
