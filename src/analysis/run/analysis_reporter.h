#pragma once
// What the analysis object tells whoever shows it. A run calls these at the moments the windows
// used to be written to directly; the defaults do what a headless run needs (nothing, or the
// platform's beep), and the analysis window implements them to show the object.
#include <QString>
#include <QUtf8StringView>
#include <cstdint>

class CountText;
class QuintaroAnalysis;

// The value labels of the chart screens that the indicator steps write.
enum class ValueLabel : uint8_t {
    IndicatorValue1,
    IndicatorValue2,
    IndicatorValue3,
    IndicatorValue4,
    IndicatorValue5,
    Screen3Label1,
    Screen3Label2,
    Count
};

class AnalysisReporter {
public:
    virtual ~AnalysisReporter();

    // ---- the analysis window ----
    // The status line. A window lets its pending events run first, so it stays responsive and
    // repaints during long runs.
    virtual void statusMessage(const QString& text);
    // A status text of a day or record loop, as its parts: the default forms it and shows it as
    // statusMessage does; a reporter that shows only some of the texts forms only those.
    virtual void countedStatusMessage(const CountText& text);
    // A status text written in the code (it lives as long as the program), as it stands: the default
    // forms it as statusMessage's.
    virtual void literalStatusMessage(QUtf8StringView text);
    // Two texts written in the code, the second following the first at once, with no work between
    // that a repaint could show: the default shows each as literalStatusMessage does, in turn; a
    // window that shows only the newest text lets only those that read every text see the first.
    virtual void passingStatusMessage(QUtf8StringView passing, QUtf8StringView text);
    // The warning beep.
    virtual void beep();
    // A value label's text or visibility changed (the texts are the object's valueLabels).
    virtual void valueLabelChanged(ValueLabel label);
    // The fixed start-up state was given to the object: the view takes its own (buttons, tabs).
    virtual void fixedDefaultsApplied();
    // Settings changed all at once (a profile load): the whole view is repainted.
    virtual void refreshView();
    // The run's caption (the object's caption) changed.
    virtual void captionChanged(const QString& caption);
    // The ticker box's text is selected from selStart on, selLength characters.
    virtual void tickerTextSelected(int selStart, int selLength);
    // The chart date scroll bars' maximum and large change (the object's chartScroll).
    virtual void chartScrollChanged(int maximum, int pageStep);
    // Makes line `row` of the quick view list the current one; false when the list does not hold it.
    virtual bool selectQuickViewLine(int row);
    // The quick view list is to show bars 1..last of the working set with the number pattern.
    virtual void quickViewListFilled(int last, const QString& format);

    // ---- the signal evaluator ----
    // The evaluator's data is used while it is not loaded: a window loads its evaluator window,
    // whose load gives the grids their headers (loadEvaluatorGrids). Without a window the object
    // loads the data itself.
    virtual void evaluatorNeeded(QuintaroAnalysis& analysis);
    // The evaluator's status label; a window lets its events run afterwards.
    virtual void evaluatorMessage(const QString& text);
    // An evaluator text of a row loop, as its parts: the default forms it and shows it as
    // evaluatorMessage does; a window that shows only some of the texts forms only those.
    virtual void countedEvaluatorMessage(const CountText& text);
    // The evaluator's progress bar, 0 to 100.
    virtual void evaluatorProgress(int percent);
    // The "Rank (c)" button is enabled (true) or disabled while the ranks are rewritten.
    virtual void rankCommandEnabled(bool enabled);
    // The daily analysis's read-outs changed (the object's dailyAnalysisDisplay).
    virtual void dailyAnalysisDisplayChanged();

    // ---- commands that other windows pass on ----
    // The ticker box gets `ticker` (the analysis window is shown).
    virtual void enterTicker(const QString& ticker);
    // "GO ... for one" for the ticker box's ticker. False: nothing shows a ticker box (the caller
    // runs the object's TickerName itself).
    virtual bool goForOne();

    // ---- the focus list that "GO ... for all" watches ----
    // Clears the focus list's stop request (before and after a batch).
    virtual void clearBatchStop();
    // True once the focus list's "Stop Process" was pressed.
    virtual bool batchStopRequested();
    // Exports the focus list (after a batch, when the settings ask for it).
    virtual void exportFocusList();

    // ---- "GO ... for all" ----
    // File `file` of `count` (counted from 1), named `fileName`, is analysed now.
    virtual void batchProgress(int file, int count, const QString& fileName);
    // The batch ended after `analysed` of `count` files, stopped by the user or through; `skipped`
    // of the files it went through were left out or not loaded.
    virtual void batchFinished(int analysed, int count, bool stopped, int skipped);

    // ---- the walk-forward day loop ----
    // Day `day` of `count` (counted from 1), the date `date`, is analysed now.
    virtual void walkForwardProgress(int day, int count, double date);
    // The loop ended after `ran` of `count` days, stopped by the user or through.
    virtual void walkForwardFinished(int ran, int count, bool stopped);
};
