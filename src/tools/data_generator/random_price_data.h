#pragma once
// The random price-data generator's logic: a daily series of open, high, low, close and volume
// drawn from percent ranges around the previous close, its drawing on two picture boxes and its
// export as a price file with the symbol "RSD".
#include "platform/vbtext.h"
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class PictureBox;

struct RandomDataInputs {
    double TotalDataPeriodesToProduce = 300;
    double StartOpenKPrice = 20;
    double MaximumProcentChangeGapFromLastCloseKtoOpenK = 0.5;
    double MaximumProcentChangeFromOpenKToHighK = 3;
    double MaximumProcentChangeFromOpenKToLowK = 3;
    double MaximumProcentChangeFromOpenKToCloseK = 2;
    double LowestPriceValueinRandomData = 2;
    int16_t StopProcessIfNegativeNumberOccurs = 0;
    vb::DateSerial StartDatumK = 0;
    double UpperVolumeBoundry = 100000;
    double LowerVolumeBoundry = 10000;
};

class RandomPriceData {
public:
    static constexpr int kMaxDays = 50000;

    RandomPriceData();

    // Day i of the series is place i; place 0 is never used.
    std::vector<QString> RandomDatumK;
    std::vector<double> RandomOpenK, RandomHighK, RandomLowK, RandomCloseK, RandomVolumeK;
    double RandomPeriodenCounter = 0;

    // Produces a new series; false (and the old series kept) for a day count above 50000.
    // `progress` is told the bar's value, 0 to 100, after every day.
    bool Produce(const RandomDataInputs& in, const std::function<void(int)>& progress = {});

    // Draws the close line (days 2 to the last produced, scaled over the requested days) and the
    // volume bars. False, after a beep, for a screen that cannot be drawn (a scale of 0, more days
    // than the drawing counter holds); what was drawn stays.
    bool DrawPriceScreen(PictureBox& screen, double requestedDays) const;
    bool DrawVolumeScreen(PictureBox& screen) const;

    // The export lines of days first to last, oldest first: RSD,D,date,open,high,low,close,volume,0.
    QStringList ExportLines(int first, int last, const QString& delimiter) const;

    // The bar's value after `done` of `total` steps, within 0 to 100 (a single step is 100).
    static int progressPercent(double done, double total);

private:
    void clear();
};
