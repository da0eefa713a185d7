#pragma once
// What the research routines share: a two-index table of Doubles that answers 0 outside its
// bounds and never writes there, the whole-file writer of their study files, and the fixed study
// file names in the program folder.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <vector>

class QuintaroAnalysis;

namespace families::research {

// Indexes first 0..firstCount - 1 and second 0..secondCount - 1, all 0 at the start. The trade
// lists are (column, row) tables, the long/short tables (row, column) ones.
class ResearchTable {
public:
    ResearchTable(int firstCount, int secondCount)
        : first_(firstCount > 0 ? firstCount : 0), second_(secondCount > 0 ? secondCount : 0),
          values_(static_cast<size_t>(first_) * static_cast<size_t>(second_), 0.0) {}

    int firstCount() const { return first_; }
    int secondCount() const { return second_; }
    bool inside(int64_t a, int64_t b) const { return a >= 0 && a < first_ && b >= 0 && b < second_; }
    double value(int64_t a, int64_t b) const { return inside(a, b) ? values_[offset(a, b)] : 0.0; }
    void set(int64_t a, int64_t b, double v) {
        if (inside(a, b)) values_[offset(a, b)] = v;
    }
    void clear() { std::fill(values_.begin(), values_.end(), 0.0); }

private:
    size_t offset(int64_t a, int64_t b) const {
        return static_cast<size_t>(a) * static_cast<size_t>(second_) + static_cast<size_t>(b);
    }
    int first_;
    int second_;
    std::vector<double> values_;
};

// The study files, at fixed names in the program folder.
QString eyeTrainerFilePath();
QString mirroredPriceFilePath();
QString yearlyCloseChangeFilePath();
QString tradeListFilePath();

// Rewrites the whole file through a temporary file and a rename (CR LF after each line); a failure
// is reported on the status line with a beep and leaves the old file as it was.
bool writeStudyFile(QuintaroAnalysis& mf, const QString& path, const QStringList& lines);
// The same for text that carries its own line ends.
bool writeStudyText(QuintaroAnalysis& mf, const QString& path, const QString& text);

// A counted loop over Doubles as the runtime runs it (from, from + step, ... while the counter has
// not passed `to` in the step's direction), with the counter grown by repeated addition. False when
// the loop would never end (a step of 0 that enters it).
template <class Body> bool countedLoop(double from, double to, double step, Body body) {
    auto goesOn = [&](double x) { return step >= 0 ? x <= to : x >= to; };
    if (step == 0 && goesOn(from)) return false;
    double x = from;
    while (goesOn(x) && body(x))
        x += step;
    return true;
}

} // namespace families::research
