#pragma once
// Status texts made of a few fixed parts (a name and a tail such as " calculation ..."), made once
// and kept, so that a step reporting the same texts at every run makes none anew. A text is found
// by its characters, whatever parts it was given in. An analysis object keeps one store in its
// workspace:
//     mf.Message(mf.workspace().part<KeptTexts>().of(name, u" calculation ..."));
// A run that names things anew every time (a parameter search's trial names) lets the store grow to
// kMostTexts, then starts it over; a text handed out stays valid (it is a shared copy).
#include "platform/shared_text.h"
#include "platform/vbtext.h"
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// A number's text as vb::str() gives it, written in place: a part of a kept text that makes no string.
struct StrChars {
    explicit StrChars(double value) : size(vb::strChars(value, chars)) {}
    QLatin1StringView view() const { return {chars, size}; }
    char chars[vb::kNumberTextSize];
    int size;
};

class KeptTexts {
public:
    static constexpr std::size_t kMostTexts = 4096;

    // The text of `parts` (each a QString, QStringView, u"" literal, QLatin1StringView or StrChars)
    // joined.
    template <class... Parts> QString of(const Parts&... parts) {
        Hash hash;
        (hash.add(view(parts)), ...);
        const std::size_t key = hash.done();
        const qsizetype size = (view(parts).size() + ...);
        if (slots_.empty()) slots_.resize(kFirstSlots);
        std::size_t at = slotOf(key);
        for (; slots_[at].used; at = (at + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[at];
            if (slot.key == key && slot.text.size() == size && holds(QStringView(slot.text), view(parts)...))
                return slot.text;
        }
        // A new text: the store grows while it is at most half full, or starts over when it holds
        // the most it keeps.
        if (count_ >= kMostTexts) {
            for (Slot& slot : slots_)
                slot.used = false;
            count_ = 0;
            at = slotOf(key);
        } else if (2 * (count_ + 1) > slots_.size()) {
            grow();
            at = slotOf(key);
            while (slots_[at].used)
                at = (at + 1) & (slots_.size() - 1);
        }
        Slot& slot = slots_[at];
        // The memory of a text that no one holds any more is taken again.
        if (!slot.text.isDetached() || slot.text.capacity() < size) {
            QString text;
            text.reserve(size);
            slot.text = std::move(text);
        }
        slot.text.resize(0);
        (slot.text.append(view(parts)), ...);
        slot.key = key;
        slot.used = true;
        ++count_;
        return slot.text;
    }

    std::size_t size() const { return count_; }

private:
    static constexpr std::size_t kFirstSlots = 64;

    // The hash of the characters, four at a time wherever a part holds four more, whatever the parts
    // (a text asked for again in other parts finds the same slot).
    class Hash {
    public:
        void add(QStringView s) {
            const char16_t* p = s.utf16();
            const char16_t* const end = p + s.size();
            for (; filled_ != 0 && p != end; ++p)
                addChar(*p);
            for (; end - p >= 4; p += 4) {
                std::uint64_t four;
                std::memcpy(&four, p, sizeof four);
                mixIn(four);
            }
            for (; p != end; ++p)
                addChar(*p);
        }
        void add(QLatin1StringView s) {
            for (const char c : s)
                addChar(static_cast<unsigned char>(c));
        }
        std::size_t done() {
            mixIn(word_ ^ (std::uint64_t{filled_} << 62));
            return static_cast<std::size_t>(hash_);
        }

    private:
        void addChar(char16_t c) {
            word_ |= std::uint64_t{c} << (16 * filled_);
            if (++filled_ == 4) {
                mixIn(word_);
                word_ = 0;
                filled_ = 0;
            }
        }
        void mixIn(std::uint64_t four) {
            hash_ = (hash_ ^ four) * 0x9E3779B97F4A7C15ull;
            hash_ ^= hash_ >> 29;
        }
        std::uint64_t hash_ = 0xCBF29CE484222325ull;
        std::uint64_t word_ = 0;
        unsigned filled_ = 0;
    };

    // The texts in one open table, looked up by their hash in one place, not in a chain of nodes.
    struct Slot {
        std::size_t key = 0;
        QString text;
        bool used = false;
    };

    std::size_t slotOf(std::size_t key) const { return (key ^ (key >> 32)) & (slots_.size() - 1); }

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (Slot& slot : old) {
            if (!slot.used) continue;
            std::size_t at = slotOf(slot.key);
            while (slots_[at].used)
                at = (at + 1) & (slots_.size() - 1);
            slots_[at] = std::move(slot);
        }
    }

    static QStringView view(const QString& s) { return s; }
    static QStringView view(QStringView s) { return s; }
    template <std::size_t N> static QStringView view(const char16_t (&s)[N]) { return QStringView(s, N - 1); }
    static QLatin1StringView view(QLatin1StringView s) { return s; }
    static QLatin1StringView view(const StrChars& s) { return s.view(); }

    // Whether `text` starts with the parts, one after the other (its size is theirs together).
    static bool holds(QStringView) { return true; }
    template <class Part, class... Rest> static bool holds(QStringView text, Part part, Rest... rest) {
        return text.first(part.size()) == part && holds(text.sliced(part.size()), rest...);
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// The two status texts that frame a named step, "<name> calculation ..." and "<name> calculation,
// completed", found by the name's string itself rather than by its characters: a step run again
// under the same string (a table's row passes the same one at every run) finds its texts without
// hashing or comparing a character. An entry holds a copy of its name, so while it lives no other
// string can take the name's memory, and that memory keeps its characters (no one writes into a
// string that is shared). A name without memory of its own (a literal) is never kept by its address.
class StepFrameTexts {
public:
    struct Texts {
        QString started;
        QString completed;
    };

    // The texts of `name`, made in `kept` the first time (and again after another name took the
    // entry). Valid until the next call.
    const Texts& of(const QString& name, KeptTexts& kept) {
        // isSharedWith is false for a string without memory of its own.
        if (!name.isSharedWith(name)) return made(miss_, name, kept);
        const auto address = reinterpret_cast<std::uintptr_t>(name.constData());
        const std::size_t first = ((address >> 4) * 0x9E3779B97F4A7C15ull) >> (64 - kEntryBits);
        for (std::size_t probe = 0; probe < kProbes; ++probe) {
            Entry& entry = entries_[(first + probe) & (kEntries - 1)];
            if (platform::holdsSameText(entry.name, name)) return entry.texts;
        }
        // A name not held: it takes the next of its entries in turn.
        Entry& entry = entries_[(first + next_) & (kEntries - 1)];
        next_ = (next_ + 1) % kProbes;
        entry.name = name;
        return made(entry.texts, name, kept);
    }

private:
    static constexpr std::size_t kEntryBits = 8;
    static constexpr std::size_t kEntries = std::size_t{1} << kEntryBits;
    static constexpr std::size_t kProbes = 4;

    struct Entry {
        QString name;
        Texts texts;
    };

    static const Texts& made(Texts& texts, const QString& name, KeptTexts& kept) {
        texts.started = kept.of(name, u" calculation ...");
        texts.completed = kept.of(name, u" calculation, completed");
        return texts;
    }

    std::array<Entry, kEntries> entries_;
    Texts miss_;
    std::size_t next_ = 0;
};

// The kept text of `parts` in the store of `mf`'s workspace.
template <class Analysis, class... Parts> QString keptText(Analysis& mf, const Parts&... parts) {
    return mf.workspace().template part<KeptTexts>().of(parts...);
}
