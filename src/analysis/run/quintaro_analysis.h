#pragma once
// The analysis object: everything one analysis run reads and writes, apart from any window. It
// holds the settings variables (mainframe_variables.def), the run data with the signal arrays, the
// price sets, the four chart screens as picture boxes, the value labels' texts, the listed price
// files, the signal evaluator's data, the walk-forward state, and the services every step shares:
// the status line, the file and dialog services and the series routines. Indicator families, chart
// steps, the evaluation, the filters, the main control chain and the profile store are free
// functions that take it by reference.
//
// It reports through an AnalysisReporter: without one it runs headless (tests, benchmarks); the
// analysis window sets itself as the reporter and shows the object's screens, labels and grids.
#include "analysis/run/analysis_reporter.h"
#include "analysis/run/analysis_workspace.h"
#include "analysis/run/evaluator_grids.h"
#include "analysis/run/mainframe_variables.h"
#include "analysis/run/price_sets.h"
#include "analysis/run/run_data.h"
#include "analysis/run/value_text.h"
#include "analysis/run/walk_forward_data.h"
#include "common/common_dialog.h"
#include "platform/file_list_box.h"
#include "platform/picture_box.h"
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class CentralCalculation;
class CountText;

namespace mainframe {

// One series drawn as a connected line by the series painter: for every period x from drawFrom to
// drawTo the segment from period x - 1 to period x, in QBColor colorNumber, on a screen whose scale
// width is scaleWidth periods and whose scale height comes from the extremes of scaleSeries over
// scaleFrom..scaleTo with the two free spaces (percent).
struct SeriesLineDrawing {
    PictureBox* screen = nullptr;
    double scaleWidth = 0;
    std::span<const double> scaleSeries;
    double topFreeSpace = 0;
    double lowFreeSpace = 0;
    double scaleFrom = 0;
    double scaleTo = 0;
    double drawFrom = 0;
    double drawTo = 0;
    std::span<const double> series;
    int16_t colorNumber = 0;
};

} // namespace mainframe

// A label's text and whether it is shown.
struct LabelText {
    QString text;
    bool visible = false;
};

