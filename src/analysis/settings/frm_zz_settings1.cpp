/*
 * Adds the "Settings 1" window's own behaviour to its row table: draw-style check boxes that
 * exclude each other, the quick-data and quick-view switches, and four screen-height boxes. The
 * constructor looks up the controls by name and attaches each special handler to a click or a text
 * change. Each check-box handler first writes its box into its variable with storeStandard and
 * then acts on the chart. The style handlers set ZeichnungsAbstand on the analysis object and
 * share the clearingStyles_ counter.
 */
#include "analysis/settings/frm_zz_settings1.h"
#include "analysis/chart/series_painter.h"
#include "analysis/run/quintaro_analysis.h"
#include "analysis/settings/chart_view_link.h"
#include "analysis/settings/settings_controls.h"
#include "platform/system.h"
#include "platform/vbtext.h"
#include <QLineEdit>
#include <QMouseEvent>

using settings::SwitchBox;

namespace {

// Index i names the box of chart screen i; screenHeightVariable and the specials table use the
// same 0 to 3 order.
constexpr const char* kScreenHeightBoxes[] = {"txtScreen1Hight", "txtScreen2Hight", "txtScreen3Hight",
                                              "txtScreen4Hight"};

// Returns a reference into the analysis object, so writing through it changes that screen's height
// variable; screen must be 0 to 3.
double& screenHeightVariable(QuintaroAnalysis& mf, int screen) {
    double* heights[] = {&mf.Screen1Hight, &mf.Screen2Hight, &mf.Screen3Hight, &mf.Screen4Hight};
    return *heights[screen];
}

} // namespace

frmZZSettings1::frmZZSettings1() : frmZZSettings1(QuintaroAnalysis::programAnalysis()) {}

frmZZSettings1::frmZZSettings1(QuintaroAnalysis& mf) : SettingsWindow(dialogSpec(), mf) {
    chkManualPredictionDateOnOff = control<SwitchBox>("chkManualPredictionDateOnOff");
    txtManualPredictionDateValue = control<QLineEdit>("txtManualPredictionDateValue");
    chkPaintCloseLine = control<SwitchBox>("chkPaintCloseLine");
    chkPaintHighLowLines = control<SwitchBox>("chkPaintHighLowLines");
    chkHOLC = control<SwitchBox>("chkHOLC");
    chkChandleStick = control<SwitchBox>("chkChandleStick");
    chkTovrinschePolygone = control<SwitchBox>("chkTovrinschePolygone");
    chkShowQuickData = control<SwitchBox>("chkShowQuickData");
    chkQuickViewDataListOnOff = control<SwitchBox>("chkQuickViewDataListOnOff");
    txtSetValueRightEdgeFreeSpace = control<QLineEdit>("txtSetValueRightEdgeFreeSpace");
    txtScreen1Hight = control<QLineEdit>(kScreenHeightBoxes[0]);
    txtScreen2Hight = control<QLineEdit>(kScreenHeightBoxes[1]);
    txtScreen3Hight = control<QLineEdit>(kScreenHeightBoxes[2]);
    txtScreen4Hight = control<QLineEdit>(kScreenHeightBoxes[3]);

    // The window's own rules, one row per control: a click of a check box, a change of a box.
    struct Special {
        const char* control;
        bool click;
        void (*handler)(frmZZSettings1&);
    };
    // Captureless lambdas convert to plain function pointers, which lets the table be one static
    // constexpr array for every window.
    static constexpr Special specials[] = {
        {"chkPaintCloseLine", true, [](frmZZSettings1& w) { w.lineStyleClicked("chkPaintCloseLine"); }},
        {"chkPaintHighLowLines", true, [](frmZZSettings1& w) { w.lineStyleClicked("chkPaintHighLowLines"); }},
        {"chkHOLC", true, [](frmZZSettings1& w) { w.chkHOLC_Click(); }},
        {"chkChandleStick", true, [](frmZZSettings1& w) { w.chkChandleStick_Click(); }},
        {"chkTovrinschePolygone", true, [](frmZZSettings1& w) { w.chkTovrinschePolygone_Click(); }},
        {"chkShowQuickData", true, [](frmZZSettings1& w) { w.chkShowQuickData_Click(); }},
        {"chkQuickViewDataListOnOff", true, [](frmZZSettings1& w) { w.chkQuickViewDataListOnOff_Click(); }},
        {"txtScreen1Hight", false, [](frmZZSettings1& w) { w.screenHeightChanged(0); }},
        {"txtScreen2Hight", false, [](frmZZSettings1& w) { w.screenHeightChanged(1); }},
        {"txtScreen3Hight", false, [](frmZZSettings1& w) { w.screenHeightChanged(2); }},
        {"txtScreen4Hight", false, [](frmZZSettings1& w) { w.screenHeightChanged(3); }},
    };
    // Each handler is wrapped in a lambda that captures this, so it acts on the window it was
    // attached to; check boxes react to clicks, the height boxes to every text change.
    for (const Special& s : specials) {
        auto run = [this, handler = s.handler] { handler(*this); };
        if (s.click)
            onClick(QString::fromLatin1(s.control), run);
        else
            onChange(QString::fromLatin1(s.control), run);
    }
    Setting1MainControl();
}

