#pragma once
// The single instance of each window: created (loaded, hidden) on first access, unloaded on demand.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <typeindex>

class Forms {
public:
    // The window of type T, created hidden on first access (its constructor is its Load).
    template <class T> static T& get() {
        auto& slot = registry()[std::type_index(typeid(T))];
        if (!slot) {
            T* w = new T();
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            slot = w;
        }
        return *static_cast<T*>(slot.data());
    }
    // True when the window is loaded (exists, shown or hidden).
    template <class T> static bool isLoaded() {
        auto it = registry().find(std::type_index(typeid(T)));
        return it != registry().end() && it->second;
    }
    // Unloads the window: hides it and destroys it once control returns to the event loop;
    // the next get() loads a fresh one. A window whose operation runs is asked to stop it and is
    // unloaded after it has returned.
    template <class T> static void unload() { unload(std::type_index(typeid(T))); }
    // Unloads every window (Close All).
    static void unloadAll();
    // Destroys every window at once (end of the program and of a test).
    static void destroyAll();

private:
    static std::map<std::type_index, QPointer<QWidget>>& registry();
    static void unload(std::type_index type);
};
