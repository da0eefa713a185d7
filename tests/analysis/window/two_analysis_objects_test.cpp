// Two analysis objects in one process, each with every family switched on, analysing two different
// price files give exactly the result rows, pool rows and screens that each gives when it runs
// alone, whether they analyse in turn (A the first file, B the second, A again, B again) or one
// runs while the other's run is under way: no family, chart step or evaluation step may carry
// analysis data from one object into the other.
#include "analysis/control/family_switches.h"
#include "analysis/control/go_control.h"
#include "analysis/evaluation/evaluator_data.h"
#include "golden_run_fixture.h"
#include "headless_analysis.h"
#include <QDir>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class TwoAnalysisObjects : public ProgramFolderTest {
protected:
    TwoAnalysisObjects() {
        data = folder.path() + "/data";
        QDir().mkpath(data);
        // The first file longer than the second: what the first leaves behind would show through.
        writeAll(data + "/TWA.csv", golden::priceFile("TWA", 1500, 83));
        writeAll(data + "/TWB.csv", golden::priceFile("TWB", 600, 89));
    }
    ~TwoAnalysisObjects() override { Forms::destroyAll(); }

    struct Object {
        RecordingReporter reporter;
        std::unique_ptr<QuintaroAnalysis> analysis;
    };
    std::unique_ptr<Object> everythingOn() {
        auto o = std::make_unique<Object>();
        o->analysis = headlessAnalysis(o->reporter);
        QuintaroAnalysis& a = *o->analysis;
        a.HistoricDataFolderVSQT = data + "/";
        a.fileListerBox.setPath(data);
        a.PeriodenToAnalyseOnOff = 0;
        a.WritePoolLogOnOff = 1;
        // The live centred-channel system keeps its position in a file: each object its own.
        a.ActualTradeConditionsFile = folder.path() + QString("/trade_conditions_%1.csv").arg(++objects);
        mainframe::setEveryFamilySwitch(a, true);
        return o;
    }

    // One run of `file`: its result rows, its pool rows (each by its system's name as well) and
    // its four screens.
    struct Outputs {
        QByteArray rows;
        QByteArray pool;
        QByteArray screens;
        std::map<QString, QByteArray> rowBySystem;
        std::map<QString, QByteArray> poolBySystem;
    };
    static std::map<QString, QByteArray> bySystem(const FlexGrid& grid) {
        std::map<QString, QByteArray> out;
        int column = -1;
        for (int c = 0; c < grid.cols(); ++c)
            if (grid.text(0, c) == "SystemName") column = c;
        for (int r = 1; r < grid.rows(); ++r) {
            QByteArray row;
            for (int c = 0; c < grid.cols(); ++c)
                row += grid.text(r, c).toUtf8() + "\t";
            out[column < 0 ? QString::number(r) : grid.text(r, column)] += row;
        }
        return out;
    }
    Outputs run(Object& o, const QString& file) {
        QuintaroAnalysis& a = *o.analysis;
        a.aFileName = file;
        mainframe::GoForOneMainControl(a, data + "/" + file);
        EXPECT_EQ(a.AnalysisCompleteFlag, -1) << file.toStdString();
        EvaluatorGrids& se = evaluation::evaluatorOf(a);
        return {golden::gridDump("MSFGSignalEvaluator", se.MSFGSignalEvaluator),
                golden::gridDump("MSFGPool", se.MSFGPool), golden::screens(a),
                bySystem(se.MSFGSignalEvaluator), bySystem(se.MSFGPool)};
    }

    // The systems whose rows differ (or that only one of the two has), for the failure message.
    static std::string differingSystems(const std::map<QString, QByteArray>& together,
                                        const std::map<QString, QByteArray>& alone) {
        QStringList names;
        for (const auto& [name, row] : together) {
            const auto it = alone.find(name);
            if (it == alone.end() || it->second != row) names << name;
        }
        for (const auto& [name, row] : alone)
            if (!together.count(name)) names << name;
        return QString("%1 of %2 systems: %3")
            .arg(names.size())
            .arg(alone.size())
            .arg(names.join(", "))
            .toStdString();
    }
    static std::string differingScreens(const QByteArray& together, const QByteArray& alone) {
        const QList<QByteArray> t = together.split('\n');
        const QList<QByteArray> a = alone.split('\n');
        QStringList names;
        for (qsizetype i = 0; i < std::min(t.size(), a.size()); ++i)
            if (t[i] != a[i]) names << QString::fromUtf8(t[i].split(' ').front());
        return names.join(", ").toStdString();
    }
    void expectSame(const Outputs& together, const Outputs& alone, const char* what) {
        EXPECT_TRUE(together.rows == alone.rows)
            << what << ", result rows differ: " << differingSystems(together.rowBySystem, alone.rowBySystem);
        EXPECT_TRUE(together.pool == alone.pool)
            << what << ", pool rows differ: " << differingSystems(together.poolBySystem, alone.poolBySystem);
        EXPECT_TRUE(together.screens == alone.screens)
            << what << ", screens differ: " << differingScreens(together.screens, alone.screens);
    }

    QString data;
    int objects = 0;
    ScopedScriptedDialogs dialogs;

    // Each object alone: two runs of its file.
    void runAlone() {
        {
            const std::unique_ptr<Object> a = everythingOn();
            aloneA.push_back(run(*a, "TWA.csv"));
            aloneA.push_back(run(*a, "TWA.csv"));
        }
        {
            const std::unique_ptr<Object> b = everythingOn();
            aloneB.push_back(run(*b, "TWB.csv"));
            aloneB.push_back(run(*b, "TWB.csv"));
        }
        ASSERT_GT(aloneA[0].rowBySystem.size(), 50u);
        ASSERT_GT(aloneB[0].rowBySystem.size(), 50u);
    }
    std::vector<Outputs> aloneA;
    std::vector<Outputs> aloneB;
};

