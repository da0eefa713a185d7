#include "analysis/chart/wave_calculator.h"
#include "analysis/chart/series_painter.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/files.h"
#include "platform/picture_box.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <cmath>

namespace {

// For every day i the first later day j <= n whose close ends a move started at i (for a rise the
// first close not above close(i), for a fall the first not below it; 0 when none), and the highest
// (rise) or lowest (fall) close between them. One pass from the right with a stack of the days
// still open: the days a new day closes are exactly those between it and its end, so the extreme
// between them is gathered from theirs.
void moveEnds(std::span<const double> c, int n, bool rise, std::vector<int>& end,
              std::vector<double>& extreme, WaveSearch& search) {
    std::vector<int>& stack = search.stack;
    std::vector<double>& reach = search.reach; // extreme of close over [day, end(day))
    end.assign(static_cast<size_t>(n) + 2, 0);
    extreme.assign(static_cast<size_t>(n) + 2, 0.0);
    reach.assign(static_cast<size_t>(n) + 2, 0.0);
    stack.clear();
    const auto continues = [rise](double later, double start) {
        return rise ? later > start : later < start;
    };
    const auto better = [rise](double a, double b) { return rise ? std::max(a, b) : std::min(a, b); };
    for (int i = n; i >= 1; --i) {
        bool any = false;
        double between = 0;
        while (!stack.empty() && continues(c[stack.back()], c[i])) {
            between = any ? better(between, reach[stack.back()]) : reach[stack.back()];
            any = true;
            stack.pop_back();
        }
        end[i] = stack.empty() ? 0 : stack.back();
        extreme[i] = between;
        reach[i] = any ? better(c[i], between) : c[i];
        stack.push_back(i);
    }
}

} // namespace

void waveEvents(std::span<const double> closeK, int n, std::vector<WaveEvent>& events) {
    WaveSearch search;
    waveEvents(closeK, n, events, search);
}

void waveEvents(std::span<const double> closeK, int n, std::vector<WaveEvent>& events, WaveSearch& search) {
    events.clear();
    n = std::clamp(n, 0, static_cast<int>(closeK.size()) - 1);
    std::vector<int>& riseEnd = search.riseEnd;
    std::vector<int>& fallEnd = search.fallEnd;
    std::vector<double>& riseHigh = search.riseHigh;
    std::vector<double>& fallLow = search.fallLow;
    moveEnds(closeK, n, true, riseEnd, riseHigh, search);
    moveEnds(closeK, n, false, fallEnd, fallLow, search);
    for (int i = 1; i <= n - 1; ++i) {
        const double c = closeK[i];
        if (closeK[i + 1] > c && riseEnd[i] != 0)
            events.push_back({true, static_cast<double>(riseEnd[i] - i), riseHigh[i] - c});
        if (closeK[i + 1] < c && fallEnd[i] != 0)
            events.push_back({false, static_cast<double>(fallEnd[i] - i), c - fallLow[i]});
    }
}

void waveProjection(std::span<const double> closeK, int n, const std::vector<WaveEvent>& events,
                    WaveProjection& out) {
    n = std::clamp(n, 0, static_cast<int>(closeK.size()) - 1);
    out.average.assign(kWaveDays + 1, 0.0);
    out.count.assign(kWaveDays + 1, 0.0);
    out.lastDay = 0;
    std::vector<double>& sum = out.average;
    const double lastClose = closeK[static_cast<size_t>(n)];
    // The event number doubles as the day whose close the move is checked against.
    for (size_t k = events.size(); k >= 1; --k) {
        const WaveEvent& ev = events[k - 1];
        const double e = static_cast<double>(k);
        const double h = ev.largest;
        const double half = ev.length / 2;
        if (!(h > 0) || !(e - half > 0)) continue;
        const double a = vb::roundHalfEven(e - half);
        const double x = ev.rise ? closeK[k] - h : closeK[k] + h;
        const double mid = closeK[static_cast<size_t>(a)];
        if (!(0.97 * x < mid && mid < 1.03 * x)) continue;
        const double step = h / half;
        // Days past the drawn ones would only fill averages nothing reads.
        const double days = std::min(vb::roundHalfEven(half), static_cast<double>(kWaveDays));
        for (int m = 1; m <= days; ++m) {
            out.count[m] += 1;
            sum[m] += ev.rise ? lastClose - m * step : lastClose + m * step;
        }
    }
    for (int m = 1; m <= kWaveDays; ++m) {
        if (out.count[m] > 0) {
            out.average[m] = sum[m] / out.count[m];
            out.lastDay = m;
        }
    }
}

namespace {

// The analysis object's wave search, moves and projection.
struct WaveWork {
    WaveSearch search;
    std::vector<WaveEvent> events;
    WaveProjection projection;
};

} // namespace

void WaveCalculation(QuintaroAnalysis& mf) {
    if (mf.WaveCalculatorOnOff == 0) return;
    mf.Message("Wave");
    const int n = periodsHeld(mf);
    WaveWork& work = mf.workspace().part<WaveWork>();
    std::vector<WaveEvent>& events = work.events;
    WaveProjection& projection = work.projection;
    waveEvents(mf.CloseK, n, events, work.search);
    waveProjection(mf.CloseK, n, events, projection);
    if (mf.PaintWaveOnOff != 1) return;
    PaintMultiLineArgs a =
        closesScaleArgs(mf, ChartScaling::scaleWidth(mf.PeriodenCounter, mf.RightEdgeFreeSpace));
    a.RefDrawFrom = 2;
    a.RefDrawTo = projection.lastDay;
    a.RefFirstSeries = projection.average;
    a.RefSecondSeries = projection.average;
    a.RefColorNumber = 8;
    a.RefFirstOffset = -1;
    a.RefFirstXOffset = mf.PeriodenCounter - 1;
    a.RefSecondXOffset = mf.PeriodenCounter;
    PaintMultiLine(mf, a);
}

void SaveMainScreenAsPicture(QuintaroAnalysis& mf, PictureBox& RefScreen) {
    mf.Message("Save Main Screen ...");
    QString fileName;
    // A dialog of its own, starting without a name: the window's dialog remembers the last profile,
    // and Enter on that name would replace the profile with a picture. Replacing an existing file
    // is left to the save dialog's own question.
    CommonDialog pictureDialog;
    pictureDialog.DefaultExt = QStringLiteral("bmp");
    mf.CommonDialogMainControl(pictureDialog, true, "Settings Not Saved", "Save Setting Profile",
                               platform::programFolder() + "/",
                               "All Files| *.*;| All Pictures Format| *.gif; *.jpg; *.bmp", 2, fileName);
    if (fileName.isEmpty()) return;
    if (!RefScreen.savePicture(fileName)) {
        return refuse(mf, "Could Not Write to Result File : " + fileName);
    }
    mf.Message("Save Main Screen, completed");
}

void DrawRectangleBetweenPoints(PictureBox& box, double x1, double y1, double x2, double y2,
                                int colorNumber) {
    box.box(x1, y1, x2, y2, colorNumber);
}

void DrawLineBetweenPoints(PictureBox& box, double x1, double y1, double x2, double y2, int colorNumber) {
    box.line(x1, y1, x2, y2, colorNumber);
}
