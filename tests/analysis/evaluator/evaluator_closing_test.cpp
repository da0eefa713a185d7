// Closing the signal evaluator, by its close box, by Cancel or by a profile load, discards the rows
// of its grids; a walk-forward trade log with rows is only discarded after the user agreed.
#include "analysis/evaluator/evaluator_activation.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/profile/profile_reader.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "test_support.h"
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

class EvaluatorClosing : public ProgramFolderTest {
protected:
    ~EvaluatorClosing() override { Forms::destroyAll(); }

    // The evaluator shown with a result row and, when asked, two walk-forward trade rows.
    frmZZSignalEvaluator& shownEvaluator(bool tradeLogRows) {
        frmZZSignalEvaluator& se = signalEvaluatorOf(mf);
        se.show();
        se.MSFGSignalEvaluator.setRows(2);
        se.MSFGSignalEvaluator.setText(1, 0, "SYM.csv");
        if (tradeLogRows) {
            se.MSFGRWFTLog.setRows(3);
            se.MSFGRWFTLog.setText(1, 0, "1");
            se.MSFGRWFTLog.setText(2, 0, "2");
        }
        return se;
    }
    static void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ScopedScriptedDialogs dialogs;
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
};

struct CloseWay {
    const char* name;
    std::function<void(frmZZSignalEvaluator&)> close;
};

const CloseWay kCloseWays[] = {
    {"close box", [](frmZZSignalEvaluator& se) { se.close(); }},
    {"Cancel", [](frmZZSignalEvaluator& se) { se.cmdCancelThisModule->click(); }},
};

TEST_F(EvaluatorClosing, WithoutTradeRowsClosingUnloadsTheWindowAndItsRowsAtOnce) {
    for (const CloseWay& way : kCloseWays) {
        way.close(shownEvaluator(false));
        runDeferredDeletes();
        EXPECT_FALSE(Forms::isLoaded<frmZZSignalEvaluator>()) << way.name;
        EXPECT_TRUE(dialogs.calls().empty()) << way.name;
        // The next use loads it afresh: the result row is gone.
        EXPECT_EQ(signalEvaluatorOf(mf).MSFGSignalEvaluator.rows(), 1) << way.name;
        Forms::unload<frmZZSignalEvaluator>();
        runDeferredDeletes();
    }
}

TEST_F(EvaluatorClosing, TradeRowsAreDiscardedOnlyAfterTheUserAgreed) {
    for (const CloseWay& way : kCloseWays) {
        for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
            dialogs.clear();
            dialogs.answer(answer);
            frmZZSignalEvaluator& se = shownEvaluator(true);
            way.close(se);
            runDeferredDeletes();
            ASSERT_EQ(dialogs.calls().size(), 1u) << way.name;
            EXPECT_EQ(dialogAt(dialogs, 0).buttons, MsgButtons::YesNo);
            EXPECT_EQ(dialogAt(dialogs, 0).text, frmZZSignalEvaluator::closeQuestion(2));
            EXPECT_TRUE(dialogAt(dialogs, 0).text.contains("holds 2 rows"));
            const bool kept = answer == MsgAnswer::No;
            EXPECT_EQ(Forms::isLoaded<frmZZSignalEvaluator>(), kept) << way.name;
            if (kept) {
                EXPECT_TRUE(se.isVisible()) << way.name;
                EXPECT_EQ(se.MSFGRWFTLog.rows(), 3) << way.name;
                EXPECT_EQ(se.MSFGSignalEvaluator.rows(), 2) << way.name;
                Forms::unload<frmZZSignalEvaluator>();
                runDeferredDeletes();
            }
        }
    }
}

// The profile load's refresh shows the loaded settings in the evaluator and closes it, asking first
// when its trade log holds rows; kept, the window stays with its rows and the loaded settings.
TEST_F(EvaluatorClosing, AProfileLoadRefreshesTheEvaluatorAndClosesItAfterTheQuestion) {
    const QString path = file("profile.csv");
    const double before = mf.RWFTStartAccountBalance;
    mf.RWFTStartAccountBalance = 4321;
    ASSERT_TRUE(writeAnalysisProfile(mf, path));
    mf.RWFTStartAccountBalance = before;
    const auto shownBalance = [](frmZZSignalEvaluator& se) {
        return qobject_cast<QLineEdit*>(se.settingControl("txtRWFTStartAccountBalance"))->text();
    };

    struct Case {
        bool tradeLogRows;
        MsgAnswer answer;
        bool kept;
    };
    for (const Case c : {Case{false, MsgAnswer::Yes, false}, Case{true, MsgAnswer::No, true},
                         Case{true, MsgAnswer::Yes, false}}) {
        mf.RWFTStartAccountBalance = before;
        frmZZSignalEvaluator& se = shownEvaluator(c.tradeLogRows);
        ASSERT_NE(shownBalance(se), "4321");
        dialogs.clear();
        dialogs.answer(c.answer);
        ReadSettingsQuintaroMainControl(mf, path);
        runDeferredDeletes();

        EXPECT_EQ(mf.RWFTStartAccountBalance, 4321);
        QStringList questions;
        for (const ScriptedDialogs::Call& call : dialogs.calls())
            if (call.kind == "message") questions << call.text;
        EXPECT_EQ(questions, c.tradeLogRows ? QStringList{evaluator::profileLoadQuestion(2)} : QStringList{})
            << c.tradeLogRows;
        ASSERT_EQ(Forms::isLoaded<frmZZSignalEvaluator>(), c.kept);
        if (c.kept) {
            EXPECT_EQ(&signalEvaluatorOf(mf), &se);
            EXPECT_EQ(se.MSFGRWFTLog.rows(), 3);
            EXPECT_EQ(shownBalance(se), "4321");
            Forms::unload<frmZZSignalEvaluator>();
            runDeferredDeletes();
        } else {
            frmZZSignalEvaluator& fresh = signalEvaluatorOf(mf);
            EXPECT_EQ(fresh.MSFGRWFTLog.rows(), 1);
            EXPECT_EQ(shownBalance(fresh), "4321");
            Forms::unload<frmZZSignalEvaluator>();
            runDeferredDeletes();
        }
    }
}

} // namespace
