#pragma once
// An X display of the test's own: Xvfb at a chosen size, framed by the Openbox window manager, which
// scripts/install-deps installs. The windows' programs run on it through Qt's X11 platform.
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <poll.h>

// Every wait of a display's start is bounded, long enough for a heavily loaded machine.
inline constexpr int kDisplayStartMs = 60'000;

// An X display of its own, `size` pixels, whose windows a window manager frames.
class VirtualDisplay {
public:
    explicit VirtualDisplay(QSize size) { problem_ = start(size); }
    ~VirtualDisplay() {
        if (display_) XCloseDisplay(display_);
        for (QProcess* p : {&manager_, &server_})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(kDisplayStartMs)) p->kill();
                p->waitForFinished(kDisplayStartMs);
            }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const QString& problem() const { return problem_; }
    const QString& name() const { return name_; }

private:
    // Starts the server and the manager; answers what failed, if anything.
    QString start(QSize size) {
        if (!home_.isValid()) return QStringLiteral("no folder for the window manager");
        // The server writes the number of the display it found free once it accepts clients.
        server_.setProgram("Xvfb");
        server_.setArguments({"-displayfd", "1", "-screen", "0",
                              QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()), "-nolisten",
                              "tcp"});
        server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server_.start();
        const QDeadlineTimer deadline(kDisplayStartMs);
        if (!server_.waitForStarted(kDisplayStartMs)) return QStringLiteral("Xvfb does not start");
        while (!server_.canReadLine())
            if (deadline.hasExpired() || !server_.waitForReadyRead(int(deadline.remainingTime())))
                return QStringLiteral("Xvfb names no display");
        name_ = ":" + QString::fromLatin1(server_.readLine()).trimmed();

        display_ = XOpenDisplay(name_.toLocal8Bit().constData());
        if (!display_) return QStringLiteral("the display cannot be opened");
        const Window root = DefaultRootWindow(display_);
        XSelectInput(display_, root, PropertyChangeMask);
        XSync(display_, False);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", name_);
        // The manager's own settings as installed, not a user's.
        env.insert("HOME", home_.path());
        env.insert("XDG_CONFIG_HOME", home_.filePath("config"));
        env.insert("XDG_CACHE_HOME", home_.filePath("cache"));
        manager_.setProcessEnvironment(env);
        manager_.setProgram("openbox");
        manager_.setArguments({"--sm-disable"});
        manager_.setProcessChannelMode(QProcess::ForwardedChannels);
        manager_.start();
        if (!manager_.waitForStarted(kDisplayStartMs)) return QStringLiteral("openbox does not start");
        // The manager is there once it names its check window and has set the screen's work area.
        while (!managed(root)) {
            if (deadline.hasExpired()) return QStringLiteral("openbox does not manage the display");
            if (!XPending(display_)) {
                pollfd wait{ConnectionNumber(display_), POLLIN, 0};
                poll(&wait, 1, static_cast<int>(std::min<qint64>(deadline.remainingTime(), 1000)));
            }
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
            }
        }
        return {};
    }

    Window windowProperty(Window window, const char* name) const {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        Window value = 0;
        if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1, False, XA_WINDOW,
                               &type, &format, &count, &after, &data) == Success &&
            data && format == 32 && count == 1)
            value = *reinterpret_cast<unsigned long*>(data);
        if (data) XFree(data);
        return value;
    }
    bool hasProperty(Window window, const char* name) const {
        int count = 0;
        Atom* atoms = XListProperties(display_, window, &count);
        const Atom wanted = XInternAtom(display_, name, False);
        bool found = false;
        for (int i = 0; i < count; ++i)
            found = found || atoms[i] == wanted;
        if (atoms) XFree(atoms);
        return found;
    }
    bool managed(Window root) const {
        const Window check = windowProperty(root, "_NET_SUPPORTING_WM_CHECK");
        return check && windowProperty(check, "_NET_SUPPORTING_WM_CHECK") == check &&
               hasProperty(root, "_NET_WORKAREA");
    }

    QTemporaryDir home_;
    QProcess server_;
    QProcess manager_;
    QString name_;
    QString problem_;
    Display* display_ = nullptr;
};
