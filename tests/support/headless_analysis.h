#pragma once
// An analysis object without any window, as the tests of the analysis steps build it: the start-up
// defaults given, the series painter joined, and every report recorded.
#include "analysis/chart/chart_screens.h"
#include "analysis/run/quintaro_analysis.h"
#include "test_support.h"
#include <QDir>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// Where two lists of texts first differ, "" where they do not.
inline std::string firstDifference(const QStringList& a, const QStringList& b) {
    for (qsizetype k = 0; k < std::min(a.size(), b.size()); ++k)
        if (a[k] != b[k])
            return "at " + std::to_string(k) + ": \"" + a[k].toStdString() + "\" against \"" +
                   b[k].toStdString() + "\"";
    return a.size() == b.size() ? ""
                                : "lengths " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

// Writes the price files into a data folder inside `folder` and lists it as the analysis's
// price-file folder; a click on a listed file selects it, as the window's list does.
inline void listPriceFiles(QuintaroAnalysis& mf, const QString& folder,
                           const std::vector<std::pair<QString, QByteArray>>& files) {
    const QString data = folder + "/data";
    QDir().mkpath(data);
    for (const auto& [name, bytes] : files)
        writeAll(data + "/" + name, bytes);
    mf.HistoricDataFolderVSQT = data + "/";
    mf.fileListerBox.setPath(data);
    QuintaroAnalysis* analysis = &mf;
    mf.fileListerBox.onClick = [analysis] {
        analysis->aFileName = analysis->fileListerBox.fileName();
        analysis->CurrentPriceFilePath = analysis->HistoricDataFolderVSQT + analysis->aFileName;
    };
}