TEST_F(TwoAnalysisObjects, AnalysingInTurnGivesWhatEachGivesAlone) {
    runAlone();
    const std::unique_ptr<Object> a = everythingOn();
    const std::unique_ptr<Object> b = everythingOn();
    const Outputs a1 = run(*a, "TWA.csv");
    const Outputs b1 = run(*b, "TWB.csv");
    const Outputs a2 = run(*a, "TWA.csv");
    const Outputs b2 = run(*b, "TWB.csv");
    expectSame(a1, aloneA[0], "A's first run");
    expectSame(b1, aloneB[0], "B's first run");
    expectSame(a2, aloneA[1], "A's second run");
    expectSame(b2, aloneB[1], "B's second run");
}

// B analyses its file while A's run is under way, as a second analysis window's run would while
// the first window's status line lets events through: here after every thousandth step of A's run
// that reports "... calculation, completed" (a dozen times over the run), in the middle of a
// family's calculation whose series are still to be read.
TEST_F(TwoAnalysisObjects, ARunWhileAnotherIsUnderWayChangesNeither) {
    runAlone();
    const std::unique_ptr<Object> a = everythingOn();
    const std::unique_ptr<Object> b = everythingOn();
    std::vector<Outputs> duringA;
    int completedSteps = 0;
    a->reporter.onMessage = [&](const QString& text) {
        if (!text.endsWith("calculation, completed")) return;
        if (++completedSteps % 1000 == 0) duringA.push_back(run(*b, "TWB.csv"));
    };
    const Outputs a1 = run(*a, "TWA.csv");
    a->reporter.onMessage = nullptr;
    ASSERT_GT(duringA.size(), 4u);
    expectSame(a1, aloneA[0], "A's run");
    expectSame(duringA[0], aloneB[0], "B's first run");
    for (size_t i = 1; i < duringA.size(); ++i)
        expectSame(duringA[i], aloneB[1], ("B's run " + std::to_string(i + 1)).c_str());
}

} // namespace
