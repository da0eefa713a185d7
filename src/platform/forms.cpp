#include "platform/forms.h"
#include "platform/pumping.h"
#include "platform/run_guard.h"
#include "platform/whole_on_screen.h"
#include <QCoreApplication>
#include <QEvent>
#include <vector>

namespace {
// The windows being made, outermost first, and whether an unload came for each meanwhile.
struct MakingMark {
    std::type_index type;
    bool unloaded = false;
};
std::vector<MakingMark>& makings() {
    static std::vector<MakingMark> m;
    return m;
}
void popMakings(std::size_t depth) {
    if (makings().size() > depth)
        makings().erase(makings().begin() + static_cast<std::ptrdiff_t>(depth), makings().end());
}
void markUnloaded(const std::type_index* type) {
    for (MakingMark& mark : makings())
        if (!type || mark.type == *type) mark.unloaded = true;
}

// Windows unloaded while a pump let events through, to be deleted once it has returned.
std::vector<QPointer<QWidget>>& waitingForPumps() {
    static std::vector<QPointer<QWidget>> w;
    return w;
}

// Deletes an unloaded window once control returns to the event loop. An unload that a pump let
// through (Close All clicked in another window during a save) comes from inside some window's work,
// perhaps this window's own: a deletion asked for there would be carried out by the work's next
// pump, under the work. It is asked for once the pumps have returned, where it waits for the work.
void deleteWhenBackInEventLoop(QWidget* window) {
    if (!platform::pumping()) {
        window->deleteLater();
        return;
    }
    if (waitingForPumps().empty())
        platform::afterPumps([] {
            auto windows = std::move(waitingForPumps());
            waitingForPumps().clear();
            for (const QPointer<QWidget>& w : windows)
                if (w) w->deleteLater();
        });
    waitingForPumps().emplace_back(window);
}
} // namespace

std::map<std::type_index, QPointer<QWidget>>& Forms::registry() {
    static std::map<std::type_index, QPointer<QWidget>> r;
    return r;
}

QWidget* Forms::loaded(std::type_index type) {
    auto it = registry().find(type);
    return it == registry().end() ? nullptr : it->second.data();
}

Forms::Making::Making(std::type_index type) : type_(type), depth_(makings().size()) {
    makings().push_back({type, false});
}

Forms::Making::~Making() {
    popMakings(depth_);
}

QWidget* Forms::Making::adopt(QWidget* made) {
    const bool unloaded = makings()[depth_].unloaded;
    popMakings(depth_);
    if (unloaded) {
        // Nobody was handed this window: it goes now, before the caller reads what its load set up.
        delete made;
        return nullptr;
    }
    if (QWidget* earlier = loaded(type_)) {
        delete made;
        return earlier;
    }
    registry()[type_] = made;
    // Each time it is shown, the window opens whole within its screen.
    made->installEventFilter(&platform::wholeOnScreenFilter());
    return made;
}

void Forms::unload(std::type_index type) {
    markUnloaded(&type);
    auto it = registry().find(type);
    if (it == registry().end()) return;
    QPointer<QWidget> w = it->second;
    // A window whose operation runs stays loaded until the operation has stopped and returned.
    if (platform::RunGuard* guard = w ? platform::RunGuard::of(w) : nullptr; guard && guard->running()) {
        guard->whenIdle([type] { unload(type); });
        return;
    }
    registry().erase(it);
    if (w) {
        w->hide();
        deleteWhenBackInEventLoop(w);
    }
}

void Forms::unloadAll() {
    markUnloaded(nullptr);
    std::vector<std::type_index> types;
    for (auto& [type, w] : registry())
        types.push_back(type);
    for (const auto& t : types)
        unload(t);
}

void Forms::destroyAll() {
    markUnloaded(nullptr);
    auto all = std::move(registry());
    registry().clear();
    for (auto& [type, w] : all)
        delete w.data();
    auto unloaded = std::move(waitingForPumps());
    waitingForPumps().clear();
    for (const QPointer<QWidget>& w : unloaded)
        delete w.data();
    // Windows unloaded outside any event loop (at the end of the program, in a test) still wait for
    // their deferred deletion, which the next pump anywhere would run; they go now as well.
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
