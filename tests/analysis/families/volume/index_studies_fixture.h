#pragma once
// The fixture of the index studies: the momentum fixture with the lines of a result file, the
// beeps counted from the start of a test, and a file in the program folder that cannot be written.
#include "../momentum/momentum_fixture.h"
#include "platform/files.h"
#include <QDir>
#include <QStringList>

class IndexStudiesTest : public MomentumTest {
protected:
    // The lines of a file (CR LF ends checked: no other line end may appear).
    static QStringList fileLines(const QString& path) {
        QString text = QString::fromLatin1(readAll(path));
        EXPECT_TRUE(text.isEmpty() || text.endsWith("\r\n")) << path.toStdString();
        text.chop(2);
        if (text.isEmpty()) return {};
        const QStringList lines = text.split("\r\n");
        for (const QString& l : lines)
            EXPECT_FALSE(l.contains('\r') || l.contains('\n')) << l.toStdString();
        return lines;
    }
    // The beeps of the analysis object (the status line's warnings; the message log of the price-file
    // loader beeps on its own).
    uint64_t beeps() const { return counting.beeps; }
    // A name in the program folder that is a folder, so that no line can be appended to it.
    QString unwritable() {
        const QString path = file("taken");
        QDir().mkpath(path);
        return path;
    }
    QString label(ValueLabel l) const { return mf->valueLabel(l).text; }
    bool visible(ValueLabel l) const { return mf->valueLabel(l).visible; }

    // Passes everything on to the fixture's recording reporter and counts the beeps.
    struct BeepCountingReporter : AnalysisReporter {
        explicit BeepCountingReporter(RecordingReporter& r) : inner(r) {}
        void statusMessage(const QString& text) override { inner.statusMessage(text); }
        void evaluatorMessage(const QString& text) override { inner.evaluatorMessage(text); }
        void evaluatorProgress(int percent) override { inner.evaluatorProgress(percent); }
        void beep() override {
            ++beeps;
            inner.beep();
        }
        RecordingReporter& inner;
        uint64_t beeps = 0;
    };
    BeepCountingReporter counting{reporter};
    const bool countingJoined = (mf->setReporter(&counting), true);
};
