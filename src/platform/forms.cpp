#include "platform/forms.h"
#include "platform/run_guard.h"
#include <QCoreApplication>
#include <QEvent>
#include <vector>

std::map<std::type_index, QPointer<QWidget>>& Forms::registry() {
    static std::map<std::type_index, QPointer<QWidget>> r;
    return r;
}

void Forms::unload(std::type_index type) {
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
        w->deleteLater();
    }
}

void Forms::unloadAll() {
    std::vector<std::type_index> types;
    for (auto& [type, w] : registry()) types.push_back(type);
    for (auto& t : types) unload(t);
}

void Forms::destroyAll() {
    auto all = std::move(registry());
    registry().clear();
    for (auto& [type, w] : all) delete w.data();
    // Windows unloaded outside any event loop (at the end of the program, in a test) still wait for
    // their deferred deletion, which the next pump anywhere would run; they go now as well.
    if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
