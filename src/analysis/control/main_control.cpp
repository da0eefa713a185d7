/*
 * Runs one analysis of the current price file and holds the tables that order its steps.
 * MainControl takes the steps in a fixed order: the before-load filter, clearing, the bare-name
 * check and loading, the after-load filters, the price calculations, the chart hooks, every row of
 * familyEntries in table order, and then the evaluation and game hooks. Each way out records in
 * the workspace's LastRunRecord how the run ended and why, and lastRun reads that record back. The
 * family rows come from family_list.def, which is expanded three ways. Chain hooks are found by
 * using their id as an array index, and the static asserts keep the ids and the table in step.
 */
#include "analysis/control/main_control.h"
#include "analysis/chart/chart_screens.h"
#include "analysis/chart/next_day_move.h"
#include "analysis/chart/range_overlays.h"
#include "analysis/chart/wave_calculator.h"
#include "analysis/control/file_list_access.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/ranking.h"
#include "analysis/evaluation/walk_forward_control.h"
#include "analysis/families/momentum/up_down_tick.h"
#include "analysis/families/trend/typical_price.h"
#include "analysis/families/volume/calendar_patterns.h"
#include "analysis/families/volume/index_study_arrays.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/price_filters.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/run_scope.h"
#include "common/central_calculation.h"
#include "platform/picture_box.h"
#include "platform/vbtext.h"
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <utility>

// The rows the families define in their own files.
namespace families {
// Declares the family rows and unchained rows defined in the families' files; chain-step rows are
// built in this file, so their macro expands to nothing here.
#define PELMORA_FAMILY_ROW(row) extern const mainframe::FamilyEntry row;
#define PELMORA_CHAIN_STEP_ROW(row)
#define PELMORA_UNCHAINED_ROW(row) extern const mainframe::FamilyEntry row;
#include "analysis/families/family_list.def"
#undef PELMORA_FAMILY_ROW
#undef PELMORA_CHAIN_STEP_ROW
#undef PELMORA_UNCHAINED_ROW
} // namespace families

