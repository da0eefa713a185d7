#include "analysis/control/go_control.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/run/run_scope.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "analysis/window/label_flow.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include "test_support.h"
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs an action when it gets a user event.
class AtEvent : public QObject {
public:
    explicit AtEvent(std::function<void()> action) : action_(std::move(action)) {}
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) return QObject::event(e);
        action_();
        return true;
    }

private:
    std::function<void()> action_;
};

// "GO ... for all" over files of different lengths, the longest first, with the moving-average
// systems, their equity line and the max trading index: the back test's two end values and four
// indicator labels are rewritten for every file.
class ValueLabels : public ProgramFolderTest {
protected:
    ValueLabels() {
        const QString data = folder.path() + "/data";
        QDir().mkpath(data);
        const int days[] = {2000, 300, 900};
        for (int f = 0; f < 3; ++f)
            writeAll(data + QString("/F%1.csv").arg(f), wavyPriceFile(days[f], 0.7 * f));
        mf = &Forms::get<frmZZMainframe>();
        mf->HistoricDataFolderVSQT = data + "/";
        mf->fileListerBox.setPath(data);
        mf->SMAStaticTradingSystemOnOff = 1;
        mf->DrawStaticTradingSignalsOnOff = 1;
        mf->DrawEquityLineOnOff = 1;
        mf->MaxTradingIndexChartIndicatorOnOff = 1;
    }
    ~ValueLabels() override { Forms::destroyAll(); }

    PlainLabel* label(ValueLabel which) const {
        PlainLabel* labels[] = {mf->lblIndicatorValue1, mf->lblIndicatorValue2, mf->lblIndicatorValue3,
                                mf->lblIndicatorValue4, mf->lblIndicatorValue5, mf->lblScreen3Lbl1,
                                mf->lblScreen3Lbl2};
        return labels[static_cast<size_t>(which)];
    }

    // The label shows the object's text and visibility, at the size a label of that text takes on
    // that screen.
    void expectLabelShowsItsText(ValueLabel which, const QString& where) const {
        const int i = static_cast<int>(which);
        const PlainLabel* shown = label(which);
        const LabelText& text = mf->valueLabel(which);
        QLabel fresh(text.text, shown->parentWidget());
        fresh.adjustSize();
        EXPECT_EQ(shown->text(), text.text) << where.toStdString() << " label " << i;
        EXPECT_EQ(shown->isHidden(), !text.visible) << where.toStdString() << " label " << i;
        EXPECT_EQ(shown->size(), fresh.size()) << where.toStdString() << " label " << i;
    }
    // The same for every label the run writes.
    void expectLabelsShowTheirTexts(const QString& where) const {
        for (const ValueLabel which :
             {ValueLabel::IndicatorValue1, ValueLabel::IndicatorValue2, ValueLabel::IndicatorValue3,
              ValueLabel::IndicatorValue4, ValueLabel::Screen3Label1, ValueLabel::Screen3Label2})
            expectLabelShowsItsText(which, where);
    }

    ScopedScriptedDialogs dialogs;
    frmZZMainframe* mf = nullptr;
};

TEST_F(ValueLabels, AfterABatchAndForEveryStatusListenerTheLabelsAreSizedToTheirTexts) {
    QStringList endValues;
    QObject::connect(mf, &frmZZMainframe::messageShown, [&](const QString& text) {
        if (!text.startsWith("Main Control calculation, Completed.")) return;
        endValues << mf->lblScreen3Lbl1->text();
        expectLabelsShowTheirTexts("after " + mf->aFileName);
    });
    mainframe::GoForAllMainControl(*mf);
    ASSERT_EQ(endValues.size(), 3);
    EXPECT_TRUE(endValues[0].startsWith("Long Gain / Loss end value : "));
    EXPECT_FALSE(mf->lblIndicatorValue1->text().isEmpty()) << "the indicator wrote its labels";
    expectLabelsShowTheirTexts("after the batch");
}

