#include "analysis/run/signal_writer.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/vbtext.h"
#include <QStringView>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

struct SignalKind {
    QUtf8StringView name;
    mainframe::SignalArray mainframe::SignalArrays::*signal;
    mainframe::SignalArray mainframe::SignalArrays::*execute;
};

constexpr SignalKind kSignalKinds[] = {
    {QUtf8StringView("OpenLongBuySignal"), &mainframe::SignalArrays::OpenLongBuySignal,
     &mainframe::SignalArrays::OpenLongBuyExecute},
    {QUtf8StringView("CloseLongSellSignal"), &mainframe::SignalArrays::CloseLongSellSignal,
     &mainframe::SignalArrays::CloseLongSellExecute},
    {QUtf8StringView("OpenShortSellSignal"), &mainframe::SignalArrays::OpenShortSellSignal,
     &mainframe::SignalArrays::OpenShortSellExecute},
    {QUtf8StringView("CloseShortBuySignal"), &mainframe::SignalArrays::CloseShortBuySignal,
     &mainframe::SignalArrays::CloseShortBuyExecute},
};

// The 8-bit bytes of `name` from `at` on as one word.
uint64_t wordAt(const char* name, qsizetype at) {
    uint64_t word;
    std::memcpy(&word, name + at, sizeof word);
    return word;
}

// The kind whose name `name` is exactly, or none. The names are ASCII and no two share one: a name
// of another length, in any encoding, is another name, and in UTF-8 or Latin-1 (the forms the
// families pass their literals in) an ASCII name is the same bytes. Every name is 16 to 19 bytes,
// so three words that overlap cover all of it.
const SignalKind* kindNamed(QAnyStringView name) {
    return name.visit([](auto view) -> const SignalKind* {
        for (const SignalKind& kind : kSignalKinds) {
            const qsizetype size = kind.name.size();
            if (view.size() != size) continue;
            const char* ascii = kind.name.data();
            bool same = true;
            if constexpr (std::is_same_v<decltype(view), QStringView>) {
                const char16_t* units = view.utf16();
                for (qsizetype k = 0; k < size && same; ++k)
                    same = units[k] == char16_t(ascii[k]);
            } else {
                static_assert(sizeof(*view.data()) == 1);
                const char* bytes = reinterpret_cast<const char*>(view.data());
                same = wordAt(bytes, 0) == wordAt(ascii, 0) && wordAt(bytes, 8) == wordAt(ascii, 8) &&
                       wordAt(bytes, size - 8) == wordAt(ascii, size - 8);
            }
            if (same) return &kind;
        }
        return nullptr;
    });
}

// The day of a signal and of its execution mark, the day after. A whole day (what the day loops
// pass) gives both without a second rounding.
void signalDays(double day, int& signalDay, int& executionDay) {
    if (day >= -1.0 && day < 1.0e9) {
        const int whole = static_cast<int>(day);
        if (static_cast<double>(whole) == day) {
            signalDay = whole;
            executionDay = whole + 1;
            return;
        }
    }
    signalDay = signalDayIndex(day);
    executionDay = signalDayIndex(day + 1);
}

} // namespace

int signalDayIndexOf(double day) {
    const double r = vb::roundHalfEven(day);
    if (!(r >= -1.0 && r <= 1.0e9)) return -1;
    return static_cast<int>(r);
}

namespace {

// The marks of a signal of `kind` (none: only the texts) on `day` and of its execution on `nextDay`,
// then its two texts, written in the code: neither is formed unless it is read, and the first, which
// the second follows at once, goes only to those that read every text. The marks come first: the
// texts' listeners neither change nor read them.
void writeSignalOn(QuintaroAnalysis& mf, const SignalKind* kind, int day, int nextDay) {
    if (kind) {
        (mf.signalArrays.*kind->signal).set(day);
        (mf.signalArrays.*kind->execute).set(nextDay);
    }
    mf.PassingMessage("Trading Signal Writer calculation ...",
                      "Trading Signal Writer calculation, completed");
}

// The writer of a signal of `kind` (none: only the texts) on day i.
void writeSignalOf(QuintaroAnalysis& mf, const SignalKind* kind, double i) {
    int day = 0;
    int nextDay = 0;
    signalDays(i, day, nextDay);
    writeSignalOn(mf, kind, day, nextDay);
}

// A known signal's kind is its row of the table.
constexpr bool knownSignalsInTableOrder() {
    for (const KnownSignal& known :
         {kOpenLongBuySignal, kCloseLongSellSignal, kOpenShortSellSignal, kCloseShortBuySignal}) {
        const QUtf8StringView name = kSignalKinds[known.kind].name;
        qsizetype k = 0;
        for (; k < name.size(); ++k)
            if (static_cast<char>(name[k]) != known.name[k]) return false;
        if (known.name[k] != '\0') return false;
    }
    return true;
}
static_assert(knownSignalsInTableOrder());

} // namespace

void TradingSignalWriterCalculation(QuintaroAnalysis& mf, QAnyStringView SignalName, double i) {
    writeSignalOf(mf, kindNamed(SignalName), i);
}

void TradingSignalWriterCalculation(QuintaroAnalysis& mf, KnownSignal signal, double i) {
    writeSignalOf(mf, &kSignalKinds[signal.kind], i);
}

void TradingSignalWriterCalculation(QuintaroAnalysis& mf, KnownSignal signal, int day) {
    // A whole day is its own index and the next day the execution's; a day beyond any array is
    // never written, whichever index stands for it (the last int has no next day in an array).
    const int nextDay = day < std::numeric_limits<int>::max() ? day + 1 : -1;
    writeSignalOn(mf, &kSignalKinds[signal.kind], day, nextDay);
}

void PercentStopExit(QuintaroAnalysis& mf, int16_t& InPositionFlag, QAnyStringView RefSignalName, double i,
                     int RefDrawSwitch, PictureBox& RefScreen, std::span<const double> RefMarkerArray) {
    InPositionFlag = 0;
    WriteTradingSignal(mf, RefScreen, RefSignalName, i, RefMarkerArray, RefDrawSwitch);
}
