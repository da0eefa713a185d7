/*
 * Implements the shared test fixtures. Several are scoped objects that replace a process-wide
 * setting (program folder, file-size limit, an environment variable, the pump hook) in their
 * constructor and put back what they found in their destructor, so objects of one kind must end in
 * the reverse order they were made. FifoWatch runs a watcher thread that shares one State with the
 * test's thread under a single mutex; blocked() or the destructor ends it. The dialog lookups fail
 * the test at the caller's line and return one shared empty call.
 */
#include "test_support.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// The folder in use is kept before being replaced, so nested instances restore each other's
// folders in reverse order.
TempProgramFolder::TempProgramFolder() : previous_(platform::programFolder()) {
    platform::setProgramFolder(dir_.path());
}

TempProgramFolder::~TempProgramFolder() {
    platform::setProgramFolder(previous_);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // A missing or unreadable file reads as empty, just like an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Nothing is reported when the file cannot be opened or the write falls short; a test sees
    // that only by reading back.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QString testDataPath(const QString& name) {
    return QStringLiteral(PELMORA_TEST_DATA "/") + name;
}

uint64_t pictureFingerprint(const QImage& image) {
    uint64_t h = 1469598103934665603ULL;
    for (int y = 0; y < image.height(); ++y) {
        // Each line is read as width() 32-bit pixels, so the image must have 32 bits per pixel;
        // bytes past width() are never read.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is forced to full, so pictures that differ only in alpha get the same
            // fingerprint.
            const QRgb p = line[x] | 0xff000000u;
            for (int b = 0; b < 4; ++b) {
                h ^= (p >> (8 * b)) & 0xffu;
                h *= 1099511628211ULL;
            }
        }
    }
    return h;
}

quint16 unusedLoopbackPort() {
    // The server closes its port as it ends.
    return LoopbackServer().port();
}

QByteArray wavyPriceFile(int days, double phase) {
    return weekdayPriceFile(
        "SYM", weekdaysFrom(vb::dateSerial(2010, 1, 4), days), PriceDigits::Cents, [phase](int i) {
            // For i = 0 and phase 0: close = 100, open = 100, high 101, low 99, volume 1000.
            const double close = 100 + 8 * std::sin(i / 6.0 + phase) + 3 * std::sin(i / 2.3) + 0.02 * i;
            const double open = close - 0.4 * std::sin(i * 1.7);
            return PriceBar{open, close + 1, close - 1, close, 1000.0 + i};
        });
}

ScopedZeroFileSizeLimit::ScopedZeroFileSizeLimit() {
    // SIGXFSZ is ignored first, so a write over the limit fails with EFBIG instead of ending the
    // process.
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    previousSoft_ = lim.rlim_cur;
    lim.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &lim);
}

// Only the soft limit was changed and the hard limit is left alone, so raising the soft limit back
// is allowed.
ScopedZeroFileSizeLimit::~ScopedZeroFileSizeLimit() {
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = static_cast<rlim_t>(previousSoft_);
    setrlimit(RLIMIT_FSIZE, &lim);
    std::signal(SIGXFSZ, previousHandler_);
}

ScopedEnvironment::ScopedEnvironment(const char* name, const QString& value)
    : name_(name), saved_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name)) {
    qputenv(name, QFile::encodeName(value));
}

ScopedEnvironment::~ScopedEnvironment() {
    if (wasSet_)
        qputenv(name_, saved_);
    else
        qunsetenv(name_);
}

namespace {
// What a test gets for a dialog it never met.
const ScriptedDialogs::Call kNoDialog;
} // namespace

// `index` counts from 0 but the message counts from 1: index 2 with one call met reads "dialog 3
// was asked for, but the test met only 1 dialog(s)".
const ScriptedDialogs::Call& dialogAt(const ScriptedDialogs& dialogs, size_t index,
                                      std::source_location where) {
    if (index < dialogs.calls().size()) return dialogs.calls()[index];
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "dialog " << index + 1 << " was asked for, but the test met only " << dialogs.calls().size()
        << " dialog(s)";
    return kNoDialog;
}

const ScriptedDialogs::Call& lastDialog(const ScriptedDialogs& dialogs, std::source_location where) {
    if (!dialogs.calls().empty()) return dialogs.calls().back();
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "the test met no dialog";
    return kNoDialog;
}

platform::TrashResult trashByUnlinking(const platform::TrashEntry& entry) {
    // Flags 0 make unlinkat remove only non-directories; a folder entry gives Failed.
    return ::unlinkat(entry.folder, entry.name.constData(), 0) == 0 ? platform::TrashResult::Moved
                                                                    : platform::TrashResult::Failed;
}

bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

struct FifoWatch::State {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool letGo = false;
    std::thread watcher;
};

FifoWatch::FifoWatch(QString fifo, std::chrono::milliseconds deadline) : state_(std::make_unique<State>()) {
    State* s = state_.get();
    // The thread holds a raw State pointer; it stays valid because the destructor joins the thread
    // before state_ is freed.
    s->watcher = std::thread([s, deadline, path = QFile::encodeName(fifo)] {
        std::unique_lock<std::mutex> lock(s->mutex);
        // The predicate turns true once blocked() sets done before the deadline; the thread then
        // leaves without touching the FIFO.
        if (s->ended.wait_for(lock, deadline, [s] { return s->done; })) return;
        // Opening both ends never waits; it lets a reader that waits in open() go, and closing it
        // gives that reader the end of the data.
        s->letGo = true;
        const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    });
}

FifoWatch::~FifoWatch() {
    blocked();
}

// A second call finds the thread already joined and returns the same letGo; the destructor makes
// such a call.
bool FifoWatch::blocked() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->done = true;
    }
    state_->ended.notify_all();
    if (state_->watcher.joinable()) state_->watcher.join();
    return state_->letGo;
}

bool makeSparseFile(const QString& path, qint64 size) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(size);
}

void eventLoopPass() {
    QCoreApplication::processEvents();
    // Objects passed to deleteLater are deleted only by this explicit send, which is what lets
    // expectEndedAfterRun see a window gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// pumps_ is raised before `when` is asked, so a step of 1 acts at the first pump after
// construction.
ActAtPump::ActAtPump(int step, std::function<void()> action)
    : ActAtPump([this, step] { return pumps_ == step; }, std::move(action)) {}

ActAtPump::ActAtPump(std::function<bool()> when, std::function<void()> action)
    : when_(std::move(when)), action_(std::move(action)) {
    // The hook captures this, so the destructor must clear it; acting_ keeps pumps made inside the
    // action from being counted or running it again.
    platform::setPumpHook([this] {
        if (acting_) return;
        ++pumps_;
        if (done_ || !when_()) return;
        acting_ = true;
        action_();
        acting_ = false;
        done_ = true;
    });
}

ActAtPump::~ActAtPump() {
    platform::setPumpHook({});
}

bool endWindowBy(QWidget* window, const QString& control) {
    if (control.isEmpty()) {
        window->close();
        return true;
    }
    // A button is looked for before an action, so a button wins over an action with the same name.
    if (auto* button = window->findChild<QAbstractButton*>(control)) {
        button->click();
        return true;
    }
    if (auto* action = window->findChild<QAction*>(control)) {
        action->trigger();
        return true;
    }
    return false;
}