TEST_F(ValueLabels, WithoutListenersTheBatchEndStillLeavesThemSized) {
    mainframe::GoForAllMainControl(*mf);
    expectLabelsShowTheirTexts("after the batch");
    // A single run afterwards sizes its labels at once.
    mf->showValueLabel(ValueLabel::Screen3Label2, "Buy and Hold Performance :  123456.78%");
    expectLabelsShowTheirTexts("after a later text");
}

// The same within one file of a batch, with nothing else going on between the texts: the end of
// the batch, and a status text that somebody listens to, find the label sized.
TEST_F(ValueLabels, ABatchsEndAndAStatusListenerFindTheLabelSized) {
    const QString wide = "Long Gain / Loss end value :  123456.75%";
    QSize sizeSeenByListener;
    QObject::connect(mf, &frmZZMainframe::messageShown,
                     [&](const QString&) { sizeSeenByListener = mf->lblScreen3Lbl1->size(); });
    {
        const mainframe::RunScope running(*mf);
        mf->reporter().batchProgress(1, 2, "F0.csv");
        mf->showValueLabel(ValueLabel::Screen3Label1, "Long Gain / Loss end value :  1.5%");
        // The status line lets events run, but not again right after: the next text finds none.
        mf->Message("Trading System Performance Analysis calculation ...");
        mf->showValueLabel(ValueLabel::Screen3Label1, wide);
        mf->Message("Trading System Performance Analysis calculation, completed");
        mf->showValueLabel(ValueLabel::Screen3Label1, wide + wide);
        mf->reporter().batchFinished(1, 2, true, 0);
        expectLabelShowsItsText(ValueLabel::Screen3Label1, "after the batch");
    }
    QLabel fresh(wide, mf->lblScreen3Lbl1->parentWidget());
    fresh.adjustSize();
    EXPECT_EQ(sizeSeenByListener, fresh.size());
}

// During a run with nobody listening, a label may take several texts before anybody could see one:
// whatever event comes next (a paint, a click, a timer) finds each label with its newest text and
// size, and so does the run's end.
TEST_F(ValueLabels, DuringARunTheNextEventFindsEveryLabelWithItsNewestText) {
    bool delivered = false;
    AtEvent seen([&] {
        delivered = true;
        expectLabelShowsItsText(ValueLabel::Screen3Label1, "at the next event");
        expectLabelShowsItsText(ValueLabel::IndicatorValue2, "at the next event");
    });
    {
        const mainframe::RunScope running(*mf);
        mf->showValueLabel(ValueLabel::Screen3Label1, "Long Gain / Loss end value :  1.5%");
        mf->showValueLabel(ValueLabel::IndicatorValue2, "x");
        mf->showValueLabel(ValueLabel::Screen3Label1, "Long Gain / Loss end value :  123456.75%");
        mf->setValueLabelVisible(ValueLabel::IndicatorValue2, false);
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&seen, &event);
        ASSERT_TRUE(delivered);
        mf->showValueLabel(ValueLabel::IndicatorValue2, "a later text");
    }
    expectLabelShowsItsText(ValueLabel::IndicatorValue2, "after the run");
}

// The evaluator closed during a run leaves the toolkit the clean-up of its grids' scroll areas, which
// the next event reaching a control of the analysis window's scrolling contents does: the labels the
// run changed meanwhile are shown before that event, each with its newest text.
TEST_F(ValueLabels, TheNextEventAfterTheEvaluatorClosedDuringARunFindsTheLabelsShown) {
    frmZZSignalEvaluator& se = signalEvaluatorOf(*mf);
    se.show();
    const QPointer<frmZZSignalEvaluator> evaluator = &se;
    {
        const mainframe::RunScope running(*mf);
        se.cmdCancelThisModule->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(evaluator) << "the evaluator stayed";
        mf->showValueLabel(ValueLabel::IndicatorValue2, "Stronger Trend counts :  3");
        mf->showValueLabel(ValueLabel::Screen3Label1, "Long Gain / Loss end value :  1.5%");
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(mf->lblIndicatorValue1, &event);
        expectLabelShowsItsText(ValueLabel::IndicatorValue2, "at the next event");
        expectLabelShowsItsText(ValueLabel::Screen3Label1, "at the next event");
    }
    expectLabelShowsItsText(ValueLabel::IndicatorValue2, "after the run");
    expectLabelShowsItsText(ValueLabel::Screen3Label1, "after the run");
}