namespace mainframe {

namespace {

using V = MainframeVariables;

// Two steps of the family stretch that do nothing by design.
void EmptyIndicatorHook(QuintaroAnalysis&) {}
void EmptyChainStep(QuintaroAnalysis&) {}

// Fits the family's control, which takes no ChainRun, to the hook signature; the run record is
// ignored.
void SeasonalPatternStep(QuintaroAnalysis& mf, ChainRun&) {
    families::SeasonalPatternMainControl(mf);
}

// The rows of the family stretch that are built below the families.
constexpr FamilyEntry zigZagCalculationRow{
    "ZigZagCalculation", "zig-zag overlay", "chart", &::ZigZagCalculation, &V::ZigZagOnOff, nullptr, nullptr};
// Like the zig-zag row, this row names one settings member after its step and leaves its last two
// fields null.
constexpr FamilyEntry waveCalculationRow{
    "WaveCalculation",       "wave calculator", "chart", &::WaveCalculation,
    &V::WaveCalculatorOnOff, nullptr,           nullptr};
// PELMORA_CHAIN_STEP_ROW names rows unqualified inside familyEntries, so rows built in this file
// must be declared above it.
constexpr FamilyEntry lowerTradingRangeRow{"LowerTradingRangeMainControl",
                                           "lower trading range overlay",
                                           "chart",
                                           &::LowerTradingRangeMainControl,
                                           &V::LowerActionRangeChartIndicatorOnOff,
                                           nullptr,
                                           nullptr};
constexpr FamilyEntry standartDeviationNextDayMoveRow{"StandartDeviationNextDayMoveMainControl",
                                                      "standard-deviation next-day move",
                                                      "chart",
                                                      &::StandartDeviationNextDayMoveMainControl,
                                                      &V::StandartDeviationNextDayMoveOnOff,
                                                      nullptr,
                                                      nullptr};
constexpr FamilyEntry tradeAbleGapFilterCalculationRow{"TradeAbleGapFilterCalculation",
                                                       "trade-able gap line",
                                                       "run",
                                                       &TradeAbleGapFilterCalculation,
                                                       &V::TradeAbleProMethodeGapFilterOnOff,
                                                       nullptr,
                                                       nullptr};
// The two empty rows name no settings member at all, unlike the chart and gap rows above.
constexpr FamilyEntry emptyIndicatorHookRow{
    "EmptyIndicatorHook", "empty step", "run", &EmptyIndicatorHook, nullptr, nullptr, nullptr};
constexpr FamilyEntry emptyChainStepRow{"EmptyChainStep", "empty step", "run",  &EmptyChainStep,
                                        nullptr,          nullptr,      nullptr};

// The writers an analysis object's settings windows join for its walk-forward day loop's date boxes,
// and its trading game's step, which joins the same way: each object has its own.
struct DateBoxWriters {
    // There is one writer slot per ChainHookId, and only writeDateBox ever reads a slot.
    std::array<DateBoxWriter, static_cast<size_t>(ChainHookId::Count)> writers;
};
// The writers are looked up in the given object's workspace on each call, so a writer joined to
// one analysis object never runs for another.
std::array<DateBoxWriter, static_cast<size_t>(ChainHookId::Count)>& dateBoxWriters(QuintaroAnalysis& mf) {
    return mf.workspace().part<DateBoxWriters>().writers;
}

// An empty slot makes the hook do nothing, so a run with no joined writer passes over the step.
// Because Id is fixed per instantiation, each hook reads only its own slot.
template <ChainHookId Id> void writeDateBox(QuintaroAnalysis& mf, ChainRun&) {
    if (const DateBoxWriter& writer = dateBoxWriters(mf)[static_cast<size_t>(Id)]) writer(mf);
}

// The steps around the families that other parts of the suite build.
constexpr ChainHook kChainHooks[] = {
    {ChainHookId::QuickViewDataListCalculation, "QuickViewDataListCalculation", "chart",
     &chart_steps::QuickViewDataList},
    {ChainHookId::SeasonalPatternMainControl, "SeasonalPatternMainControl", "families/volume",
     &SeasonalPatternStep},
    {ChainHookId::DrawChartGrid, "DrawChartGrid", "chart", &chart_steps::ChartGrid},
    {ChainHookId::FibonacciTimeZonesCalculation, "FibonacciTimeZonesCalculation", "chart",
     &chart_steps::FibonacciTimeZones},
    {ChainHookId::PrintYPriceScaleScreenMain, "PrintYPriceScale ScreenMain", "chart",
     &chart_steps::PriceScaleScreenMain},
    {ChainHookId::PrintYPriceScaleScreenVolume, "PrintYPriceScale ScreenVolume", "chart",
     &chart_steps::PriceScaleScreenVolume},
    {ChainHookId::DrawTargetAndReferenceLines, "DrawTargetAndReferenceLines", "chart",
     &chart_steps::TargetAndReferenceLines},
    {ChainHookId::MarkDataPeriodeDrawing, "MarkDataPeriodeDrawing", "chart", &chart_steps::MarkDataPeriode},
    {ChainHookId::KurseUndVolumenZeichnen, "KurseUndVolumenZeichnen", "chart", &chart_steps::PricesAndVolume},
    {ChainHookId::SortAndRankCalculation, "SortAndRankCalculation", "evaluation",
     &evaluation::SortAndRankChainStep},
    {ChainHookId::CurrentLongPositionExitCheck, "CurrentLongPositionExitCheck", "evaluation",
     &evaluation::CurrentLongPositionExitCheckStep},
    {ChainHookId::ReadPossibilitesFromEvaluatorMainControl, "ReadPossibilitesFromEvaluatorMainControl",
     "evaluation", &evaluation::ReadPossibilitesFromEvaluatorStep},
    {ChainHookId::LongPositionConclusionMainControl, "LongPositionConclusionMainControl", "evaluation",
     &evaluation::LongPositionConclusionStep},
    {ChainHookId::RealWalkForwardTestCalculation, "RealWalkForwardTestCalculation", "evaluation",
     &evaluation::RealWalkForwardTestStep},
    {ChainHookId::TradingGameMainControl, "TradingGameMainControl", "game",
     &writeDateBox<ChainHookId::TradingGameMainControl>},
    {ChainHookId::txtALPDNewestDataDateValidationFilterValue,
     "frmZZFilterAfterLoadPriceData.txtALPDNewestDataDateValidationFilterValue", "settings",
     &writeDateBox<ChainHookId::txtALPDNewestDataDateValidationFilterValue>},
    {ChainHookId::txtManualPredictionDateValue, "frmZZSettings1.txtManualPredictionDateValue", "settings",
     &writeDateBox<ChainHookId::txtManualPredictionDateValue>},
};
// The table must hold exactly one row for each id below Count, or the build fails.
static_assert(std::size(kChainHooks) == static_cast<size_t>(ChainHookId::Count));

// Checks at compile time that row i carries id i, because runChainHook indexes the table by the id
// instead of searching it. If a row were moved up one place, its id would run the neighbouring
// step.
constexpr bool hooksInIdOrder() {
    for (size_t i = 0; i < std::size(kChainHooks); ++i)
        if (static_cast<size_t>(kChainHooks[i].id) != i) return false;
    return true;
}
static_assert(hooksInIdOrder());

} // namespace

// The stretch that MainControl runs row by row: the families' rows and this file's chain-step
// rows, in the order family_list.def lists them. Unchained rows are left out.
std::span<const FamilyEntry> familyEntries() {
    // Copied once from the families' rows, which are constant from the start.
    static const FamilyEntry rows[] = {
#define PELMORA_FAMILY_ROW(row) families::row,
#define PELMORA_CHAIN_STEP_ROW(row) row,
#define PELMORA_UNCHAINED_ROW(row)
#include "analysis/families/family_list.def"
#undef PELMORA_FAMILY_ROW
#undef PELMORA_CHAIN_STEP_ROW
#undef PELMORA_UNCHAINED_ROW
    };
    // The static array is built on the first call and lives for the whole program, so the returned
    // span stays valid.
    return rows;
}

std::span<const ChainHook> chainHooks() {
    return kChainHooks;
}

// The id indexes the table directly, so it must be a real hook id below Count.
void runChainHook(QuintaroAnalysis& mf, ChainRun& run, ChainHookId id) {
    kChainHooks[static_cast<size_t>(id)].run(mf, run);
}

// Replaces any writer joined earlier for the same id; an empty writer turns the hook back into a
// no-op.
void joinDateBoxWriter(QuintaroAnalysis& mf, ChainHookId id, DateBoxWriter writer) {
    dateBoxWriters(mf)[static_cast<size_t>(id)] = std::move(writer);
}

// Families that have rows but are not in the stretch MainControl runs; familyEntry and the
// family-switch collection still find them.
std::span<const FamilyEntry> unchainedFamilies() {
    static const FamilyEntry rows[] = {
#define PELMORA_FAMILY_ROW(row)
#define PELMORA_CHAIN_STEP_ROW(row)
#define PELMORA_UNCHAINED_ROW(row) families::row,
#include "analysis/families/family_list.def"
#undef PELMORA_FAMILY_ROW
#undef PELMORA_CHAIN_STEP_ROW
#undef PELMORA_UNCHAINED_ROW
    };
    return rows;
}

// Searches the stretch first, then the unchained rows, by entry text. The first match wins, so a
// name in both tables resolves to the stretch row. An unknown name throws std::out_of_range before
// anything runs.
const FamilyEntry& familyEntry(std::string_view entry) {
    for (std::span<const FamilyEntry> table : {familyEntries(), unchainedFamilies()})
        for (const FamilyEntry& row : table)
            if (entry == row.entry) return row;
    throw std::out_of_range("no family row " + std::string(entry));
}

void runFamily(QuintaroAnalysis& mf, std::string_view entry) {
    runFamily(mf, familyEntry(entry));
}

void runFamilySystems(QuintaroAnalysis& mf, std::string_view entry) {
    runFamilySystems(mf, familyEntry(entry));
}

// Drops every signal array of the last run; ClearAll does this first.
void ClearSignalArrays(QuintaroAnalysis& mf) {
    mf.signalArrays.clear();
}

// An OnOff of 0 skips the whole clear, messages included; any other value clears all four picture
// boxes.
void ClearScreen(QuintaroAnalysis& mf, int16_t OnOff) {
    if (OnOff == 0) return;
    mf.Message("Clear Screen calculation ...");
    // What the screens hold back of the last run and nobody saw is dropped undrawn.
    for (PictureBox* screen : {&mf.ScreenMain, &mf.ScreenVolume, &mf.ScreenIndicator, &mf.ScreenIndicator2})
        screen->cls();
    mf.Message("Clear Screen calculation, completed");
}

// Runs for every file that passes the before-load filter, ahead of the bare-name check and the
// load. A refused or failed file therefore still leaves cleared screens, signal arrays and static
// counters behind.
void ClearAll(QuintaroAnalysis& mf) {
    mf.Message("Clear all calculation ...");
    ClearSignalArrays(mf);
    families::ClearStaticSignalCounters(mf);
    mf.CrosshairLastX = 0;
    mf.CrosshairLastY = 0;
    ClearScreen(mf, 1);
    mf.Message("Clear all calculation, completed");
}

// Gives -1 only when the filter is on and fewer signals were found today than the filter value.
// With a value of 3, two signals give -1 and three give 0; with the filter off the result is 0.
int16_t MultiSignalCountFilterCheck(const QuintaroAnalysis& mf, double multiSignalFoundTodayCnt) {
    return mf.FilterMultiSignalFoundTodayCntOnOff != 0 &&
                   multiSignalFoundTodayCnt < mf.FilterValueMultiSignalFoundTodayCnt
               ? -1
               : 0;
}

namespace {

// A run that ends without a file leaves nothing of the file before it: the screens are cleared, and
// so are the quick view list and the value labels over them.
void ClearLoadedView(QuintaroAnalysis& mf) {
    // ClearAll has already cleared the screens, so this only reports a quick view list of 0 rows
    // and hides every value label below ValueLabel::Count.
    mf.reporter().quickViewListFilled(0, mf.QuickViewDataListFormat);
    for (size_t i = 0; i < static_cast<size_t>(ValueLabel::Count); ++i)
        mf.setValueLabelVisible(static_cast<ValueLabel>(i), false);
}

struct LastRunRecord {
    LastRun last;
};

// Writes into the workspace part that lastRun reads. In effect the reason always becomes the new
// one, so a Completed run leaves an empty reason.
void endRun(QuintaroAnalysis& mf, RunEnd end, const QString& why) {
    LastRun& last = mf.workspace().part<LastRunRecord>().last;
    last.end = end;
    if (!why.isEmpty() || !last.why.isEmpty()) last.why = why;
}

// The filters after loading have cleared the screens and loaded the file: it goes from view as a
// file not loaded does. A reason that the filter's own later texts followed is shown again, last.
void leaveOutLoadedFile(QuintaroAnalysis& mf) {
    ClearLoadedView(mf);
    const LeftOutReason& reason = leftOutReason(mf);
    if (reason.followed) mf.Message(reason.text);
    // Recorded as LeftOut rather than NotLoaded, although the file did load.
    endRun(mf, RunEnd::LeftOut, reason.text);
}

} // namespace

const LastRun& lastRun(QuintaroAnalysis& mf) {
    return mf.workspace().part<LastRunRecord>().last;
}

// Strips CRLF pairs from the reason and trims it. For example, ("ABC.txt", "bad date\r\n") gives
// "Price file not loaded: ABC.txt - bad date". An empty reason leaves only the first part.
QString loadFailedText(const QString& fileName, const QString& reason) {
    QString text = "Price file not loaded: " + fileName;
    if (!reason.isEmpty()) text += " - " + QString(reason).remove(QStringLiteral("\r\n")).trimmed();
    return text;
}

// RunScope is held for the whole call, early returns included. The ChainRun carries the skip and
// no-go flags that the filters and the loader set.
void MainControl(QuintaroAnalysis& mf) {
    const RunScope scope(mf);
    ChainRun run;

    mf.Message("Main Control calculation ...");
    EvaluatorGrids& evaluator = evaluation::evaluatorOf(mf);
    // Both evaluator grids are cut back to one row first, so a run that ends early keeps none of
    // the previous file's rows.
    evaluator.MSFGPool.setRows(1);
    evaluator.MSFGSignalEvaluator.setRows(1);
    // Stays 0 on every early return and becomes -1 only at the end of a completed run.
    mf.AnalysisCompleteFlag = 0;
    mf.SelectAllTextInTextBox(0, 9999);

    FilterBeforeLoadMainControl(mf, run.skipFlag);
    // A file left out here skips ClearAll, so the previous file's screens and arrays stay as they
    // were.
    if (run.skipFlag == -1) return endRun(mf, RunEnd::LeftOut, leftOutReason(mf).text);

    ClearAll(mf);

    // Only a bare file name is joined to the price-file folder.
    if (!isBareFileName(mf.aFileName)) {
        ClearLoadedView(mf);
        const QString refused = refusedFileNameText(mf.aFileName);
        mf.Message(refused);
        return endRun(mf, RunEnd::NotLoaded, refused);
    }
    CentralCalculation& cc = mf.calculation();
    // Counting the loader's messages shows whether this load added one, so a failure reports this
    // load's reason and not an older message.
    const double messagesBefore = cc.messageNumber();
    // The path and the caption are kept texts: a run over the same file makes neither anew.
    cc.FileLoaderMainControl(keptText(mf, mf.HistoricDataFolderVSQT, mf.aFileName), run.noGoFlag,
                             mf.InputDateDeliminator, mf.VolumeZeroValue, 25000, mf.PeriodenCounter,
                             mf.BufferAllPeriodenCounter, mf.FileLoaderConvertDayDateOnOff,
                             mf.workingSeries(), mf.bufferSeries(),
                             [&mf](const CountText& text) { mf.Message(text); });
    if (run.noGoFlag == -1) {
        ClearLoadedView(mf);
        // The loader's reason stands in the service window's log, which is mostly hidden.
        const QString failed =
            loadFailedText(mf.aFileName, cc.messageNumber() > messagesBefore ? cc.lastMessage() : QString());
        mf.Message(failed);
        return endRun(mf, RunEnd::NotLoaded, failed);
    }

    // Only a successful load changes the caption, so a failed file keeps the old one.
    mf.setCaption(keptText(mf, mf.WindowCaptionText, mf.aFileName));
    ChartDateScrollMainControl(mf, mf.BufferAllPeriodenCounter);

    EndChartDateAndPeriodsFilter(mf, run.skipFlag);
    // From here on a leave-out goes through leaveOutLoadedFile, because the file is now loaded.
    if (run.skipFlag == -1) return leaveOutLoadedFile(mf);
    // The lambda lets the after-load filters compute an up-down tick ratio of the loaded data on
    // demand; the smoothed value is discarded.
    AfterLoadPriceDataFilters(mf, run.skipFlag, [](QuintaroAnalysis& analysis, double& ratio) {
        // Computed without drawing; only the ratio is used.
        double smoothed = 0;
        families::UpDownTickCalculation(analysis, 1, ratio, smoothed, 0, 0, 21, 21, 1, 1, 1, 1);
    });
    if (run.skipFlag == -1) return leaveOutLoadedFile(mf);

    mf.PricesInProcentCalculation();
    families::DrawTypicalPriceCalculation(mf);
    runChainHook(mf, run, ChainHookId::QuickViewDataListCalculation);

    // The index is only an out-argument and is not read afterwards; both searches cover periods 1
    // to PeriodenCounter.
    double index = 0;
    mf.HighestLowestValueSearch(mf.HighestCloseK, index, 1, mf.PeriodenCounter, mf.CloseK, -1);
    mf.HighestLowestValueSearch(mf.HighestVolumeK, index, 1, mf.PeriodenCounter, mf.VolumeK, -1);

    // The chart hooks run in this fixed order, each before any family row.
    for (ChainHookId id :
         {ChainHookId::SeasonalPatternMainControl, ChainHookId::DrawChartGrid,
          ChainHookId::FibonacciTimeZonesCalculation, ChainHookId::PrintYPriceScaleScreenMain,
          ChainHookId::PrintYPriceScaleScreenVolume, ChainHookId::DrawTargetAndReferenceLines,
          ChainHookId::MarkDataPeriodeDrawing, ChainHookId::KurseUndVolumenZeichnen})
        runChainHook(mf, run, id);

    // Every row of familyEntries runs in table order; unchained rows never run here.
    for (const FamilyEntry& family : familyEntries())
        runFamily(mf, family);

    // Ranking, the position checks, the walk-forward test step and the trading game's writer run
    // last, after every family.
    for (ChainHookId id : {ChainHookId::SortAndRankCalculation, ChainHookId::CurrentLongPositionExitCheck,
                           ChainHookId::ReadPossibilitesFromEvaluatorMainControl,
                           ChainHookId::LongPositionConclusionMainControl,
                           ChainHookId::RealWalkForwardTestCalculation, ChainHookId::TradingGameMainControl})
        runChainHook(mf, run, id);

    // Completed is recorded before the flag is set and the final text is shown, and it clears any
    // older reason.
    endRun(mf, RunEnd::Completed, QString());
    mf.AnalysisCompleteFlag = -1;
    mf.Message("Main Control calculation, Completed.\r\nSystem Ready.");
}

} // namespace mainframe