void frmZZSettings1::Setting1MainControl() {
    QuintaroAnalysis& mf = mainframe();
    mf.Message("Setting 1 Controls Refresh calculation ...");
    ZeichnungsAbstandEinstellen(mf);
    refreshControls();
    // A box whose text already shows the height runs no handler: the screen takes the height from
    // its variable all the same, so every refresh (and so every profile load) sizes the screens.
    for (int screen = 0; screen < settings::kChartScreens; ++screen)
        settings::setScreenHeight(mf, screen, static_cast<float>(screenHeightVariable(mf, screen)));
    mf.Message("Setting 1 Controls Refresh calculation, completed");
}

void frmZZSettings1::Form_Click() {
    platform::pumpEvents();
    update();
}

// The base handler runs first; only a left-button release counts as a click on the window.
void frmZZSettings1::mouseReleaseEvent(QMouseEvent* event) {
    SettingsWindow::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) Form_Click();
}

// A counter rather than a flag, so a clear started inside another clear keeps it above zero until
// the outer one ends. The values are stored only after every box is cleared and the counter is
// back down.
void frmZZSettings1::clearStyles(std::initializer_list<const char*> boxes) {
    ++clearingStyles_;
    for (const char* box : boxes)
        setValue(QString::fromLatin1(box), 0);
    --clearingStyles_;
    for (const char* box : boxes)
        storeStandard(QString::fromLatin1(box));
}

void frmZZSettings1::lineStyleClicked(const char* box) {
    storeStandard(QString::fromLatin1(box));
    // Cleared by the candle sticks or the polygons being checked: clearing those again would
    // uncheck the box the user is checking.
    if (clearingStyles_ > 0) return;
    // Runs on checking and unchecking alike: either way the candle sticks and polygons end
    // unchecked.
    clearStyles({"chkChandleStick", "chkTovrinschePolygone"});
}

void frmZZSettings1::chkHOLC_Click() {
    QuintaroAnalysis& mf = mainframe();
    storeStandard("chkHOLC");
    // The reset to 1 comes before the test, so unchecking leaves the line-style spacing. 5 is set
    // only after the clear, because cleared handlers reset it: checking this box while the candle
    // sticks are on runs the candle-stick handler, which finds its box unchecked and sets 1, and
    // then 5 is set here.
    mf.ZeichnungsAbstand = 1;
    if (value("chkHOLC") != 1) return;
    clearStyles({"chkChandleStick", "chkTovrinschePolygone"});
    mf.ZeichnungsAbstand = 5;
}

void frmZZSettings1::chkChandleStick_Click() {
    QuintaroAnalysis& mf = mainframe();
    storeStandard("chkChandleStick");
    mf.ZeichnungsAbstand = 1;
    if (value("chkChandleStick") != 1) return;
    // During the clear, a line-style handler returns at once on the counter. The chkHOLC and
    // polygon handlers find their box unchecked and return, and chkHOLC first sets the spacing to
    // 1, which the next line overrides.
    clearStyles({"chkPaintCloseLine", "chkPaintHighLowLines", "chkHOLC", "chkTovrinschePolygone"});
    mf.ZeichnungsAbstand = 5;
}

void frmZZSettings1::chkTovrinschePolygone_Click() {
    QuintaroAnalysis& mf = mainframe();
    storeStandard("chkTovrinschePolygone");
    // Unchecking leaves the spacing as it is.
    if (value("chkTovrinschePolygone") != 1) return;
    clearStyles({"chkPaintCloseLine", "chkPaintHighLowLines", "chkHOLC", "chkChandleStick"});
    // Set after the clear for the same reason as in the other style handlers: a cleared chkHOLC or
    // candle-stick handler leaves the spacing at 1.
    mf.ZeichnungsAbstand = 4;
}

void frmZZSettings1::chkShowQuickData_Click() {
    QuintaroAnalysis& mf = mainframe();
    storeStandard("chkShowQuickData");
    // Reads the box, not the variable, and any value other than 0 or 1 does nothing; the quick
    // data appears at the stored QuickLeft and QuickTop.
    const int shown = value("chkShowQuickData");
    if (shown == 1)
        settings::showQuickData(mf, static_cast<float>(mf.QuickLeft), static_cast<float>(mf.QuickTop));
    else if (shown == 0)
        settings::unloadQuickData(mf);
}

void frmZZSettings1::chkQuickViewDataListOnOff_Click() {
    QuintaroAnalysis& mf = mainframe();
    storeStandard("chkQuickViewDataListOnOff");
    // Reads the variable rather than the box, so it relies on the storeStandard above having
    // written it first.
    if (mf.QuickViewDataListOnOff == 1)
        settings::showQuickViewList(mf, true);
    else if (mf.QuickViewDataListOnOff == 0)
        settings::showQuickViewList(mf, false);
}

void frmZZSettings1::screenHeightChanged(int screen) {
    // An empty box or a half-typed text is no height: the screen keeps its height until the box
    // holds a number again.
    const QString text = this->text(QString::fromLatin1(kScreenHeightBoxes[screen]));
    if (!vb::isNumeric(text)) return;
    QuintaroAnalysis& mf = mainframe();
    double& height = screenHeightVariable(mf, screen);
    // For example, the text "250" passes the test, the variable becomes 250 and the screen is set
    // to 250.0f.
    height = vb::toNumber(text);
    settings::setScreenHeight(mf, screen, static_cast<float>(height));
}