// The evaluator's daily read-outs are shown as the labels are: during a run with nobody listening
// the next event finds them with their newest texts, and so does the end of a batch.
TEST_F(ValueLabels, TheEvaluatorsDailyReadOutsAtTheNextEventAndAfterABatch) {
    frmZZSignalEvaluator& se = Forms::get<frmZZSignalEvaluator>();
    ASSERT_TRUE(se.shows(*mf));
    DailyAnalysisDisplay& display = evaluation::evaluatorOf(*mf).dailyAnalysisDisplay;
    const auto readOuts = [&] {
        return QStringList{se.txtNumberOfOpenLongBuySignal->text(), se.txtNumberOfCloseLongSellSignal->text(),
                           se.txtSumOfOLBSAndCLSS->text(), se.txtOpenLongBuySignalConflictRate->text(),
                           se.txtOpenLongBuySignalPowerRate->text()};
    };
    const auto texts = [&] {
        return QStringList{display.NumberOfOpenLongBuySignal, display.NumberOfCloseLongSellSignal,
                           display.SumOfOLBSAndCLSS, display.OpenLongBuySignalConflictRate,
                           display.OpenLongBuySignalPowerRate};
    };
    const auto setTexts = [&](const QString& text) {
        for (QString* t : {&display.NumberOfOpenLongBuySignal, &display.NumberOfCloseLongSellSignal,
                           &display.SumOfOLBSAndCLSS, &display.OpenLongBuySignalConflictRate,
                           &display.OpenLongBuySignalPowerRate})
            *t = text;
    };
    bool delivered = false;
    AtEvent seen([&] {
        delivered = true;
        EXPECT_EQ(readOuts(), QStringList(5, " 5")) << "at the next event";
    });
    {
        const mainframe::RunScope running(*mf);
        setTexts(" 4");
        mf->reporter().dailyAnalysisDisplayChanged();
        setTexts(" 5");
        mf->reporter().dailyAnalysisDisplayChanged();
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&seen, &event);
        ASSERT_TRUE(delivered);
        setTexts(" 6");
        mf->reporter().dailyAnalysisDisplayChanged();
    }
    EXPECT_EQ(readOuts(), QStringList(5, " 6")) << "after the run";

    setTexts("x");
    mainframe::GoForAllMainControl(*mf);
    EXPECT_NE(display.NumberOfOpenLongBuySignal, "x") << "the batch counted its signals";
    EXPECT_EQ(readOuts(), texts()) << "after the batch";
}

