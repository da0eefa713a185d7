/*
 * Gives every reporter notification a default for a run with no window: most do nothing, beep uses
 * the platform's, and each query answers false. The counted, literal and passing status texts all
 * end in statusMessage, so a reporter that overrides only statusMessage still sees every text.
 */
#include "analysis/run/analysis_reporter.h"
#include "platform/count_text.h"
#include "platform/system.h"

AnalysisReporter::~AnalysisReporter() = default;

void AnalysisReporter::statusMessage(const QString&) {}
void AnalysisReporter::countedStatusMessage(const CountText& text) {
    // The text is formed only here, so an override that skips some texts never pays for forming
    // them.
    statusMessage(text.text());
}
void AnalysisReporter::literalStatusMessage(QUtf8StringView text) {
    statusMessage(text.toString());
}
void AnalysisReporter::passingStatusMessage(QUtf8StringView passing, QUtf8StringView text) {
    // Both texts go through literalStatusMessage, so overriding that one covers passing texts too.
    literalStatusMessage(passing);
    literalStatusMessage(text);
}
void AnalysisReporter::beep() {
    platform::beep();
}
void AnalysisReporter::valueLabelChanged(ValueLabel) {}
void AnalysisReporter::fixedDefaultsApplied() {}
void AnalysisReporter::refreshView() {}
void AnalysisReporter::captionChanged(const QString&) {}
void AnalysisReporter::tickerTextSelected(int, int) {}
void AnalysisReporter::chartScrollChanged(int, int) {}
bool AnalysisReporter::selectQuickViewLine(int) {
    return false;
}
void AnalysisReporter::quickViewListFilled(int, const QString&) {}
void AnalysisReporter::evaluatorNeeded(QuintaroAnalysis&) {}
void AnalysisReporter::evaluatorMessage(const QString&) {}
void AnalysisReporter::countedEvaluatorMessage(const CountText& text) {
    evaluatorMessage(text.text());
}
void AnalysisReporter::evaluatorProgress(int) {}
void AnalysisReporter::rankCommandEnabled(bool) {}
void AnalysisReporter::dailyAnalysisDisplayChanged() {}
void AnalysisReporter::enterTicker(const QString&) {}
bool AnalysisReporter::goForOne() {
    return false;
}
void AnalysisReporter::clearBatchStop() {}
bool AnalysisReporter::batchStopRequested() {
    // A headless batch is never stopped by request.
    return false;
}
void AnalysisReporter::exportFocusList() {}

void AnalysisReporter::batchProgress(int, int, const QString&) {}

void AnalysisReporter::batchFinished(int, int, bool, int) {}
void AnalysisReporter::walkForwardProgress(int, int, double) {}
void AnalysisReporter::walkForwardFinished(int, int, bool) {}
