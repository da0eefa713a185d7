#include "platform/quiet_button.h"
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Counts the paint events a widget receives.
class Paints : public QObject {
public:
    explicit Paints(QWidget* watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return QObject::eventFilter(watched, event);
    }
};

// A QuietButton and a QPushButton side by side on one screen, of one size.
class QuietButtonAgainstQPushButton : public ::testing::Test {
protected:
    QuietButtonAgainstQPushButton() {
        screen.resize(300, 100);
        quiet.setGeometry(4, 4, 120, 30);
        push.setGeometry(4, 50, 120, 30);
        // The screen holds the focus: neither button is drawn focused.
        screen.setFocusPolicy(Qt::StrongFocus);
        screen.show();
        screen.setFocus();
        QTest::mouseMove(&screen, QPoint(290, 90)); // and the mouse: neither is drawn hovered
        QApplication::processEvents();
    }
    void setBoth(bool enabled) {
        quiet.setEnabled(enabled);
        push.setEnabled(enabled);
    }

    QWidget screen;
    QuietButton quiet{QStringLiteral("Rank (c)"), &screen};
    QPushButton push{QStringLiteral("Rank (c)"), &screen};
};

TEST_F(QuietButtonAgainstQPushButton, LooksAlikeInEitherStateAndIsDrawnAgainAtTheChange) {
    const QImage enabledLook = quiet.grab().toImage();
    for (bool enabled : {false, true, false, true}) {
        Paints quietPaints(&quiet);
        Paints pushPaints(&push);
        setBoth(enabled);
        QApplication::processEvents();
        EXPECT_EQ(quiet.isEnabled(), enabled);
        EXPECT_GT(quietPaints.count, 0) << "drawn again in its new state, enabled " << enabled;
        EXPECT_EQ(quietPaints.count, pushPaints.count) << enabled;
        const QImage look = quiet.grab().toImage();
        EXPECT_EQ(look, push.grab().toImage()) << enabled;
        EXPECT_EQ(look == enabledLook, enabled);
    }
}

TEST_F(QuietButtonAgainstQPushButton, TakesTheMouseAndKeyboardOnlyWhenEnabled) {
    for (bool enabled : {false, true, false, true}) {
        setBoth(enabled);
        for (QPushButton* b : {static_cast<QPushButton*>(&quiet), &push}) {
            QSignalSpy clicks(b, &QPushButton::clicked);
            QTest::mouseClick(b, Qt::LeftButton);
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Space);
            EXPECT_EQ(clicks.count(), enabled ? 2 : 0) << b->metaObject()->className() << enabled;
        }
    }
}

// A button held down when it is disabled lets go of the press and says so, and a click ending there
// is no click; whether it took the focus with the press (losing the focus lets go too) or not.
TEST_F(QuietButtonAgainstQPushButton, APressedButtonDisabledIsReleased) {
    for (Qt::FocusPolicy focus : {Qt::StrongFocus, Qt::NoFocus}) {
        for (QPushButton* b : {static_cast<QPushButton*>(&quiet), &push}) {
            b->setEnabled(true);
            b->setFocusPolicy(focus);
            QSignalSpy released(b, &QPushButton::released);
            QSignalSpy clicked(b, &QPushButton::clicked);
            QTest::mousePress(b, Qt::LeftButton);
            ASSERT_TRUE(b->isDown());
            b->setEnabled(false);
            EXPECT_FALSE(b->isDown()) << focus;
            EXPECT_EQ(released.count(), 1) << focus;
            QTest::mouseRelease(b, Qt::LeftButton);
            EXPECT_EQ(clicked.count(), 0) << focus;
        }
    }
}

// An assistive tool reads the button's state as a QPushButton's, and while one listens it hears of every
// change; while none does, the button is not even looked up in the accessibility layer (each lookup
// makes memory), which the benchmark's count of allocations shows. (Where no platform accessibility
// can be switched on, only the reading is checked.)
TEST(QuietButton, AssistiveToolsReadTheEnabledStateAndHearOfChangesWhileListening) {
    static const QObject* watched = nullptr;
    static std::vector<QAccessible::Event> heard;
    const QAccessible::UpdateHandler previous =
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (event->object() == watched) heard.push_back(event->type());
        });
    QuietButton quiet(QStringLiteral("Rank (c)"));
    watched = &quiet;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&quiet);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Button);
    for (bool enabled : {false, true}) {
        quiet.setEnabled(enabled);
        EXPECT_EQ(face->state().disabled, !enabled) << "read by a tool that asks";
    }
    QAccessible::setActive(true);
    if (QAccessible::isActive()) {
        for (bool enabled : {false, true}) {
            heard.clear();
            quiet.setEnabled(enabled);
            ASSERT_EQ(heard.size(), 1u) << enabled;
            EXPECT_EQ(heard[0], QAccessible::StateChanged);
        }
        QAccessible::setActive(false);
    }
    watched = nullptr;
    QAccessible::installUpdateHandler(previous);
}

} // namespace
