#pragma once
// A headless analysis object with hand-made prices for the daily analysis and the walk-forward test: the
// whole file in the buffer set, the analysed day chosen per run, result rows written as the
// evaluation writes them (through the result filter, so its lock takes effect), and the chain's
// steps after the families run as the main control chain runs them.
#include "analysis/control/main_control.h"
#include "analysis/evaluation/daily_analysis.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/result_filter.h"
#include "analysis/evaluation/result_rows.h"
#include "analysis/evaluation/walk_forward_control.h"
#include "analysis/evaluation/walk_forward_state.h"
#include "headless_analysis.h"
#include "platform/dialogs.h"
#include "platform/flex_grid.h"
#include "platform/vbtext.h"
#include "test_support.h"
#include <QStringList>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace walk_forward_test {

// Weekday n (1-based) from Monday 4 January 2021 on.
inline vb::DateSerial weekday(int n) {
    return nthWeekday(vb::dateSerial(2021, 1, 4), n);
}

struct PriceDay {
    double open;
    double close;
};

// A price file of `days` on weekday(1), weekday(2), ...: each day's range goes 1 beyond its open and
// its close.
inline QByteArray priceFileOf(const std::vector<PriceDay>& days, const QByteArray& symbol = "SYM") {
    return weekdayPriceFile(symbol, weekdaysFrom(weekday(1), static_cast<int>(days.size())), [&days](int i) {
        const PriceDay& d = days[static_cast<size_t>(i - 1)];
        return PriceBar{d.open, std::max(d.open, d.close) + 1, std::min(d.open, d.close) - 1, d.close,
                        1000.0};
    });
}

// A trading system whose newest-day signals follow a schedule of analysed days.
struct ScriptedSystem {
    QString name;
    std::set<int> opens;
    std::set<int> closes;
};

class WalkForwardTest : public ProgramFolderTest {
protected:
    WalkForwardTest() {
        se = &evaluation::evaluatorOf(*mf);
        mf->aFileName = "SYM.csv";
        filterGrid.setRows(1);
        filterGrid.setCols(5);
    }
    // The price file: day i (1-based) on weekday(i), in both the working and the buffer set.
    void setPrices(const std::vector<PriceDay>& days) {
        for (size_t k = 0; k < days.size(); ++k) {
            const size_t i = k + 1;
            mf->DatumK[i] = mf->BufferAllDatumK[i] = weekday(static_cast<int>(i));
            mf->OpenK[i] = mf->BufferAllOpenK[i] = days[k].open;
            mf->HighK[i] = mf->BufferAllHighK[i] = std::max(days[k].open, days[k].close);
            mf->LowK[i] = mf->BufferAllLowK[i] = std::min(days[k].open, days[k].close);
            mf->CloseK[i] = mf->BufferAllCloseK[i] = days[k].close;
            mf->VolumeK[i] = mf->BufferAllVolumeK[i] = 1000;
        }
        mf->BufferAllPeriodenCounter = static_cast<double>(days.size());
    }
    // A later download: the file gains days.
    void appendPrices(const std::vector<PriceDay>& days) {
        std::vector<PriceDay> all;
        for (int i = 1; i <= mf->BufferAllPeriodenCounter; ++i)
            all.push_back({mf->BufferAllOpenK[i], mf->BufferAllCloseK[i]});
        all.insert(all.end(), days.begin(), days.end());
        setPrices(all);
    }

    // One result row as the evaluation writes it, unless the result filter rejects the system.
    void addResultRow(const QString& system, bool openSignal, bool closeSignal) {
        const QString open = openSignal ? QStringLiteral("OpenLongBuySignal") : QString();
        const QString close = closeSignal ? QStringLiteral("CloseLongSellSignal") : QString();
        const evaluation::BacktestStatistics stats;
        const int rejected = evaluation::SignalEvaluatorFilterCalculation(
            *mf, [this]() -> FlexGrid& { return filterGrid; }, stats, system, open, close,
            [](const QString&) {});
        const evaluation::ResultRowTexts texts{
            mf->aFileName, system,
            vb::formatDate(mf->DatumK[static_cast<size_t>(mf->PeriodenCounter)], "yyyymmdd"), open, close};
        evaluation::WriteBacktestResultRow(rejected, se->MSFGSignalEvaluator, stats, texts);
    }

    // The chain's steps after the families, for analysed day `day`.
    double runTail() {
        mainframe::ChainRun run;
        evaluation::CurrentLongPositionExitCheckStep(*mf, run);
        evaluation::ReadPossibilitesFromEvaluatorStep(*mf, run);
        evaluation::LongPositionConclusionStep(*mf, run);
        evaluation::RealWalkForwardTestStep(*mf, run);
        return run.concludedRow;
    }

    // One run of analysed day `day`: fresh result grid, each system's row, the chain's tail.
    double runDay(int day, const std::vector<ScriptedSystem>& systems) {
        mf->PeriodenCounter = day;
        se->MSFGSignalEvaluator.setRows(1);
        for (const ScriptedSystem& s : systems)
            addResultRow(s.name, s.opens.count(day) > 0, s.closes.count(day) > 0);
        return runTail();
    }

    QString cell(FlexGrid& grid, int row, const QString& header) {
        return evaluation::cellText(grid, row, header);
    }
    QString logCell(int row, const QString& header) { return cell(se->MSFGRWFTLog, row, header); }
    double logNumber(int row, const QString& header) { return vb::val(logCell(row, header)); }
    int logRows() const { return se->MSFGRWFTLog.rows() - 1; }

    // Writes a cell of a walk-forward grid by its column name, adding rows as needed.
    void put(FlexGrid& grid, int row, const QString& header, const QString& text) {
        if (grid.rows() <= row) grid.setRows(row + 1);
        evaluation::writeCell(grid, row, header, text);
    }

    evaluation::WalkForwardState& state() { return evaluation::walkForwardStateOf(*mf); }
    int countShown(const QString& text) const { return static_cast<int>(shown.count(text)); }

    ScopedScriptedDialogs dialogs;
    RecordingReporter reporter;
    std::unique_ptr<QuintaroAnalysis> analysis = headlessAnalysis(reporter);
    QuintaroAnalysis* mf = analysis.get();
    EvaluatorGrids* se = nullptr;
    FlexGrid filterGrid;
    QStringList& shown = reporter.shown;
};

} // namespace walk_forward_test
