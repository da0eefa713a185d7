#pragma once
// Status texts made of a few fixed parts (a name and a tail such as " calculation ..."), made once
// and kept, so that a step reporting the same texts at every run makes none anew. A text is found
// by its characters, whatever parts it was given in. An analysis object keeps one store in its
// workspace:
//     mf.Message(mf.workspace().part<KeptTexts>().of(name, u" calculation ..."));
// A run that names things anew every time (a parameter search's trial names) lets the store grow to
// kMostTexts, then starts it over; a text handed out stays valid (it is a shared copy).
#include "platform/vbtext.h"
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <unordered_map>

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
    template <class... Parts>
    QString of(const Parts&... parts) {
        std::size_t key = kHashStart;
        (mix(key, view(parts)), ...);
        const qsizetype size = (view(parts).size() + ...);
        for (auto [at, end] = texts_.equal_range(key); at != end; ++at)
            if (at->second.size() == size && holds(QStringView(at->second), view(parts)...)) return at->second;
        if (texts_.size() >= kMostTexts) texts_.clear();
        QString text;
        text.reserve(size);
        (text.append(view(parts)), ...);
        return texts_.emplace(key, std::move(text))->second;
    }

    std::size_t size() const { return texts_.size(); }

private:
    static constexpr std::size_t kHashStart = 14695981039346656037ull;
    static constexpr std::size_t kHashFactor = 1099511628211ull;

    static QStringView view(const QString& s) { return s; }
    static QStringView view(QStringView s) { return s; }
    template <std::size_t N>
    static QStringView view(const char16_t (&s)[N]) {
        return QStringView(s, N - 1);
    }
    static QLatin1StringView view(QLatin1StringView s) { return s; }
    static QLatin1StringView view(const StrChars& s) { return s.view(); }

    static void mix(std::size_t& key, QStringView s) {
        for (QChar c : s)
            key = (key ^ c.unicode()) * kHashFactor;
    }
    static void mix(std::size_t& key, QLatin1StringView s) {
        for (char c : s)
            key = (key ^ static_cast<unsigned char>(c)) * kHashFactor;
    }

    // Whether `text` starts with the parts, one after the other (its size is theirs together).
    static bool holds(QStringView) { return true; }
    template <class Part, class... Rest>
    static bool holds(QStringView text, Part part, Rest... rest) {
        return text.first(part.size()) == part && holds(text.sliced(part.size()), rest...);
    }

    std::unordered_multimap<std::size_t, QString> texts_;
};

// The kept text of `parts` in the store of `mf`'s workspace.
template <class Analysis, class... Parts>
QString keptText(Analysis& mf, const Parts&... parts) {
    return mf.workspace().template part<KeptTexts>().of(parts...);
}
