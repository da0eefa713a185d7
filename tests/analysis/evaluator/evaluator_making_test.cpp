// A Close All in a tool window at the moment a run first makes the evaluator window, whose load
// lets events through.
#include "analysis/control/go_control.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/evaluator/zz_frm_filter.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "test_support.h"
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>

namespace {

class EvaluatorMaking : public ProgramFolderTest {
protected:
    ~EvaluatorMaking() override { Forms::destroyAll(); }
    ScopedScriptedDialogs dialogs;
};

// "Close All" in a tool window at the moment a run first makes the evaluator window (its load lets
// events through): the window made is destroyed and handed out to nobody, and the run goes on with
// grids of its own.
TEST_F(EvaluatorMaking, ACloseAllWhileARunMakesTheEvaluatorLeavesNoWindowBehind) {
    const QString data = folder.path() + "/data";
    QDir().mkpath(data);
    writeAll(data + "/AAA.csv", wavyPriceFile(120, 0.5));
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    mf.HistoricDataFolderVSQT = data + "/";
    mf.fileListerBox.setPath(data);
    mf.SMAStaticTradingSystemOnOff = 1;
    mf.WritePoolLogOnOff = 1;
    mf.aFileName = "AAA.csv";
    zzFrmFilter& toolWindow = Forms::get<zzFrmFilter>();
    toolWindow.show();
    ASSERT_FALSE(Forms::isLoaded<frmZZSignalEvaluator>());

    QPointer<QWidget> made;
    QPointer<frmZZMainframe> analysis = &mf;
    const auto beingMade = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "frmZZSignalEvaluator" && !Forms::isLoaded<frmZZSignalEvaluator>()) {
                made = w;
                return true;
            }
        return false;
    };
    {
        const ActAtPump closeAll(beingMade, [&] {
            toolWindow.cmdCloseAll->click();
            eventLoopPass();
        });
        mainframe::GoForOneMainControl(mf, mf.HistoricDataFolderVSQT + "AAA.csv");
        ASSERT_TRUE(closeAll.done());
        ASSERT_TRUE(analysis) << "the analysis window went under its run";
        EXPECT_TRUE(made.isNull()) << "the evaluator made during Close All lives on";
        EXPECT_FALSE(Forms::isLoaded<frmZZSignalEvaluator>());
        // The run wrote its result rows all the same.
        ASSERT_NE(mf.evaluatorData(), nullptr);
        EXPECT_GT(mf.evaluatorData()->MSFGPool.rows(), 1);
    }
    eventLoopPass();
    EXPECT_FALSE(analysis) << "Close All left the analysis window";
}

} // namespace
