// Every window of the suite opens whole within the screen, its title bar included, where a real
// window manager frames it: on virtual displays of 1024 x 768, 1280 x 800, 1366 x 768 and 1600 x 1000
// pixels, each run by Xvfb and Openbox, every window is shown and its frame read back from the window
// system. The analysis window opens with its four chart screens seen whole, scales included, without
// scrolling; each control of its tool board lies within the contents its view scrolls to and can be
// brought into view whole, on the smallest screen too, and the game's two Start warnings of automatic
// stop losses are read whole in its note box without scrolling the box.
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>

// X11's headers come last: their macros (None, Bool, Status) clash with names of Qt and GoogleTest.
#include "virtual_display.h"

namespace {

// Every wait is bounded; the windows' program gets long enough for a heavily loaded machine.
constexpr int kStartMs = kDisplayStartMs;
constexpr int kShowAllMs = 540'000;

QRect rectAt(const QStringList& fields, int at) {
    return {fields[at].toInt(), fields[at + 1].toInt(), fields[at + 2].toInt(), fields[at + 3].toInt()};
}

class WindowsUnderAWindowManager : public ::testing::TestWithParam<QSize> {};

TEST_P(WindowsUnderAWindowManager, EveryWindowOpensWholeWithItsTitleBar) {
    const QSize size = GetParam();
    VirtualDisplay display(size);
    ASSERT_TRUE(display.problem().isEmpty()) << display.problem().toStdString();

    QProcess shower;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display.name());
    env.insert("QT_QPA_PLATFORM", "xcb");
    shower.setProcessEnvironment(env);
    shower.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    shower.start(PELMORA_SHOW_EVERY_WINDOW, QStringList());
    ASSERT_TRUE(shower.waitForStarted(kStartMs));
    const bool finished = shower.waitForFinished(kShowAllMs);
    if (!finished) {
        shower.kill();
        shower.waitForFinished(kStartMs);
    }
    ASSERT_TRUE(finished) << "the windows' program did not end";
    EXPECT_EQ(shower.exitCode(), 0);

    const QRect screen(QPoint(0, 0), size);
    std::map<QString, int> shown;
    int controls = 0;
    std::map<QString, int> charts;
    int notes = 0;
    bool ended = false;
    for (const QString& text : QString::fromLocal8Bit(shower.readAllStandardOutput()).split('\n')) {
        const QStringList f = text.split(' ');
        if (f[0] == "screen") {
            EXPECT_EQ(QSize(f[1].toInt(), f[2].toInt()), size);
        } else if (f[0] == "window" && f.size() >= 13) {
            const QRect frame = rectAt(f, 4);
            const QRect client = rectAt(f, 9);
            ++shown[f[1]];
            EXPECT_TRUE(screen.contains(frame)) << text.toStdString();
            EXPECT_TRUE(frame.contains(client)) << text.toStdString();
            // The title bar is part of the frame: it stands above the client area, on the screen.
            if (!f.contains("frameless")) {
                EXPECT_LT(frame.top(), client.top()) << text.toStdString();
            }
        } else if (f[0] == "control" && f.size() == 22) {
            ++controls;
            const QRect whole = rectAt(f, 2);
            EXPECT_FALSE(whole.isEmpty()) << text.toStdString();
            EXPECT_EQ(rectAt(f, 7), whole) << "cannot be brought into view whole: " << text.toStdString();
            // Within the scrolled contents, and within what scrolling reaches of them.
            const QRect in = rectAt(f, 12);
            EXPECT_TRUE(QRect(0, 0, f[17].toInt(), f[18].toInt()).contains(in)) << text.toStdString();
            EXPECT_TRUE(QRect(0, 0, f[20].toInt(), f[21].toInt()).contains(in))
                << "out of the scroll range: " << text.toStdString();
        } else if (f[0] == "chart" && f.size() == 11) {
            ++charts[f[1]];
            // Every pixel column and row of the screen, its scale at the right edge included.
            EXPECT_TRUE(rectAt(f, 7).contains(rectAt(f, 2)))
                << "not seen whole without scrolling: " << text.toStdString();
        } else if (f[0] == "note" && f.size() == 12) {
            ++notes;
            EXPECT_TRUE(rectAt(f, 7).contains(rectAt(f, 2)))
                << "the game's note is cut: " << text.toStdString();
            EXPECT_EQ(f[11], "0") << "the game's note has to be scrolled: " << text.toStdString();
        } else if (f[0] == "problem") {
            ADD_FAILURE() << text.toStdString();
        } else if (f[0] == "end") {
            ended = true;
        }
    }
    EXPECT_TRUE(ended);
    // Every window of the suite was shown and framed, each twice.
    EXPECT_EQ(shown.size(), 43u);
    for (const auto& [name, times] : shown)
        EXPECT_GE(times, 2) << name.toStdString();
    // The analysis window's controls were each brought into view: its tool board alone holds more
    // than thirty.
    EXPECT_GT(controls, 30);
    EXPECT_EQ(charts,
              (std::map<QString, int>{
                  {"ScreenMain", 1}, {"ScreenVolume", 1}, {"ScreenIndicator", 1}, {"ScreenIndicator2", 1}}));
    EXPECT_EQ(notes, 1);
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, WindowsUnderAWindowManager,
                         ::testing::Values(QSize(1024, 768), QSize(1280, 800), QSize(1366, 768),
                                           QSize(1600, 1000)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace
