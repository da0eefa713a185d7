// The suite as its main() runs it (runFromTheLauncher), for the tests of the program's end with its
// last window: once the launcher shows, the probe shows a window, closes every other one with its
// close box (or leaves another one showing), and clicks one of the window's closing controls as a
// user's hand does. It prints what it did, one line each, and ends when the program ends.
//
//   last_window_probe --list                     every window the suite makes and each of its closing
//                                                controls, a line each: "<window> <control> <reach>",
//                                                where the reach is "window" (it closes its own window)
//                                                or "program" (it closes every window); a tool window,
//                                                which never keeps the program, as "not kept for
//                                                itself: <window>"
//   last_window_probe <window> <control> alone   the window the only one shown when its control is
//                                                clicked
//   last_window_probe <window> <control> beside  another window left showing (the launcher, or beside
//                                                the launcher the command window)
//   last_window_probe <scenario>                 one of the ways to a last window of kScenarios
//   last_window_probe --each <at once> <case>... each case (its arguments in one, space-separated) in
//                                                a process of its own, forked once the program is
//                                                loaded, up to <at once> side by side; for each case in
//                                                turn "run <exit code> <crashed> <ended> <out bytes>
//                                                <err bytes>" and what it wrote
//
// Where another window is left showing, the probe looks, once the program has had its turn to end,
// whether it was asked to end ("the program was asked to end") or not ("still running with <windows>
// shown"), and then closes the windows left with their close boxes, which ends it.
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/evaluator/zz_frm_filter.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "every_window.h"
#include "launcher/about/about_boxes.h"
#include "launcher/form1.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "program.h"
#include "real_clicks.h"
#include "suite_wiring.h"
#include "utilities/commander/frm_pelmora_commander.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <functional>
#include <memory>
#include <sys/wait.h>
#include <typeinfo>
#include <unistd.h>
#include <vector>

namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Leaves the program at once with `code`, saying why: a case that cannot go on.
[[noreturn]] void giveUp(const QString& why, int code) {
    say(why);
    std::exit(code);
}

// ---- the windows and their closing controls

struct WindowType {
    QString name;
    std::function<QWidget*()> load;
};

template <class W> QString nameOf() {
    int status = 0;
    char* readable = abi::__cxa_demangle(typeid(W).name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && readable ? readable : typeid(W).name());
    std::free(readable);
    return name;
}

template <class... W> std::vector<WindowType> typesOf(WindowList<W...>) {
    return {WindowType{nameOf<W>(), []() -> QWidget* { return Forms::load<W>(); }}...};
}

const std::vector<WindowType>& everyWindowType() {
    static const std::vector<WindowType> types = typesOf(EveryWindow{});
    return types;
}

// A control that takes its window off the screen as a close, found by what it says to the user.
struct Control {
    QString name;
    bool wholeProgram = false; // it closes every window, not only its own
    QAbstractButton* button = nullptr;
    QAction* action = nullptr; // an entry of the window's menu bar
};

const QString kCloseBox = QStringLiteral("close-box");

std::vector<Control> closingControls(QWidget* window) {
    static const QStringList ownWindow{"Cancel", "Settings OK", "Exit this module", "Close this module"};
    static const QStringList everyWindow{"Close All", "Bye Bye", "Exit all modules", "Close all modules"};
    std::vector<Control> controls{{kCloseBox}};
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (!b->isCheckable() && (ownWindow.contains(b->text()) || everyWindow.contains(b->text())))
            controls.push_back({b->objectName(), everyWindow.contains(b->text()), b, nullptr});
    for (QAction* a : window->findChildren<QAction*>())
        if (ownWindow.contains(a->text()) || everyWindow.contains(a->text()))
            controls.push_back({a->objectName(), everyWindow.contains(a->text()), nullptr, a});
    return controls;
}

// Clicks `control` of `window` as the user does.
void click(QWidget* window, const Control& control) {
    say("clicked " + control.name);
    if (control.button) {
        if (!control.button->isVisible() || !control.button->isEnabled())
            giveUp(control.name + " cannot be clicked: it is hidden or disabled", 4);
        realClick(control.button);
    } else if (control.action) {
        if (!realMenuClick(window, control.action)) giveUp(control.name + ": its menu did not open", 4);
    } else {
        closeBoxClick(window);
    }
}

// ---- what shows, and whether the program was asked to end

QStringList shownWindows() {
    QStringList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->testAttribute(Qt::WA_QuitOnClose)) shown << w->metaObject()->className();
    shown.sort();
    return shown;
}

