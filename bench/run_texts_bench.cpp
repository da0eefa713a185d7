// The texts a run writes into the analysis window for every file: the back test's two end-value
// labels (five systems per file), the status line's texts, the price scale's labels measured on a
// chart screen, and the daily analysis's header written into the evaluator.
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluator/frm_zz_signal_evaluator.h"
#include "analysis/run/run_scope.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "bench_support.h"
#include "platform/forms.h"
#include "platform/vbtext.h"
#include <QLabel>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

// One file's end values: five systems, each writing both labels. Argument 0: one run alone (each
// text sized at once); 1: the files of a "GO ... for all" (sized when events run, here at the end).
void BM_EquityEndValueLabels(benchmark::State& state) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    const bool batch = state.range(0) == 1;
    const mainframe::RunScope running(mf);
    if (batch) mf.reporter().batchProgress(1, 1, "F000.csv");
    int file = 0;
    for (auto _ : state) {
        ++file;
        for (int system = 0; system < 5; ++system) {
            const double gain = file * 0.37 + system * 11.5;
            mf.showValueLabel(ValueLabel::Screen3Label1,
                              "Long Gain / Loss end value : " + vb::str(vb::roundHalfEven(gain, 2)) + "%");
            mf.showValueLabel(ValueLabel::Screen3Label2,
                              "Buy and Hold Performance : " + vb::str(vb::roundHalfEven(gain / 3, 2)) + "%");
        }
    }
    if (batch) mf.reporter().batchFinished(1, 1, false, 0);
    benchmark::DoNotOptimize(mf.lblScreen3Lbl1->width());
}
BENCHMARK(BM_EquityEndValueLabels)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 2,500 status texts, as the loader writes for a file of 2,500 days. Argument 0: nobody listens
// to the window's texts; 1: one listener.
void BM_StatusLineTexts(benchmark::State& state) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    int heard = 0;
    QMetaObject::Connection listener;
    if (state.range(0) == 1)
        listener = QObject::connect(&mf, &frmZZMainframe::messageShown, [&](const QString&) { ++heard; });
    QStringList texts;
    for (int record = 1; record <= 2500; ++record)
        texts << "File Loader Line " + QString::number(record) + " : 20000103, 100.25, 101.5, 99.75, 100.5";
    for (auto _ : state)
        for (const QString& text : texts)
            mf.Message(text);
    QObject::disconnect(listener);
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_StatusLineTexts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The price scale of one file measured on the main screen: the scale values of a price near 100.
void BM_PriceScaleTextWidths(benchmark::State& state) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    PictureBox& screen = mf.ScreenMain;
    screen.setScaleMode(PictureBox::ScaleMode::Characters);
    int file = 0;
    for (auto _ : state) {
        ++file;
        const double bottom = 90 + (file % 7) * 0.5;
        double sum = 0;
        for (int row = 0; row < 22; ++row)
            sum += screen.textWidth(vb::formatNumber(bottom + row * 1.25, "0.00"));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PriceScaleTextWidths)->Unit(benchmark::kMicrosecond);

// The daily analysis's header, written before every file's rows, with the evaluator shown.
void BM_DailyAnalysisHeader(benchmark::State& state) {
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    frmZZSignalEvaluator& se = signalEvaluatorOf(mf);
    se.show();
    for (auto _ : state)
        se.headers().HeaderMSFGDailyAnalysisCalculation();
    benchmark::DoNotOptimize(se.MSFGDailyAnalysis.colWidth(0));
    se.hide();
}
BENCHMARK(BM_DailyAnalysisHeader)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv);
}
