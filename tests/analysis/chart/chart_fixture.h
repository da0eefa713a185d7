#pragma once
// The analysis window with small price series of the test's choosing, screens of known pixel size,
// drawing errors logged to a file of a temporary program folder, and helpers that read pixels.
#include "analysis/window/frm_zz_mainframe.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/picture_box.h"
#include "platform/qb_color.h"
#include "platform/system.h"
#include "test_support.h"
#include <QSignalSpy>
#include <vector>

struct Bar {
    double open, high, low, close, volume;
};

class ChartTest : public ProgramFolderTest {
protected:
    ChartTest() {
        mf = &Forms::get<frmZZMainframe>();
        mf->ErrorFileName = file("errors.log");
        mf->CurrentPriceFilePath = "/data/SYM.csv";
        // The drawing tests read their pixels on bright white (palette colour 15); the window's own
        // grey background is tested with the screens as the window shows them.
        for (PictureBox* s : screens()) {
            s->setBackColor(15);
            s->cls();
        }
        platform::resetBeepCount();
    }
    ~ChartTest() override { Forms::destroyAll(); }

    std::vector<PictureBox*> screens() {
        return {&mf->ScreenMain, &mf->ScreenVolume, &mf->ScreenIndicator, &mf->ScreenIndicator2};
    }

    // Bars 1..n of the working set; everything above stays 0.
    void setBars(const std::vector<Bar>& bars, vb::DateSerial firstDate = vb::dateSerial(2020, 1, 6)) {
        for (auto* s :
             {&mf->OpenK, &mf->HighK, &mf->LowK, &mf->CloseK, &mf->VolumeK, &mf->DatumK, &mf->TypicalPriceK})
            std::fill(s->begin(), s->end(), 0.0);
        for (size_t k = 0; k < bars.size(); ++k) {
            const size_t i = k + 1;
            mf->OpenK[i] = bars[k].open;
            mf->HighK[i] = bars[k].high;
            mf->LowK[i] = bars[k].low;
            mf->CloseK[i] = bars[k].close;
            mf->VolumeK[i] = bars[k].volume;
            mf->DatumK[i] = firstDate + static_cast<double>(k);
            mf->TypicalPriceK[i] = (bars[k].high + bars[k].low + bars[k].close) / 3;
        }
        mf->PeriodenCounter = static_cast<double>(bars.size());
        mf->HighestCloseK = 0;
        mf->HighestVolumeK = 0;
        for (const Bar& b : bars) {
            mf->HighestCloseK = std::max(mf->HighestCloseK, b.close);
            mf->HighestVolumeK = std::max(mf->HighestVolumeK, b.volume);
        }
    }

    // Drawing errors written so far.
    QStringList errorLines() const {
        const QString text = QString::fromLatin1(readAll(file("errors.log")));
        return text.split("\r\n", Qt::SkipEmptyParts);
    }
    static QString paintError() { return "Error in Sub 'PaintMultiLine' with File : /data/SYM.csv"; }

    // The QBColor number of a pixel; -1 for a colour outside the palette.
    static int colourAt(const PictureBox& box, int px, int py) {
        const QRgb c = box.image().pixel(px, py) | 0xff000000u;
        for (int i = 0; i < 16; ++i)
            if (qbColorRgb(i) == c) return i;
        return -1;
    }
    // Rows of a pixel column that hold the colour, from top to bottom.
    static std::vector<int> rowsOf(const PictureBox& box, int px, int colour) {
        std::vector<int> rows;
        for (int y = 0; y < box.heightPx(); ++y)
            if (colourAt(box, px, y) == colour) rows.push_back(y);
        return rows;
    }
    static int countOf(const PictureBox& box, int colour) {
        int n = 0;
        for (int y = 0; y < box.heightPx(); ++y)
            for (int x = 0; x < box.widthPx(); ++x)
                n += colourAt(box, x, y) == colour ? 1 : 0;
        return n;
    }
    // Every pixel is the back colour (bright white).
    static bool blank(const PictureBox& box) { return countOf(box, 15) == box.widthPx() * box.heightPx(); }

    ScopedScriptedDialogs dialogs;
    frmZZMainframe* mf = nullptr;
};
