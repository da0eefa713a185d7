#pragma once
// What the daily analysis and the real walk-forward test keep for as long as the analysis object
// lives: no GO operation resets it and no profile stores it.
#include "common/price_series.h"
#include "platform/vbtext.h"
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace evaluation {

// A decided trade whose execution day (the next period of the price file with an opening price)
// is not in the file yet. It is executed by the first later run of the same file that has that
// period, and dropped when the daily analysis takes the opposite decision before then.
struct PendingTrade {
    enum class Kind { None, Open, Close };
    Kind kind = Kind::None;
    QString fileName;             // aFileName of the deciding run
    vb::DateSerial signalDay = 0; // the analysed day of the decision
    double signalClose = 0;       // its close, which sizes an opening trade
    QString ticker;               // the result row's Ticker (opening trade)
    QString system;               // the system that gave the signal
};

struct WalkForwardState {
    // The daily analysis's one long-position status for all files: empty, "HoldLongPosition" or
    // "NoLongPosition".
    QString ConcludedLongPositionStatus;

    // True while the walk-forward test holds its position.
    bool RWFTOpenPositionFlag = false;
    PendingTrade pending;

    // -1 once a tracker load was tried.
    int16_t TrackerDataLoadedFlag = 0;
    // The file of the last load attempt and whether it failed: a failed load is tried again once
    // the tracker file setting names another file.
    QString trackerFileTried;
    bool trackerLoadFailed = false;
    double TrackerPeriodenCounter = 0;
    // The tracker's prices, allocated by the first load; lookups in an absent set find nothing.
    std::unique_ptr<PriceSeriesSet> tracker;

    // The account curves' series, reused from close to close.
    std::vector<double> gainCurve;
    std::vector<double> balanceCurve;
    std::vector<double> buyAndHoldCurve;
};

} // namespace evaluation
