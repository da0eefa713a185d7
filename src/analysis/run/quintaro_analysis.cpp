#include "analysis/run/quintaro_analysis.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/screen_backgrounds.h"
#include "common/central_calculation.h"
#include "common/refusal.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/shared_text.h"
#include <QFileInfo>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <utility>

QuintaroAnalysis::QuintaroAnalysis() {
    dlgCommonDialog1.DefaultExt = "csv";
    const std::pair<PictureBox*, ChartScreen> screens[] = {{&ScreenMain, ChartScreen::Main},
                                                           {&ScreenVolume, ChartScreen::Volume},
                                                           {&ScreenIndicator, ChartScreen::Indicator},
                                                           {&ScreenIndicator2, ChartScreen::Indicator2}};
    for (const auto& [screen, which] : screens) {
        screen->setBackRgb(screenBackground(which));
        screen->cls();
    }
    // The price screen holds a whole file's drawings (the prices, markers and lines of a GO for
    // all's file) for the next file's clear to drop.
    ScreenMain.setHeldBudget(std::size_t{1} << 20);
}

QuintaroAnalysis::~QuintaroAnalysis() = default;

namespace {
// The characters a value label's formed text has room for at least: any of its usual texts.
constexpr qsizetype kFormedLabelRoom = 256;

// Set by the program's wiring; constant-initialised, so no window made during static
// initialisation finds it half made.
constinit QuintaroAnalysis::ProgramAnalysisAccess programAccess = nullptr;
constinit QuintaroAnalysis::LoadedProgramAnalysis loadedProgramAnalysis = nullptr;
} // namespace

void QuintaroAnalysis::setProgramAnalysisAccess(ProgramAnalysisAccess access, LoadedProgramAnalysis loaded) {
    programAccess = access;
    loadedProgramAnalysis = loaded;
}

QuintaroAnalysis& QuintaroAnalysis::programAnalysis() {
    // A window made without its object would otherwise step on an object of its own that no user
    // sees: a program that makes such windows wires its object first.
    if (!programAccess) qFatal("The program's analysis object is not wired");
    return programAccess();
}

bool QuintaroAnalysis::isProgramAnalysis(const QuintaroAnalysis& analysis) {
    return loadedProgramAnalysis && loadedProgramAnalysis() == &analysis;
}

CentralCalculation& QuintaroAnalysis::calculation() {
    if (!calculation_) {
        ownCalculation_ = std::make_unique<CentralCalculation>();
        calculation_ = ownCalculation_.get();
    }
    return *calculation_;
}

void QuintaroAnalysis::shareProgramCalculation() {
    calculation_ = &CentralCalculation::instance();
    ownCalculation_.reset();
}

void QuintaroAnalysis::Message(const QString& MessageString) {
    reporter().statusMessage(MessageString);
}

void QuintaroAnalysis::FileOpenForAppend(const QString& DrivePathFileNameToOpenForAppend,
                                         const QString& RefAppendString) {
    if (platform::appendLine(DrivePathFileNameToOpenForAppend, RefAppendString)) return;
    // A file that cannot be written (none named, say) fails at every run: its text is kept.
    refuse(*this, keptText(*this, u"Could Not Write to Result File : ", DrivePathFileNameToOpenForAppend));
}

void QuintaroAnalysis::CommonDialogMainControl(CommonDialog& RefdlgName, bool RefCancelErrorTrueFalse,
                                               const QString& RefErrorMessage, const QString& RefDialogTitle,
                                               const QString& RefInitDir, const QString& RefFilter,
                                               int RefHowToShowForm, QString& GetFileName) {
    RefdlgName.CancelError = RefCancelErrorTrueFalse;
    RefdlgName.DialogTitle = RefDialogTitle;
    RefdlgName.InitDir = RefInitDir;
    RefdlgName.Filter = RefFilter;
    if (RefHowToShowForm != 1 && RefHowToShowForm != 2) return;

    const bool shown = RefHowToShowForm == 1 ? RefdlgName.ShowOpen() : RefdlgName.ShowSave();
    if (!shown) return refuse(*this, RefErrorMessage);
    if (RefHowToShowForm == 2 && !RefdlgName.FileName.isEmpty() && !RefdlgName.DefaultExt.isEmpty() &&
        QFileInfo(RefdlgName.FileName).suffix().isEmpty()) {
        const QString chosen = RefdlgName.FileName;
        const QString withExtension = chosen + "." + RefdlgName.DefaultExt;
        // The save dialog asked about the name as typed; the file actually written is asked about
        // here, as the dialog would have.
        if (QFileInfo::exists(withExtension) &&
            dialogs().messageBox(withExtension + " already exists.\r\nDo you want to replace it?",
                                 MsgButtons::YesNo, MsgIcon::Exclamation, RefDialogTitle) != MsgAnswer::Yes) {
            return refuse(*this, RefErrorMessage);
        }
        RefdlgName.FileName = withExtension;
    }
    GetFileName = RefdlgName.FileName;
}

