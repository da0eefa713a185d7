#pragma once
// An analysis object without any window, as the tests of the analysis steps build it: the start-up
// defaults given, the series painter joined, and every report recorded.
#include "analysis/chart/chart_screens.h"
#include "analysis/run/quintaro_analysis.h"
#include <QStringList>
#include <functional>
#include <memory>

class RecordingReporter : public AnalysisReporter {
public:
    void statusMessage(const QString& text) override {
        shown << text;
        if (onMessage) onMessage(text);
    }
    // Texts of a day or record loop come as their parts; they are recorded formed, and counted.
    void countedStatusMessage(const CountText& text) override {
        ++counted;
        AnalysisReporter::countedStatusMessage(text);
    }
    void evaluatorMessage(const QString& text) override { evaluatorShown << text; }
    void evaluatorProgress(int percent) override { progress = percent; }

    QStringList shown;
    int counted = 0;
    QStringList evaluatorShown;
    int progress = -1;
    std::function<void(const QString&)> onMessage;
};

// Start-up defaults first, then the reporter: the defaults' own status texts are not recorded.
inline std::unique_ptr<QuintaroAnalysis> headlessAnalysis(RecordingReporter& reporter) {
    auto analysis = std::make_unique<QuintaroAnalysis>();
    analysis->DefaultValuesVariableCalculation();
    analysis->DefaultValuesFixQuintaroCalculation();
    connectSeriesPainter(*analysis);
    analysis->setReporter(&reporter);
    return analysis;
}
