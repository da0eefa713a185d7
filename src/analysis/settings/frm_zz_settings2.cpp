/*
 * Describes the "Settings 2" window entirely as data. A constant table of rows, built mostly with
 * the frame, check and box helpers, places the switches, time spans, deviations and levels of
 * several channel, direction-assistant and indicator families on eight named tabs. Each switch and
 * box row is tied to one MainframeVariables member. The constructor only hands the spec to
 * SettingsWindow and refreshes, so the window has no handler of its own. To add a setting, add a
 * row under its family's Place.
 */
#include "analysis/settings/frm_zz_settings2.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/settings/row_builders.h"

namespace {

using namespace settings;
using namespace settings::rows;
using flag::Disabled;

// The entries of the value-chart screen combo box; the row stores this function, and each call
// builds a new list. The combo box's design text, ScreenIndicator2, is the last entry.
QStringList displayScreens() {
    return {"ScreenMain", "ScreenVolume", "ScreenIndicator", "ScreenIndicator2"};
}

// Each tab name is used both in kTabs and in the Place constants and frame rows, so changing one
// constant moves every row of that tab with it.
constexpr const char* kChannelA = "Channel 2 a";
// Holds only the weighted-channel frame.
constexpr const char* kChannelB = "Channel 2 b";
// Holds the gap variable index and the gap up binary index.
constexpr const char* kDirectionA = "Direction Assistants 2 a";
// Holds RAVI and the rule of eight.
constexpr const char* kDirectionB = "Direction Assistants 2 b";
// Holds Chaikin volatility, relative vigor index and Williams R%.
constexpr const char* kIndicatorsA = "Indicators 2 a";
// Holds SRSI, Wilder's volatility index and the value chart.
constexpr const char* kIndicatorsB = "Indicators 2 b";
// Holds Williams accumulation distribution and TODSWV.
constexpr const char* kIndicatorsC = "Indicators 2 c";
// Holds Delta, Selvan and Chande momentum.
constexpr const char* kIndicatorsD = "Indicators 2 d";

// Ten tabs: the eight named ones plus " ." and ".", which no row names and which so stay empty; "
// ." sits between the direction-assistant and indicator tabs.
constexpr const char* kTabs[] = {kChannelA,    kChannelB,    kDirectionA,  kDirectionB,  " .",
                                 kIndicatorsA, kIndicatorsB, kIndicatorsC, kIndicatorsD, "."};

// A Place pairs a tab with a frame caption. The frame row and every control of a family take the
// same Place, so they end up in the same frame. The FFT family holds an on-off switch, a frequency
// cut-off box, upper and lower deviation boxes and draw switches for the upper, middle and lower
// lines. Its summing switch is shown greyed.
constexpr Place kFFT{kChannelA, "Fast Fourier Transform Channel (FFTC)"};
// The caption's trailing space is part of the string; the frame row and the controls both read it
// from this constant. The family holds a switch and four deviation boxes sharing kDeviationTip. It
// has draw switches for the filter and for each of the four channel lines. It ends with a static
// trading system switch, its filter time span and a greyed dynamic trading system switch.
constexpr Place kOTF{kChannelA, "Optimal Tracking Filter (OTF) "};
// Keltner channel: switch, moving-average span, deviation box, draw switches for the upper and
// lower channel, the difference oscillator and the static trading system switch; none of these
// controls is greyed.
constexpr Place kKC{kChannelA, "Keltner Channel (KC)"};
// The only family on its tab. The switches, time spans and deviations of channels 2 and 3 are
// greyed and flagged to sit beside the row before. That gives three-wide rows: switches 1 to 3,
// then time spans 1 to 3, then channel 1's upper deviation beside the deviations of channels 2 and
// 3. Channel 1's lower deviation has a row to itself. The first time-span box,
// txtChTvpWghTimePeriode1, writes CeMAWChannel1TimeSpan.
constexpr Place kWC{kChannelB, "Weighted Channel (WC)"};
// Gap variable index: switch, up and down gap moving-average spans, and draw switches for each gap
// and each gap average; the two average draw switches share kGVIWMATip.
constexpr Place kGVI{kDirectionA, "Gap Variable Index (GVI)"};
// Gap up binary index: a switch and a greyed gap factor box.
constexpr Place kGUBI{kDirectionA, "Gap Up Binary Index (GUBI)"};
// RAVI: switch, then the first box writes RAVIShorterTimeSpan and the second RAVILongerTimeSpan,
// then draw switches for the indicator and both averages.
constexpr Place kRAVI{kDirectionB, "RAVI Indicator (RAVI)"};
// Rule of eight: a switch and one time-span box.
constexpr Place kROE{kDirectionB, "Gann - Rule Of Eight (ROE) "};
// Chaikin volatility: switch, moving-average and rate-of-change spans, and draw switches for the
// plain and the special-smoothed line.
constexpr Place kCV{kIndicatorsA, "Chaikin Volatility (CV)"};
// Relative vigor index: switch, time span, over-bought, middle and over-sold level boxes, draw
// switches for the index, its average and its smoothed line, and a static trading system switch.
constexpr Place kRVI{kIndicatorsA, "Relative Vigor Index (RVI)"};
// Williams R%: switch, time span, then levels in the order over-sold, middle, over-bought, the
// reverse of the RVI and Chande momentum boxes. Draw switches, a static trading system switch and
// its filter span follow.
constexpr Place kWR{kIndicatorsA, "Williams R% (WR%)"};
// SRSI: switch, time span, three level boxes, a static trading system switch and its filter span.
constexpr Place kSRSI{kIndicatorsB, "Smooth Relative Strengh Index (SRSI)"};
// Wilder's volatility index: switch, the average-true-range span, and draw switches for the true
// range and its average.
constexpr Place kWVI{kIndicatorsB, "Wilder's Volatility Index / True Range (WVI)"};
// Value chart: switch, two greyed alert-level boxes, the greyed display-screen combo box and a
// static trading system switch. The combo box is written out as a full ControlRow rather than
// through a helper.
constexpr Place kVC{kIndicatorsB, "Value Chart (VC)"};
// Williams accumulation distribution: switch, moving-average trigger span, static trading system
// switch and its filter span.
constexpr Place kWAD{kIndicatorsC, "Williams Accumulation Distribution (WAD)"};
// Its frame row is named with a frm prefix, as Delta's is, but controls refer to a frame by this
// caption, not by that name. The family holds a switch, upper, middle and lower levels, two draw
// switches and a static trading system switch.
constexpr Place kTODSWV{kIndicatorsC, "Tovrinscher One Day Strengh With Volume (TODSWV)"};
// Delta: switch, moving-average switch and span, special-smoothed switch and a static trading
// system switch.
constexpr Place kDelta{kIndicatorsD, "Delta (D)"};
// Its variables carry the Selvan name. The family holds a switch and a moving-average span. It has
// draw switches for the net line, its smoothed form and the up and down volatility averages, and a
// static trading system switch.
constexpr Place kNPV{kIndicatorsD, "Selvan %V (NPV)"};
// Chande momentum: switch, time span, over-bought, middle and over-sold levels, two draw switches
// and a static trading system switch.
constexpr Place kCM{kIndicatorsD, "Chande Momentum (CM)"};

// Shared by the four optimal-tracking-filter deviation boxes.
constexpr const char* kDeviationTip = "Optimal Tracking Filter Standart Deviation Value";
// Shared by the two GVI moving-average draw switches.
constexpr const char* kGVIWMATip =
    "The GVI Up Gap WMA and GVI Dw Gap WMA are NOT drawn in relation to each "
    "other. Watch for peaks, which mean normaly the end of the previouse move.";

// A control of the second or third weighted-channel column: shown greyed, beside the first column.
constexpr uint16_t kGreyedBeside = Disabled | flag::BesidePrevious;

// Within each tab the frame rows come first, then each family's controls in display order. A
// control flagged BesidePrevious goes beside the row just before it, so moving rows changes the
// layout. A check row gives its place, control name, caption and variable, then an optional tip
// and flags; an empty tip is passed where only flags are wanted. A box row gives its place, name,
// label text, label name and variable, then options holding tip, labelTip and flags.
constexpr ControlRow kRows[] = {
    // Channel 2 a
    frame(kChannelA, "fraFFTChannel", kFFT.frame),
    frame(kChannelA, "fraOptimalTrackingFilter", kOTF.frame),
    frame(kChannelA, "fraKeltnerChannel", kKC.frame),
    check(kFFT, "chkFFTChannelOnOff", "FFT Channel On Off", &MainframeVariables::FFTChannelOnOff,
          "FFT Channel On Off Chart Indicator"),
    box(kFFT, "txtFFTFrequencyCutOffValue", "Frequency Cut Off Value", "Label28",
        &MainframeVariables::FFTFrequencyCutOffValue,
        {.tip = "higher number is bumbier, lower number is smoother",
         .labelTip = "How Much Of Spetrum Is Open or Filtered Away. Depend On Value Bumbier or Smooth"}),
    check(kFFT, "chkCycleFFTSummiertOnOff", "CycleFFTSummiertOnOff",
          &MainframeVariables::CycleFFTSummiertOnOff,
          "Summe All Waves In The Open Spectrum(Frequency Cut Off Value)", Disabled),
    box(kFFT, "txtFFTUpperChannelSTDValue", "FFT Upper Channel STD Value", "lblFFTUpperChannelSTDValue",
        &MainframeVariables::FFTUpperChannelSTDValue,
        {.tip = "Fast Fourier Transform Upper Channel Standart Deviation Value"}),
    box(kFFT, "txtFFTLowerChannelSTDValue", "FFT Lower Channel STD Value", "lblFFTLowerChannelSTDValue",
        &MainframeVariables::FFTLowerChannelSTDValue,
        {.tip = "Fast Fourier Transform Lower Channel Standart Deviation Value"}),
    check(kFFT, "chkDrawFFTUpperChannelLineOnOff", "Draw FFT Upper Channel Line On Off",
          &MainframeVariables::DrawFFTUpperChannelLineOnOff),
    check(kFFT, "chkDrawFFTMiddleLineOnOff", "Draw FFT Middle Line On Off",
          &MainframeVariables::DrawFFTMiddleLineOnOff),
    check(kFFT, "chkDrawFFTLowerChannelLineOnOff", "Draw FFT Lower Channel Line On Off",
          &MainframeVariables::DrawFFTLowerChannelLineOnOff),

    check(kOTF, "chkOptimalTrackingFilterOnOff", "Optimal Tracking Filter On Off",
          &MainframeVariables::OptimalTrackingFilterChartIndicatorOnOff, "On Off Switch"),
    box(kOTF, "txtOTFUpperChannelStandartDeviation1", "OTF Upper Channel Standart Deviation 1",
        "lblOTFUpperChannelStandartDeviation1", &MainframeVariables::OTFUpperChannelStandartDeviation1,
        {.tip = kDeviationTip}),
    box(kOTF, "txtOTFUpperChannelStandartDeviation2", "OTF Upper Channel Standart Deviation 2",
        "lblOTFUpperChannelStandartDeviation2", &MainframeVariables::OTFUpperChannelStandartDeviation2,
        {.tip = kDeviationTip}),
    box(kOTF, "txtOTFLowerChannelStandartDeviation1", "OTF Lower Channel Standart Deviation 1",
        "lblOTFLowerChannelStandartDeviation1", &MainframeVariables::OTFLowerChannelStandartDeviation1,
        {.tip = kDeviationTip}),
    box(kOTF, "txtOTFLowerChannelStandartDeviation2", "OTF Lower Channel Standart Deviation 2",
        "lblOTFLowerChannelStandartDeviation2", &MainframeVariables::OTFLowerChannelStandartDeviation2,
        {.tip = kDeviationTip}),
    check(kOTF, "chkDrawOTFOnOff", "Draw Optimal Tracking Filter On Off", &MainframeVariables::DrawOTFOnOff),
    check(kOTF, "chkDrawOTFUpperChannel1OnOff", "Draw OTF Upper Channel 1 On Off",
          &MainframeVariables::DrawOTFUpperChannel1OnOff),
    check(kOTF, "chkDrawOTFUpperChannel2OnOff", "Draw OTF Upper Channel 2 On Off",
          &MainframeVariables::DrawOTFUpperChannel2OnOff),
    check(kOTF, "chkDrawOTFLowerChannel1OnOff", "Draw OTF Lower Channel 1 On Off",
          &MainframeVariables::DrawOTFLowerChannel1OnOff),
    check(kOTF, "chkDrawOTFLowerChannel2OnOff", "Draw OTF Lower Channel 2 On Off",
          &MainframeVariables::DrawOTFLowerChannel2OnOff),
    check(kOTF, "chkOTFStaticTradingSystemOnOff", "OTF Static Trading System On Off",
          &MainframeVariables::OTFStaticTradingSystemOnOff),
    box(kOTF, "txtOTFSTSMAWFilterTimeSpan", "OTF-STS MAW filter time span", "Label8",
        &MainframeVariables::OTFSTSMAWFilterTimeSpan,
        {.labelTip = "Optimal Tracking Moving Average Weighted Filter time span"}),
    check(kOTF, "chkOTFDynamicTradingSys1OnOff", "OTF Dynamic Trading System (OTF-DTS-1)",
          &MainframeVariables::OTFDynamicTradingSys1OnOff, "", Disabled),

    check(kKC, "chkKeltnerChannelOnOff", "Keltner Channel On Off", &MainframeVariables::KeltnerChannelOnOff),
    box(kKC, "txtKeltnerMAWSpan", "Keltner Channel MA time span", "Label60",
        &MainframeVariables::KeltnerMAWSpan, {.labelTip = "Keltner Channel moving average time span"}),
    box(kKC, "txtKeltnerChannelSTD", "Keltner Channel STD", "Label61", &MainframeVariables::KeltnerChannelSTD,
        {.tip = "Keltner Channel Standart Deviation Value",
         .labelTip = "Keltner Channel standart deviation value"}),
    check(kKC, "chkDrawUpperKeltnerChannel", "Draw Upper Keltner Channel",
          &MainframeVariables::DrawUpperKeltnerChannel),
    check(kKC, "chkDrawLowerKeltnerChannel", "Draw Lower Keltner Channel",
          &MainframeVariables::DrawLowerKeltnerChannel),
    check(kKC, "chkKeltnerDifferencOscilatorOnOff", "Keltner Differenc Oscilator On Off",
          &MainframeVariables::KeltnerDifferencOscilatorOnOff),
    check(kKC, "chkKCStaticTradingSystemOnOff", "KC Static Trading System On Off (KC-STS)",
          &MainframeVariables::KCStaticTradingSystemOnOff),

    // Channel 2 b: three channel columns side by side, then one column of switches. Only the first
    // channel's column takes input.
    frame(kChannelB, "fraWeightedChannel", kWC.frame),
    check(kWC, "chkCeMAWChannel1ChartIndicatorOnOff", "Weighted Channel 1 On Off",
          &MainframeVariables::CeMAWChannel1ChartIndicatorOnOff),
    check(kWC, "chkChannelWeightedOnOff2", "Weighted Channel 2 On Off",
          &MainframeVariables::ChannelWeightedOnOff2, "", Disabled | flag::BesidePrevious),
    check(kWC, "chkChannelWeightedOnOff3", "Weighted Channel 3 On Off",
          &MainframeVariables::ChannelWeightedOnOff3, "", Disabled | flag::BesidePrevious),
    box(kWC, "txtChTvpWghTimePeriode1", "Time span", "Label45", &MainframeVariables::CeMAWChannel1TimeSpan,
        {.tip = "Channel Time Periode"}),
    box(kWC, "txtChTvpWghTimePeriode2", "Time span", "Label46", &MainframeVariables::ChTvpWghTimePeriode2,
        {.tip = "Channel Time Periode", .flags = kGreyedBeside}),
    box(kWC, "txtChTvpWghTimePeriode3", "Time span", "Label47", &MainframeVariables::ChTvpWghTimePeriode3,
        {.tip = "Channel Time Periode", .flags = kGreyedBeside}),
    box(kWC, "txtCeChannelWMAUpperSTD1", "Upper Channel STD", "lblCeChannelWMA1STD",
        &MainframeVariables::CeChannelWMAUpperSTD1, {.labelTip = "Upper Channel Standart Deviation"}),
    box(kWC, "txtCh2TvpWghSDV", "Standart Deviation", "Label63", &MainframeVariables::Ch2TvpWghSDV,
        {.tip = "Standart Deviation Value", .flags = kGreyedBeside}),
    box(kWC, "txtCh3TvpWghSDV", "Standart Deviation", "Label64", &MainframeVariables::Ch3TvpWghSDV,
        {.tip = "Standart Deviation Value", .flags = kGreyedBeside}),
    box(kWC, "txtCeChannelWMALowerSTD1", "Lower Channel STD", "Label9",
        &MainframeVariables::CeChannelWMALowerSTD1, {.labelTip = "Lower Channel Standart Deviation"}),
    check(kWC, "chkDrawCeMAWUpperChannelOnOff", "Draw Ce MAW Upper Channel On Off",
          &MainframeVariables::DrawCeMAWUpperChannelOnOff,
          "Draw Ce Moving Average Weighted Upper Channel On Off"),
    check(kWC, "chkDrawCeMAWMiddleChannelOnOff", "Draw Ce MAW Middle Channel On Off",
          &MainframeVariables::DrawCeMAWMiddleChannelOnOff,
          "Draw Ce Moving Average Weighted Middle Channel On Off"),
    check(kWC, "chkDrawCeMAWLowerChannelOnOff", "Draw Ce MAW Lower Channel On Off",
          &MainframeVariables::DrawCeMAWLowerChannelOnOff,
          "Draw Ce Moving Average Weighted Lower Channel On Off"),
    check(kWC, "chkDrawCeMAWRiskIndicatorOnOff", "Draw Ce MAW Risk Indicator On Off",
          &MainframeVariables::DrawCeMAWRiskIndicatorOnOff,
          "Draw Ce Moving Average Weighted Risk Indicator On Off"),
    check(kWC, "chkCeMAWChannelStaticTradingSystemOnOff", "Ce MAW Channel STS On Off",
          &MainframeVariables::CeMAWChannelStaticTradingSystemOnOff,
          "Ce MAW Channel Static Trading System On Off"),

    // Direction Assistants 2 a
    frame(kDirectionA, "fraGapVariableIndex", kGVI.frame),
    frame(kDirectionA, "fraGapUpBinaryIndex", kGUBI.frame),
    check(kGVI, "chkGapIndicatorOnOff", "Gap Variable Index On Off",
          &MainframeVariables::GapVariableIndexChartIndicatorOnOff,
          "'Measures the gaps from the previouse CloseK to HighK or LowK of today"),
    box(kGVI, "txtGVIUpGapWMATimeSpan", "GVI Up Gap WMA time span", "lblGVIUpGapWMATimeSpan",
        &MainframeVariables::GVIUpGapWMATimeSpan),
    box(kGVI, "txtGVIDwGapWMATimeSpan", "GVI Dw Gap WMA time span", "lblGVIDwGapWMATimeSpan",
        &MainframeVariables::GVIDwGapWMATimeSpan),
    check(kGVI, "chkDrawGVIUpGap", "Draw GVI Up Gap", &MainframeVariables::DrawGVIUpGap),
    check(kGVI, "chkDrawGVIDwGap", "Draw GVI Dw Gap", &MainframeVariables::DrawGVIDwGap),
    check(kGVI, "chkDrawGVIUpGapWMA", "Draw GVI Up Gap WMA", &MainframeVariables::DrawGVIUpGapWMA,
          kGVIWMATip),
    check(kGVI, "chkDrawGVIDwGapWMA", "Draw GVI Dw Gap WMA", &MainframeVariables::DrawGVIDwGapWMA,
          kGVIWMATip),
    check(kGUBI, "chkGapUpBinaryIndexOnOff", "Gap Up Binary Index On Off",
          &MainframeVariables::GapUpBinaryIndexChartIndicatorOnOff, "Shows all complete isolated up gaps"),
    box(kGUBI, "txtGUBIGapFactor", "GUBI Gap Factor", "lblGapFactor", &MainframeVariables::GUBIGapFactor,
        {.flags = Disabled}),

    // Direction Assistants 2 b
    frame(kDirectionB, "fraRAVI", kRAVI.frame, "Trend intensity indicator"),
    frame(kDirectionB, "fraRuleOfEight", kROE.frame),
    check(kRAVI, "chkRAVIOnOff", "RAVI On Off", &MainframeVariables::RAVIChartIndicatorOnOff),
    box(kRAVI, "txtRAVIShorterTimeSpan", "RAVI Moving Average Weighted 1", "Label58",
        &MainframeVariables::RAVIShorterTimeSpan,
        {.tip =
             "Enter the shorter Moving Average time span here; the program assums that the shorter MA time "
             "span is entered here"}),
    box(kRAVI, "txtRAVILongerTimeSpan", "RAVI Moving Average Weighted 2", "Label59",
        &MainframeVariables::RAVILongerTimeSpan,
        {.tip = "Enter the longer Moving Average time span here; the program assums that the longer MA time "
                "span "
                "is entered here"}),
    check(kRAVI, "chkDrawRAVIOnOff", "Draw RAVI On Off", &MainframeVariables::DrawRAVIOnOff),
    check(kRAVI, "chkDrawShorterRAVIMovingAverageOnOff", "Draw Shorter RAVI MA On Off",
          &MainframeVariables::DrawShorterRAVIMovingAverageOnOff, "Draw Shorter RAVI Moving Average On Off"),
    check(kRAVI, "chkDrawLongerRAVIMovingAverageOnOff", "Draw Longer RAVI MA On Off",
          &MainframeVariables::DrawLongerRAVIMovingAverageOnOff, "Draw Longer RAVI Moving Average On Off"),
    check(kROE, "chkRuleOfEightOnOff", "Rule Of Eight On Off", &MainframeVariables::RuleOfEightOnOff),
    box(kROE, "txtRuleOfEightTimePeriode", "Rule Of Eight time span", "Label29",
        &MainframeVariables::RuleOfEightTimePeriode,
        {.tip =
             "Enter a time span value, how much from today into the history the program shall look for highs "
             "and lows"}),

    // Indicators 2 a
    frame(kIndicatorsA, "fraChaikinVolatility", kCV.frame),
    frame(kIndicatorsA, "fraRelativeVigorIndex", kRVI.frame),
    frame(kIndicatorsA, "fraWilliamsR", kWR.frame),
    check(kCV, "chkChaikinVolatilityOnOff", "Chaikin Volatility On Off",
          &MainframeVariables::ChaikinVolatilityOnOff),
    box(kCV, "txtCVMovingAverage", "Chaikin Volatility Moving Average",
        "lblChaikinVolatilityMovingAverageTimeSpan", &MainframeVariables::CVMovingAverage,
        {.labelTip = "Chaikin Volatility Moving Average Time Span"}),
    box(kCV, "txtCVRateOfChange", "Chaikin Volatility Rate Of Change",
        "lblChaikinVolatilityRateOfChangeTimeSpan", &MainframeVariables::CVRateOfChange,
        {.labelTip = "Chaikin Volatility Rate Of Change Time Span"}),
    check(kCV, "chkDrawChaikinVolatilityOnOff", "Draw Chaikin Volatility On Off",
          &MainframeVariables::DrawChaikinVolatilityOnOff),
    check(kCV, "chkDrawChaikinVolatilitySpecialSmoothedOnOff", "Draw Chaikin Volatility SS On Off",
          &MainframeVariables::DrawChaikinVolatilitySpecialSmoothedOnOff,
          "Draw Chaikin Volatility Special Smoothed On Off"),

    check(kRVI, "chkRelativeVigorIndexOnOff", "Relative Vigor Index On Off",
          &MainframeVariables::RelativeVigorIndexOnOff),
    box(kRVI, "txtRVITimeSpan", "RVI time span", "Label39", &MainframeVariables::RVITimeSpan),
    box(kRVI, "txtRVIOverBoughtLevel", "RVI Over Bought Level", "lblRVIOverBoughtLevel",
        &MainframeVariables::RVIOverBoughtLevel),
    box(kRVI, "txtRVIMiddleLevel", "RVI Middle Level", "lblRVIMiddleLevel",
        &MainframeVariables::RVIMiddleLevel),
    box(kRVI, "txtRVIOverSoldLevel", "RVI Over Sold Level", "lblRVIOverSoldLevel",
        &MainframeVariables::RVIOverSoldLevel),
    check(kRVI, "chkDrawRVIOnOff", "Draw RVI On Off", &MainframeVariables::DrawRVIOnOff),
    check(kRVI, "chkDrawRVIMovingAverageOnOff", "Draw RVI MA On Off",
          &MainframeVariables::DrawRVIMovingAverageOnOff, "Draw RVI Moving Average On Off"),
    check(kRVI, "chkDrawRVISpecialSmoothedOnOff", "Draw RVI Special Smoothed On Off",
          &MainframeVariables::DrawRVISpecialSmoothedOnOff),
    check(kRVI, "chkRVIStaticTradingSystemOnOff", "RVI Static Trading System On Off",
          &MainframeVariables::RVIStaticTradingSystemOnOff),

    check(kWR, "chkWilliamsROnOff", "WilliamsR On Off", &MainframeVariables::WilliamsRChartIndiactorOnOff),
    box(kWR, "txtWilliamsRTimeSpan", "WilliamsR Time span", "lblWilliamsRTimeSpan",
        &MainframeVariables::WilliamsRTimeSpan),
    box(kWR, "txtWilliamsOverSoldLevel", "WilliamsR over sold level", "lblWilliamsOverSoldLevel",
        &MainframeVariables::WilliamsOverSoldLevel),
    box(kWR, "txtWilliamsMiddleLevel", "Williams Middle Level", "lblWilliamsMiddleLevel",
        &MainframeVariables::WilliamsMiddleLevel),
    box(kWR, "txtWilliamsOverBoughtLevel", "WilliamsR over bought level", "lblWilliamsOverBoughtLevel",
        &MainframeVariables::WilliamsOverBoughtLevel),
    check(kWR, "chkDrawWilliamsProcentOnOff", "Draw Williams Procent On Off",
          &MainframeVariables::DrawWilliamsProcentOnOff),
    check(kWR, "chkDrawWilliamsProcentSpecialSmoothedOnOff", "Draw Williams Procent SS On Off",
          &MainframeVariables::DrawWilliamsProcentSpecialSmoothedOnOff,
          "Draw Williams Procent Special Smoothed On Off"),
    check(kWR, "chkWRPStaticTradingSystemOnOff", "WR% Static Trading System On Off (WR%-STS)",
          &MainframeVariables::WRPStaticTradingSystemOnOff),
    box(kWR, "txtWRSTSMAWFilterTimeSpan", "WR%-STS MAW filter time span", "Label7",
        &MainframeVariables::WRSTSMAWFilterTimeSpan,
        {.labelTip = "Williams R% Static Trading System Moving Average Weighted filter time span"}),

    // Indicators 2 b. The two SRSI level boxes cross over: the box beside "Over Sold" holds the
    // variable named over-bought, which carries the lower level, and the other way round.
    frame(kIndicatorsB, "fraSmoothRelativeStrenghIndex", kSRSI.frame),
    frame(kIndicatorsB, "fraWildersVolatilityIndex", kWVI.frame),
    frame(kIndicatorsB, "fraValueChart", kVC.frame),
    check(kSRSI, "chkSmoothedRelativeStrengthIndexOnOff", "Smoothed Relative Strength Index On Off",
          &MainframeVariables::SmoothedRelativeStrengthIndexOnOff),
    box(kSRSI, "txtSRSITimeSpan", "SRSI Time span", "Label42", &MainframeVariables::SRSITimeSpan),
    box(kSRSI, "txtSmoothRSOverSoldValue", "SRSI Over Sold Level", "Label57",
        &MainframeVariables::SRSIOverBoughtLevel),
    box(kSRSI, "txtSRSIMiddleLevel", "SRSI Middle Level", "lblSRSIMiddleLevel",
        &MainframeVariables::SRSIMiddleLevel),
    box(kSRSI, "txtSmoothRSOverBoughtValue", "SRSI Over Bought Level", "Label56",
        &MainframeVariables::SRSIOverSoldLevel),
    check(kSRSI, "chkSRSIStaticTradingSystemOnOff", "SRSI Static Trading System On Off",
          &MainframeVariables::SRSIStaticTradingSystemOnOff),
    box(kSRSI, "txtSRSISTSMAWFilterTimeSpan", "SRSI-STS MAW Filter time span", "Label31",
        &MainframeVariables::SRSISTSMAWFilterTimeSpan,
        {.labelTip =
             "Smooth Relative Strengh Index Static Trading System Moving Average Weighted Filter time span"}),

    check(kWVI, "chkWilderVolatilityOnOff", "Wilder Volatility Index On Off",
          &MainframeVariables::WilderVolatilityChartIndicatorOnOff),
    box(kWVI, "txtAverageTrueRangeTimeSpan", "WVI Average True Range time span", "Label3",
        &MainframeVariables::AverageTrueRangeTimeSpan),
    check(kWVI, "chkDrawTrueRange", "Draw True Range On Off", &MainframeVariables::DrawTrueRange),
    check(kWVI, "chkDrawAverageTrueRangeOnOff", "Draw Average True Range On Off",
          &MainframeVariables::DrawAverageTrueRangeOnOff),

    check(kVC, "chkValueChartOnOff", "ValueChartOnOff", &MainframeVariables::ValueChartChartIndicatorOnOff),
    box(kVC, "txtValueChartLongAlertLevel", "STD Long Alert Level", "Label51",
        &MainframeVariables::ValueChartLongAlertLevel,
        {.tip = "Standart Deviation Value", .flags = Disabled}),
    box(kVC, "txtValueChartShortAlertLevel", "STD Short Alert Level", "Label52",
        &MainframeVariables::ValueChartShortAlertLevel,
        {.tip = "Standart Deviation Value", .flags = Disabled}),
    // Names a chart screen; nothing reads it but the profile. It takes any text without a test.
    {.tab = kIndicatorsB,
     .frame = kVC.frame,
     .name = "cmbValueChartDisplayScreen",
     .kind = ControlKind::ComboBox,
     .label = "Value Chart Display Screen",
     .labelName = "lblValueChartDisplayScreen",
     .variable = &MainframeVariables::ValueChartDisplayScreen,
     .rule = Rule::Standard,
     .refresh = kTableOrder,
     .flags = Disabled | flag::LabelAbove | flag::ChangeOnly,
     .designText = "ScreenIndicator2",
     .entries = displayScreens},
    check(kVC, "chkVCStaticTradingSystemOnOff", "VC Static Trading System On Off",
          &MainframeVariables::VCStaticTradingSystemOnOff),

    // Indicators 2 c
    frame(kIndicatorsC, "fraWilliamsAccumulationDistribution", kWAD.frame),
    frame(kIndicatorsC, "frmTovrinscherOneDayStrenghWithVolume", kTODSWV.frame),
    check(kWAD, "chkWilliamsAccumulationDistributionOnOff", "WAD On Off",
          &MainframeVariables::WilliamsAccumulationDistributionChartIndicatorOnOff),
    box(kWAD, "txtWADMATriggerTimeSpan", "WAD Moving Average time span", "Label48",
        &MainframeVariables::WADMATriggerTimeSpan),
    check(kWAD, "chkWADStaticTradingSystemOnOff", "WAD Static Trading System On Off",
          &MainframeVariables::WADStaticTradingSystemOnOff),
    box(kWAD, "txtWADSTSMAWFilterTimeSpan", "WAD-STS MAW filter time span", "Label68",
        &MainframeVariables::WADSTSMAWFilterTimeSpan,
        {.labelTip =
             "Williams Accumulation Distribution Sttatic Trading System Moving Average Weighted filter time "
             "span"}),

    check(kTODSWV, "chkTovrinscherOneDayStrenghWithVolume", "TODSWV Chart On Off",
          &MainframeVariables::TovrinscherOneDayStrenghWithVolumeChartIndicatorOnOff),
    box(kTODSWV, "txtTODSWVUpperLevel", "TODSWV Upper level", "lblTODSWVUpperLevel",
        &MainframeVariables::TODSWVUpperLevel),
    box(kTODSWV, "txtTODSWVMiddleLevel", "TODSWV Middle level", "lblTODSWVMiddleLevel",
        &MainframeVariables::TODSWVMiddleLevel),
    box(kTODSWV, "txtTODSWVLowerLevel", "TODSWV Lower level", "lblTODSWVLowerLevel",
        &MainframeVariables::TODSWVLowerLevel),
    check(kTODSWV, "chkDrawTODSIWVOnOff", "Draw TODSIWV On Off", &MainframeVariables::DrawTODSIWVOnOff,
          "Draw TODSIWV On Off"),
    check(kTODSWV, "chkDrawTODSIWVSSOnOff", "Draw TODSIWV SS On Off", &MainframeVariables::DrawTODSIWVSSOnOff,
          "Draw TODSIWV Special Smoothed On Off"),
    check(kTODSWV, "chkTODSWVStaticTradingSystemtOnOff", "TODSWV Static Trading Systemt On Off",
          &MainframeVariables::TODSWVStaticTradingSystemtOnOff),

    // Indicators 2 d
    frame(kIndicatorsD, "frmDelta", kDelta.frame),
    frame(kIndicatorsD, "fraSelvan", kNPV.frame),
    frame(kIndicatorsD, "fraChandeMomentum", kCM.frame),
    check(kDelta, "chkDeltaOnOff", "Delta On Off", &MainframeVariables::DeltaOnOff,
          "% change to previouse data periode"),
    check(kDelta, "chkDeltaWMAOnOff", "Delta WMA On Off", &MainframeVariables::DeltaWMAOnOff),
    box(kDelta, "txtDeltaWMATimeSpan", "Delta WMA time span", "lblDeltaWMATimeSpan",
        &MainframeVariables::DeltaWMATimeSpan),
    check(kDelta, "chkDeltaWMASpecialSmoothedOnOff", "Delta WMA Special Smoothed On Off",
          &MainframeVariables::DeltaWMASpecialSmoothedOnOff),
    check(kDelta, "chkDeltaSTSOnOff", "Delta STS On Off", &MainframeVariables::DeltaSTSOnOff),

    check(kNPV, "chkSelvanOnOff", "NPV On Off", &MainframeVariables::SelvanChartIndicatorOnOff),
    box(kNPV, "txtMASelvanTimeSpan", "NVP Moving Average time span", "Label6",
        &MainframeVariables::MASelvanTimeSpan),
    check(kNPV, "chkDrawTovrinscheSelvanscheNettoLineOnOff", "Draw Tovrinsche Selvansche Net Line On Off",
          &MainframeVariables::DrawTovrinscheSelvanscheNettoLineOnOff,
          "Draw Tovrinsche Selvansche Net Line On Off"),
    check(kNPV, "chkDrawTovrinscheSelvanscheNettoLineSpecialSmoothedOnOff",
          "Draw Tovrinsche Selvansche Net Line SS On Off",
          &MainframeVariables::DrawTovrinscheSelvanscheNettoLineSpecialSmoothedOnOff,
          "Draw Tovrinsche Selvansche Net Line Special Smoothed On Off"),
    check(kNPV, "chkDrawUpVolatilityMAOnOff", "Draw Up Volatility MA On Off",
          &MainframeVariables::DrawUpVolatilityMAOnOff, "Draw Up Volatility Moving Average Weighted On Off"),
    check(kNPV, "chkDrawDownVolatilityMAOnOff", "Draw Down Volatility MA On Off",
          &MainframeVariables::DrawDownVolatilityMAOnOff,
          "Draw Down Volatility Moving Average Weighted On Off"),
    check(kNPV, "chkSelvanSTSOnOff", "Selvan STS On Off", &MainframeVariables::SelvanSTSOnOff),

    check(kCM, "chkChandeMomentumOnOff", "Chande Momentum On Off",
          &MainframeVariables::ChandeMomentumChartIndicatorOnOff),
    box(kCM, "txtChandeMomentumTimePerioden", "CM time span", "Label53",
        &MainframeVariables::ChandeMomentumTimePerioden),
    box(kCM, "txtChandeMomentumOverBoughtLevel", "CM Over bought level", "Label55",
        &MainframeVariables::ChandeMomentumOverBoughtLevel),
    box(kCM, "txtChandeMomentumMiddleLevel", "CM Middle level", "lblCMMiddleLevel",
        &MainframeVariables::ChandeMomentumMiddleLevel),
    box(kCM, "txtChandeMomentumOverSoldLevel", "CM Over sold level", "Label54",
        &MainframeVariables::ChandeMomentumOverSoldLevel),
    check(kCM, "chkDrawChandeMomentumOnOff", "Draw Chande Momentum On Off",
          &MainframeVariables::DrawChandeMomentumOnOff),
    check(kCM, "chkDrawChandeMomentumSpecialSmoothedOnOff", "Draw CM Special Smoothed On Off",
          &MainframeVariables::DrawChandeMomentumSpecialSmoothedOnOff,
          "Draw Chande Momentum Special Smoothed On Off"),
    check(kCM, "chkCMStaticTradingSystemOnOff", "CM Static Trading System On Off",
          &MainframeVariables::CMStaticTradingSystemOnOff),
};

// Unlike the Options and Setting Management specs, this one gives a refreshMessage; its apply
// button is cmdGoForOne.
constexpr DialogSpec kSpec{.form = "frmZZSettings2",
                           .caption = "Settings 2",
                           .tabs = kTabs,
                           .okButton = "cmdSettingsOK2",
                           .applyButton = "cmdGoForOne",
                           .saveButton = "cmdSaveSettings",
                           .rows = kRows,
                           .refreshMessage = "Setting 2 Controls Refresh"};

} // namespace

// Returns the same static spec on every call, so callers may keep the reference.
const settings::DialogSpec& frmZZSettings2::dialogSpec() {
    return kSpec;
}

// Delegates to the other constructor with the object programAnalysis() returns.
frmZZSettings2::frmZZSettings2() : frmZZSettings2(QuintaroAnalysis::programAnalysis()) {}

// No control is looked up and no handler is wired, so the window works only through its rows; the
// refresh shows the variables at once.
frmZZSettings2::frmZZSettings2(QuintaroAnalysis& mf) : SettingsWindow(kSpec, mf) {
    Setting2MainControl();
}

// Only forwards to refreshControls, redisplaying every row's variable.
void frmZZSettings2::Setting2MainControl() {
    refreshControls();
}