// Notes the application's quit, however it was asked for.
class QuitWatch : public QObject {
public:
    bool asked = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::Quit) asked = true;
        return false;
    }
};
QuitWatch* gQuitWatch = nullptr;

// Closes with its close box every window that shows except `keep`.
void closeEveryWindowBut(const QWidget* keep) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != keep && w->isVisible() && w->testAttribute(Qt::WA_QuitOnClose)) closeBoxClick(w);
}

// ---- steps, each from the event loop once it is ready

struct Step {
    QString what;
    std::function<bool()> ready; // none: ready at once
    std::function<void()> act;
};

// Runs `steps` one after another, each from the event loop once its readiness holds (within a bound:
// a case that never gets ready gives up, saying which step waited).
void runSteps(std::shared_ptr<std::vector<Step>> steps, std::size_t at = 0,
              std::shared_ptr<QDeadlineTimer> deadline = {}) {
    if (at >= steps->size()) return;
    if (!deadline) deadline = std::make_shared<QDeadlineTimer>(120000);
    const Step& step = (*steps)[at];
    if (step.ready && !step.ready()) {
        if (deadline->hasExpired()) giveUp("not ready: " + step.what, 5);
        QTimer::singleShot(1, qApp, [steps, at, deadline] { runSteps(steps, at, deadline); });
        return;
    }
    step.act();
    QMetaObject::invokeMethod(
        qApp, [steps, at] { runSteps(steps, at + 1); }, Qt::QueuedConnection);
}

bool shows(QWidget* w) {
    return w && w->isVisible();
}

template <class W> bool loadedAndShown() {
    return Forms::isLoaded<W>() && Forms::get<W>().isVisible();
}

// The look after a click that must leave the program running: a few turns of the event loop after
// the click, so that the program's own look at its windows has come and gone; then the windows left
// are closed, which ends the program.
std::vector<Step> lookThatItStays() {
    std::vector<Step> look;
    for (int turn = 0; turn < 3; ++turn)
        look.push_back({"a turn of the event loop", {}, [] {}});
    look.push_back({"the look", {}, [] {
                        if (gQuitWatch->asked)
                            say("the program was asked to end");
                        else
                            say("still running with " + shownWindows().join(", ") + " shown");
                        closeEveryWindowBut(nullptr);
                    }});
    return look;
}

// The launcher's "Quintaro", clicked once the launcher shows: the analysis window in its place.
std::vector<Step> openTheAnalysisWindow() {
    return {{"the launcher", [] { return loadedAndShown<Form1>(); },
             [] { realClick(Forms::get<Form1>().cmdQuintaro); }},
            {"the analysis window", [] { return loadedAndShown<frmZZMainframe>(); }, [] {}}};
}

// The signal evaluator opened with the analysis window's button, or the result filter with the
// System menu's "F-Control".
std::vector<Step> openBesideTheAnalysisWindow(bool evaluator) {
    std::vector<Step> steps = openTheAnalysisWindow();
    if (evaluator)
        steps.push_back({"the signal evaluator's button", {}, [] {
                             realClick(Forms::get<frmZZMainframe>().cmdSignalEvaluator);
                         }});
    else
        steps.push_back({"F-Control", {}, [] {
                             frmZZMainframe& mf = Forms::get<frmZZMainframe>();
                             if (!realMenuClick(&mf, mf.mFilterBeforSignalEvaluator))
                                 giveUp("the System menu did not open", 4);
                         }});
    steps.push_back({evaluator ? "the signal evaluator" : "the result filter",
                     [evaluator] {
                         return evaluator ? loadedAndShown<frmZZSignalEvaluator>()
                                          : loadedAndShown<zzFrmFilter>();
                     },
                     [] {}});
    return steps;
}

void cancelOf(bool evaluator) {
    say("clicked Cancel");
    realClick(evaluator ? Forms::get<frmZZSignalEvaluator>().cmdCancelThisModule
                        : Forms::get<zzFrmFilter>().cmdCancelThisModule);
}

// The analysis window closed by its close box or by File > "Exit this module", the evaluator or the
// filter left alone, and its Cancel clicked.
std::vector<Step> cancelAfterTheAnalysisWindowClosed(bool evaluator, bool byMenu) {
    std::vector<Step> steps = openBesideTheAnalysisWindow(evaluator);
    steps.push_back({"the analysis window's close", {}, [byMenu] {
                         frmZZMainframe& mf = Forms::get<frmZZMainframe>();
                         if (!byMenu)
                             closeBoxClick(&mf);
                         else if (!realMenuClick(&mf, mf.mExit))
                             giveUp("the File menu did not open", 4);
                     }});
    steps.push_back({"the analysis window off the screen", [] { return !loadedAndShown<frmZZMainframe>(); },
                     [evaluator] { cancelOf(evaluator); }});
    return steps;
}

