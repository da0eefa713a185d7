#pragma once
// Shared fixtures of the test programs.
#include "loopback_server.h"
#include "platform/dialogs.h"
#include "platform/trash.h"
#include "weekday_price_file.h"
#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <source_location>

// Points the program folder at a fresh temporary folder for one test and restores it afterwards.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + "/" + name; }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Test fixture with its own program folder, scripted dialogs and a reset beep counter.
class ProgramFolderTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    QString file(const QString& name) const { return folder.file(name); }
};

// Sets the process's file-size limit to 0 bytes (writes then fail with EFBIG, as on a full disk)
// and ignores the signal that limit raises; both are restored afterwards.
class ScopedZeroFileSizeLimit {
public:
    ScopedZeroFileSizeLimit();
    ~ScopedZeroFileSizeLimit();
    ScopedZeroFileSizeLimit(const ScopedZeroFileSizeLimit&) = delete;
    ScopedZeroFileSizeLimit& operator=(const ScopedZeroFileSizeLimit&) = delete;

private:
    uint64_t previousSoft_ = 0;
    void (*previousHandler_)(int) = nullptr;
};

// Sets an environment variable (the home folder, the desktop's data folder) while it lives and
// puts back what was there before.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QString& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    QByteArray saved_;
    bool wasSet_;
};

// The last dialog the scripted dialogs were asked for, and the `index`-th (from 0). A dialog that was
// never asked for fails the test at the caller's line and gives an empty call, whose fields then fail
// the test's own expectations, so that the program goes on with its other tests.
const ScriptedDialogs::Call& lastDialog(const ScriptedDialogs& dialogs,
                                        std::source_location where = std::source_location::current());
const ScriptedDialogs::Call& dialogAt(const ScriptedDialogs& dialogs, size_t index,
                                      std::source_location where = std::source_location::current());

// A trash for the deleting tools' tests that keeps nothing: the entry is unlinked from the folder
// it was taken from, so no test fills the desktop's own trash.
platform::TrashResult trashByUnlinking(const platform::TrashEntry& entry);

// Makes a FIFO at `path` (a file name that would block a plain open); false when it could not.
bool makeFifo(const QString& path);
// A file of `size` bytes that takes no disk space (all zero bytes, a hole): for files far larger
// than a reader may take.
bool makeSparseFile(const QString& path, qint64 size);
inline constexpr qint64 kFourGigabytes = qint64{4} << 30;

// Watches a FIFO while a reader is given it: a reader that waits on it for a writer past the
// deadline is let go (the FIFO is opened and closed for writing, so it reads an empty file), and
// blocked() tells that it had waited. A test that finds a waiting reader fails instead of hanging.
class FifoWatch {
public:
    FifoWatch(QString fifo, std::chrono::milliseconds deadline);
    ~FifoWatch(); // also ends the watch
    // Ends the watch; true when a reader had to be let go.
    bool blocked();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Whole-file helpers for fixtures.
QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);
QString testDataPath(const QString& name);

// A port on 127.0.0.1 where nothing listens: it was free a moment ago and is closed again (for the
// loopback servers of the tests and for refused connections).
quint16 unusedLoopbackPort();

// A fingerprint of a picture's visible pixels (FNV-1a, the padding at the line ends left out), for
// tests that keep a drawing pixel for pixel.
uint64_t pictureFingerprint(const QImage& image);

// A price file of `days` weekdays from 4 January 2010 whose closes swing around a slow rise, so that
// average systems trade now and then; `phase` makes each file different.
QByteArray wavyPriceFile(int days, double phase);

class QWidget;
// One pass of the event loop as it comes between two steps of a run: pending events, queued calls
// and deferred deletions.
void eventLoopPass();
// Ends a window as the user does: clicks the button or menu entry named `control`, or the window's
// close box when `control` is empty. False when the window has no such control.
bool endWindowBy(QWidget* window, const QString& control);
// Runs `action` once, at a call of the platform's event pump, for as long as it lives: a test acts
// at a fixed step of a long loop. Pumps inside the action are not counted.
class ActAtPump {
public:
    // At the `step`-th pump from now on (counting from 1).
    ActAtPump(int step, std::function<void()> action);
    // At the first pump at which `when` answers true.
    ActAtPump(std::function<bool()> when, std::function<void()> action);
    ~ActAtPump();
    ActAtPump(const ActAtPump&) = delete;
    ActAtPump& operator=(const ActAtPump&) = delete;
    bool done() const { return done_; }
    // The pumps counted so far.
    int pumps() const { return pumps_; }

private:
    std::function<bool()> when_;
    std::function<void()> action_;
    int pumps_ = 0;
    bool acting_ = false;
    bool done_ = false;
};
// After a run that `control` ended (see endWindowBy) has returned: one event loop pass, then the
// window is gone, or only hidden when its close box ended the run.
template <class Window> void expectEndedAfterRun(const QPointer<Window>& alive, const QString& control) {
    eventLoopPass();
    if (control.isEmpty()) {
        ASSERT_TRUE(alive);
        EXPECT_FALSE(alive->isVisible());
    } else {
        EXPECT_FALSE(alive);
    }
}
