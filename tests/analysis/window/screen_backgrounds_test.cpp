// The chart screens' back colours against the colours the default settings draw on them, and the
// value labels that stand over the screens' lines.
//
// The drawn colours are those that reach a screen's pixels during a run with the start-up
// defaults, on screens cleared to a colour outside the palette: read at every status text (the
// window shows the screens then), after every drawing that changes a screen, and at the end. The
// account curves' colours are those of the walk-forward close step's drawing with its default
// switches. On each screen every such colour must read at 3:1 (WCAG contrast) where some back
// colour allows that; where none does, no back colour may let the faintest of them read better
// than the chosen one does. Contrast depends on luminance alone, so the greys stand for every
// colour.
#include "analysis/control/go_control.h"
#include "analysis/evaluation/evaluator_data.h"
#include "analysis/evaluation/walk_forward_state.h"
#include "analysis/evaluation/walk_forward_trade_log.h"
#include "analysis/run/screen_backgrounds.h"
#include "golden_run_fixture.h"
#include "headless_analysis.h"
#include "platform/qb_color.h"
#include "window_fixture.h"
#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace screen_backgrounds_test {

// Outside the palette: every palette colour drawn on it is seen.
constexpr QRgb kUnseen = 0xff010203u;

using Colours = std::map<ChartScreen, std::set<QRgb>>;

// Every colour other than kUnseen that shows on the screens, from the moment they are cleared to it.
class ColourRecorder {
public:
    explicit ColourRecorder(std::vector<std::pair<ChartScreen, PictureBox*>> screens)
        : screens_(std::move(screens)) {
        for (const auto& [which, box] : screens_) {
            box->setBackRgb(kUnseen);
            box->cls();
            box->onChanged = [this, which = which, box = box] { look(which, *box); };
        }
    }
    ~ColourRecorder() {
        for (const auto& [which, box] : screens_)
            box->onChanged = nullptr;
    }
    ColourRecorder(const ColourRecorder&) = delete;
    ColourRecorder& operator=(const ColourRecorder&) = delete;

    void lookAtAll() {
        for (const auto& [which, box] : screens_)
            look(which, *box);
    }
    Colours seen;

private:
    void look(ChartScreen which, const PictureBox& box) {
        const QImage& image = box.image();
        std::set<QRgb>& colours = seen[which];
        QRgb last = kUnseen;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb c = row[x] | 0xff000000u;
                if (c == last) continue;
                last = c;
                if (c != kUnseen) colours.insert(c);
            }
        }
    }
    std::vector<std::pair<ChartScreen, PictureBox*>> screens_;
};

double faintest(QRgb back, const std::set<QRgb>& colours) {
    double ratio = 21;
    for (const QRgb c : colours)
        ratio = std::min(ratio, contrastRatio(back, c));
    return ratio;
}

std::string screenName(ChartScreen which) {
    switch (which) {
    case ChartScreen::Main:
        return "ScreenMain";
    case ChartScreen::Volume:
        return "ScreenVolume";
    case ChartScreen::Indicator:
        return "ScreenIndicator";
    case ChartScreen::Indicator2:
        return "ScreenIndicator2";
    case ChartScreen::AccountCurves:
        return "ScreenGainLossInProcentRWFT";
    }
    return {};
}

// The colours with their palette numbers and their ratios on the back colour, for a failure message.
std::string table(QRgb back, const std::set<QRgb>& colours) {
    std::string out;
    for (const QRgb c : colours) {
        int number = -1;
        for (int i = 0; i < 16; ++i)
            if ((qbColorRgb(i) | 0xff000000u) == c) number = i;
        out += "\n  QBColor " + std::to_string(number) + " " + QColor(c).name().toStdString() + ": " +
               QString::number(contrastRatio(back, c), 'f', 2).toStdString() + ":1";
    }
    return out;
}

class ScreenBackgrounds : public ProgramFolderTest {
protected:
    ScreenBackgrounds() {
        data = folder.path() + "/data";
        QDir().mkpath(data);
        writeAll(data + "/SCA.csv", golden::priceFile("SCA", 700, 97));
        writeAll(data + "/SCB.csv", golden::priceFile("SCB", 400, 7));
    }
    ~ScreenBackgrounds() override { Forms::destroyAll(); }

    // The colours "GO ... for one" draws with the start-up defaults on each of the files.
    void recordDefaultRuns() {
        RecordingReporter reporter;
        auto analysis = headlessAnalysis(reporter);
        QuintaroAnalysis& a = *analysis;
        a.HistoricDataFolderVSQT = data + "/";
        a.fileListerBox.setPath(data);
        ColourRecorder recorder({{ChartScreen::Main, &a.ScreenMain},
                                 {ChartScreen::Volume, &a.ScreenVolume},
                                 {ChartScreen::Indicator, &a.ScreenIndicator},
                                 {ChartScreen::Indicator2, &a.ScreenIndicator2}});
        reporter.onMessage = [&recorder](const QString&) { recorder.lookAtAll(); };
        for (const char* file : {"SCA.csv", "SCB.csv"}) {
            a.aFileName = file;
            mainframe::GoForOneMainControl(a, data + "/" + file);
            EXPECT_EQ(a.AnalysisCompleteFlag, -1) << file;
            recorder.lookAtAll();
        }
        reporter.onMessage = nullptr;
        merge(recorder.seen);
    }

