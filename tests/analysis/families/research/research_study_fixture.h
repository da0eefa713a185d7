#pragma once
// The family fixture for the research procedures: whole bars, dated days, the program folder's
// study files, the beeps counted and the pixels of one colour on a screen.
#include "../momentum/momentum_fixture.h"
#include "platform/picture_box.h"
#include "platform/qb_color.h"
#include "platform/system.h"
#include <QImage>

class ResearchStudyTest : public MomentumTest {
protected:
    // Days 1..n dated from `first` on, one calendar day apart.
    void dateDays(vb::DateSerial first) {
        for (int d = 1; d <= mf->PeriodenCounter; ++d)
            mf->DatumK[size_t(d)] = first + d - 1;
    }
    static int pixelsOf(const PictureBox& screen, int color) {
        const QImage& image = screen.image();
        const QRgb wanted = qbColorRgb(color);
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFFu) == (wanted & 0xFFFFFFu);
        return n;
    }
    bool shownContains(const QString& part) const {
        for (const QString& s : reporter.shown)
            if (s.contains(part)) return true;
        return false;
    }
    uint64_t beepsAtStart = platform::beepCount();
    uint64_t beeps() const { return platform::beepCount() - beepsAtStart; }
};
