#pragma once
// The main control chain: one analysis run of the current price file (HistoricDataFolderVSQT
// followed by aFileName). It filters, loads, cuts, prepares the scale values, draws, runs every
// indicator family in its fixed order, ranks, runs the daily analysis and the walk-forward test and
// the trading game's step, and reports "Main Control calculation, Completed." at its end.
//
// What the chain runs around the steps it holds itself is kept in two ordered tables:
// - familyEntries(): the indicator families and studies, one row each, run once per run in table
//   order. A row declares the whole family: its chart step, the runner of its systems table and the
//   settings members that switch its indicator and its systems. Each family defines its row in its
//   own file; families/family_list.def names the rows in chain order. A new family is its file (a .h
//   and a .cpp with its row) and a line of that list, and for settings of its own rows of the
//   variables, the profile entries and a settings dialog's table.
// - chainHooks(): the steps around the families that belong to the chart screens, the evaluation
//   and the trading game (grid, scales, price drawing, ranking, walk-forward test, ...), and the
//   settings dialogs' date boxes that the walk-forward day loop fills.
#include "analysis/families/common/family_entry.h"
#include "analysis/run/chain_run.h"
#include "analysis/run/mainframe_variables.h"
#include <QStringList>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

class QuintaroAnalysis;

namespace mainframe {

// The 82 family steps of the chain, in chain order (two of them intentionally empty).
std::span<const FamilyEntry> familyEntries();
// Families built and tested like the others that the chain never runs.
std::span<const FamilyEntry> unchainedFamilies();
// The row of `entry` in either table; throws std::out_of_range when there is none.
const FamilyEntry& familyEntry(std::string_view entry);

// runFamily and runFamilySystems (family_entry.h) for the row of `entry`.
void runFamily(QuintaroAnalysis& mf, std::string_view entry);
void runFamilySystems(QuintaroAnalysis& mf, std::string_view entry);

enum class ChainHookId : uint8_t {
    QuickViewDataListCalculation,
    SeasonalPatternMainControl,
    DrawChartGrid,
    FibonacciTimeZonesCalculation,
    PrintYPriceScaleScreenMain,
    PrintYPriceScaleScreenVolume,
    DrawTargetAndReferenceLines,
    MarkDataPeriodeDrawing,
    KurseUndVolumenZeichnen,
    SortAndRankCalculation,
    CurrentLongPositionExitCheck,
    ReadPossibilitesFromEvaluatorMainControl,
    LongPositionConclusionMainControl,
    RealWalkForwardTestCalculation,
    TradingGameMainControl,
    // Not steps of the chain: the walk-forward day loop shows each run's day in these two boxes of
    // the settings dialogs (loading a dialog hidden when needed).
    txtALPDNewestDataDateValidationFilterValue,
    txtManualPredictionDateValue,
    Count
};

using ChainHookFunction = void (*)(QuintaroAnalysis&, ChainRun&);

struct ChainHook {
    ChainHookId id;
    const char* step;  // the step's name in the chain
    const char* owner; // where it is built ("chart")
    ChainHookFunction run;
};

// The hooks in chain order (indexed by ChainHookId).
std::span<const ChainHook> chainHooks();
void runChainHook(QuintaroAnalysis& mf, ChainRun& run, ChainHookId id);

// The two date boxes of the walk-forward day loop belong to the settings windows, which build on
// this library: they join their writers to the analysis object they show. A box without a writer is
// passed over. The trading game, which builds on this library too, joins its step
// (ChainHookId::TradingGameMainControl) to its object the same way. Each object keeps its own.
using DateBoxWriter = std::function<void(QuintaroAnalysis&)>;
void joinDateBoxWriter(QuintaroAnalysis& mf, ChainHookId id, DateBoxWriter writer);

// One run of the chain for the current file. A file the loader cannot take ends the run with
// loadFailedText() on the status line. A file that the filters after loading leave out, like one
// not loaded, leaves nothing of the file before it on view, and a filter's reason stands last.
void MainControl(QuintaroAnalysis& mf);

// How the last run of the chain ended: through, with the file left out by a filter, or with no
// file loaded (a refused name or a loader failure). `why` is the text that said so, when one did:
// a filter's reason or the loader's failure text.
enum class RunEnd : uint8_t { Completed, LeftOut, NotLoaded };
struct LastRun {
    RunEnd end = RunEnd::Completed;
    QString why;
};
const LastRun& lastRun(QuintaroAnalysis& mf);
// "Price file not loaded: ABC.csv - " and the loader's reason (its lines joined), or without the
// reason when the loader gave none.
QString loadFailedText(const QString& fileName, const QString& reason);

// Empties the signal arrays, forgets the crosshair and clears the four chart screens.
void ClearAll(QuintaroAnalysis& mf);
// Clears ScreenMain, ScreenVolume, ScreenIndicator and ScreenIndicator2; nothing when OnOff is 0.
void ClearScreen(QuintaroAnalysis& mf, int16_t OnOff);
// Every element of the ten signal arrays back to empty.
void ClearSignalArrays(QuintaroAnalysis& mf);

// -1 when FilterMultiSignalFoundTodayCntOnOff is not 0 and the count of signals found today is
// below FilterValueMultiSignalFoundTodayCnt; 0 otherwise. Nothing calls it.
int16_t MultiSignalCountFilterCheck(const QuintaroAnalysis& mf, double multiSignalFoundTodayCnt);

} // namespace mainframe
