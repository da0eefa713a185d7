// Every control that ends the last window, during each window's long operation, ends the program: the
// suite runs as a child process (close_all_probe.cpp), and the test waits, within a bound, for it to
// end. A window unloaded while its own message box is open outlives the box and goes after it. Close
// All clicked on the screen of an X server, as a user's hand clicks it, ends the program too.
#include "platform/rich_text_file.h"
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

// X11's headers come last: their macros (None, Bool, Status) clash with names of Qt and GoogleTest.
#include "virtual_display.h"
extern "C" {
#include <xdo.h>
}

namespace {

struct Operation {
    const char* name;
    const char* control; // what the probe clicks or does during the operation
};

// The program ended on its own, normally, after `control` came during the operation; `out` is all it
// wrote.
void expectEndedAfter(QProcess& program, bool ended, const QString& out, const char* control) {
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(ended) << "the program did not end\n" << out.toStdString();
    EXPECT_TRUE(out.contains(QString::fromLatin1(control) + " came during the operation"))
        << out.toStdString();
    EXPECT_TRUE(out.contains("operation returned\n")) << out.toStdString();
    EXPECT_TRUE(out.endsWith("event loop ended\n")) << out.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
}

// Runs each of `operations` in a program of its own, side by side, and checks that each program
// ended on its own, normally, after the control came during the operation; `more` checks the
// rest of a program's output.
void expectEveryProgramEnds(const std::vector<Operation>& operations,
                            void (*more)(const QString& out) = nullptr) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    std::vector<std::unique_ptr<QProcess>> programs;
    for (const Operation& operation : operations) {
        auto program = std::make_unique<QProcess>();
        program->setProcessEnvironment(environment);
        program->start(PELMORA_CLOSE_ALL_PROBE, {operation.name});
        ASSERT_TRUE(program->waitForStarted(30000)) << operation.name;
        programs.push_back(std::move(program));
    }
    for (std::size_t i = 0; i < programs.size(); ++i) {
        SCOPED_TRACE(operations[i].name);
        QProcess& program = *programs[i];
        // A bound, not a pace: the program ends within a second or two when it ends at all.
        const bool ended = program.waitForFinished(120000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        expectEndedAfter(program, ended, out, operations[i].control);
        if (more) more(out);
    }
}

TEST(CloseAllDuringALongOperation, TheProgramEndsOnceTheOperationHasReturned) {
    expectEveryProgramEnds({
        {"go-for-all-exit-all-modules", "Exit all modules"},
        {"go-for-all-close-all-in-another-window", "Close All"},
        {"portfolio-log-save", "Close All"},
        {"word-pad-save-waiting-for-another-writer", "Close All"},
        {"market-viewer-save-settings-waiting-for-another-writer", "Close All"},
        {"market-viewer-load-data", "Close All"},
        {"conversion", "Close All"},
        {"download", "Close All"},
        {"evaluator-pool-export", "Close All"},
    });
}

// The window whose operation runs is the program's only one; its own control ends it, with real
// clicks (on its menu too): the window goes once the operation has returned, and the program with it.
TEST(TheLastWindowEndedDuringItsOperation, TheProgramEndsOnceTheOperationHasReturned) {
    expectEveryProgramEnds({
        {"go-for-all-exit-this-module", "Exit this module"},
        {"walk-forward-exit-this-module", "Exit this module"},
        {"download-bye-bye", "Bye Bye"},
        {"download-fundamentals-bye-bye", "Bye Bye"},
    });
}

// The window whose save runs is the program's only one, and the user closes it meanwhile (its close
// box, Cancel, "Exit this module"): a long save, and a save that waits for another writer of its file.
// The save finishes and the program ends after it, rather than staying in memory without a window.
TEST(TheLastWindowClosedDuringItsSave, TheProgramEndsOnceTheSaveHasReturned) {
    expectEveryProgramEnds({
        {"portfolio-log-save-close-box", "close box"},
        {"word-pad-save-waiting-for-another-writer-close-box", "close box"},
        {"word-pad-save-waiting-for-another-writer-cancel", "Cancel"},
        {"word-pad-save-waiting-for-another-writer-exit-this-module", "Exit this module"},
        {"market-viewer-save-settings-waiting-for-another-writer-close-box", "close box"},
        {"market-viewer-save-settings-waiting-for-another-writer-cancel", "Cancel"},
    });
}

// A window without a run guard is unloaded, with every other, while its own failure box is open (as
// the shut-down after a download unloads them): the box, its child, returns whole, the window goes
// after the work that showed the box has returned, and the program ends with its last window.
TEST(AWindowUnloadedWhileItsOwnBoxIsOpen, OutlivesTheBoxAndGoesAfterItsWork) {
    expectEveryProgramEnds(
        {
            {"word-pad-failure-box-while-every-window-is-unloaded", "Unload of every window"},
            {"portfolio-failure-box-while-every-window-is-unloaded", "Unload of every window"},
        },
        [](const QString& out) {
            EXPECT_FALSE(out.contains("the box is no child of its window")) << out.toStdString();
            EXPECT_TRUE(out.contains("the window outlived its box\n")) << out.toStdString();
            EXPECT_TRUE(out.contains("operation returned\nthe window was freed\nevent loop ended\n"))
                << out.toStdString();
        });
}

// A click of the pointer's first button at `at` in the X window `window`, as a user's hand gives it:
// the pointer moved there and pressed and released through the server's test extension (libxdo), so
// that the click comes to the program the way any click does, through the window manager and the
// server's queue, not sent to the window.
bool clickOnTheScreen(const QString& display, unsigned long window, QPoint at) {
    xdo_t* xdo = xdo_new(display.toLocal8Bit().constData());
    if (!xdo) return false;
    const bool clicked = xdo_move_mouse_relative_to_window(xdo, window, at.x(), at.y()) == XDO_SUCCESS &&
                         xdo_click_window(xdo, CURRENTWINDOW, 1) == XDO_SUCCESS;
    XSync(xdo->xdpy, False);
    xdo_free(xdo);
    return clicked;
}

// Reads the program's output, line by line into `out`, until a line begins with `start`; that line,
// or none when the program ended or `bound` passed first.
std::optional<QString> lineStarting(QProcess& program, const QString& start, QString& out, int bound) {
    const QDeadlineTimer deadline(bound);
    for (;;) {
        while (program.canReadLine()) {
            const QString line = QString::fromLocal8Bit(program.readLine());
            out += line;
            if (line.startsWith(start)) return line.trimmed();
        }
        if (deadline.hasExpired() || program.state() == QProcess::NotRunning) return std::nullopt;
        program.waitForReadyRead(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 1000)));
    }
}

