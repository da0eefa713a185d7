// The channel families over one 25,000-day price series, drawing off where the family lets it: each
// family's indicator computation, each of its trading systems (signals and evaluation), and one whole
// run of the main control chain with every built family and its systems switched on.
#include "analysis/control/family_switches.h"
#include "analysis/control/main_control.h"
#include "analysis/families/channels/angle_of_direction.h"
#include "analysis/families/channels/bollinger_band.h"
#include "analysis/families/channels/centred_weighted_channel.h"
#include "analysis/families/channels/channel_by_tovrin.h"
#include "analysis/families/channels/keltner_channels.h"
#include "analysis/families/channels/pivot_point.h"
#include "analysis/families/channels/typical_standart_channel.h"
#include "analysis/families/channels/volatility_channel.h"
#include "analysis/families/channels/weighted_average_channel.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/window/frm_zz_mainframe.h"
#include "bench_support.h"
#include "platform/vbtext.h"
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixes the series length. analysis() fills days 1 to kDays, the price file gets the same count,
// and BM_WholeAnalysisEveryFamilyOn checks PeriodenCounter against it. The 25001 entries in line()
// are kDays + 1, so index kDays stays in range.
constexpr int kDays = 25000;

// Closes that swing around a slow rise, high and low half a point around them.
double closeOf(int i) {
    // The slow rise adds 50 over 25,000 days. The two waves last about 56.5 days (2π·9) and about
    // 14.5 days (2π·2.3), with heights of 6 and 2. For example, closeOf(1) = 100 + 0.002 +
    // 6·sin(0.111) + 2·sin(0.435) ≈ 101.51.
    return 100 + 0.002 * i + 6 * std::sin(i / 9.0) + 2 * std::sin(i / 2.3);
}

// Builds one in-memory analysis, without a window or a file, that every indicator and system
// benchmark shares. It is filled on first use and kept for the whole program.
QuintaroAnalysis& analysis() {
    static std::unique_ptr<QuintaroAnalysis> mf = [] {
        auto a = std::make_unique<QuintaroAnalysis>();
        // The defaults run first, so the drawing switches, the counter and the prices written
        // after them stand over whatever the defaults left there.
        a->DefaultValuesVariableCalculation();
        a->DefaultValuesFixQuintaroCalculation();
        // Drawing off: no signal markers, no equity line.
        a->DrawStaticTradingSignalsOnOff = 0;
        a->DrawEquityLineOnOff = 0;
        // The families read this many bars. Only days 1 to kDays are filled below, so index 0
        // keeps its initial value.
        a->PeriodenCounter = kDays;
        for (int d = 1; d <= kDays; ++d) {
            const double c = closeOf(d);
            // Calendar days, weekends included: d = 1 gives 2 January 1925. The price file written
            // for the whole-analysis run uses weekdays instead, so the two series share prices but
            // not dates.
            a->DatumK[d] = vb::dateSerial(1925, 1, 1) + d;
            // Each bar spans exactly 1.0 from low to high, with the open 0.1 under the close.
            a->OpenK[d] = c - 0.1;
            a->HighK[d] = c + 0.5;
            a->LowK[d] = c - 0.5;
            a->CloseK[d] = c;
            // A constant volume, so no family meets a change in volume.
            a->VolumeK[d] = 100000;
        }
        return a;
    }();
    return *mf;
}

// Each iteration reruns the whole calculation over the same shared analysis. The results overwrite
// the line() vectors or the analysis arrays, so every iteration does the same work.
template <class Calculate> void indicator(benchmark::State& state, Calculate&& calculate) {
    QuintaroAnalysis& mf = analysis();
    for (auto _ : state)
        calculate(mf);
}