void QuintaroAnalysis::SelectAllTextInTextBox(int selStart, int selLength) {
    Message("Select All Text From Text Box calculation ...");
    reporter().tickerTextSelected(selStart, selLength);
    Message("Select All Text From Text Box calculation, completed");
}

void QuintaroAnalysis::DefaultValuesVariableCalculation() {
    Message("Default Values Variable Quintaro calculation ...");
    mainframe::assignVariableDefaults(*this);
    Message("Default Values Variable Quintaro calculation, completed");
}

void QuintaroAnalysis::DefaultValuesFixQuintaroCalculation() {
    Message("Default Values Fix Quintaro calculation ...");
    calculation().CalendarSettingCalculation(0);
    Pi = 4 * std::atan(1.0);
    mainframe::assignFixedDefaults(*this);
    LastFileFlag = 1;

    game.GameLongPositionValue = 0;
    game.GameShortPositionValue = 0;
    game.GameOpenLongRequest = 0;
    game.GameOpenShortRequest = 0;
    game.GameClosePositionRequest = 0;
    game.GameNextPeriodeRequest = 0;
    game.GameCurrentPosition = "No Position";

    setCaption(WindowCaptionText);
    setValueLabelVisible(ValueLabel::IndicatorValue1, false);
    reporter().fixedDefaultsApplied();
    Message("Default Values Fix Quintaro calculation, completed");
}

void QuintaroAnalysis::setCaption(const QString& caption) {
    caption_ = caption;
    reporter().captionChanged(caption_);
}

void QuintaroAnalysis::setChartScroll(int maximum, int pageStep) {
    chartScroll_ = {maximum, pageStep};
    reporter().chartScrollChanged(maximum, pageStep);
}

const LabelText& QuintaroAnalysis::valueLabel(ValueLabel label) const {
    const auto i = static_cast<size_t>(label);
    if (pendingLabels_[i]) {
        // Formed in one of two texts kept for the label, in turn: a window's label that shows the text
        // formed before holds that one, and gave the other back when it took it. (The one formed
        // before is formed into again only when nobody took it.)
        QString& text = valueLabels_[i].text;
        text = QString();
        std::array<QString, 2>& formed = formedLabelTexts_[i];
        uint8_t& last = lastFormedLabelText_[i];
        if (!formed[last ^ 1].isDetached() && formed[last].isDetached()) last ^= 1;
        last ^= 1;
        QString& into = formed[last];
        // Room for the longer texts the label takes in turn, so that either keeps fitting (events
        // let through during a run form whichever text the label has at that moment).
        if (!into.isDetached() || into.capacity() < pendingLabels_[i]->size()) {
            const qsizetype room = std::max<qsizetype>(2 * pendingLabels_[i]->size(), kFormedLabelRoom);
            into = QString();
            into.reserve(room);
            // The other text gets its room now too: its first use, perhaps a run later, makes none.
            if (QString& other = formed[last ^ 1]; other.isNull()) other.reserve(room);
        }
        pendingLabels_[i]->writeTo(into);
        text = into;
        pendingLabels_[i].reset();
    }
    return valueLabels_[i];
}

bool QuintaroAnalysis::valueLabelReads(ValueLabel label, QStringView text) const {
    const auto i = static_cast<size_t>(label);
    return pendingLabels_[i] ? pendingLabels_[i]->reads(text) : valueLabels_[i].text == text;
}

void QuintaroAnalysis::showValueLabel(ValueLabel label, const QString& text) {
    const auto i = static_cast<size_t>(label);
    pendingLabels_[i].reset();
    // A text the label already holds (a text kept from system to system, shown again) is left as it is.
    QString& shown = valueLabels_[i].text;
    if (!platform::holdsSameText(shown, text)) shown = text;
    valueLabels_[i].visible = true;
    reporter().valueLabelChanged(label);
}

void QuintaroAnalysis::showValueLabel(ValueLabel label, const ValueText& text) {
    pendingLabels_[static_cast<size_t>(label)] = text;
    pendingValueLabelShown(label);
}

void QuintaroAnalysis::pendingValueLabelShown(ValueLabel label) {
    valueLabels_[static_cast<size_t>(label)].visible = true;
    reporter().valueLabelChanged(label);
}

void QuintaroAnalysis::setValueLabelVisible(ValueLabel label, bool visible) {
    valueLabels_[static_cast<size_t>(label)].visible = visible;
    reporter().valueLabelChanged(label);
}

EvaluatorGrids& QuintaroAnalysis::loadEvaluatorData() {
    evaluator_ = std::make_shared<EvaluatorGrids>();
    PictureBox& curves = evaluator_->ScreenGainLossInProcentRWFT;
    curves.setBackRgb(screenBackground(ChartScreen::AccountCurves));
    curves.cls();
    return *evaluator_;
}

FlexGrid& QuintaroAnalysis::resultFilterGrid() {
    return resultFilterWindowGrid ? resultFilterWindowGrid() : ownFilterGrid_;
}
