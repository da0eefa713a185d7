/*
 * Runs the main control chain over a 40-bar price file written into the temporary program folder.
 * The tests then check the pixels and the list the run leaves, the chain hooks and family entries
 * it needs, the mouse read-out over the main screen, and what a profile load does to the spacing
 * and the quick-data window. ChartTest gives each test a fresh window with white screens and
 * destroys all forms afterwards.
 */
#include "analysis/chart/chart_screens.h"
#include "analysis/control/main_control.h"
#include "analysis/profile/profile_activation.h"
#include "analysis/window/frm_quick_data.h"
#include "analysis/window/quick_view_list.h"
#include "chart_fixture.h"
#include <QDir>

namespace {

// A run of the main control chain over a small price file in a temporary folder.
class ChartStepsTest : public ChartTest {
protected:
    ChartStepsTest() {
        const QString data = folder.path() + "/data";
        QDir().mkpath(data);
        QByteArray bytes;
        for (int i = 1; i <= 40; ++i) {
            // The close stays between 48 and 56. For example, i = 5 gives 50 + 5 - 2 = 53, with
            // open 52.5, high 54, low 52 and volume 1050.
            const double c = 50 + (i % 7) - (i % 3);
            // Each line holds the symbol, "D", the date (counting from the day after 1 March
            // 2021), open, high, low, close, volume and a trailing 0, ended by CRLF.
            bytes += "SYM,D," + vb::formatDate(vb::dateSerial(2021, 3, 1) + i, "yyyymmdd").toLatin1() + "," +
                     vb::cstr(c - 0.5).toLatin1() + "," + vb::cstr(c + 1).toLatin1() + "," +
                     vb::cstr(c - 1).toLatin1() + "," + vb::cstr(c).toLatin1() + "," +
                     vb::cstr(1000 + 10 * i).toLatin1() + ",0\r\n";
        }
        writeAll(data + "/SYM.csv", bytes);
        mf->HistoricDataFolderVSQT = data + "/";
        mf->aFileName = "SYM.csv";
        // 0 analyses the whole history, so all 40 bars are read.
        mf->PeriodenToAnalyseOnOff = 0;
    }
};

TEST_F(ChartStepsTest, TheChainDrawsPricesVolumeScalesAndTheQuickViewList) {
    mainframe::MainControl(*mf);
    ASSERT_EQ(mf->PeriodenCounter, 40);
    // Either of the two line colours counts, since a bar's line may be drawn in either one.
    EXPECT_GT(countOf(mf->ScreenMain, 10) + countOf(mf->ScreenMain, 12), 0) << "high-low lines";
    EXPECT_GT(countOf(mf->ScreenMain, 3), 0) << "price labels";
    EXPECT_GT(countOf(mf->ScreenMain, 2), 0) << "upper target line";
    EXPECT_GT(countOf(mf->ScreenMain, 4), 0) << "lower target line";
    EXPECT_GT(countOf(mf->ScreenVolume, 10) + countOf(mf->ScreenVolume, 12), 0) << "volume bars";
    // One list line for each bar.
    EXPECT_EQ(mf->lstData->count(), 40);
    // Each of these chain steps must have a run function filled in.
    for (mainframe::ChainHookId id :
         {mainframe::ChainHookId::PrintYPriceScaleScreenMain,
          mainframe::ChainHookId::PrintYPriceScaleScreenVolume,
          mainframe::ChainHookId::KurseUndVolumenZeichnen, mainframe::ChainHookId::DrawChartGrid,
          mainframe::ChainHookId::QuickViewDataListCalculation})
        EXPECT_NE(mainframe::chainHooks()[static_cast<size_t>(id)].run, nullptr);
    for (const char* entry : {"ZigZagCalculation", "WaveCalculation", "LowerTradingRangeMainControl",
                              "StandartDeviationNextDayMoveMainControl"})
        EXPECT_NE(mainframe::familyEntry(entry).chart, nullptr) << entry;
}

TEST_F(ChartStepsTest, TheWindowsSharedAveragesDrawThroughTheSeriesPainter) {
    ASSERT_TRUE(mf->seriesLinePainter);
    std::vector<Bar> bars;
    // Twenty flat bars with open, high, low and close all equal, rising from 101 to 120.
    for (int i = 1; i <= 20; ++i)
        bars.push_back({100.0 + i, 100.0 + i, 100.0 + i, 100.0 + i, 1});
    setBars(bars);
    mf->ScreenMain.resize(240, 100);
    mf->ScreenMain.cls();
    std::vector<double> average(mf->CloseK.size(), 0.0);
    mf->MovingAverageWeightedCalculation(3, average, mf->CloseK, 1, mf->ScreenMain);
    EXPECT_GT(countOf(mf->ScreenMain, 7), 0) << "the weighted average in QBColor 7";
    // An empty error log means PaintMultiLine reported nothing while drawing the average.
    EXPECT_TRUE(errorLines().isEmpty());
}

TEST_F(ChartStepsTest, TheMouseOverScreenMainReachesTheReadOut) {
    mainframe::MainControl(*mf);
    QStringList shown;
    QObject::connect(mf, &frmZZMainframe::messageShown, [&](const QString& t) { shown << t; });
    ASSERT_TRUE(mf->ScreenMain.onMouseMove);
    mf->ScreenMain.onMouseMove(0, 0, 5, 1);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.back().startsWith("Date : ")) << shown.back().toStdString();
    // List rows count from 0 and bars from 1, so bar 5 is row 4.
    EXPECT_EQ(mf->lstData->currentRow(), 4) << "line 4 holds bar 5";
}

TEST_F(ChartStepsTest, AProfileLoadSetsTheSpacingAndShowsTheQuickDataWindow) {
    profile::ProfileActivation& activation = profile::profileActivation();
    ASSERT_TRUE(activation.ZeichnungsAbstandEinstellen);
    ASSERT_TRUE(activation.showQuickData);
    // With candlesticks on and polygons off, the spacing the activation sets is expected to be 5.
    mf->ChandleStick = 1;
    mf->TovrinschePolygone = 0;
    activation.ZeichnungsAbstandEinstellen(*mf);
    EXPECT_EQ(mf->ZeichnungsAbstand, 5);
    activation.showQuickData(*mf);
    ASSERT_TRUE(Forms::isLoaded<frmQuickData>());
    EXPECT_TRUE(Forms::get<frmQuickData>().isVisible());
}

} // namespace
