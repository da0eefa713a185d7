#include "analysis/families/channels/angle_of_direction.h"
#include "analysis/chart/series_painter.h"
#include "analysis/evaluation/family_days.h"
#include "analysis/families/channels/channel_common.h"
#include "analysis/families/written_days.h"
#include "analysis/run/quintaro_analysis.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace families {

namespace {

struct AngleTables {
    std::vector<double> typical = std::vector<double>(kSeriesSize);
    std::vector<double> angle = std::vector<double>(kSeriesSize);
    WrittenDays written; // of both series: zeroed and written together
    double rise = 0;
};
AngleTables& tables() {
    static AngleTables t;
    return t;
}

bool whole(double v) {
    return v == std::floor(v) && std::abs(v) <= 1e9;
}

} // namespace

bool TovrinscherAngleOfDirectionCalculation(QuintaroAnalysis& mf, const AngleOfDirectionArgs& a) {
    if (a.OnOff == 0) return false;
    const QString title = QStringLiteral("Tovrinscher Angle of Direction calculation ...");
    mf.Message(title);
    if (!whole(a.TimeSpan) || a.TimeSpan < 0 || a.TimeSpan > kSeriesSize - 1 || !whole(a.OscillatorPeriods)) {
        channels::reportSettingError(
            mf, QStringLiteral("Tovrinscher Angle of Direction calculation: the time span "
                               "and the oscillator days must be whole numbers, the span "
                               "from 0 to 25000."));
        return false;
    }
    AngleTables& t = tables();
    t.written.zero({&t.typical, &t.angle}, mf.PeriodenCounter);
    t.rise = 0;
    const int n = std::min({periodsHeld(mf), static_cast<int>(a.High.size()) - 1,
                            static_cast<int>(a.Low.size()) - 1, static_cast<int>(a.Close.size()) - 1});
    const int span = static_cast<int>(a.TimeSpan);
    for (int i = 1; i <= n; ++i)
        t.typical[static_cast<size_t>(i)] = (a.High[static_cast<size_t>(i)] + a.Low[static_cast<size_t>(i)] +
                                             a.Close[static_cast<size_t>(i)]) /
                                            3;
    const double firstDay = std::max(double(n) - a.OscillatorPeriods, double(span) + 1);
    const double pi = mf.Pi;
    const double upperBand = a.Precision + 100;
    const double lowerBand = 100 - a.Precision;
    for (int p = static_cast<int>(std::min(firstDay, double(n) + 1)); p <= n; ++p) {
        double best = 0;
        const double base = t.typical[static_cast<size_t>(p)];
        for (int degrees = -89; degrees <= 89; ++degrees) {
            const double slope = std::tan(degrees * pi / 180);
            double y = 0;
            double count = 0;
            for (int q = p; q >= p - span; --q) {
                const double tp = t.typical[static_cast<size_t>(q)];
                if (tp <= (base + y) / 100 * upperBand && tp >= (base + y) / 100 * lowerBand) count += 1;
                y += slope;
            }
            if (count > best) {
                best = count;
                t.angle[static_cast<size_t>(p)] = degrees;
                t.rise = slope * a.TimeSpan;
            }
        }
        mf.Message(title + QStringLiteral("\r\nTime Window Tracker : ") + vb::str(p) +
                   QStringLiteral(" of ") + vb::str(n));
    }
    if (n >= 1) {
        const double width = ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace);
        PaintMultiLineArgs line = closesScaleArgs(mf, width);
        line.RefDrawFrom = n + a.FuturePeriods;
        line.RefDrawTo = n - a.TimeSpan;
        line.RefFirstSeries = t.typical[static_cast<size_t>(n)];
        line.RefSecondSeries = t.typical[static_cast<size_t>(n)] + t.rise;
        line.RefColorNumber = 13;
        line.RefLevelLineOnOff = -1;
        PaintMultiLine(mf, line);
        if (a.DrawOscillator == 1) {
            PaintMultiLineArgs osc;
            osc.RefScreen = &mf.ScreenIndicator;
            osc.RefScaleWidth = width;
            osc.RefScaleArray = t.angle;
            osc.RefScaleFrom = 1;
            osc.RefScaleTo = n;
            osc.RefDrawFrom = 1;
            osc.RefDrawTo = n;
            osc.RefFirstSeries = std::span<const double>(t.angle);
            osc.RefSecondSeries = std::span<const double>(t.angle);
            osc.RefColorNumber = 13;
            osc.RefFirstOffset = -1;
            osc.RefFirstXOffset = -1;
            PaintMultiLine(mf, osc);
        }
    }
    mf.Message(QStringLiteral("Tovrinscher Angle of Direction calculation, completed"));
    return true;
}

std::span<const double> angleOfDirectionAngles() {
    return tables().angle;
}

double angleOfDirectionRise() {
    return tables().rise;
}

void TovrinscherAngleOfDirectionChartIndicator(QuintaroAnalysis& mf) {
    AngleOfDirectionArgs a;
    a.OnOff = mf.TovrinscherAngleOfDirectionChartIndicatorOnOff;
    a.High = mf.HighK;
    a.Low = mf.LowK;
    a.Close = mf.CloseK;
    a.TimeSpan = mf.TADTimeSpan;
    a.Precision = mf.TADPrecision;
    a.FuturePeriods = mf.TADDrawIntoTheFuturePeriodes;
    a.OscillatorPeriods = mf.TADOscilatorCalculationPeriodes;
    a.DrawOscillator = mf.DrawTADOscilatorOnOff;
    TovrinscherAngleOfDirectionCalculation(mf, a);
}

void TovrinscherAngleOfDirectionMainControl(QuintaroAnalysis& mf) {
    TovrinscherAngleOfDirectionChartIndicator(mf);
}

} // namespace families