class QuintaroAnalysis : public mainframe::MainframeVariables,
                         public mainframe::RunData,
                         public mainframe::PriceWorkingSet,
                         public mainframe::PriceBufferSet {
public:
    QuintaroAnalysis();
    virtual ~QuintaroAnalysis();
    QuintaroAnalysis(const QuintaroAnalysis&) = delete;
    QuintaroAnalysis& operator=(const QuintaroAnalysis&) = delete;

    // ---- the program's analysis object ----
    // The object the program's windows show: the windows that load on their own (the evaluator,
    // the settings windows) reach it here. The program's wiring sets the access (the analysis
    // window, loaded when needed); a program that asks for the object unwired stops with a fatal
    // error. `loaded` answers the object when it exists and null otherwise, without making one.
    using ProgramAnalysisAccess = QuintaroAnalysis& (*)();
    using LoadedProgramAnalysis = QuintaroAnalysis* (*)();
    static void setProgramAnalysisAccess(ProgramAnalysisAccess access, LoadedProgramAnalysis loaded);
    static QuintaroAnalysis& programAnalysis();
    // True when `analysis` is the program's analysis object (none is made to answer).
    static bool isProgramAnalysis(const QuintaroAnalysis& analysis);
    // Expires when the object is destroyed (a window that shows it may outlive it).
    std::weak_ptr<const void> lifetime() const { return lifetime_; }

    // ---- reporting ----
    // nullptr: headless.
    void setReporter(AnalysisReporter* reporter) { reporter_ = reporter; }
    AnalysisReporter& reporter() { return reporter_ ? *reporter_ : headless_; }

    // ---- calculation services ----
    // The price-file loader, the division helper and the other calculation services a run uses,
    // with their numbered log: the object's own, made on first use, unless the object shares the
    // program's (the analysis window does, so that the calculation log window shows what its runs
    // log).
    CentralCalculation& calculation();
    void shareProgramCalculation();

    // ---- status line and small services ----
    // The status line (through the reporter).
    void Message(const QString& MessageString);
    // A status text of a day or record loop: formed only when the reporter reads it (a run without
    // a reporter forms none).
    void Message(const CountText& text) {
        if (reporter_) reporter_->countedStatusMessage(text);
    }
    // A text written in the code: handed over as it stands, formed as a string only for a reporter
    // that reads every text.
    template <std::size_t N> void Message(const char (&text)[N]) { literalMessage(QUtf8StringView(text)); }
    // Two texts written in the code, the second following the first at once: only a reporter that
    // reads every text sees the first. One call to the reporter for both.
    template <std::size_t N, std::size_t M>
    void PassingMessage(const char (&passing)[N], const char (&text)[M]) {
        if (reporter_) reporter_->passingStatusMessage(QUtf8StringView(passing), QUtf8StringView(text));
    }
    void beep() { reporter().beep(); }
    // Appends one CR LF line; a failure is reported on the status line with a beep.
    void FileOpenForAppend(const QString& DrivePathFileNameToOpenForAppend, const QString& RefAppendString);
    // Open (1) or save (2) dialog; any other mode shows nothing. A cancel with CancelError set, or a
    // failure, shows RefErrorMessage on the status line with a beep and leaves GetFileName as it was.
    void CommonDialogMainControl(CommonDialog& RefdlgName, bool RefCancelErrorTrueFalse,
                                 const QString& RefErrorMessage, const QString& RefDialogTitle,
                                 const QString& RefInitDir, const QString& RefFilter, int RefHowToShowForm,
                                 QString& GetFileName);
    // Selects the ticker box's text (selStart, selLength) between its two status texts.
    void SelectAllTextInTextBox(int selStart, int selLength);
    // Every setting back to its default (start-up and the menu "Default Settings").
    void DefaultValuesVariableCalculation();
    // The fixed start-up state: run values, the trading game's state, the caption and the first
    // value label hidden; then the view's own (the reporter's fixedDefaultsApplied).
    void DefaultValuesFixQuintaroCalculation();

    // The run's caption (the window shows it as its title).
    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);

    // The chart date scroll bars' range: maximum and large change.
    struct ChartScroll {
        int maximum = 0;
        int pageStep = 0;
    };
    const ChartScroll& chartScroll() const { return chartScroll_; }
    void setChartScroll(int maximum, int pageStep);

    // ---- value labels ----
    // The label's text (a text handed over as its parts is formed now) and visibility.
    const LabelText& valueLabel(ValueLabel label) const;
    // Whether the label's text has exactly these characters; a text handed over as its parts is
    // compared part by part, not formed.
    bool valueLabelReads(ValueLabel label, QStringView text) const;
    bool valueLabelVisible(ValueLabel label) const {
        return valueLabels_[static_cast<size_t>(label)].visible;
    }
    // Shows the label with `text`.
    void showValueLabel(ValueLabel label, const QString& text);
    // The same with a text formed only when the label is shown or read.
    void showValueLabel(ValueLabel label, const ValueText& text);
    // The same, the text of `parts` (as ValueText takes them) made in the label's own place: a label
    // written by every trading system is not made and then copied.
    template <class... Parts> void showValueLabelOf(ValueLabel label, const Parts&... parts) {
        pendingLabels_[static_cast<size_t>(label)].emplace(parts...);
        pendingValueLabelShown(label);
    }
    void setValueLabelVisible(ValueLabel label, bool visible);

    // ---- shared series routines (numeric kernels in series_routines.h) ----
    void HighestLowestValueSearch(double& Value, double& Index, double From, double To,
                                  std::span<const double> Array, int16_t SearchSwitch);
    void StandartDeviation(double From, double To, std::span<const double> A, std::span<const double> B,
                           double& Result, double Factor);
    void MovingAverageWeightedCalculation(double TimeSpan, std::span<double> Out, std::span<const double> In,
                                          int16_t DrawOnOff, PictureBox& Screen);
    void RateOfChangeCalculation(int16_t OnOff, double TimeSpan, double From, double To,
                                 std::span<double> Out, std::span<const double> In, int16_t DrawOnOff);
    void MovingAverageSimple(double TimeSpan, double LastIndex, std::span<double> Out,
                             std::span<const double> In, double Factor);
    // The same for a caller that reads Out only up to LastIndex: Out keeps what it held above it.
    void MovingAverageSimpleDays(double TimeSpan, double LastIndex, std::span<double> Out,
                                 std::span<const double> In, double Factor);
    void ExponetionellerMovingAverage(int16_t OnOff, std::span<const double> In, double TimeSpan,
                                      std::span<double> Out, double Unused = 0);
    void DifferenceInProcentArray(std::span<double> Out, std::span<const double> Q,
                                  std::span<const double> R);
    void SmoothFunctionCalculation(double From, double To, std::span<const double> In, std::span<double> Out,
                                   double OnOff);
    // The status texts of a weighted average (undrawn) and of a smoothing that went through, alone:
    // for a caller that takes the series made by the same call earlier instead of making it again.
    void MovingAverageWeightedTexts();
    void SmoothFunctionTexts();
    void RateOfChangeTexts(); // undrawn
    void RandomValueInRange(double High, double Low, int Decimals, double& Value);
    void PricesInProcentCalculation();

    // Procedures without statements that callers step through.
    void EmptyProcedure() {}
    void ModelResultHook(double, const QString&) {}
    void EmptyThreeArgumentHook(double, const QString&, const QString&) {}

    // The series painter that draws the shared averages on the screens. Empty until the chart
    // joins it (connectSeriesPainter): then nothing is drawn.
    std::function<void(const mainframe::SeriesLineDrawing&)> seriesLinePainter;

    // ---- chart screens ----
    PictureBox ScreenMain{1016, 286};
    PictureBox ScreenVolume{1016, 81};
    PictureBox ScreenIndicator{1016, 81};
    PictureBox ScreenIndicator2{1016, 81};

    // The listed price files ("GO ... for all" walks them).
    FileListBox fileListerBox;
    // Its default extension "csv" is added to a name chosen in the save dialog without one.
    CommonDialog dlgCommonDialog1;

    // ---- signal evaluator ----
    // The evaluator's data; nullptr while the evaluator is not loaded (evaluation::evaluatorOf
    // loads it on first use).
    EvaluatorGrids* evaluatorData() { return evaluator_.get(); }
    // The evaluator's load: fresh grids, read-outs and curves (the caller writes the headers).
    EvaluatorGrids& loadEvaluatorData();
    // Shares the loaded data (an evaluator window keeps the grids its views show).
    std::shared_ptr<EvaluatorGrids> evaluatorHandle() const { return evaluator_; }
    // The evaluator that loaded `data` was unloaded: the next use loads the evaluator again. A run in
    // progress may still be writing its grids: they live until the run has returned.
    void unloadEvaluator(const EvaluatorGrids* data) {
        if (evaluator_.get() != data) return;
        if (runDepth > 0) evaluatorsKeptForRun_.push_back(evaluator_);
        evaluator_.reset();
    }
    // The run has returned: the grids of evaluators unloaded during it go.
    void releaseEvaluatorsKeptForRun() { evaluatorsKeptForRun_.clear(); }

    // The result filter's rows: the filter window's grid when a window shows it, else the object's
    // own grid, which has no filter rows.
    FlexGrid& resultFilterGrid();
    // Set by the analysis window: the result filter window's grid, loading it when needed.
    std::function<FlexGrid&()> resultFilterWindowGrid;

    // ---- walk-forward test ----
    evaluation::WalkForwardState walkForward;

    // ---- working state of the analysis steps ----
    // Each family's series and buffers and what the steps carry from file to file.
    AnalysisWorkspace& workspace() { return workspace_; }

    // ---- runs in progress (nested scopes counted) ----
    int runDepth = 0;
    // True while "GO ... for all" walks the file list.
    bool batchRunning = false;

