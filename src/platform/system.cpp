#include "platform/system.h"
#include "platform/vector_state.h"
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <ctime>

namespace platform {
namespace {
std::atomic<uint64_t> gBeeps{0};
std::function<bool(const QString&)> gOpenHandler;
std::function<bool(const QString&, const QStringList&)> gStartHandler;
std::function<void()> gPumpHook;

// Milliseconds of the coarse monotonic clock. It is read for every status text, thousands of
// times per price file; its few milliseconds of resolution do not matter against 15 ms.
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
    static int64_t lastSound = 0;
    static bool sounded = false;
    const int64_t now = coarseMilliseconds();
    if (sounded && now - lastSound < 250) return;
    sounded = true;
    lastSound = now;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

uint64_t beepCount() { return gBeeps.load(); }
void resetBeepCount() { gBeeps = 0; }

void setPumpHook(std::function<void()> hook) {
    gPumpHook = std::move(hook);
}

void pumpEvents() {
    // The hook belongs to the windows' thread, as the events do.
    if (onWindowThread() && gPumpHook) {
        // A copy: the hook may replace or remove itself.
        const std::function<void()> hook = gPumpHook;
        hook();
    }
    // Each thread keeps its own interval; only the windows' thread has events to let through.
    thread_local bool pumped = false;
    thread_local int64_t lastPump = 0;
    const int64_t now = coarseMilliseconds();
    if (pumped && now - lastPump < 15) return;
    pumped = true;
    lastPump = now;
    if (onWindowThread()) {
        QCoreApplication::processEvents();
        // Painting and text shaping leave the wide registers in use (platform/vector_state.h).
        clearUpperVectorState();
    }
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

void setOpenDocumentHandler(std::function<bool(const QString&)> handler) { gOpenHandler = std::move(handler); }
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
