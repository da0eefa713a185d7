#include "platform/forms.h"
#include "platform/quit.h"
#include "platform/run_guard.h"
#include "platform/whole_on_screen.h"
#include "platform/window_release.h"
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
        const bool shown = w->isVisible();
        w->hide();
        platform::freeWindow(w);
        // The window left the screen: the program ends when it was the last one.
        if (shown) platform::quitWhenNoWindowShows();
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
    platform::freeWaitingWindowsNow();
    // The deferred deletions asked for them (platform/window_release.h) find nothing left; they go
    // now as well, before a later pump anywhere would run them.
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