// A text handed over as its parts shows its characters wherever it is read; a label that shows
// those characters already keeps its text as it stands, and a plain text given later replaces the
// parts (and the parts a plain text).
TEST_F(ValueLabels, ATextOfPartsShowsItsCharactersAndALabelShowingThemStaysAsItIs) {
    const ValueLabel which = ValueLabel::IndicatorValue1;
    const auto parts = [](double median) { return ValueText(u"Median = ", LabelNumber(median, 2), u"%"); };
    {
        const mainframe::RunScope running(*mf);
        mf->showValueLabel(which, parts(0.125));
        EXPECT_TRUE(mf->valueLabelReads(which, QStringLiteral("Median =  .12%")));
        EXPECT_FALSE(mf->valueLabelReads(which, QStringLiteral("Median =  .13%")));
    }
    expectLabelShowsItsText(which, "after a run");
    EXPECT_EQ(mf->lblIndicatorValue1->text(), QStringLiteral("Median =  .12%"));
    EXPECT_EQ(mf->valueLabel(which).text, QStringLiteral("Median =  .12%"));

    const QString shown = mf->lblIndicatorValue1->text();
    mf->showValueLabel(which, parts(0.1249));
    EXPECT_TRUE(mf->lblIndicatorValue1->text().isSharedWith(shown)) << "the same characters were set again";
    mf->showValueLabel(which, parts(-2));
    expectLabelShowsItsText(which, "after other parts");
    EXPECT_EQ(mf->lblIndicatorValue1->text(), QStringLiteral("Median = -2%"));

    mf->showValueLabel(which, QStringLiteral("plain"));
    EXPECT_EQ(mf->valueLabel(which).text, QStringLiteral("plain"));
    EXPECT_TRUE(mf->valueLabelReads(which, QStringLiteral("plain")));
    mf->showValueLabel(which, parts(1));
    EXPECT_EQ(mf->valueLabel(which).text, QStringLiteral("Median =  1%"));
    expectLabelShowsItsText(which, "after a plain text and parts");
}

// Parts made in the label's own place (as every trading system hands over its end value) show
// what the same parts handed over as a text show, during a run and after it, and replace a plain
// text or other parts alike.
TEST_F(ValueLabels, PartsMadeInTheLabelsPlaceShowWhatTheSameTextOfPartsShows) {
    const ValueLabel handed = ValueLabel::IndicatorValue1, made = ValueLabel::IndicatorValue2;
    for (const double v : {0.125, -2.0, 1e15, 1.0 / 3, 0.0}) {
        mf->showValueLabel(handed, QStringLiteral("plain"));
        mf->showValueLabel(made, QStringLiteral("plain"));
        {
            const mainframe::RunScope running(*mf);
            mf->showValueLabel(handed, ValueText(u"End = ", LabelNumber(v), u" / ", LabelNumber(v, 2), u"%"));
            mf->showValueLabelOf(made, u"End = ", LabelNumber(v), u" / ", LabelNumber(v, 2), u"%");
            const QString expected = mf->valueLabel(handed).text;
            EXPECT_TRUE(mf->valueLabelReads(made, expected)) << v;
            EXPECT_FALSE(mf->valueLabelReads(made, expected + u'x')) << v;
        }
        expectLabelShowsItsText(made, "after a run");
        EXPECT_EQ(mf->lblIndicatorValue2->text(), mf->lblIndicatorValue1->text()) << v;
        EXPECT_TRUE(mf->valueLabelVisible(made)) << v;
        mf->showValueLabelOf(made, u"Other ", LabelNumber(v));
        EXPECT_EQ(mf->valueLabel(made).text, QStringLiteral("Other ") + vb::str(v)) << v;
    }
}

// Texts formed in turn for a label take the two memories kept for it in turn: the label holds the one
// it shows, and neither its sizes (kept for every text it showed) nor anything else keeps the other.
TEST_F(ValueLabels, TextsFormedInTurnTakeTheTwoMemoriesKeptForTheLabel) {
    const ValueLabel which = ValueLabel::IndicatorValue1;
    std::vector<const QChar*> memories;
    for (double median : {0.125, 12.5, 1.25, 125.0, 0.25, 25.0}) {
        mf->showValueLabel(which, ValueText(u"Median = ", LabelNumber(median, 2), u"%"));
        memories.push_back(mf->lblIndicatorValue1->text().constData());
    }
    expectLabelShowsItsText(which, "after the last text");
    EXPECT_NE(memories[0], memories[1]);
    for (size_t i = 2; i < memories.size(); ++i)
        EXPECT_EQ(memories[i], memories[i - 2]) << "text " << i;
}

