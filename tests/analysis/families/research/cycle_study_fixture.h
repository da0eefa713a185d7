#pragma once
// The family fixture for the cycle studies: bars with a median price of choice, and a look at
// which QBColours a screen shows.
#include "../momentum/momentum_fixture.h"
#include "platform/qb_color.h"
#include "platform/system.h"
#include <QImage>
#include <cmath>
#include <vector>

class CycleStudyTest : public MomentumTest {
protected:
    // True when some pixel of the screen has QBColor `index`.
    static bool shows(const PictureBox& screen, int index) {
        const QImage image = screen.image();
        const QRgb wanted = qbColorRgb(index);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xffffff) == (wanted & 0xffffff)) return true;
        return false;
    }
    // Bars whose median price (high + low) / 2 is `median` of each day, with a range of 2.
    void setMedians(const std::vector<double>& median) {
        std::vector<Bar> bars;
        for (double m : median)
            bars.push_back({m, m + 1, m - 1, m});
        setBars(bars);
    }
    // A sine of the given period around 100, on a slow rise.
    static std::vector<double> sineSeries(int days, double period, double amplitude = 10) {
        std::vector<double> v;
        for (int i = 1; i <= days; ++i)
            v.push_back(100 + amplitude * std::sin(2 * M_PI * i / period) + 0.01 * i);
        return v;
    }
    int messages(const QString& text) const { return int(shown.count(text)); }
};
