#include "analysis/evaluator/analysis_gone.h"
#include "analysis/evaluator/frm_zz_focus_list.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "headless_analysis.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/plain_label.h"
#include "platform/system.h"
#include "test_support.h"
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>

// The evaluator and the focus list serve one analysis object: once it has gone, their steps are
// refused instead of running on another object (the program's, which would be made for them).
class AnalysisGone : public ProgramFolderTest {
protected:
    AnalysisGone() {
        analysis->HistoricDataFolderVSQT = folder.path() + "/";
        analysis->FocusExportFileName = file("kept.csv");
        analysis->FocusImportFileName = file("kept.csv");
        evaluator = loadSignalEvaluator(*analysis);
        focusList = &focusListOf(*analysis);
        platform::resetBeepCount();
    }
    ~AnalysisGone() override { Forms::destroyAll(); }

    // The step refused: the window says why with a beep, and no analysis object was made for it.
    void expectRefused(const QString& shownText, const char* step) {
        EXPECT_EQ(shownText, evaluator::analysisGoneText()) << step;
        EXPECT_EQ(platform::beepCount(), 1u) << step;
        EXPECT_FALSE(Forms::isLoaded<frmZZMainframe>()) << step;
        platform::resetBeepCount();
    }

    ScopedScriptedDialogs dialogs;
    RecordingReporter reporter;
    std::unique_ptr<QuintaroAnalysis> analysis = headlessAnalysis(reporter);
    QPointer<frmZZSignalEvaluator> evaluator;
    QPointer<frmZZFocusList> focusList;
};

TEST_F(AnalysisGone, TheEvaluatorsStepsAreRefused) {
    ASSERT_TRUE(evaluator);
    evaluator->MSFGSignalEvaluator.setRows(2);
    evaluator->MSFGSignalEvaluator.setText(1, 0, "AAA.csv");
    analysis.reset();

    const std::pair<const char*, std::function<void()>> steps[] = {
        {"a ticker cell's click",
         [this] {
             evaluator->MSFGSignalEvaluator.setRow(1);
             evaluator->MSFGSignalEvaluator.setCol(0);
             evaluator->MSFGSignalEvaluator_Click();
         }},
        {"the statistic", [this] { evaluator->cmdCalculateStatistic->click(); }},
        {"the trade log's export",
         [this] { EXPECT_FALSE(evaluator->ExportRWFTTradeLogCalculation(file("log.csv"))); }},
    };
    for (const auto& [step, act] : steps) {
        act();
        expectRefused(evaluator->lblUserMessageSE->text(), step);
    }
    EXPECT_FALSE(QFile::exists(file("log.csv")));
}

TEST_F(AnalysisGone, TheFocusListsStepsAreRefused) {
    analysis.reset();

    const std::pair<const char*, std::function<void()>> steps[] = {
        {"GO for all", [this] { focusList->cmdFLGoForAll->click(); }},
        {"the import", [this] { focusList->cmdImport->click(); }},
        {"the export", [this] { focusList->cmdExportFocusList->click(); }},
        {"the export file's choice", [this] { focusList->cmdSetExportPathFileName->click(); }},
        {"a switch", [this] { focusList->chkHideFocusListDuringOperation->click(); }},
        {"a row's analysis", [this] { focusList->StartTickerFromFocusList(0); }},
    };
    for (const auto& [step, act] : steps) {
        act();
        expectRefused(focusList->lblUserMsgFocusList->text(), step);
    }
    // No dialog was shown for a refused step.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// A focus list that was never given an analysis object serves none.
TEST_F(AnalysisGone, AFocusListWithoutItsObjectRefusesToo) {
    focusList->attachMainframe(nullptr);
    focusList->cmdFLGoForAll->click();
    expectRefused(focusList->lblUserMsgFocusList->text(), "GO for all");
}
