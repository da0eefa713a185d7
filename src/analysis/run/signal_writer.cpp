#include "analysis/run/signal_writer.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/vbtext.h"
#include <QStringView>
#include <cmath>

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
    // Two texts per signal: written in the code, so neither is formed unless it is read.
    mf.Message("Trading Signal Writer calculation ...");
    const int day = dayIndex(i);
    const int nextDay = dayIndex(i + 1);
    for (const SignalKind& kind : kSignalKinds) {
        // The names are ASCII: a name of another length, in any encoding, is another name, and
        // no two kinds share a name. Kept as UTF-8, the form the families pass their literals in,
        // so the usual comparison needs no conversion.
        if (SignalName.size() != kind.name.size() ||
            QAnyStringView::compare(SignalName, kind.name, Qt::CaseSensitive) != 0)
            continue;
        (mf.signalArrays.*kind.signal).set(day);
        (mf.signalArrays.*kind.execute).set(nextDay);
        break;
    }
    mf.Message("Trading Signal Writer calculation, completed");
}

void PercentStopExit(QuintaroAnalysis& mf, int16_t& InPositionFlag, QAnyStringView RefSignalName, double i,
                     int RefDrawSwitch, PictureBox& RefScreen, std::span<const double> RefMarkerArray) {
    InPositionFlag = 0;
    WriteTradingSignal(mf, RefScreen, RefSignalName, i, RefMarkerArray, RefDrawSwitch);
}