std::vector<Step> cancelBesideTheAnalysisWindow(bool evaluator) {
    std::vector<Step> steps = openBesideTheAnalysisWindow(evaluator);
    steps.push_back({"Cancel", {}, [evaluator] { cancelOf(evaluator); }});
    for (Step& s : lookThatItStays())
        steps.push_back(std::move(s));
    return steps;
}

std::vector<Step> quintaro() {
    std::vector<Step> steps = openTheAnalysisWindow();
    for (Step& s : lookThatItStays())
        steps.push_back(std::move(s));
    return steps;
}

struct Scenario {
    const char* name;
    std::function<std::vector<Step>()> steps;
};

const Scenario kScenarios[] = {
    {"evaluator-cancel-after-the-analysis-window-close-box",
     [] { return cancelAfterTheAnalysisWindowClosed(true, false); }},
    {"evaluator-cancel-after-the-analysis-window-exit-this-module",
     [] { return cancelAfterTheAnalysisWindowClosed(true, true); }},
    {"filter-cancel-after-the-analysis-window-close-box",
     [] { return cancelAfterTheAnalysisWindowClosed(false, false); }},
    {"filter-cancel-after-the-analysis-window-exit-this-module",
     [] { return cancelAfterTheAnalysisWindowClosed(false, true); }},
    {"evaluator-cancel-beside-the-analysis-window", [] { return cancelBesideTheAnalysisWindow(true); }},
    {"filter-cancel-beside-the-analysis-window", [] { return cancelBesideTheAnalysisWindow(false); }},
    {"quintaro", quintaro},
};

// One window's closing control: the window shown, the others closed or one left beside it, the
// control clicked.
std::vector<Step> closingControlCase(const WindowType& type, const QString& controlName, bool beside) {
    std::vector<Step> steps;
    auto window = std::make_shared<QPointer<QWidget>>();
    steps.push_back({"the launcher", [] { return loadedAndShown<Form1>(); },
                     [type, window, beside] {
                         QWidget* w = type.load();
                         if (!w) giveUp("the window could not be loaded", 3);
                         *window = w;
                         w->show();
                         w->raise();
                         if (!beside)
                             closeEveryWindowBut(w);
                         else if (w == &Forms::get<Form1>())
                             showCommander();
                     }});
    steps.push_back({"the window", [window] { return shows(*window); },
                     [window, controlName] {
                         for (const Control& c : closingControls(*window))
                             if (c.name == controlName) return click(*window, c);
                         giveUp("no closing control " + controlName, 3);
                     }});
    if (beside)
        for (Step& s : lookThatItStays())
            steps.push_back(std::move(s));
    return steps;
}

// One case, as the program runs it from its main().
int runOneCase(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir programFolder;
    if (!programFolder.isValid()) return 3;
    platform::setProgramFolder(programFolder.path());
    // The launcher's first start shows the about box modally: accepted at once, as a user does.
    setAboutModalRunner([](QDialog& box) { box.accept(); });
    ScriptedDialogs answers;
    setDialogs(&answers);
    QuitWatch quitWatch;
    gQuitWatch = &quitWatch;
    app.installEventFilter(&quitWatch);

    const QStringList args = QCoreApplication::arguments().mid(1);
    std::vector<Step> steps;
    if (args.value(0) == "--list") {
        wireSuite();
        for (const WindowType& type : everyWindowType()) {
            QWidget* w = type.load();
            if (!w) {
                say("not loaded: " + type.name);
            } else if (!w->testAttribute(Qt::WA_QuitOnClose)) {
                // A tool window (a settings window) goes with the window it belongs to and never keeps
                // the program by itself, as Qt counts windows.
                say("not kept for itself: " + type.name);
            } else {
                for (const Control& c : closingControls(w))
                    say(type.name + ' ' + c.name + (c.wholeProgram ? " program" : " window"));
            }
        }
        Forms::destroyAll();
        return 0;
    }
    for (const Scenario& s : kScenarios)
        if (args.size() == 1 && args[0] == QLatin1String(s.name)) steps = s.steps();
    if (args.size() == 3)
        for (const WindowType& type : everyWindowType())
            if (type.name == args[0]) steps = closingControlCase(type, args[1], args[2] == "beside");
    if (steps.empty()) return 2;

    QTimer::singleShot(0, [&steps] { runSteps(std::make_shared<std::vector<Step>>(std::move(steps))); });
    const int rc = runFromTheLauncher();
    say("event loop ended");
    setDialogs(nullptr);
    return rc;
}

