#pragma once
// Lines that share one scale search against lines that each search their own: a drawing step run
// both ways must leave the same picture, status texts, beeps and error lines.
#include "analysis/chart/series_painter.h"
#include "platform/picture_box.h"
#include "platform/system.h"
#include "test_support.h"
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

struct StepDrawing {
    QImage picture;
    QStringList texts;
    uint64_t beeps = 0;
    QByteArray errors;
    bool drawn = false; // the picture is not the cleared screen's
};

// Runs `prepare` (the step's input), clears `screen`, the error file and the texts `shown` has
// collected, then runs `step` with scale sharing allowed as `shared` (the setting is restored after):
// what the step left.
template <class Prepare, class Step>
StepDrawing drawStep(bool shared, PictureBox& screen, QStringList& shown, const QString& errorFile,
                     Prepare&& prepare, Step&& step) {
    const bool kept = SharedPaintScale::allowSharing(shared);
    prepare();
    screen.cls();
    const QImage cleared = screen.image();
    QFile::remove(errorFile);
    shown.clear();
    const uint64_t beeps = platform::beepCount();
    step();
    StepDrawing d{screen.image(), shown, platform::beepCount() - beeps, readAll(errorFile)};
    d.drawn = d.picture != cleared;
    SharedPaintScale::allowSharing(kept);
    return d;
}

// The step drawn with lines sharing their scale (returned) is the step drawn with every line
// searching its own, in every respect.
template <class Prepare, class Step>
StepDrawing expectSharingDrawsAsSearching(PictureBox& screen, QStringList& shown, const QString& errorFile,
                                          const std::string& what, Prepare&& prepare, Step&& step) {
    const StepDrawing searched = drawStep(false, screen, shown, errorFile, prepare, step);
    const StepDrawing shared = drawStep(true, screen, shown, errorFile, prepare, step);
    EXPECT_EQ(shared.picture, searched.picture) << what;
    EXPECT_EQ(shared.texts, searched.texts) << what;
    EXPECT_EQ(shared.beeps, searched.beeps) << what;
    EXPECT_EQ(shared.errors, searched.errors) << what;
    return shared;
}

// A family's drawing step, or one way of setting the prices it draws from, by name.
struct NamedStep {
    const char* name;
    std::function<void()> run;
};

// How many of a table's drawings left a picture and how many wrote an error line.
struct SharingTally {
    int drawn = 0;
    int failed = 0;
};

// Every family drawn over every set of prices both ways (expectSharingDrawsAsSearching), the work
// series zeroed before each drawing.
inline SharingTally expectEverySharingDrawsAsSearching(PictureBox& screen, QStringList& shown,
                                                       const QString& errorFile,
                                                       std::span<const NamedStep> prices,
                                                       std::span<const NamedStep> families,
                                                       std::initializer_list<std::vector<double>*> work) {
    SharingTally tally;
    for (const NamedStep& p : prices)
        for (const NamedStep& f : families) {
            const auto prepare = [&] {
                p.run();
                for (std::vector<double>* s : work)
                    std::fill(s->begin(), s->end(), 0.0);
            };
            const StepDrawing shared = expectSharingDrawsAsSearching(
                screen, shown, errorFile, std::string(p.name) + ": " + f.name, prepare, f.run);
            tally.drawn += shared.drawn;
            tally.failed += !shared.errors.isEmpty();
        }
    return tally;
}
