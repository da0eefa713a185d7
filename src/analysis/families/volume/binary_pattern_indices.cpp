#include "analysis/families/volume/binary_pattern_indices.h"
#include "analysis/families/common/family_entry.h"
#include "analysis/families/common/indicator_lines.h"
#include "analysis/families/common/long_system_walk.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include <array>
#include <vector>

namespace families {

namespace {

struct PatternMember {
    const char* calculation; // status text before " ..." and ", completed"
    int firstDay;
    std::array<double, 3> marks; // days 1, 2, 3
    PictureBox QuintaroAnalysis::*screen;
};

constexpr PatternMember kMembers[] = {
    {"Gap Up Binary Index calculation", 2, {0, 2, 1}, &QuintaroAnalysis::ScreenIndicator},
    {"Inside Day Binary Index calculation", 3, {0, 1, 2}, &QuintaroAnalysis::ScreenIndicator},
    {"Volume Pattern 1 calculation", 3, {0, 2, 1}, &QuintaroAnalysis::ScreenIndicator2},
    {"Pattern Up Springer caclulation", 3, {0, 2, 1}, &QuintaroAnalysis::ScreenIndicator},
};

// The four indices, one per pattern.
struct PatternIndices {
    std::array<std::vector<double>, 4> index = {
        std::vector<double>(kSeriesSize), std::vector<double>(kSeriesSize), std::vector<double>(kSeriesSize),
        std::vector<double>(kSeriesSize)};
};
std::array<std::vector<double>, 4>& buffers(QuintaroAnalysis& mf) {
    return mf.workspace().part<PatternIndices>().index;
}

// Whether day i completes the pattern; all comparisons strict. Day i - 3 may be day 0, which holds 0.
// The comparisons are joined without short cuts: on prices that move at random each test is a
// coin toss, and a day costs less when none of them is a branch.
template <BinaryPattern pattern>
bool completes(const double* O, const double* H, const double* L, const double* C, const double* V,
               size_t i) {
    if constexpr (pattern == BinaryPattern::GapUp) {
        return (O[i] > C[i - 1]) & (O[i] > H[i - 1]) & (L[i] > H[i - 1]) & (C[i] > O[i]);
    } else if constexpr (pattern == BinaryPattern::InsideDay) {
        return (H[i - 1] < H[i - 2]) & (L[i - 1] > L[i - 2]) & (O[i] > C[i - 1]) & (C[i] > O[i]);
    } else if constexpr (pattern == BinaryPattern::VolumeDown) {
        return (C[i] < C[i - 1]) & (C[i - 1] < C[i - 2]) & (C[i - 2] < C[i - 3]) & (V[i] < V[i - 1]) &
               (V[i - 1] < V[i - 2]) & (V[i - 2] < V[i - 3]);
    } else {
        return (C[i - 1] < O[i - 1]) & (H[i] > H[i - 1]) & (L[i] > L[i - 1]) & (C[i] < O[i]) &
               (V[i] < V[i - 1]);
    }
}

// 2 on the days from `first` to `last` that complete the pattern, 1 on the others.
template <BinaryPattern pattern>
void markDays(const QuintaroAnalysis& mf, int first, int last, std::span<double> index) {
    const double *O = mf.OpenK.data(), *H = mf.HighK.data(), *L = mf.LowK.data(), *C = mf.CloseK.data(),
                 *V = mf.VolumeK.data();
    double* out = index.data();
    for (int i = first; i <= last; ++i)
        out[i] = completes<pattern>(O, H, L, C, V, size_t(i)) ? 2 : 1;
}

void chartPart(QuintaroAnalysis& mf, BinaryPattern pattern, int16_t OnOff) {
    std::vector<double>& index = buffers(mf)[size_t(pattern)];
    // The calculation writes every day from the pattern's first day on and the marks on days 1..3,
    // so only day 0 is left to zero.
    if (OnOff != 0) clearDays(index, 0);
    BinaryPatternIndexCalculation(mf, pattern, OnOff, index);
}

} // namespace

void GapUpBinaryIndexChartIndicator(QuintaroAnalysis& mf) {
    chartPart(mf, BinaryPattern::GapUp, mf.GapUpBinaryIndexChartIndicatorOnOff);
}
void InsideDayBinaryIndexChartIndicator(QuintaroAnalysis& mf) {
    chartPart(mf, BinaryPattern::InsideDay, mf.InsideDayBinaryIndexChartIndicatorOnOff);
}
void VolumePatternChartIndicator(QuintaroAnalysis& mf) {
    chartPart(mf, BinaryPattern::VolumeDown, mf.Pattern3xUVol3xDChartIndicatorOnOff);
}
void PatternUpSpringerChartIndicator(QuintaroAnalysis& mf) {
    chartPart(mf, BinaryPattern::UpSpringer, mf.UpJumpBinaryIndexChartIndicatorOnOff);
}

void BinaryPatternIndexCalculation(QuintaroAnalysis& mf, BinaryPattern pattern, int16_t OnOff,
                                   std::span<double> Index) {
    if (OnOff == 0) return;
    const PatternMember& m = kMembers[size_t(pattern)];
    const QString calculation = keptText(mf, QLatin1StringView(m.calculation));
    mf.Message(keptText(mf, calculation, u" ..."));
    const int last = std::min({lastDay(mf.PeriodenCounter), static_cast<int>(Index.size()) - 1,
                               static_cast<int>(mf.VolumeK.size()) - 1});
    switch (pattern) {
    case BinaryPattern::GapUp:
        markDays<BinaryPattern::GapUp>(mf, m.firstDay, last, Index);
        break;
    case BinaryPattern::InsideDay:
        markDays<BinaryPattern::InsideDay>(mf, m.firstDay, last, Index);
        break;
    case BinaryPattern::VolumeDown:
        markDays<BinaryPattern::VolumeDown>(mf, m.firstDay, last, Index);
        break;
    case BinaryPattern::UpSpringer:
        markDays<BinaryPattern::UpSpringer>(mf, m.firstDay, last, Index);
        break;
    }
    for (size_t d = 1; d <= 3 && d < Index.size(); ++d)
        Index[d] = m.marks[d - 1];
    const double pc = mf.PeriodenCounter;
    paintConnectedLine(mf, mf.*m.screen, LineScale{Index, 1, pc}, Index, 4, pc, 10);
    mf.Message(keptText(mf, calculation, u", completed"));
}

std::span<const double> binaryPatternIndexLine(QuintaroAnalysis& mf, BinaryPattern pattern) {
    return buffers(mf)[size_t(pattern)];
}

} // namespace families