    // The colours of the account curves that the close step draws, with the default switches,
    // from a trade log of three closed trades.
    void recordAccountCurves() {
        RecordingReporter reporter;
        auto analysis = headlessAnalysis(reporter);
        QuintaroAnalysis& a = *analysis;
        EvaluatorGrids& se = evaluation::evaluatorOf(a);
        ColourRecorder recorder({{ChartScreen::AccountCurves, &se.ScreenGainLossInProcentRWFT}});
        const double rows[][3] = {{2.5, 102400, 101000}, {-1.2, 101100, 103500}, {4.1, 105300, 102800}};
        se.MSFGRWFTLog.setRows(4);
        for (int r = 1; r <= 3; ++r) {
            evaluation::writeCell(se.MSFGRWFTLog, r, "Cum Gain Loss In Procent", rows[r - 1][0]);
            evaluation::writeCell(se.MSFGRWFTLog, r, "Account Balance", rows[r - 1][1]);
            evaluation::writeCell(se.MSFGRWFTLog, r, "Buy and Hold Account Balance", rows[r - 1][2]);
        }
        evaluation::RWFTDrawAccountCurves(a, 1, a.DrawRWFTGainLossInProcentOnOff,
                                          a.RWFTDrawAccountBalanceInPointsOnOff,
                                          a.RWFTDrawBuyAndHoldAccountBalanceInPointsOnOff);
        recorder.lookAtAll();
        merge(recorder.seen);
    }

    void merge(const Colours& seen) {
        for (const auto& [which, colours] : seen)
            drawn[which].insert(colours.begin(), colours.end());
    }

    QString data;
    Colours drawn;
};

TEST_F(ScreenBackgrounds, EveryColourTheDefaultsDrawReadsAsWellAsABackColourAllows) {
    recordDefaultRuns();
    recordAccountCurves();
    for (const ChartScreen which : kChartScreens) {
        const std::set<QRgb>& colours = drawn[which];
        ASSERT_FALSE(colours.empty()) << screenName(which) << ": the defaults draw on every screen";
        double best = 0;
        for (int g = 0; g < 256; ++g)
            best = std::max(best, faintest(qRgb(g, g, g), colours));
        const QRgb back = screenBackground(which);
        EXPECT_GE(faintest(back, colours), std::min(3.0, best) - 1e-9)
            << screenName(which) << " on " << QColor(back).name().toStdString()
            << " (the best back colour's faintest: " << best << ":1)" << table(back, colours);
    }
}

// The value labels stand over their screen's lines: a line drawn through a label does not show
// through its text, and the text reads on the label's own back colour.
using ValueLabelsOverLines = WindowTest;

TEST_F(ValueLabelsOverLines, TheValueLabelsStayReadableOverTheLines) {
    frmZZMainframe& mf = load();
    mf.show();
    const struct {
        ValueLabel label;
        PlainLabel* view;
        QWidget* screenView;
        PictureBox* screen;
        ChartScreen which;
    } cases[] = {
        {ValueLabel::Screen3Label1, mf.lblScreen3Lbl1, mf.ScreenIndicator2Widget, &mf.ScreenIndicator2,
         ChartScreen::Indicator2},
        {ValueLabel::Screen3Label2, mf.lblScreen3Lbl2, mf.ScreenIndicator2Widget, &mf.ScreenIndicator2,
         ChartScreen::Indicator2},
        {ValueLabel::IndicatorValue1, mf.lblIndicatorValue1, mf.ScreenIndicatorWidget, &mf.ScreenIndicator,
         ChartScreen::Indicator},
    };
    mf.showValueLabel(ValueLabel::Screen3Label1, "Long Gain / Loss end value :  12.5%");
    mf.showValueLabel(ValueLabel::Screen3Label2, "Buy and Hold Performance : -3.75%");
    mf.showValueLabel(ValueLabel::IndicatorValue1, "Up Gap Counter  :  7");
    const QRgb line = qbColorRgb(14);
    for (const auto& c : cases) {
        const std::string name = c.view->objectName().toStdString();
        ASSERT_TRUE(c.view->isVisible()) << name;
        const QRect at = c.view->geometry();
        // A line across the whole screen through the middle of the label, in the screen's pixels.
        PictureBox& screen = *c.screen;
        ASSERT_TRUE(screen.setScale(0, 0, screen.widthPx(), screen.heightPx()));
        screen.line(0, at.center().y(), screen.widthPx(), at.center().y(), 14);
        const QImage shown = c.screenView->grab().toImage();
        int outside = 0, inside = 0;
        for (int x = 0; x < shown.width(); ++x) {
            if ((shown.pixel(x, at.center().y()) | 0xff000000u) != line) continue;
            ++(at.contains(x, at.center().y()) ? inside : outside);
        }
        EXPECT_GT(outside, 0) << name << ": the line is drawn beside the label";
        EXPECT_EQ(inside, 0) << name << ": the line shows through the label";
        const QPalette colours = c.view->palette();
        EXPECT_TRUE(c.view->autoFillBackground()) << name;
        EXPECT_EQ(colours.color(QPalette::Window).rgb(), screenBackground(c.which) | 0xff000000u) << name;
        EXPECT_GE(
            contrastRatio(colours.color(QPalette::WindowText).rgb(), colours.color(QPalette::Window).rgb()),
            4.5)
            << name;
    }
}

} // namespace screen_backgrounds_test
