/*
 * Runs full analyses over four generated price files with the static SMA system and the pool log
 * on, then checks how settings changed in the evaluator and filter windows shape the next run. A
 * two-row filter admits exactly the rows that pass both rows, turning ranking off leaves the Rank
 * cells empty, a walk-forward run with an impossible end date never starts, and a profile load
 * brings back its filter rows and stop loss. The fixture listens to the mainframe's messages and
 * copies the evaluator's grids when the completion message arrives, so run() must clear the copies
 * first.
 */
#include "analysis/control/go_control.h"
#include "analysis/evaluation/filter_profile.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/evaluator/signal_evaluator_settings.h"
#include "analysis/evaluator/zz_frm_filter.h"
#include "analysis/profile/profile_reader.h"
#include "analysis/profile/profile_writer.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include "test_support.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

// A price file of `days` weekdays whose closes swing around a slow rise, so that the average
// systems trade; `phase` makes each file different.
QByteArray varyingPriceFile(int days, double phase) {
    // Each close is a slow rise of 0.02 per bar plus two sines; only the first sine's period and
    // offset depend on phase, so phases 0 to 3 give four different series.
    return weekdayPriceFile("SYM", weekdaysFrom(vb::dateSerial(2010, 1, 4), days), PriceDigits::Cents,
                            [phase](int i) {
                                const double close = 100 + 8 * std::sin(i / (5.0 + phase) + phase) +
                                                     3 * std::sin(i / 2.3) + 0.02 * i;
                                const double open = close - 0.4 * std::sin(i * 1.7);
                                // The open lies at most 0.4 from the close, high and low are one
                                // above and below it, and the volume grows by one per bar.
                                return PriceBar{open, close + 1, close - 1, close, 1000.0 + i};
                            });
}

struct Result {
    // Joined with one space, the same key that admitted holds, so the two can be compared as sets.
    QString row; // "ticker system"
    double tradeCounter = 0;
    double hitRate = 0;
};

// The value halfway between the two middle distinct values, so no statistic lies on it.
double splitBetween(std::vector<double> values) {
    // Example: {3, 1, 3, 5, 7} sorts and dedupes to {1, 3, 5, 7}, mid is 2, and the result is (3 +
    // 5) / 2 = 4; one distinct value v gives v + 1, no values give 0.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    if (values.size() < 2) return values.empty() ? 0 : values.front() + 1;
    const size_t mid = values.size() / 2;
    return (values[mid - 1] + values[mid]) / 2;
}

class EvaluatorSettingsRun : public ProgramFolderTest {
protected:
    EvaluatorSettingsRun() {
        const QString data = folder.path() + "/data";
        QDir().mkpath(data);
        for (int f = 0; f < 4; ++f)
            writeAll(data + "/" + QString("F%1.csv").arg(f), varyingPriceFile(320, f));
        mf = &Forms::get<frmZZMainframe>();
        mf->HistoricDataFolderVSQT = data + "/";
        mf->fileListerBox.setPath(data);
        mf->SMAStaticTradingSystemOnOff = 1;
        mf->WritePoolLogOnOff = 1;
        // Only the completion message fills pool, admitted and ranks, so they hold the finished
        // run's grids; every message is still recorded in shown.
        QObject::connect(mf, &frmZZMainframe::messageShown, [this](const QString& t) {
            shown << t;
            if (!t.startsWith("Main Control calculation, Completed.")) return;
            frmZZSignalEvaluator& se = signalEvaluatorOf(*mf);
            // Row 0 is the header, so data rows start at 1.
            for (int r = 1; r < se.MSFGPool.rows(); ++r)
                pool.push_back({cell(se.MSFGPool, r, "Ticker") + " " + cell(se.MSFGPool, r, "SystemName"),
                                vb::val(cell(se.MSFGPool, r, "TradeCounter")),
                                vb::val(cell(se.MSFGPool, r, "HitRate"))});
            for (int r = 1; r < se.MSFGSignalEvaluator.rows(); ++r) {
                admitted.insert(cell(se.MSFGSignalEvaluator, r, "Ticker") + " " +
                                cell(se.MSFGSignalEvaluator, r, "SystemName"));
                ranks << cell(se.MSFGSignalEvaluator, r, "Rank");
            }
        });
    }
    ~EvaluatorSettingsRun() override { Forms::destroyAll(); }

    static QString cell(const FlexGrid& g, int row, const char* header) {
        // Columns are found by header text, so the test does not depend on the grid's column
        // order.
        return g.text(row, g.findColumnByHeader(QLatin1String(header)));
    }
    void run() {
        pool.clear();
        admitted.clear();
        ranks.clear();
        mainframe::GoForAllMainControl(*mf);
    }
    void click(const char* check) {
        // A fatal assertion here ends only this helper, so the calling test goes on after the
        // failure is recorded.
        auto* box =
            qobject_cast<QCheckBox*>(signalEvaluatorOf(*mf).settingControl(QString::fromLatin1(check)));
        ASSERT_NE(box, nullptr);
        box->click();
    }

    ScopedScriptedDialogs dialogs;
    frmZZMainframe* mf = nullptr;
    QStringList shown;
    std::vector<Result> pool;
    std::set<QString> admitted;
    QStringList ranks;
};