// The word pad's save waits for another writer of its file, and the user clicks Close All where it
// stands on the screen (a real X server, the window framed by a window manager, the pointer moved and
// pressed): the click comes during the wait, the other writer finishes, the save writes the note
// whole, and the program ends with its window. A wait that held the clicks back lost this one.
TEST(CloseAllClickedOnTheScreen, DuringTheWordPadsWaitForAnotherWriterEndsTheProgramAfterTheSave) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb, scripts/install-deps installs it): "
                        "no X server to click on";
    VirtualDisplay display(QSize(1024, 768));
    ASSERT_TRUE(display.problem().isEmpty()) << display.problem().toStdString();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display.name());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    program.setProcessEnvironment(environment);
    program.start(PELMORA_CLOSE_ALL_PROBE,
                  {"word-pad-save-waiting-for-another-writer-clicked-on-the-screen", folder.path()});
    ASSERT_TRUE(program.waitForStarted(30000));
    // Bounds, not a pace: the program is ready and ends within a second or two when it does at all.
    QString out;
    const std::optional<QString> waiting =
        lineStarting(program, "waiting for the other writer: Close All at ", out, 120000);
    if (!waiting) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(waiting) << "the save did not begin to wait\n" << out.toStdString();
    const QStringList at = waiting->split(' ');
    ASSERT_GE(at.size(), 3);
    ASSERT_TRUE(clickOnTheScreen(display.name(), at[at.size() - 3].toULong(),
                                 QPoint(at[at.size() - 2].toInt(), at.back().toInt())))
        << "the pointer could not be moved and pressed";

    const bool ended = program.waitForFinished(120000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    out += QString::fromLocal8Bit(program.readAllStandardOutput());
    expectEndedAfter(program, ended, out, "Close All");
    // The note, whole, and nothing else: the other writer's temporary file went with its end.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"note.doc"});
    QFile file(folder.filePath("note.doc"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_TRUE(out.contains("the note: " + QString::number(written.size()) + ' ' +
                             QCryptographicHash::hash(written, QCryptographicHash::Sha256).toHex() + '\n'))
        << "the file holds something else than the save was to write\n"
        << out.toStdString();
    QTextDocument back;
    ASSERT_TRUE(RichTextFile::fromRtf(written, back));
    EXPECT_EQ(back.toPlainText(), "my note");
}

} // namespace