namespace families {

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry gapUpBinaryIndexRow{
    "GapUpBinaryIndexMainControl",
    "gap-up binary index",
    "families/volume",
    &families::GapUpBinaryIndexChartIndicator,
    &mainframe::MainframeVariables::GapUpBinaryIndexChartIndicatorOnOff,
    nullptr,
    nullptr};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry insideDayBinaryIndexRow{
    "InsideDayBinaryIndexMainControl",
    "inside-day binary index",
    "families/volume",
    &families::InsideDayBinaryIndexChartIndicator,
    &mainframe::MainframeVariables::InsideDayBinaryIndexChartIndicatorOnOff,
    nullptr,
    nullptr};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry patternUpSpringerRow{
    "PatternUpSpringerMainControl",
    "up-springer pattern index",
    "families/volume",
    &families::PatternUpSpringerChartIndicator,
    &mainframe::MainframeVariables::UpJumpBinaryIndexChartIndicatorOnOff,
    nullptr,
    nullptr};

// A row of the main control chain, named in families/family_list.def.
extern constinit const mainframe::FamilyEntry volumePatternRow{
    "VolumePatternMainControl",
    "volume pattern index",
    "families/volume",
    &families::VolumePatternChartIndicator,
    &mainframe::MainframeVariables::Pattern3xUVol3xDChartIndicatorOnOff,
    nullptr,
    nullptr};

} // namespace families
