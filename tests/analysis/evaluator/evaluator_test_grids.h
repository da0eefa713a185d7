#pragma once
// Evaluator data with every header row, as a load of the evaluator writes them.
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/run/evaluator_grids.h"
#include <QString>
#include <memory>

inline std::unique_ptr<EvaluatorGrids> loadedGrids() {
    auto grids = std::make_unique<EvaluatorGrids>();
    evaluation::writeLoadHeaders(*grids, nullptr, [](const QString&) {});
    return grids;
}