// Registers one benchmark for each row of a family's system table, named
// "BM_System/<family>/<SystemName>". Each one runs that row's system over the shared analysis.
template <class Table> void systems(const char* family, Table table) {
    for (const auto& row : table) {
        const std::string name = std::string("BM_System/") + family + "/" + row.SystemName;
        benchmark::RegisterBenchmark(name.c_str(), [&row](benchmark::State& state) {
            QuintaroAnalysis& mf = analysis();
            for (auto _ : state)
                evaluation::runSystem(mf, row);
        })->Unit(benchmark::kMillisecond);
    }
}

// Three output series, used as upper, middle and lower, that the indicator benchmarks hand to the
// families. They are allocated once so that no iteration pays for allocation. k must be 0, 1 or 2,
// since operator[] does no range check.
std::vector<double>& line(int k) {
    static std::vector<std::vector<double>> lines(3, std::vector<double>(25001));
    return lines[static_cast<size_t>(k)];
}

// Runs inside the prepare step, after the price file is written and before the benchmarks run. It
// registers eight indicator benchmarks, then the system benchmarks of eight families.
void registerFamilies() {
    benchmark::RegisterBenchmark("BM_Indicator/ChannelByTovrin", [](benchmark::State& s) {
        indicator(s, [](QuintaroAnalysis& mf) {
            families::ChannelByTovrinCalculation(mf, 1, "Channel by Tovrin", 1, 42, 70, line(0), line(1),
                                                 line(2));
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Indicator/TypicalStandartChannel", [](benchmark::State& s) {
        indicator(s, [](QuintaroAnalysis& mf) {
            // Fields not set here keep the values the argument struct starts with.
            families::TypicalStandartChannelArgs a;
            a.OnOff = 1;
            a.TimeSpan = 21;
            // The chained assignment gives both band factors the same value, here 3.
            a.UpperFactor = a.LowerFactor = 3;
            a.Upper = line(0);
            a.Lower = line(2);
            // Both input series are the closes.
            a.SeriesA = a.SeriesB = mf.CloseK;
            families::TypicalStandartChannelCalculation(mf, a);
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Indicator/AngleOfDirection", [](benchmark::State& s) {
        indicator(s, [](QuintaroAnalysis& mf) {
            families::AngleOfDirectionArgs a;
            a.OnOff = 1;
            a.High = mf.HighK;
            a.Low = mf.LowK;
            a.Close = mf.CloseK;
            a.TimeSpan = 50;
            a.Precision = 0.3;
            a.FuturePeriods = 35;
            families::TovrinscherAngleOfDirectionCalculation(mf, a);
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Indicator/BollingerBand", [](benchmark::State& s) {
        indicator(s, [](QuintaroAnalysis& mf) {
            families::BollingerBandArgs a;
            a.OnOff = 1;
            a.Name = "Bollinger Band";
            a.TimeSpan = 21;
            a.UpperFactor = a.LowerFactor = 2;
            a.Upper = line(0);
            a.Middle = line(1);
            a.Lower = line(2);
            families::BollingerBandCalculation(mf, a);
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Indicator/VolatilityChannel", [](benchmark::State& s) {
        indicator(s, [](QuintaroAnalysis& mf) {
            families::VolatilityChannelArgs a;
            a.OnOff = 1;
            a.Name = "Volatility Channels 1";
            a.Span = 41;
            a.UpperSTD = a.LowerSTD = 2;
            a.Upper = line(0);
            a.Middle = line(1);
            a.Lower = line(2);
            families::VolatilityChannelCalculation(mf, a);
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Indicator/CeMAWChannel", [](benchmark::State& s) {
        indicator(s, [](QuintaroAnalysis& mf) {
            families::CeMAWChannelArgs a;
            a.OnOff = 1;
            a.RiskOnOff = 1;
            a.Name = "Centered MAW Channel 1";
            a.Span = 13;
            a.UpperSTD = a.LowerSTD = 2;
            a.Upper = line(0);
            a.Middle = line(1);
            a.Lower = line(2);
            families::CeMAWChannel1Calculation(mf, a);
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Indicator/KeltnerChannels", [](benchmark::State& s) {
        indicator(s, [](QuintaroAnalysis& mf) {
            families::KeltnerChannelsArgs a;
            a.Upper = line(0);
            a.Lower = line(2);
            a.Span = 4;
            a.Multiplier = 1.25;
            families::KeltnerChannelsCalculation(mf, a);
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Indicator/WMAChannel", [](benchmark::State& s) {
        indicator(s, [](QuintaroAnalysis& mf) {
            families::WMAChannelArgs a;
            a.OnOff = 1;
            a.Span = 14;
            a.UpperPercent = 1;
            a.LowerPercent = -1;
            a.Average = line(1);
            a.Upper = line(0);
            a.Lower = line(2);
            families::WMAChannelCalculation(mf, a);
        });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Indicator/PivotPoint", [](benchmark::State& s) {
        indicator(s, [](QuintaroAnalysis& mf) {
            families::PivotPointArgs a;
            a.OnOff = 1;
            a.Pivot = line(0);
            a.Average = line(1);
            a.Span = 3;
            families::PivotPointCalculation(mf, a);
        });
    })->Unit(benchmark::kMillisecond);
    // Each table's rows become benchmarks at this point, so a family with an empty table adds
    // none.
    systems("ChannelByTovrin", families::tovrinTradingSystems);
    systems("TypicalStandartChannel", families::tscTradingSystems);
    systems("BollingerBand", families::bollingerTradingSystems);
    systems("VolatilityChannel", families::volatilityTradingSystems);
    systems("CeMAWChannel", families::ceMAWTradingSystems);
    systems("KeltnerChannels", families::keltnerTradingSystems);
    systems("WMAChannel", families::wmaChannelTradingSystems);
    systems("PivotPoint", families::pivotPointTradingSystems);
}

// The "data/" subfolder of the temporary folder that lasts for the whole program.
// writeWeekdayBarsFile creates it before writing.
QString dataFolder() {
    return bench::folder().path() + "/data/";
}

// The same closes as analysis(), rounded to two places half-even and written with their digits as
// given. Day 1 gives close 101.51, open 101.41, high 102.01 and low 101.01, with dates on weekdays
// from 5 January 1925.
void writePriceFile() {
    bench::writeWeekdayBarsFile(dataFolder() + "A.csv", kDays, PriceDigits::AsGiven, [](int i) {
        const double c = vb::roundHalfEven(closeOf(i), 2);
        return PriceBar{c - 0.1, c + 0.5, c - 0.5, c, 100000};
    });
}

// Every family switch on, chart parts and systems.
void BM_WholeAnalysisEveryFamilyOn(benchmark::State& state) {
    // This run goes through the window and the file, not the shared in-memory analysis. The
    // drawing switches are left as the window holds them.
    frmZZMainframe& mf = Forms::get<frmZZMainframe>();
    mf.HistoricDataFolderVSQT = dataFolder();
    mf.PeriodenToAnalyseOnOff = 0;
    mf.aFileName = "A.csv";
    // Switches every family on before the first run, so the timed runs all start with the same
    // switches.
    mainframe::setEveryFamilySwitch(mf, true);
    for (auto _ : state)
        mainframe::MainControl(mf);
    // After timing, a run that did not complete (flag not -1) or did not cover all kDays days
    // marks the benchmark as failed rather than timed.
    if (mf.AnalysisCompleteFlag != -1 || mf.PeriodenCounter != kDays) state.SkipWithError("run incomplete");
}
BENCHMARK(BM_WholeAnalysisEveryFamilyOn)->Unit(benchmark::kMillisecond);

} // namespace

// The file must be written and the benchmarks registered inside prepare. runWindowBenchmarks calls
// it after the offscreen application, the program folder and the scripted dialogs are set up, and
// before any benchmark runs.
int main(int argc, char** argv) {
    return bench::runWindowBenchmarks(argc, argv, [] {
        writePriceFile();
        registerFamilies();
    });
}