// The labels of one screen never cover one another, neither after each file of a batch (sizes held
// during the batch) nor after a single run: RAVI's "The trend is getting stronger", "Stronger Trend
// counts" and its trend factor stand side by side on the third screen.
TEST_F(ValueLabels, TheShownLabelsOfAScreenNeverCoverOneAnother) {
    const auto expectApart = [&](const QString& where) {
        const std::vector<std::vector<PlainLabel*>> screens = {
            {mf->lblIndicatorValue1, mf->lblIndicatorValue2, mf->lblIndicatorValue3, mf->lblIndicatorValue4,
             mf->lblIndicatorValue5},
            {mf->lblScreen3Lbl1, mf->lblScreen3Lbl2}};
        int shown = 0;
        for (const auto& labels : screens)
            for (size_t i = 0; i < labels.size(); ++i) {
                if (labels[i]->isHidden()) continue;
                ++shown;
                EXPECT_GE(labels[i]->x(), 0) << where.toStdString();
                for (size_t j = i + 1; j < labels.size(); ++j) {
                    if (labels[j]->isHidden()) continue;
                    EXPECT_FALSE(labels[i]->geometry().intersects(labels[j]->geometry()))
                        << where.toStdString() << ": " << labels[i]->text().toStdString() << " / "
                        << labels[j]->text().toStdString();
                }
            }
        EXPECT_GE(shown, 4) << where.toStdString();
    };
    mf->MaxTradingIndexChartIndicatorOnOff = 0;
    QObject::connect(mf, &frmZZMainframe::messageShown, [&](const QString& text) {
        if (text.startsWith("Main Control calculation, Completed.")) expectApart("after " + mf->aFileName);
    });
    mainframe::GoForAllMainControl(*mf);
    EXPECT_FALSE(mf->lblIndicatorValue1->text().isEmpty());
    EXPECT_TRUE(mf->lblIndicatorValue2->text().startsWith("Stronger Trend counts : "));
    expectApart("after the batch");
    mf->aFileName = "F1.csv";
    mainframe::GoForOneMainControl(*mf, mf->HistoricDataFolderVSQT + "F1.csv");
    expectApart("after GO for one");
    // A narrow window puts them in rows.
    mf->resize(400, mf->height());
    mf->LayoutScreensToFormWidth();
    expectApart("in a narrow window");
}

// "Default Settings" changes the settings only: what the screens, their value labels and the file
// list show stays as it stands, all alike, until the next run or a new folder.
TEST_F(ValueLabels, DefaultSettingsLeavesTheScreensTheirLabelsAndTheFileListAsTheyStand) {
    mainframe::GoForAllMainControl(*mf);
    const QImage main = mf->ScreenMain.image();
    const QImage equity = mf->ScreenIndicator2.image();
    const QString endValue = mf->lblScreen3Lbl1->text();
    const QString indicator = mf->lblIndicatorValue1->text();
    const QStringList files = mf->fileListerBox.names();
    ASSERT_FALSE(endValue.isEmpty());
    ASSERT_EQ(files.size(), 3);
    mf->mDefaultSettings->trigger();
    EXPECT_EQ(mf->HistoricDataFolderVSQT, "Specify");
    EXPECT_EQ(mf->ScreenMain.image(), main);
    EXPECT_EQ(mf->ScreenIndicator2.image(), equity);
    EXPECT_EQ(mf->lblScreen3Lbl1->text(), endValue);
    EXPECT_EQ(mf->lblIndicatorValue1->text(), indicator);
    EXPECT_EQ(mf->fileListerBox.names(), files);
}

// Labels stand a gap apart in a row and start a new row below the tallest of the row before where
// the next would pass the right edge; one wider than the area stands alone.
TEST(LabelFlow, RowsAndWrapping) {
    const std::vector<QSize> sizes = {{200, 16}, {350, 18}, {300, 16}, {900, 16}, {50, 16}};
    const std::vector<QPoint> at = flowPositions(sizes, 800, {4, 2}, 12);
    EXPECT_EQ(at, (std::vector<QPoint>{{4, 2}, {216, 2}, {4, 20}, {4, 36}, {4, 52}}));
    EXPECT_TRUE(flowPositions({}, 800, {4, 2}, 12).empty());
}

} // namespace
