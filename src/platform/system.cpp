#include "platform/system.h"
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <atomic>
#include <ctime>

namespace platform {
namespace {
std::atomic<uint64_t> gBeeps{0};
std::function<bool(const QString&)> gOpenHandler;
std::function<bool(const QString&, const QStringList&)> gStartHandler;
std::function<void()> gPumpHook;

QElapsedTimer& lastBeep() {
    static QElapsedTimer t;
    return t;
}
// Milliseconds of the coarse monotonic clock. It is read for every status text, thousands of
// times per price file; its few milliseconds of resolution do not matter against 15 ms.
int64_t coarseMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}
} // namespace

void beep() {
    ++gBeeps;
    QElapsedTimer& t = lastBeep();
    if (!t.isValid() || t.elapsed() >= 250) {
        t.start();
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
    }
}

uint64_t beepCount() { return gBeeps.load(); }
void resetBeepCount() { gBeeps = 0; }

void setPumpHook(std::function<void()> hook) {
    gPumpHook = std::move(hook);
}

void pumpEvents() {
    if (gPumpHook) {
        // A copy: the hook may replace or remove itself.
        const std::function<void()> hook = gPumpHook;
        hook();
    }
    static bool pumped = false;
    static int64_t lastPump = 0;
    const int64_t now = coarseMilliseconds();
    if (pumped && now - lastPump < 15) return;
    pumped = true;
    lastPump = now;
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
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
