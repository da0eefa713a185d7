#include "analysis/settings/frm_zz_settings2.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/settings/row_builders.h"

namespace {

using namespace settings;
using namespace settings::rows;
using flag::Disabled;

QStringList displayScreens() {
    return {"ScreenMain", "ScreenVolume", "ScreenIndicator", "ScreenIndicator2"};
}

constexpr const char* kChannelA = "Channel 2 a";
constexpr const char* kChannelB = "Channel 2 b";
constexpr const char* kDirectionA = "Direction Assistants 2 a";
constexpr const char* kDirectionB = "Direction Assistants 2 b";
constexpr const char* kIndicatorsA = "Indicators 2 a";
constexpr const char* kIndicatorsB = "Indicators 2 b";
constexpr const char* kIndicatorsC = "Indicators 2 c";
constexpr const char* kIndicatorsD = "Indicators 2 d";

constexpr const char* kTabs[] = {kChannelA,    kChannelB,    kDirectionA,  kDirectionB,  " .",
                                 kIndicatorsA, kIndicatorsB, kIndicatorsC, kIndicatorsD, "."};

constexpr Place kFFT{kChannelA, "Fast Fourier Transform Channel (FFTC)"};
constexpr Place kOTF{kChannelA, "Optimal Tracking Filter (OTF) "};
constexpr Place kKC{kChannelA, "Keltner Channel (KC)"};
constexpr Place kWC{kChannelB, "Weighted Channel (WC)"};
constexpr Place kGVI{kDirectionA, "Gap Variable Index (GVI)"};
constexpr Place kGUBI{kDirectionA, "Gap Up Binary Index (GUBI)"};
constexpr Place kRAVI{kDirectionB, "RAVI Indicator (RAVI)"};
constexpr Place kROE{kDirectionB, "Gann - Rule Of Eight (ROE) "};
constexpr Place kCV{kIndicatorsA, "Chaikin Volatility (CV)"};
constexpr Place kRVI{kIndicatorsA, "Relative Vigor Index (RVI)"};
constexpr Place kWR{kIndicatorsA, "Williams R% (WR%)"};
constexpr Place kSRSI{kIndicatorsB, "Smooth Relative Strengh Index (SRSI)"};
constexpr Place kWVI{kIndicatorsB, "Wilder's Volatility Index / True Range (WVI)"};
constexpr Place kVC{kIndicatorsB, "Value Chart (VC)"};
constexpr Place kWAD{kIndicatorsC, "Williams Accumulation Distribution (WAD)"};
constexpr Place kTODSWV{kIndicatorsC, "Tovrinscher One Day Strengh With Volume (TODSWV)"};
constexpr Place kDelta{kIndicatorsD, "Delta (D)"};
constexpr Place kNPV{kIndicatorsD, "Selvan %V (NPV)"};
constexpr Place kCM{kIndicatorsD, "Chande Momentum (CM)"};

constexpr const char* kDeviationTip = "Optimal Tracking Filter Standart Deviation Value";
constexpr const char* kGVIWMATip =
    "The GVI Up Gap WMA and GVI Dw Gap WMA are NOT drawn in relation to each "
    "other. Watch for peaks, which mean normaly the end of the previouse move.";

// A control of the second or third weighted-channel column: shown greyed, beside the first column.
constexpr uint16_t kGreyedBeside = Disabled | flag::BesidePrevious;

constexpr ControlRow kRows[] = {
    // Channel 2 a
    frame(kChannelA, "fraFFTChannel", kFFT.frame),
    frame(kChannelA, "fraOptimalTrackingFilter", kOTF.frame),
    frame(kChannelA, "fraKeltnerChannel", kKC.frame),
    check(kFFT, "chkFFTChannelOnOff", "FFT Channel On Off", "FFTChannelOnOff",
          "FFT Channel On Off Chart Indicator"),
    box(kFFT, "txtFFTFrequencyCutOffValue", "Frequency Cut Off Value", "Label28", "FFTFrequencyCutOffValue",
        {.tip = "higher number is bumbier, lower number is smoother",
         .labelTip = "How Much Of Spetrum Is Open or Filtered Away. Depend On Value Bumbier or Smooth"}),
    check(kFFT, "chkCycleFFTSummiertOnOff", "CycleFFTSummiertOnOff", "CycleFFTSummiertOnOff",
          "Summe All Waves In The Open Spectrum(Frequency Cut Off Value)", Disabled),
    box(kFFT, "txtFFTUpperChannelSTDValue", "FFT Upper Channel STD Value", "lblFFTUpperChannelSTDValue",
        "FFTUpperChannelSTDValue", {.tip = "Fast Fourier Transform Upper Channel Standart Deviation Value"}),
    box(kFFT, "txtFFTLowerChannelSTDValue", "FFT Lower Channel STD Value", "lblFFTLowerChannelSTDValue",
        "FFTLowerChannelSTDValue", {.tip = "Fast Fourier Transform Lower Channel Standart Deviation Value"}),
    check(kFFT, "chkDrawFFTUpperChannelLineOnOff", "Draw FFT Upper Channel Line On Off",
          "DrawFFTUpperChannelLineOnOff"),
    check(kFFT, "chkDrawFFTMiddleLineOnOff", "Draw FFT Middle Line On Off", "DrawFFTMiddleLineOnOff"),
    check(kFFT, "chkDrawFFTLowerChannelLineOnOff", "Draw FFT Lower Channel Line On Off",
          "DrawFFTLowerChannelLineOnOff"),

    check(kOTF, "chkOptimalTrackingFilterOnOff", "Optimal Tracking Filter On Off",
          "OptimalTrackingFilterChartIndicatorOnOff", "On Off Switch"),
    box(kOTF, "txtOTFUpperChannelStandartDeviation1", "OTF Upper Channel Standart Deviation 1",
        "lblOTFUpperChannelStandartDeviation1", "OTFUpperChannelStandartDeviation1", {.tip = kDeviationTip}),
    box(kOTF, "txtOTFUpperChannelStandartDeviation2", "OTF Upper Channel Standart Deviation 2",
        "lblOTFUpperChannelStandartDeviation2", "OTFUpperChannelStandartDeviation2", {.tip = kDeviationTip}),
    box(kOTF, "txtOTFLowerChannelStandartDeviation1", "OTF Lower Channel Standart Deviation 1",
        "lblOTFLowerChannelStandartDeviation1", "OTFLowerChannelStandartDeviation1", {.tip = kDeviationTip}),
    box(kOTF, "txtOTFLowerChannelStandartDeviation2", "OTF Lower Channel Standart Deviation 2",
        "lblOTFLowerChannelStandartDeviation2", "OTFLowerChannelStandartDeviation2", {.tip = kDeviationTip}),
    check(kOTF, "chkDrawOTFOnOff", "Draw Optimal Tracking Filter On Off", "DrawOTFOnOff"),
    check(kOTF, "chkDrawOTFUpperChannel1OnOff", "Draw OTF Upper Channel 1 On Off",
          "DrawOTFUpperChannel1OnOff"),
    check(kOTF, "chkDrawOTFUpperChannel2OnOff", "Draw OTF Upper Channel 2 On Off",
          "DrawOTFUpperChannel2OnOff"),
    check(kOTF, "chkDrawOTFLowerChannel1OnOff", "Draw OTF Lower Channel 1 On Off",
          "DrawOTFLowerChannel1OnOff"),
    check(kOTF, "chkDrawOTFLowerChannel2OnOff", "Draw OTF Lower Channel 2 On Off",
          "DrawOTFLowerChannel2OnOff"),
    check(kOTF, "chkOTFStaticTradingSystemOnOff", "OTF Static Trading System On Off",
          "OTFStaticTradingSystemOnOff"),
    box(kOTF, "txtOTFSTSMAWFilterTimeSpan", "OTF-STS MAW filter time span", "Label8",
        "OTFSTSMAWFilterTimeSpan", {.labelTip = "Optimal Tracking Moving Average Weighted Filter time span"}),
    check(kOTF, "chkOTFDynamicTradingSys1OnOff", "OTF Dynamic Trading System (OTF-DTS-1)",
          "OTFDynamicTradingSys1OnOff", "", Disabled),

    check(kKC, "chkKeltnerChannelOnOff", "Keltner Channel On Off", "KeltnerChannelOnOff"),
    box(kKC, "txtKeltnerMAWSpan", "Keltner Channel MA time span", "Label60", "KeltnerMAWSpan",
        {.labelTip = "Keltner Channel moving average time span"}),
    box(kKC, "txtKeltnerChannelSTD", "Keltner Channel STD", "Label61", "KeltnerChannelSTD",
        {.tip = "Keltner Channel Standart Deviation Value",
         .labelTip = "Keltner Channel standart deviation value"}),
    check(kKC, "chkDrawUpperKeltnerChannel", "Draw Upper Keltner Channel", "DrawUpperKeltnerChannel"),
    check(kKC, "chkDrawLowerKeltnerChannel", "Draw Lower Keltner Channel", "DrawLowerKeltnerChannel"),
    check(kKC, "chkKeltnerDifferencOscilatorOnOff", "Keltner Differenc Oscilator On Off",
          "KeltnerDifferencOscilatorOnOff"),
    check(kKC, "chkKCStaticTradingSystemOnOff", "KC Static Trading System On Off (KC-STS)",
          "KCStaticTradingSystemOnOff"),

    // Channel 2 b: three channel columns side by side, then one column of switches. Only the first
    // channel's column takes input.
    frame(kChannelB, "fraWeightedChannel", kWC.frame),
    check(kWC, "chkCeMAWChannel1ChartIndicatorOnOff", "Weighted Channel 1 On Off",
          "CeMAWChannel1ChartIndicatorOnOff"),
    check(kWC, "chkChannelWeightedOnOff2", "Weighted Channel 2 On Off", "ChannelWeightedOnOff2", "",
          Disabled | flag::BesidePrevious),
    check(kWC, "chkChannelWeightedOnOff3", "Weighted Channel 3 On Off", "ChannelWeightedOnOff3", "",
          Disabled | flag::BesidePrevious),
    box(kWC, "txtChTvpWghTimePeriode1", "Time span", "Label45", "CeMAWChannel1TimeSpan",
        {.tip = "Channel Time Periode"}),
    box(kWC, "txtChTvpWghTimePeriode2", "Time span", "Label46", "ChTvpWghTimePeriode2",
        {.tip = "Channel Time Periode", .flags = kGreyedBeside}),
    box(kWC, "txtChTvpWghTimePeriode3", "Time span", "Label47", "ChTvpWghTimePeriode3",
        {.tip = "Channel Time Periode", .flags = kGreyedBeside}),
    box(kWC, "txtCeChannelWMAUpperSTD1", "Upper Channel STD", "lblCeChannelWMA1STD", "CeChannelWMAUpperSTD1",
        {.labelTip = "Upper Channel Standart Deviation"}),
    box(kWC, "txtCh2TvpWghSDV", "Standart Deviation", "Label63", "Ch2TvpWghSDV",
        {.tip = "Standart Deviation Value", .flags = kGreyedBeside}),
    box(kWC, "txtCh3TvpWghSDV", "Standart Deviation", "Label64", "Ch3TvpWghSDV",
        {.tip = "Standart Deviation Value", .flags = kGreyedBeside}),
    box(kWC, "txtCeChannelWMALowerSTD1", "Lower Channel STD", "Label9", "CeChannelWMALowerSTD1",
        {.labelTip = "Lower Channel Standart Deviation"}),
    check(kWC, "chkDrawCeMAWUpperChannelOnOff", "Draw Ce MAW Upper Channel On Off",
          "DrawCeMAWUpperChannelOnOff", "Draw Ce Moving Average Weighted Upper Channel On Off"),
    check(kWC, "chkDrawCeMAWMiddleChannelOnOff", "Draw Ce MAW Middle Channel On Off",
          "DrawCeMAWMiddleChannelOnOff", "Draw Ce Moving Average Weighted Middle Channel On Off"),
    check(kWC, "chkDrawCeMAWLowerChannelOnOff", "Draw Ce MAW Lower Channel On Off",
          "DrawCeMAWLowerChannelOnOff", "Draw Ce Moving Average Weighted Lower Channel On Off"),
    check(kWC, "chkDrawCeMAWRiskIndicatorOnOff", "Draw Ce MAW Risk Indicator On Off",
          "DrawCeMAWRiskIndicatorOnOff", "Draw Ce Moving Average Weighted Risk Indicator On Off"),
    check(kWC, "chkCeMAWChannelStaticTradingSystemOnOff", "Ce MAW Channel STS On Off",
          "CeMAWChannelStaticTradingSystemOnOff", "Ce MAW Channel Static Trading System On Off"),

    // Direction Assistants 2 a
    frame(kDirectionA, "fraGapVariableIndex", kGVI.frame),
    frame(kDirectionA, "fraGapUpBinaryIndex", kGUBI.frame),
    check(kGVI, "chkGapIndicatorOnOff", "Gap Variable Index On Off", "GapVariableIndexChartIndicatorOnOff",
          "'Measures the gaps from the previouse CloseK to HighK or LowK of today"),
    box(kGVI, "txtGVIUpGapWMATimeSpan", "GVI Up Gap WMA time span", "lblGVIUpGapWMATimeSpan",
        "GVIUpGapWMATimeSpan"),
    box(kGVI, "txtGVIDwGapWMATimeSpan", "GVI Dw Gap WMA time span", "lblGVIDwGapWMATimeSpan",
        "GVIDwGapWMATimeSpan"),
    check(kGVI, "chkDrawGVIUpGap", "Draw GVI Up Gap", "DrawGVIUpGap"),
    check(kGVI, "chkDrawGVIDwGap", "Draw GVI Dw Gap", "DrawGVIDwGap"),
    check(kGVI, "chkDrawGVIUpGapWMA", "Draw GVI Up Gap WMA", "DrawGVIUpGapWMA", kGVIWMATip),
    check(kGVI, "chkDrawGVIDwGapWMA", "Draw GVI Dw Gap WMA", "DrawGVIDwGapWMA", kGVIWMATip),
    check(kGUBI, "chkGapUpBinaryIndexOnOff", "Gap Up Binary Index On Off",
          "GapUpBinaryIndexChartIndicatorOnOff", "Shows all complete isolated up gaps"),
    box(kGUBI, "txtGUBIGapFactor", "GUBI Gap Factor", "lblGapFactor", "GUBIGapFactor", {.flags = Disabled}),

    // Direction Assistants 2 b
    frame(kDirectionB, "fraRAVI", kRAVI.frame, "Trend intensity indicator"),
    frame(kDirectionB, "fraRuleOfEight", kROE.frame),
    check(kRAVI, "chkRAVIOnOff", "RAVI On Off", "RAVIChartIndicatorOnOff"),
    box(kRAVI, "txtRAVIShorterTimeSpan", "RAVI Moving Average Weighted 1", "Label58", "RAVIShorterTimeSpan",
        {.tip =
             "Enter the shorter Moving Average time span here; the program assums that the shorter MA time "
             "span is entered here"}),
    box(kRAVI, "txtRAVILongerTimeSpan", "RAVI Moving Average Weighted 2", "Label59", "RAVILongerTimeSpan",
        {.tip = "Enter the longer Moving Average time span here; the program assums that the longer MA time "
                "span "
                "is entered here"}),
    check(kRAVI, "chkDrawRAVIOnOff", "Draw RAVI On Off", "DrawRAVIOnOff"),
    check(kRAVI, "chkDrawShorterRAVIMovingAverageOnOff", "Draw Shorter RAVI MA On Off",
          "DrawShorterRAVIMovingAverageOnOff", "Draw Shorter RAVI Moving Average On Off"),
    check(kRAVI, "chkDrawLongerRAVIMovingAverageOnOff", "Draw Longer RAVI MA On Off",
          "DrawLongerRAVIMovingAverageOnOff", "Draw Longer RAVI Moving Average On Off"),
    check(kROE, "chkRuleOfEightOnOff", "Rule Of Eight On Off", "RuleOfEightOnOff"),
    box(kROE, "txtRuleOfEightTimePeriode", "Rule Of Eight time span", "Label29", "RuleOfEightTimePeriode",
        {.tip =
             "Enter a time span value, how much from today into the history the program shall look for highs "
             "and lows"}),

    // Indicators 2 a
    frame(kIndicatorsA, "fraChaikinVolatility", kCV.frame),
    frame(kIndicatorsA, "fraRelativeVigorIndex", kRVI.frame),
    frame(kIndicatorsA, "fraWilliamsR", kWR.frame),
    check(kCV, "chkChaikinVolatilityOnOff", "Chaikin Volatility On Off", "ChaikinVolatilityOnOff"),
    box(kCV, "txtCVMovingAverage", "Chaikin Volatility Moving Average",
        "lblChaikinVolatilityMovingAverageTimeSpan", "CVMovingAverage",
        {.labelTip = "Chaikin Volatility Moving Average Time Span"}),
    box(kCV, "txtCVRateOfChange", "Chaikin Volatility Rate Of Change",
        "lblChaikinVolatilityRateOfChangeTimeSpan", "CVRateOfChange",
        {.labelTip = "Chaikin Volatility Rate Of Change Time Span"}),
    check(kCV, "chkDrawChaikinVolatilityOnOff", "Draw Chaikin Volatility On Off",
          "DrawChaikinVolatilityOnOff"),
    check(kCV, "chkDrawChaikinVolatilitySpecialSmoothedOnOff", "Draw Chaikin Volatility SS On Off",
          "DrawChaikinVolatilitySpecialSmoothedOnOff", "Draw Chaikin Volatility Special Smoothed On Off"),

    check(kRVI, "chkRelativeVigorIndexOnOff", "Relative Vigor Index On Off", "RelativeVigorIndexOnOff"),
    box(kRVI, "txtRVITimeSpan", "RVI time span", "Label39", "RVITimeSpan"),
    box(kRVI, "txtRVIOverBoughtLevel", "RVI Over Bought Level", "lblRVIOverBoughtLevel",
        "RVIOverBoughtLevel"),
    box(kRVI, "txtRVIMiddleLevel", "RVI Middle Level", "lblRVIMiddleLevel", "RVIMiddleLevel"),
    box(kRVI, "txtRVIOverSoldLevel", "RVI Over Sold Level", "lblRVIOverSoldLevel", "RVIOverSoldLevel"),
    check(kRVI, "chkDrawRVIOnOff", "Draw RVI On Off", "DrawRVIOnOff"),
    check(kRVI, "chkDrawRVIMovingAverageOnOff", "Draw RVI MA On Off", "DrawRVIMovingAverageOnOff",
          "Draw RVI Moving Average On Off"),
    check(kRVI, "chkDrawRVISpecialSmoothedOnOff", "Draw RVI Special Smoothed On Off",
          "DrawRVISpecialSmoothedOnOff"),
    check(kRVI, "chkRVIStaticTradingSystemOnOff", "RVI Static Trading System On Off",
          "RVIStaticTradingSystemOnOff"),

    check(kWR, "chkWilliamsROnOff", "WilliamsR On Off", "WilliamsRChartIndiactorOnOff"),
    box(kWR, "txtWilliamsRTimeSpan", "WilliamsR Time span", "lblWilliamsRTimeSpan", "WilliamsRTimeSpan"),
    box(kWR, "txtWilliamsOverSoldLevel", "WilliamsR over sold level", "lblWilliamsOverSoldLevel",
        "WilliamsOverSoldLevel"),
    box(kWR, "txtWilliamsMiddleLevel", "Williams Middle Level", "lblWilliamsMiddleLevel",
        "WilliamsMiddleLevel"),
    box(kWR, "txtWilliamsOverBoughtLevel", "WilliamsR over bought level", "lblWilliamsOverBoughtLevel",
        "WilliamsOverBoughtLevel"),
    check(kWR, "chkDrawWilliamsProcentOnOff", "Draw Williams Procent On Off", "DrawWilliamsProcentOnOff"),
    check(kWR, "chkDrawWilliamsProcentSpecialSmoothedOnOff", "Draw Williams Procent SS On Off",
          "DrawWilliamsProcentSpecialSmoothedOnOff", "Draw Williams Procent Special Smoothed On Off"),
    check(kWR, "chkWRPStaticTradingSystemOnOff", "WR% Static Trading System On Off (WR%-STS)",
          "WRPStaticTradingSystemOnOff"),
    box(kWR, "txtWRSTSMAWFilterTimeSpan", "WR%-STS MAW filter time span", "Label7", "WRSTSMAWFilterTimeSpan",
        {.labelTip = "Williams R% Static Trading System Moving Average Weighted filter time span"}),

    // Indicators 2 b. The two SRSI level boxes cross over: the box beside "Over Sold" holds the
    // variable named over-bought, which carries the lower level, and the other way round.
    frame(kIndicatorsB, "fraSmoothRelativeStrenghIndex", kSRSI.frame),
    frame(kIndicatorsB, "fraWildersVolatilityIndex", kWVI.frame),
    frame(kIndicatorsB, "fraValueChart", kVC.frame),
    check(kSRSI, "chkSmoothedRelativeStrengthIndexOnOff", "Smoothed Relative Strength Index On Off",
          "SmoothedRelativeStrengthIndexOnOff"),
    box(kSRSI, "txtSRSITimeSpan", "SRSI Time span", "Label42", "SRSITimeSpan"),
    box(kSRSI, "txtSmoothRSOverSoldValue", "SRSI Over Sold Level", "Label57", "SRSIOverBoughtLevel"),
    box(kSRSI, "txtSRSIMiddleLevel", "SRSI Middle Level", "lblSRSIMiddleLevel", "SRSIMiddleLevel"),
    box(kSRSI, "txtSmoothRSOverBoughtValue", "SRSI Over Bought Level", "Label56", "SRSIOverSoldLevel"),
    check(kSRSI, "chkSRSIStaticTradingSystemOnOff", "SRSI Static Trading System On Off",
          "SRSIStaticTradingSystemOnOff"),
    box(kSRSI, "txtSRSISTSMAWFilterTimeSpan", "SRSI-STS MAW Filter time span", "Label31",
        "SRSISTSMAWFilterTimeSpan",
        {.labelTip =
             "Smooth Relative Strengh Index Static Trading System Moving Average Weighted Filter time span"}),

    check(kWVI, "chkWilderVolatilityOnOff", "Wilder Volatility Index On Off",
          "WilderVolatilityChartIndicatorOnOff"),
    box(kWVI, "txtAverageTrueRangeTimeSpan", "WVI Average True Range time span", "Label3",
        "AverageTrueRangeTimeSpan"),
    check(kWVI, "chkDrawTrueRange", "Draw True Range On Off", "DrawTrueRange"),
    check(kWVI, "chkDrawAverageTrueRangeOnOff", "Draw Average True Range On Off",
          "DrawAverageTrueRangeOnOff"),

    check(kVC, "chkValueChartOnOff", "ValueChartOnOff", "ValueChartChartIndicatorOnOff"),
    box(kVC, "txtValueChartLongAlertLevel", "STD Long Alert Level", "Label51", "ValueChartLongAlertLevel",
        {.tip = "Standart Deviation Value", .flags = Disabled}),
    box(kVC, "txtValueChartShortAlertLevel", "STD Short Alert Level", "Label52", "ValueChartShortAlertLevel",
        {.tip = "Standart Deviation Value", .flags = Disabled}),
    // Names a chart screen; nothing reads it but the profile. It takes any text without a test.
    {.tab = kIndicatorsB,
     .frame = kVC.frame,
     .name = "cmbValueChartDisplayScreen",
     .kind = ControlKind::ComboBox,
     .label = "Value Chart Display Screen",
     .labelName = "lblValueChartDisplayScreen",
     .variable = "ValueChartDisplayScreen",
     .rule = Rule::Standard,
     .refresh = kTableOrder,
     .flags = Disabled | flag::LabelAbove | flag::ChangeOnly,
     .designText = "ScreenIndicator2",
     .entries = displayScreens},
    check(kVC, "chkVCStaticTradingSystemOnOff", "VC Static Trading System On Off",
          "VCStaticTradingSystemOnOff"),

    // Indicators 2 c
    frame(kIndicatorsC, "fraWilliamsAccumulationDistribution", kWAD.frame),
    frame(kIndicatorsC, "frmTovrinscherOneDayStrenghWithVolume", kTODSWV.frame),
    check(kWAD, "chkWilliamsAccumulationDistributionOnOff", "WAD On Off",
          "WilliamsAccumulationDistributionChartIndicatorOnOff"),
    box(kWAD, "txtWADMATriggerTimeSpan", "WAD Moving Average time span", "Label48", "WADMATriggerTimeSpan"),
    check(kWAD, "chkWADStaticTradingSystemOnOff", "WAD Static Trading System On Off",
          "WADStaticTradingSystemOnOff"),
    box(kWAD, "txtWADSTSMAWFilterTimeSpan", "WAD-STS MAW filter time span", "Label68",
        "WADSTSMAWFilterTimeSpan",
        {.labelTip =
             "Williams Accumulation Distribution Sttatic Trading System Moving Average Weighted filter time "
             "span"}),

    check(kTODSWV, "chkTovrinscherOneDayStrenghWithVolume", "TODSWV Chart On Off",
          "TovrinscherOneDayStrenghWithVolumeChartIndicatorOnOff"),
    box(kTODSWV, "txtTODSWVUpperLevel", "TODSWV Upper level", "lblTODSWVUpperLevel", "TODSWVUpperLevel"),
    box(kTODSWV, "txtTODSWVMiddleLevel", "TODSWV Middle level", "lblTODSWVMiddleLevel", "TODSWVMiddleLevel"),
    box(kTODSWV, "txtTODSWVLowerLevel", "TODSWV Lower level", "lblTODSWVLowerLevel", "TODSWVLowerLevel"),
    check(kTODSWV, "chkDrawTODSIWVOnOff", "Draw TODSIWV On Off", "DrawTODSIWVOnOff", "Draw TODSIWV On Off"),
    check(kTODSWV, "chkDrawTODSIWVSSOnOff", "Draw TODSIWV SS On Off", "DrawTODSIWVSSOnOff",
          "Draw TODSIWV Special Smoothed On Off"),
    check(kTODSWV, "chkTODSWVStaticTradingSystemtOnOff", "TODSWV Static Trading Systemt On Off",
          "TODSWVStaticTradingSystemtOnOff"),

    // Indicators 2 d
    frame(kIndicatorsD, "frmDelta", kDelta.frame),
    frame(kIndicatorsD, "fraSelvan", kNPV.frame),
    frame(kIndicatorsD, "fraChandeMomentum", kCM.frame),
    check(kDelta, "chkDeltaOnOff", "Delta On Off", "DeltaOnOff", "% change to previouse data periode"),
    check(kDelta, "chkDeltaWMAOnOff", "Delta WMA On Off", "DeltaWMAOnOff"),
    box(kDelta, "txtDeltaWMATimeSpan", "Delta WMA time span", "lblDeltaWMATimeSpan", "DeltaWMATimeSpan"),
    check(kDelta, "chkDeltaWMASpecialSmoothedOnOff", "Delta WMA Special Smoothed On Off",
          "DeltaWMASpecialSmoothedOnOff"),
    check(kDelta, "chkDeltaSTSOnOff", "Delta STS On Off", "DeltaSTSOnOff"),

    check(kNPV, "chkSelvanOnOff", "NPV On Off", "SelvanChartIndicatorOnOff"),
    box(kNPV, "txtMASelvanTimeSpan", "NVP Moving Average time span", "Label6", "MASelvanTimeSpan"),
    check(kNPV, "chkDrawTovrinscheSelvanscheNettoLineOnOff", "Draw Tovrinsche Selvansche Net Line On Off",
          "DrawTovrinscheSelvanscheNettoLineOnOff", "Draw Tovrinsche Selvansche Net Line On Off"),
    check(kNPV, "chkDrawTovrinscheSelvanscheNettoLineSpecialSmoothedOnOff",
          "Draw Tovrinsche Selvansche Net Line SS On Off",
          "DrawTovrinscheSelvanscheNettoLineSpecialSmoothedOnOff",
          "Draw Tovrinsche Selvansche Net Line Special Smoothed On Off"),
    check(kNPV, "chkDrawUpVolatilityMAOnOff", "Draw Up Volatility MA On Off", "DrawUpVolatilityMAOnOff",
          "Draw Up Volatility Moving Average Weighted On Off"),
    check(kNPV, "chkDrawDownVolatilityMAOnOff", "Draw Down Volatility MA On Off", "DrawDownVolatilityMAOnOff",
          "Draw Down Volatility Moving Average Weighted On Off"),
    check(kNPV, "chkSelvanSTSOnOff", "Selvan STS On Off", "SelvanSTSOnOff"),

    check(kCM, "chkChandeMomentumOnOff", "Chande Momentum On Off", "ChandeMomentumChartIndicatorOnOff"),
    box(kCM, "txtChandeMomentumTimePerioden", "CM time span", "Label53", "ChandeMomentumTimePerioden"),
    box(kCM, "txtChandeMomentumOverBoughtLevel", "CM Over bought level", "Label55",
        "ChandeMomentumOverBoughtLevel"),
    box(kCM, "txtChandeMomentumMiddleLevel", "CM Middle level", "lblCMMiddleLevel",
        "ChandeMomentumMiddleLevel"),
    box(kCM, "txtChandeMomentumOverSoldLevel", "CM Over sold level", "Label54",
        "ChandeMomentumOverSoldLevel"),
    check(kCM, "chkDrawChandeMomentumOnOff", "Draw Chande Momentum On Off", "DrawChandeMomentumOnOff"),
    check(kCM, "chkDrawChandeMomentumSpecialSmoothedOnOff", "Draw CM Special Smoothed On Off",
          "DrawChandeMomentumSpecialSmoothedOnOff", "Draw Chande Momentum Special Smoothed On Off"),
    check(kCM, "chkCMStaticTradingSystemOnOff", "CM Static Trading System On Off",
          "CMStaticTradingSystemOnOff"),
};

constexpr DialogSpec kSpec{.form = "frmZZSettings2",
                           .caption = "Settings 2",
                           .tabs = kTabs,
                           .okButton = "cmdSettingsOK2",
                           .applyButton = "cmdGoForOne",
                           .saveButton = "cmdSaveSettings",
                           .rows = kRows,
                           .refreshMessage = "Setting 2 Controls Refresh"};

} // namespace

const settings::DialogSpec& frmZZSettings2::dialogSpec() {
    return kSpec;
}

frmZZSettings2::frmZZSettings2() : frmZZSettings2(QuintaroAnalysis::programAnalysis()) {}

frmZZSettings2::frmZZSettings2(QuintaroAnalysis& mf) : SettingsWindow(kSpec, mf) {
    Setting2MainControl();
}

void frmZZSettings2::Setting2MainControl() {
    refreshControls();
}
