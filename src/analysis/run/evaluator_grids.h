#pragma once
// The signal evaluator's data: the grids into which the analysis runs write their result rows, the
// walk-forward logs, the daily analysis and the continuous trading log, the result filter's grid,
// the walk-forward account curves and the daily analysis's read-outs. The evaluator window and the
// filter window show them; the runs write them whether or not a window shows them.
#include "platform/flex_grid.h"
#include "platform/picture_box.h"
#include <QFontMetrics>
#include <QString>
#include <optional>
#include <vector>

struct DailyAnalysisDisplay {
    QString CurrentPeriodesInTrade;
    QString NumberOfOpenLongBuySignal;
    QString NumberOfCloseLongSellSignal;
    QString SumOfOLBSAndCLSS;
    QString OpenLongBuySignalConflictRate;
    QString OpenLongBuySignalPowerRate;
};

struct EvaluatorGrids {
    FlexGrid MSFGSignalEvaluator;
    FlexGrid MSFGPool;
    FlexGrid MSFGDailyAnalysis;
    FlexGrid MSFGDailySelection;
    FlexGrid MSFGHistoricDailyAnalysis;
    FlexGrid MSFGRWFTLog;
    FlexGrid MSFGRWFTSavingAccount;
    FlexGrid MSFGRWFTStatistic;
    FlexGrid MSFGContinouseTradingLog;
    FlexGrid MSFGTradeLog;
    FlexGrid MSFGGenerelStatistic;
    // The walk-forward account curves, drawn below the trade log.
    PictureBox ScreenGainLossInProcentRWFT{640, 160};
    DailyAnalysisDisplay dailyAnalysisDisplay;
    // The font of the evaluator window that loaded the data: the header routines size the columns
    // in it (none without a window).
    std::optional<QFontMetrics> headerMetrics;
    // The column widths of each header definition in a font, measured once: the daily analysis's
    // header is written again for every analysed file.
    struct HeaderWidths {
        QFontMetrics metrics;
        QString definition;
        std::vector<int> widths;
    };
    std::vector<HeaderWidths> headerWidths;
    // The row-0 texts of each header definition and the status texts of each header step, made
    // once for the same reason.
    struct HeaderTexts {
        QString definition;
        std::vector<QString> texts;
    };
    std::vector<HeaderTexts> headerTexts;
    struct HeaderStepTexts {
        QString step, started, completed;
    };
    std::vector<HeaderStepTexts> headerStepTexts;
};