private:
    void drawSeriesLine(const mainframe::SeriesLineDrawing& drawing);
    // The label shows the text waiting for it.
    void pendingValueLabelShown(ValueLabel label);
    void literalMessage(QUtf8StringView text) {
        if (reporter_) reporter_->literalStatusMessage(text);
    }

    std::shared_ptr<const void> lifetime_ = std::make_shared<int>(0);
    AnalysisReporter* reporter_ = nullptr;
    AnalysisReporter headless_;
    CentralCalculation* calculation_ = nullptr;
    std::unique_ptr<CentralCalculation> ownCalculation_;
    QString caption_;
    ChartScroll chartScroll_;
    // A text handed over as its parts waits in pendingLabels_ until it is read (then formed in
    // valueLabels_, in the memory the label's text had when nobody else holds it).
    mutable std::array<LabelText, static_cast<size_t>(ValueLabel::Count)> valueLabels_;
    mutable std::array<std::optional<ValueText>, static_cast<size_t>(ValueLabel::Count)> pendingLabels_;
    mutable std::array<std::array<QString, 2>, static_cast<size_t>(ValueLabel::Count)> formedLabelTexts_;
    // Which of the two a label's text was formed in last.
    mutable std::array<uint8_t, static_cast<size_t>(ValueLabel::Count)> lastFormedLabelText_{};
    std::shared_ptr<EvaluatorGrids> evaluator_;
    std::vector<std::shared_ptr<EvaluatorGrids>> evaluatorsKeptForRun_;
    FlexGrid ownFilterGrid_{1, 5};
    AnalysisWorkspace workspace_;
};
