#include "analysis/run/signal_writer.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/vbtext.h"
#include <QStringView>
#include <cmath>
#include <cstring>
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

// The kind whose name `name` is exactly, or none. The names are ASCII and no two share one: a name
// of another length, in any encoding, is another name, and in UTF-8 or Latin-1 (the forms the
// families pass their literals in) an ASCII name is the same bytes.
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
                same = std::memcmp(view.data(), ascii, static_cast<size_t>(size)) == 0;
            }
            if (same) return &kind;
        }
        return nullptr;
    });
}

int dayIndex(double day) {
    return signalDayIndex(day);
}

} // namespace

int signalDayIndexOf(double day) {
    const double r = vb::roundHalfEven(day);
    if (!(r >= -1.0 && r <= 1.0e9)) return -1;
    return static_cast<int>(r);
}

void WriteTradingSignal(QuintaroAnalysis& mf, PictureBox& /*RefScreen*/, QAnyStringView SignalName, double i,
                        std::span<const double> /*RefPriceArray*/, int /*RefDrawSwitch*/) {
    TradingSignalWriterCalculation(mf, SignalName, i);
}

void TradingSignalWriterCalculation(QuintaroAnalysis& mf, QAnyStringView SignalName, double i) {
    // Two texts per signal, written in the code: neither is formed unless it is read, and the first,
    // which the second follows at once, goes only to those that read every text.
    mf.PassingMessage("Trading Signal Writer calculation ...");
    const int day = dayIndex(i);
    const int nextDay = dayIndex(i + 1);
    const SignalKind* kind = kindNamed(SignalName);
    if (kind) {
        (mf.signalArrays.*kind->signal).set(day);
        (mf.signalArrays.*kind->execute).set(nextDay);
    }
    mf.Message("Trading Signal Writer calculation, completed");
}

void PercentStopExit(QuintaroAnalysis& mf, int16_t& InPositionFlag, QAnyStringView RefSignalName, double i,
                     int RefDrawSwitch, PictureBox& RefScreen, std::span<const double> RefMarkerArray) {
    InPositionFlag = 0;
    WriteTradingSignal(mf, RefScreen, RefSignalName, i, RefMarkerArray, RefDrawSwitch);
}
