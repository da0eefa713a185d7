// Every allocation of the program is counted here (the C library's malloc, calloc and realloc are
// replaced by counting ones, which operator new and Qt reach too): a steady run of the analysis, the
// same file analysed again with every family on, is to allocate nothing.
#include "../window/golden_run_fixture.h"
#include "analysis/control/family_switches.h"
#include "analysis/control/main_control.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "counted_allocations.h"
#include "platform/forms.h"
#include "platform/system.h"
#include "test_support.h"
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace {

constexpr int kDays = 25000;

uint64_t allocations() {
    return countedAllocations();
}

class SteadyRunAllocations : public ProgramFolderTest {
protected:
    SteadyRunAllocations() {
        const QString data = folder.path() + "/data";
        QDir().mkpath(data);
        writeAll(data + "/A.csv", golden::priceFile("A", kDays, 77));
        mf.DefaultValuesVariableCalculation();
        mf.HistoricDataFolderVSQT = data + "/";
        mf.aFileName = "A.csv";
        mf.PeriodenToAnalyseOnOff = 0; // the whole history
        mainframe::setEveryFamilySwitch(mf, true);
    }
    ~SteadyRunAllocations() override {
        platform::setPumpHook({});
        Forms::destroyAll();
    }

    // One whole run and the four screens' pictures as the window shows them; the rule-of-eight
    // study moves its period in every run.
    void run() {
        mf.RuleOfEightTimePeriode = 64;
        mainframe::MainControl(mf);
        ASSERT_EQ(mf.AnalysisCompleteFlag, -1);
        ASSERT_EQ(mf.PeriodenCounter, kDays);
        for (const PictureBox* screen :
             {&mf.ScreenMain, &mf.ScreenVolume, &mf.ScreenIndicator, &mf.ScreenIndicator2})
            ASSERT_NE(screen->image().constBits(), nullptr);
    }
    // The allocations of the second and of the third run. The second already reads what the first
    // wrote (the live channel system's trade conditions file) and meets the evaluator's views once
    // they have their widths: all the first run made is there for it.
    struct Steady {
        uint64_t second = 0;
        uint64_t third = 0;
    };
    Steady steadyRunAllocations() {
        run();
        uint64_t before = allocations();
        run();
        Steady counts;
        counts.second = allocations() - before;
        before = allocations();
        run();
        counts.third = allocations() - before;
        return counts;
    }

    ScopedScriptedDialogs dialogs;
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
};

TEST_F(SteadyRunAllocations, ARunOfTheSameFileAllocatesNothing) {
    for (const bool drawing : {true, false}) {
        mf.DrawStaticTradingSignalsOnOff = drawing ? 1 : 0;
        mf.DrawEquityLineOnOff = drawing ? 1 : 0;
        const Steady counts = steadyRunAllocations();
        EXPECT_EQ(counts.second, 0u) << (drawing ? "systems drawn" : "systems not drawn");
        EXPECT_EQ(counts.third, 0u) << (drawing ? "systems drawn" : "systems not drawn");
    }
}

// A slow run lets events through at many of its pumps: the labels and texts it leaves waiting are
// put right before each, and that allocates nothing either.
TEST_F(SteadyRunAllocations, EventsDuringTheRunAllocateNothing) {
    QObject elsewhere;
    int pumps = 0;
    platform::setPumpHook([&] {
        if (++pumps % 16 != 0) return;
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&elsewhere, &event);
    });
    const Steady counts = steadyRunAllocations();
    EXPECT_EQ(counts.second, 0u);
    EXPECT_EQ(counts.third, 0u);
    EXPECT_GT(pumps, 1000);
}

} // namespace
