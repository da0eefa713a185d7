// Windows open whole within their screen: the placing rule, and every window made through the forms
// registry placed by it as it is shown.
#include "platform/forms.h"
#include "platform/whole_on_screen.h"
#include <QApplication>
#include <QMargins>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Placing {
    const char* what;
    QRect frame;
    QRect area;
    QRect whole;
};

TEST(WholeWithin, AWindowIsMovedNoFurtherThanItMustAndShrunkOnlyWhenLargerThanTheArea) {
    const QRect screen(0, 0, 1600, 1000);
    const QRect second(1600, 0, 1280, 1024); // a second screen to the right of the first
    const Placing cases[] = {
        {"fits: stays", {100, 100, 800, 600}, screen, {100, 100, 800, 600}},
        {"fills the area exactly", screen, screen, screen},
        {"bottom edge below the screen", {200, 400, 700, 615}, screen, {200, 385, 700, 615}},
        {"right edge beyond the screen", {1300, 50, 400, 300}, screen, {1200, 50, 400, 300}},
        {"above and left of the screen", {-40, -25, 400, 300}, screen, {0, 0, 400, 300}},
        {"taller than the screen", {10, 20, 500, 1200}, screen, {10, 0, 500, 1000}},
        {"wider and taller", {300, 300, 2000, 1100}, screen, {0, 0, 1600, 1000}},
        {"on the second screen, partly below it", {2000, 900, 600, 400}, second, {2000, 624, 600, 400}},
        {"on the second screen's left edge", {1500, 10, 600, 400}, second, {1600, 10, 600, 400}},
        {"no screen known: left as it is", {-50, -50, 300, 200}, QRect(), {-50, -50, 300, 200}},
    };
    for (const Placing& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::wholeWithin(c.frame, c.area), c.whole);
    }
}

// A window of the registry whose smallest size comes from its contents.
class TallWindow : public QWidget {
public:
    TallWindow() {
        auto* button = new QPushButton("tall", this);
        button->setMinimumSize(400, 1150);
        (new QVBoxLayout(this))->addWidget(button);
    }
};
class SmallWindow : public QWidget {};

class WindowsOnScreen : public ::testing::Test {
protected:
    WindowsOnScreen() : before_(platform::testing::forceAvailableArea(area)) {}
    ~WindowsOnScreen() override {
        Forms::destroyAll();
        platform::testing::forceAvailableArea(before_);
    }
    static void show(QWidget& w) {
        w.show();
        QApplication::processEvents();
    }
    const QRect area{0, 0, 1600, 1000};

private:
    std::optional<QRect> before_;
};

TEST_F(WindowsOnScreen, ARegisteredWindowOpensWholeAndKeepsThePlaceAndSizeThatFit) {
    SmallWindow& small = Forms::get<SmallWindow>();
    small.resize(300, 200);
    small.move(100, 120);
    show(small);
    EXPECT_EQ(small.frameGeometry().topLeft(), QPoint(100, 120));
    EXPECT_EQ(small.size(), QSize(300, 200));

    // Hidden, taken partly off the screen and shown again: whole again, at the nearest place.
    small.hide();
    small.move(1450, 900);
    show(small);
    EXPECT_TRUE(area.contains(small.frameGeometry())) << small.frameGeometry().bottom();
    EXPECT_EQ(small.frameGeometry().right(), area.right());
    EXPECT_EQ(small.frameGeometry().bottom(), area.bottom());
    EXPECT_EQ(small.size(), QSize(300, 200));
}

TEST_F(WindowsOnScreen, AWindowWithoutAPlaceOfItsOwnOpensInTheMiddleOfTheFreeArea) {
    // A panel takes the top 40 pixels of the screen.
    const QRect free(0, 40, 1600, 960);
    platform::testing::forceAvailableArea(free);
    SmallWindow& small = Forms::get<SmallWindow>();
    small.resize(300, 200);
    show(small);
    EXPECT_EQ(small.frameGeometry().center(), free.center());
    EXPECT_EQ(small.size(), QSize(300, 200));
    // Moved by the user and shown again, it keeps that place.
    small.hide();
    small.move(30, 60);
    show(small);
    EXPECT_EQ(small.frameGeometry().topLeft(), QPoint(30, 60));
}

TEST_F(WindowsOnScreen, AWindowTallerThanTheScreenIsShrunkToIt) {
    TallWindow& tall = Forms::get<TallWindow>();
    ASSERT_GT(tall.minimumSizeHint().height(), area.height());
    show(tall);
    EXPECT_TRUE(area.contains(tall.frameGeometry()))
        << tall.frameGeometry().top() << " " << tall.frameGeometry().bottom();
    EXPECT_EQ(tall.frameGeometry().height(), area.height());
    EXPECT_GE(tall.width(), 400) << "its width fitted and stays";
}

} // namespace
