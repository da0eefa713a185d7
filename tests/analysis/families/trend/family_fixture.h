#pragma once
// A headless analysis object (in a temporary program folder) whose price series a test fills
// directly, with its status line recorded.
#include "analysis/evaluation/evaluator_data.h"
#include "headless_analysis.h"
#include "platform/dialogs.h"
#include "platform/flex_grid.h"
#include "platform/picture_box.h"
#include "platform/qb_color.h"
#include "platform/vbtext.h"
#include "test_support.h"
#include <QDir>
#include <QStringList>
#include <vector>

class FamilyTest : public ProgramFolderTest {
protected:
    // Days 1..n with open = high = low = close; 1 January 2020 onwards.
    void setCloses(const std::vector<double>& closes) {
        const int n = static_cast<int>(closes.size());
        mf->PeriodenCounter = n;
        for (int d = 1; d <= n; ++d) {
            const double c = closes[static_cast<size_t>(d - 1)];
            mf->DatumK[d] = vb::dateSerial(2020, 1, d);
            mf->OpenK[d] = mf->HighK[d] = mf->LowK[d] = mf->CloseK[d] = c;
            mf->VolumeK[d] = 1000;
        }
    }
    // The days that carry a mark, in order.
    static std::vector<int> marked(const mainframe::SignalArray& a) {
        std::vector<int> days;
        for (int d = 0; d < a.size(); ++d)
            if (!a.isEmpty(d)) days.push_back(d);
        return days;
    }
    // How many pixels of a screen show palette colour `colour`.
    static int pixelsOf(const PictureBox& screen, int colour) {
        const QImage& image = screen.image();
        const QRgb rgb = qbColorRgb(colour) & 0xFFFFFFu;
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFFu) == rgb ? 1 : 0;
        return n;
    }
    FlexGrid& results() { return evaluation::evaluatorOf(*mf).MSFGSignalEvaluator; }
    FlexGrid& pool() { return evaluation::evaluatorOf(*mf).MSFGPool; }
    static QString cell(const FlexGrid& g, int row, const char* header) {
        return g.text(row, g.findColumnByHeader(QLatin1String(header)));
    }
    // The SystemName column of a grid's data rows.
    static QStringList systems(const FlexGrid& g) {
        QStringList out;
        for (int row = 1; row < g.rows(); ++row)
            out << cell(g, row, "SystemName");
        return out;
    }

    // Writes the price files into a data folder of the program folder and lists it as the
    // analysis's price-file folder; a click on a listed file selects it, as the window's list does.
    void listPriceFiles(const std::vector<std::pair<QString, QByteArray>>& files) {
        ::listPriceFiles(*mf, folder.path(), files);
    }

    ScopedScriptedDialogs dialogs;
    RecordingReporter reporter;
    std::unique_ptr<QuintaroAnalysis> analysis = headlessAnalysis(reporter);
    QuintaroAnalysis* mf = analysis.get();
    QStringList& shown = reporter.shown;
};