// ---- each case in a process of its own

// A case's process and what it wrote. Its process is forked from this one before anything of Qt's
// is made, so that it starts from the program as loaded, and it runs the case as runOneCase does.
struct CaseProcess {
    QByteArray args;
    pid_t pid = 0;
    int out = -1;
    int err = -1;
    QDeadlineTimer bound;
    bool killed = false; // it outran its bound, and did not end by itself
    int exitCode = -1;
    bool crashed = true;
    QByteArray wroteOut;
    QByteArray wroteErr;
};

// All that was written to `fd`, which is closed.
QByteArray readWhole(int fd) {
    QByteArray whole;
    if (fd < 0) return whole;
    ::lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        whole.append(buffer, n);
    }
    ::close(fd);
    return whole;
}

// A file of its own that the case writes to in place of the terminal, gone from the folder at once.
int unnamedFile() {
    QByteArray name = QFile::encodeName(QDir::tempPath()) + "/last_window_probe_XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd >= 0) ::unlink(name);
    return fd;
}

void start(CaseProcess& c, char* program) {
    c.out = unnamedFile();
    c.err = unnamedFile();
    if (c.out < 0 || c.err < 0) giveUp("no file for a case's output", 6);
    // A bound, not a pace: a case ends within a second or two when it ends at all.
    c.bound = QDeadlineTimer(120000);
    std::fflush(nullptr);
    c.pid = ::fork();
    if (c.pid < 0) giveUp("no process for a case", 6);
    if (c.pid > 0) return;
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::dup2(c.out, STDOUT_FILENO);
    ::dup2(c.err, STDERR_FILENO);
    ::close(c.out);
    ::close(c.err);
    const QList<QByteArray> parts = c.args.split(' ');
    std::vector<char*> argv{program};
    for (const QByteArray& part : parts)
        argv.push_back(const_cast<char*>(part.constData()));
    argv.push_back(nullptr);
    int argc = static_cast<int>(argv.size()) - 1;
    std::exit(runOneCase(argc, argv.data()));
}

// The case's process has ended with `status`: how, and what it wrote.
void noteEnd(CaseProcess& c, int status) {
    c.crashed = !WIFEXITED(status);
    c.exitCode = c.crashed ? WTERMSIG(status) : WEXITSTATUS(status);
    c.pid = 0;
    c.wroteOut = readWhole(c.out);
    c.wroteErr = readWhole(c.err);
    c.out = c.err = -1;
}

int runEachCase(int argc, char** argv) {
    const int atOnce = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    std::vector<CaseProcess> cases;
    for (int i = 3; i < argc; ++i) {
        cases.emplace_back();
        cases.back().args = argv[i];
    }
    // The end of a case's process wakes the wait below; no handler runs for it.
    sigset_t childEnded;
    sigemptyset(&childEnded);
    sigaddset(&childEnded, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &childEnded, nullptr);
    std::size_t next = 0;
    int running = 0;
    for (;;) {
        while (running < atOnce && next < cases.size()) {
            start(cases[next++], argv[0]);
            ++running;
        }
        if (running == 0) break;
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, WNOHANG);
        if (pid > 0) {
            for (CaseProcess& c : cases)
                if (c.pid == pid) {
                    noteEnd(c, status);
                    --running;
                }
            continue;
        }
        // Nothing has ended yet: wait for the next end, or the nearest bound, and end what outran it.
        qint64 wait = 120000;
        for (CaseProcess& c : cases) {
            if (c.pid <= 0 || c.killed) continue;
            if (c.bound.hasExpired()) {
                ::kill(c.pid, SIGKILL);
                c.killed = true;
            } else {
                wait = std::min(wait, std::max<qint64>(1, c.bound.remainingTime()));
            }
        }
        const timespec timeout{static_cast<time_t>(wait / 1000), static_cast<long>(wait % 1000) * 1000000};
        ::sigtimedwait(&childEnded, nullptr, &timeout);
    }
    for (const CaseProcess& c : cases) {
        std::printf("run %d %d %d %lld %lld\n", c.exitCode, c.crashed ? 1 : 0, c.killed ? 0 : 1,
                    static_cast<long long>(c.wroteOut.size()), static_cast<long long>(c.wroteErr.size()));
        std::fwrite(c.wroteOut.constData(), 1, c.wroteOut.size(), stdout);
        std::fwrite(c.wroteErr.constData(), 1, c.wroteErr.size(), stdout);
    }
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--each") == 0) return runEachCase(argc, argv);
    return runOneCase(argc, argv);
}
