#pragma once
// The shape every indicator family gives its trading systems: one table per family whose rows are
// the systems, each with the SystemName it runs under, its procedure, the fixed parameters the
// procedure receives and whether the family's run dispatches it. Systems that no run dispatches stay
// in the table (dispatched = false), so they are built and tested like the others.
//
// A family's systems run from its row of the main control's family table (familyEntries(),
// control/main_control.cpp), which names the runner of its table and the switch of its systems:
//     &evaluation::runDispatchedTable<families::smaTradingSystems>, &V::SMAStaticTradingSystemOnOff
// The main control runs the table's dispatched rows while the switch is not 0.
//
// Every procedure has the frame of runTradingSystemVariant: status text, emptied signal
// arrays, the rules writing their marks, TradingSystemEvaluation, closing status text.
#include "analysis/evaluation/trading_system_evaluation.h"
#include "analysis/run/analysis_workspace.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/signal_writer.h"
#include "platform/vector_state.h"
#include <QString>
#include <span>
#include <string_view>
#include <vector>

namespace evaluation {

template <class Parameters> struct TradingSystem {
    using Procedure = void (*)(QuintaroAnalysis&, const QString& SystemName, const Parameters&);
    const char* SystemName;
    Procedure procedure;
    Parameters parameters;
    bool dispatched;
};

// The dispatched rows in table order.
template <class Parameters>
void runDispatchedSystems(QuintaroAnalysis& mf, std::span<const TradingSystem<Parameters>> table) {
    for (const TradingSystem<Parameters>& system : table)
        if (system.dispatched)
            system.procedure(mf, QString::fromLatin1(system.SystemName), system.parameters);
}

// The dispatched rows of a family's table, as the family's row of the main control runs them. The
// rows' names are made into strings once: every run passes the same ones.
template <const auto& Table> void runDispatchedTable(QuintaroAnalysis& mf) {
    static const std::vector<QString> names = [] {
        std::vector<QString> made;
        for (const auto& system : Table)
            made.push_back(QString::fromLatin1(system.SystemName));
        return made;
    }();
    size_t row = 0;
    for (const auto& system : Table) {
        if (system.dispatched) system.procedure(mf, names[row], system.parameters);
        ++row;
    }
}

// Runs one row, dispatched or not (tests, parameter searches).
template <class Parameters> void runSystem(QuintaroAnalysis& mf, const TradingSystem<Parameters>& system) {
    system.procedure(mf, QString::fromLatin1(system.SystemName), system.parameters);
}

template <class Parameters>
const TradingSystem<Parameters>* findSystem(std::span<const TradingSystem<Parameters>> table,
                                            std::string_view SystemName) {
    for (const TradingSystem<Parameters>& system : table)
        if (SystemName == system.SystemName) return &system;
    return nullptr;
}

// The frame of every trading system: "<name> calculation ...", emptied signal arrays, the rules,
// the evaluation, "<name> calculation, completed".
template <class Rules>
void runTradingSystemVariant(QuintaroAnalysis& mf, const QString& SystemName, Rules&& rules) {
    // Both texts are made once per system name and kept; a table's row finds them by its name's string.
    StepFrameTexts& frames = mf.workspace().part<StepFrameTexts>();
    KeptTexts& kept = mf.workspace().part<KeptTexts>();
    mf.Message(frames.of(SystemName, kept).started);
    mf.signalArrays.clear();
    // The rules run many library routines (logarithms, copies): they start with the wide registers
    // cleared, whatever ran before them.
    platform::clearUpperVectorState();
    rules();
    TradingSystemEvaluation(mf, SystemName);
    // Looked up again: the rules may have run other named steps in between.
    mf.Message(frames.of(SystemName, kept).completed);
}

// A rule that fires writes its signal at day i, as the families do: on ScreenMain with LowK and the
// static-signal drawing switch.
inline void writeSignal(QuintaroAnalysis& mf, QAnyStringView SignalName, double i) {
    WriteTradingSignal(mf, mf.ScreenMain, SignalName, i, mf.LowK, mf.DrawStaticTradingSignalsOnOff);
}
inline void writeSignal(QuintaroAnalysis& mf, KnownSignal signal, double i) {
    WriteTradingSignal(mf, mf.ScreenMain, signal, i, mf.LowK, mf.DrawStaticTradingSignalsOnOff);
}
inline void writeSignal(QuintaroAnalysis& mf, KnownSignal signal, int day) {
    WriteTradingSignal(mf, mf.ScreenMain, signal, day, mf.LowK, mf.DrawStaticTradingSignalsOnOff);
}

} // namespace evaluation
