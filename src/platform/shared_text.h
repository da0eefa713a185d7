#pragma once
// Texts kept and shown again and again (a run's newest day, a system's signal names, a label kept
// from system to system) mostly arrive as the very string already held.
#include <QString>

namespace platform {

// Whether `held` holds `text` already: the same characters in the same memory (one shared block, or
// none, at the same place and of the same length). Assigning such a text would only count its
// sharing up and down again.
inline bool holdsSameText(const QString& held, const QString& text) {
    const QString::DataPointer& h = held.data_ptr();
    const QString::DataPointer& t = text.data_ptr();
    return h.d == t.d && h.ptr == t.ptr && h.size == t.size;
}

} // namespace platform
