#include "platform/system.h"
#include "platform/pumping.h"
#include "platform/vector_state.h"
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {
namespace {
std::atomic<uint64_t> gBeeps{0};
std::function<bool(const QString&)> gOpenHandler;
std::function<bool(const QString&, const QStringList&)> gStartHandler;
std::function<void()> gPumpHook;
std::function<void()> gBeepHook;
// Whether a hook is set: read by every pump, on any thread, without looking at the function.
std::atomic<bool> gPumpHooked{false};

// Milliseconds of the coarse monotonic clock; its few milliseconds of resolution do not matter
// against the beep's 250 ms.
int64_t coarseMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// True on the thread of the application's windows (analysis objects on other threads have none).
bool onWindowThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // Asked at every pump of a run: each thread keeps its answer for the application it asked about.
    thread_local const QCoreApplication* askedAbout = nullptr;
    thread_local bool answer = false;
    if (app != askedAbout) {
        answer = app->thread() == QThread::currentThread();
        askedAbout = app;
    }
    return answer;
}
} // namespace

void beep() {
    ++gBeeps;
    // The sound belongs to the windows' thread.
    if (!onWindowThread()) return;
    if (gBeepHook) gBeepHook();
    static int64_t lastSound = 0;
    static bool sounded = false;
    const int64_t now = coarseMilliseconds();
    if (sounded && now - lastSound < 250) return;
    sounded = true;
    lastSound = now;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

uint64_t beepCount() {
    return gBeeps.load();
}
void resetBeepCount() {
    gBeeps = 0;
}

void setBeepHook(std::function<void()> hook) {
    gBeepHook = std::move(hook);
}

void setPumpHook(std::function<void()> hook) {
    gPumpHook = std::move(hook);
    gPumpHooked.store(static_cast<bool>(gPumpHook), std::memory_order_relaxed);
}

namespace {

// The pump is asked thousands of times per price file (with every status text) and lets events
// through at most every 15 ms: a clock of its own says when the next pump may, so that a pump that
// lets nothing through reads one flag instead of the time. The clock's thread raises the flag 15 ms
// after the pump that took it last; it waits, told by the next pump, while nobody takes it.
using PumpTime = std::chrono::steady_clock;
constexpr auto kPumpInterval = std::chrono::milliseconds(15);
std::atomic<bool> gPumpDue{true};
// When the flag was taken last (the clock's count since its epoch).
std::atomic<PumpTime::rep> gPumpTaken{0};
// The clock waits for a pump to take the flag: the pump tells it.
std::atomic<bool> gClockWaits{false};

struct PumpClock {
    std::mutex lock;
    std::condition_variable taken;
};

void runPumpClock(PumpClock& c) {
    for (;;) {
        // In a run the flag is taken at once; after 15 ms still raised, nobody is pumping.
        std::this_thread::sleep_for(kPumpInterval);
        if (gPumpDue.load()) {
            std::unique_lock<std::mutex> held(c.lock);
            gClockWaits.store(true);
            c.taken.wait(held, [] { return !gPumpDue.load(); });
            gClockWaits.store(false);
        }
        std::this_thread::sleep_until(PumpTime::time_point(PumpTime::duration(gPumpTaken.load())) +
                                      kPumpInterval);
        gPumpDue.store(true);
    }
}

// Made once and never destroyed: the clock's thread uses it until the program ends.
PumpClock& pumpClock() {
    static PumpClock* const clock = [] {
        auto* c = new PumpClock;
        std::thread([c] { runPumpClock(*c); }).detach();
        return c;
    }();
    return *clock;
}

// Takes the flag; false when the interval since the last pump has not passed.
bool takePumpDue() {
    if (!gPumpDue.load(std::memory_order_relaxed)) return false;
    gPumpTaken.store(PumpTime::now().time_since_epoch().count());
    gPumpDue.store(false);
    PumpClock& clock = pumpClock();
    if (gClockWaits.load()) {
        // Between the clock's look at the flag and its wait: it is told once it waits.
        { const std::lock_guard<std::mutex> held(clock.lock); }
        clock.taken.notify_one();
    }
    return true;
}

} // namespace

namespace {

// How many pumps let events through now, one inside another, and what waits for the last of them.
int gPumpDepth = 0;
std::vector<std::function<void()>>& afterPumpActions() {
    static std::vector<std::function<void()>> actions;
    return actions;
}

} // namespace

LettingEventsThrough::LettingEventsThrough() {
    ++gPumpDepth;
}

LettingEventsThrough::~LettingEventsThrough() {
    if (--gPumpDepth > 0) return;
    // An action may ask for more: it runs once no pump is left, which is now.
    auto actions = std::move(afterPumpActions());
    afterPumpActions().clear();
    for (auto& action : actions)
        action();
}

namespace {

void pumpEventsWith(QEventLoop::ProcessEventsFlags flags) {
    // Most pumps come between two raisings of the flag and have nothing to do: they read two flags.
    if (!gPumpDue.load(std::memory_order_relaxed) && !gPumpHooked.load(std::memory_order_relaxed)) return;
    // Only the windows' thread has events to let through; the hook belongs to it too.
    if (!onWindowThread()) return;
    if (gPumpHook) {
        // A copy: the hook may replace or remove itself.
        const std::function<void()> hook = gPumpHook;
        hook();
    }
    if (!takePumpDue()) return;
    {
        const LettingEventsThrough depth;
        QCoreApplication::processEvents(flags);
    }
    // Painting and text shaping leave the wide registers in use (platform/vector_state.h).
    clearUpperVectorState();
}

} // namespace

bool pumping() {
    return gPumpDepth > 0;
}

void afterPumps(std::function<void()> action) {
    if (!action) return;
    if (gPumpDepth == 0) return action();
    afterPumpActions().push_back(std::move(action));
}

void pumpEvents() {
    pumpEventsWith(QEventLoop::AllEvents);
}

void pumpEventsWithoutInput() {
    pumpEventsWith(QEventLoop::ExcludeUserInputEvents);
}

bool isSafeDocumentTarget(const QString& target) {
    const QString t = target.trimmed();
    if (t.isEmpty()) return false;
    const QUrl url(t);
    const QString scheme = url.scheme().toLower();
    if (scheme == "http" || scheme == "https") return url.isValid() && !url.host().isEmpty();
    if (scheme == "mailto") return url.isValid();
    const QFileInfo info(t);
    // An executable file is never opened: opening it could run it.
    return info.exists() && (info.isDir() || !info.isExecutable());
}

bool openDocument(const QString& target) {
    if (!isSafeDocumentTarget(target)) return false;
    if (gOpenHandler) return gOpenHandler(target);
    const QString t = target.trimmed();
    const QUrl url(t);
    const QString scheme = url.scheme().toLower();
    if (scheme == "http" || scheme == "https" || scheme == "mailto") return QDesktopServices::openUrl(url);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(t).absoluteFilePath()));
}

bool startProgram(const QString& path, const QStringList& args) {
    if (gStartHandler) return gStartHandler(path, args);
    if (path.trimmed().isEmpty()) return false;
    return QProcess::startDetached(path, args);
}

void setOpenDocumentHandler(std::function<bool(const QString&)> handler) {
    gOpenHandler = std::move(handler);
}
void setStartProgramHandler(std::function<bool(const QString&, const QStringList&)> handler) {
    gStartHandler = std::move(handler);
}

QString clipboardText() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    return QGuiApplication::clipboard()->text();
}

void setClipboardText(const QString& text) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    QGuiApplication::clipboard()->setText(text);
}

} // namespace platform
