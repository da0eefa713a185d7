/*
 * Gives each part type one number for all workspaces, and counts a workspace's made parts.
 */
#include "analysis/run/analysis_workspace.h"
#include <algorithm>
#include <atomic>

size_t AnalysisWorkspace::newSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

size_t AnalysisWorkspace::partCount() const {
    return size_t(std::count_if(parts_.begin(), parts_.end(), [](const auto& p) { return p != nullptr; }));
}