TEST_F(EvaluatorSettingsRun, ATwoRowFilterSetInTheWindowsAdmitsExactlyTheRowsThatPassBoth) {
    run();
    // Twenty rows at least give the split values enough distinct statistics to leave rows on both
    // sides.
    ASSERT_GE(pool.size(), 20u);
    EXPECT_EQ(admitted.size(), pool.size()); // no filter yet

    std::vector<double> trades, hits;
    for (const Result& r : pool) {
        trades.push_back(r.tradeCounter);
        hits.push_back(r.hitRate);
    }
    const double minTrades = splitBetween(trades);
    const double maxHitRate = splitBetween(hits);
    std::set<QString> expected;
    // Strict comparisons, matching the > and < operators entered into the filter below.
    for (const Result& r : pool)
        if (r.tradeCounter > minTrades && r.hitRate < maxHitRate) expected.insert(r.row);
    // The filter must drop some rows but not all, or an unfiltered run would pass this test too.
    ASSERT_FALSE(expected.empty());
    ASSERT_LT(expected.size(), pool.size());

    // The rows as the user enters them, and the master switch on the evaluator window.
    zzFrmFilter& filter = Forms::get<zzFrmFilter>();
    // Picks the topic by its position in filterTopics, appends it as the last grid row, then
    // clicks column 1 for On, column 2 for the operator and column 3 for the value.
    const auto addRow = [&](const QString& topic, const QString& op, double value) {
        filter.lstFilterItemBox->setCurrentRow(static_cast<int>(evaluation::filterTopics().indexOf(topic)));
        filter.appendChosenTopic();
        const int row = filter.MSFGFilter.rows() - 1;
        filter.gridLeftClick(row, 1);
        filter.chooseOnOff("On");
        filter.gridLeftClick(row, 2);
        filter.chooseOperator(op);
        filter.gridLeftClick(row, 3);
        // The value goes in one character at a time, as keystrokes into the grid.
        for (const QChar c : vb::cstr(value))
            filter.gridKey(0, QString(c));
    };
    addRow("TradeCounter", ">", minTrades);
    addRow("HitRate", "<", maxHitRate);
    // The filter rows act only with the master switch on the evaluator window on, as the mainframe
    // variable shows.
    click("chkUserMasterFilterSwitchOnOff");
    EXPECT_EQ(mf->UserMasterFilterSwitchOnOff, 1);

    run();
    EXPECT_EQ(admitted, expected);
    EXPECT_TRUE(shown.contains("Signal Evaluator Filter Activated"));
}

TEST_F(EvaluatorSettingsRun, TurningRankingOffInTheWindowLeavesTheNextRunUnranked) {
    run();
    ASSERT_FALSE(ranks.isEmpty());
    EXPECT_TRUE(std::any_of(ranks.begin(), ranks.end(), [](const QString& r) { return vb::val(r) > 0; }));
    // The first run ranked, so the box was on and this click turns it off, as the 0 confirms.
    click("chkUserControlledSortAndRankMasterOnOff");
    EXPECT_EQ(mf->UserControlledSortAndRankMasterOnOff, 0);
    run();
    ASSERT_FALSE(ranks.isEmpty());
    // The unranked run still writes rows, but every Rank cell stays empty.
    for (const QString& rank : ranks)
        EXPECT_EQ(rank, "");
}

TEST_F(EvaluatorSettingsRun, AWalkForwardRunWaitsForValidDates) {
    frmZZSignalEvaluator& se = signalEvaluatorOf(*mf);
    click("chkRWFTRealWalkForwardTestOnOff");
    ASSERT_EQ(mf->RWFTRealWalkForwardTestOnOff, 1);
    // Month 2 with day 30 is no calendar date, so the run must stop before starting.
    se.evaluatorSettings().editText("txtRWFTEndMonth", "2");
    se.evaluatorSettings().editText("txtRWFTEndDay", "30");
    shown.clear();
    mainframe::GoForOneMainControl(*mf, mf->HistoricDataFolderVSQT + "F0.csv");
    // The list holds this one message, so nothing else was shown before the refusal.
    EXPECT_EQ(shown, QStringList({"Walk forward test not started. The end date " + mf->RWFTEndYear +
                                  "/2/30 is no valid date"}));
}

TEST_F(EvaluatorSettingsRun, AProfileLoadBringsItsFilterFileAndShowsItsSettings) {
    const QString filterFile = file("profile_filter.csv");
    // Row 0 is the header; row 1 is the one filter row: HitRate, On, > 40.
    FlexGrid rows(2, 5);
    rows.setText(1, 0, "HitRate");
    rows.setText(1, 1, "On");
    rows.setText(1, 2, ">");
    rows.setText(1, 3, "40");
    ASSERT_TRUE(evaluation::saveFilterProfile(filterFile, rows));
    mf->BeforSignalEvaluatorFilterProfile = filterFile;
    mf->GlobalStoppLossInProcent = -9;
    const QString profile = file("profile.csv");
    ASSERT_TRUE(writeAnalysisProfile(*mf, profile));

    // Both values differ from the profile's, so the checks below prove the load restored them.
    mf->BeforSignalEvaluatorFilterProfile = "Specify";
    mf->GlobalStoppLossInProcent = -4;
    frmZZSignalEvaluator& before = signalEvaluatorOf(*mf);
    // An evaluator with rows exists before the load, to show the load refreshes and closes it.
    before.MSFGPool.setRows(5);
    ReadSettingsQuintaroMainControl(*mf, profile);
    EXPECT_EQ(Forms::get<zzFrmFilter>().MSFGFilter.text(1, 0), "HitRate");
    EXPECT_EQ(mf->GlobalStoppLossInProcent, -9);
    EXPECT_TRUE(
        shown.contains("Settings Activation in SignalEvaluatorSetting1MainControl calculation, completed"));
    // The evaluator window was refreshed and closed: the next one starts with empty grids and shows -9 as 9.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmZZSignalEvaluator& after = signalEvaluatorOf(*mf);
    EXPECT_EQ(after.MSFGPool.rows(), 1);
    // The stop loss of -9 appears in the box without its sign.
    EXPECT_EQ(after.evaluatorSettings().text("txtGlobalStoppLossInProcent"), "9");
}

} // namespace
