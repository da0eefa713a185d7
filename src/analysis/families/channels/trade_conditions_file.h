#pragma once
// The open position of the live centred-channel system, kept across price files and analysis runs
// in "ActualTradeConditions.csv" of the program folder: key lines and value lines,
//     OpenLongPositionFlag / " 1" / OpenPositionPrice / " 101.25"   after an entry,
//     OpenLongPositionFlag / " 0"                                   after an exit,
// and empty after the analysis window's start-up. Values are written with a point as the decimal
// separator and read back the same way whatever the locale.
//
// The file is read once when a run opens it; after that it changes only through this object, so
// the copy it holds is what a fresh read of the file would give on every day. Entries and exits
// change the held copy; flush() then rewrites the file once with the state of the last of them,
// through a temporary file and a rename: the file on disk is always a whole state, and a run with
// thousands of trades does not rewrite it thousands of times.
//
// While a batch holds the file (TradeConditionsBatch, "GO ... for all"), the state passes from file
// to file in the analysis object instead: each run reads what the last run left, exactly as a fresh
// read of the file would give it (with the same messages for a file that reads as no position). The
// batch's first change is written at once, so that a file that cannot be written fails, and keeps
// its old state, for every run as it does without a batch; later changes are written once, with the
// last state, when the batch ends.
#include "platform/files.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QuintaroAnalysis;

namespace families::channels {

inline constexpr const char* kPositionFlagKey = "OpenLongPositionFlag";
inline constexpr const char* kPositionPriceKey = "OpenPositionPrice";

class TradeConditionsFile {
public:
    // The window's ActualTradeConditionsFile, or the program folder's file when none is set; reads
    // it. A flag that is neither 0 nor 1, a flag or price line that is no number, or an open
    // position whose price is missing, 0 or less reads as "no position" (flag 0) with a status
    // message. A missing or empty file holds no keys.
    explicit TradeConditionsFile(QuintaroAnalysis& mf);

    const QString& path() const { return path_; }
    // What reading the two keys gives: a key the file holds replaces the value, a missing key
    // leaves it as it was.
    void read(int16_t& flag, double& price) const;
    // The file's state becomes the flag pair 1 and the price pair.
    void writeEntry(double price);
    // The file's state becomes the flag pair 0 alone.
    void writeExit();
    // Writes the state of the last entry or exit, if there was one since the file was read and the
    // file does not hold that very state already; a failure is reported on the status line with a
    // beep, and the file keeps its old state.
    bool flush();

private:
    // The state the lines give, as a read that gave `fileRead` takes it.
    void take(const platform::FileRead& fileRead);

    QuintaroAnalysis& mf_;
    QString path_;
    std::optional<int16_t> flag_;
    std::optional<double> price_;
    QStringList lines_; // as read
    bool changed_ = false;
};

// Holds the analysis object's trade conditions from its making to end() (or its end): what the runs
// meanwhile leave is written to the file when the outermost batch ends, a failure reported as
// flush() reports it.
class TradeConditionsBatch {
public:
    explicit TradeConditionsBatch(QuintaroAnalysis& mf);
    ~TradeConditionsBatch() { end(); }
    void end();
    TradeConditionsBatch(const TradeConditionsBatch&) = delete;
    TradeConditionsBatch& operator=(const TradeConditionsBatch&) = delete;

private:
    QuintaroAnalysis& mf_;
    bool open_ = true;
};

} // namespace families::channels
