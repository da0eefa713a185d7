#pragma once
// The single instance of each window: created (loaded, hidden) on first access, unloaded on demand.
#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <map>
#include <typeindex>
#include <utility>

class Forms {
public:
    // The window of type T, created hidden on first access (its constructor is its Load), with
    // `args` for its constructor (a window already loaded is answered as it is). A constructor may
    // let events through, and an unload of the window (Close All) may come meanwhile: the window is
    // then destroyed as soon as it is made, and null is answered.
    template <class T, class... Args> static T* load(Args&&... args) {
        const std::type_index type(typeid(T));
        if (QWidget* w = loaded(type)) return static_cast<T*>(w);
        Making making(type);
        auto* made = new T(std::forward<Args>(args)...);
        made->setAttribute(Qt::WA_DeleteOnClose, false);
        return static_cast<T*>(making.adopt(made));
    }
    // As load(), for callers that need a window: one unloaded while it was made is made anew.
    template <class T> static T& get() {
        T* w = load<T>();
        while (!w)
            w = load<T>();
        return *w;
    }
    // True when the window is loaded (exists, shown or hidden); a window being made is not yet.
    template <class T> static bool isLoaded() { return loaded(std::type_index(typeid(T))) != nullptr; }
    // Unloads the window: hides it and frees it once nothing of it is on the stack (the rule is in
    // platform/window_release.h); the next get() loads a fresh one. A window whose operation runs is
    // asked to stop it and is unloaded after it has returned; a window being made is destroyed once
    // made. A window taken off the screen so ends the program when it was the last one
    // (platform::quitWhenNoWindowShows).
    template <class T> static void unload() { unload(std::type_index(typeid(T))); }
    // Unloads every window (Close All).
    static void unloadAll();
    // Destroys every window at once (end of the program and of a test).
    static void destroyAll();

private:
    // The making of one window. Nothing refers into the registry while the constructor runs, so an
    // unload meanwhile changes the registry freely and only marks the making.
    class Making {
    public:
        explicit Making(std::type_index type);
        ~Making();
        Making(const Making&) = delete;
        Making& operator=(const Making&) = delete;
        // The made window registered and answered; null, with the window destroyed, when it was
        // unloaded while it was made. A window of the type registered meanwhile (by a second
        // making inside this one) stays, and the later one goes.
        QWidget* adopt(QWidget* made);

    private:
        std::type_index type_;
        std::size_t depth_;
    };

    static std::map<std::type_index, QPointer<QWidget>>& registry();
    static QWidget* loaded(std::type_index type);
    static void unload(std::type_index type);
};
