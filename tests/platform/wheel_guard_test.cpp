// The mouse wheel over a page of controls: it changes a combo box or a number box only while that
// box has the focus, and otherwise goes on to the page around it.
#include "platform/wheel_guard.h"
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One notch of the wheel turned towards the user over the middle of `target`; true when a widget
// took it.
bool turnWheel(QWidget* target) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
    return wheel.isAccepted();
}

class WheelGuardTest : public ::testing::Test {
protected:
    WheelGuardTest() {
        page = std::make_unique<QScrollArea>();
        auto* inner = new QWidget;
        auto* column = new QVBoxLayout(inner);
        combo = new QComboBox;
        combo->addItems({"10", "20", "30"});
        editable = new QComboBox;
        editable->setEditable(true);
        editable->addItems({"1", "2", "3"});
        spin = new QSpinBox;
        spin->setRange(0, 100);
        spin->setValue(50);
        real = new QDoubleSpinBox;
        real->setValue(5);
        other = new QLineEdit;
        for (QWidget* w : std::initializer_list<QWidget*>{combo, editable, spin, real, other})
            column->addWidget(w);
        inner->setMinimumHeight(2000);
        page->setWidget(inner);
        page->resize(300, 200);
    }
    ~WheelGuardTest() override { platform::removeWheelGuard(); }

    void showPage() {
        page->show();
        page->activateWindow();
        QApplication::processEvents();
    }
    // Each box's value, as one list.
    QList<double> values() const {
        return {double(combo->currentIndex()), double(editable->currentIndex()), double(spin->value()),
                real->value()};
    }

    std::unique_ptr<QScrollArea> page;
    QComboBox* combo = nullptr;
    QComboBox* editable = nullptr;
    QSpinBox* spin = nullptr;
    QDoubleSpinBox* real = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(WheelGuardTest, WithoutTheGuardTheWheelChangesABoxWithoutFocus) {
    showPage();
    other->setFocus();
    const QList<double> before = values();
    turnWheel(combo);
    turnWheel(spin);
    EXPECT_NE(values(), before) << "the fault the guard mends";
}

TEST_F(WheelGuardTest, ABoxChangesByWheelOnlyWithTheFocus) {
    platform::installWheelGuard();
    platform::installWheelGuard(); // a second call changes nothing
    ASSERT_TRUE(platform::wheelGuardInstalled());
    showPage();
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());

    const QList<double> before = values();
    for (QWidget* target :
         std::initializer_list<QWidget*>{combo, editable, editable->lineEdit(), spin, real}) {
        SCOPED_TRACE(target->metaObject()->className());
        EXPECT_FALSE(turnWheel(target)) << "left for the page around the box";
        // The wheel gives no box the focus on the way.
        EXPECT_NE(target->focusPolicy(), Qt::WheelFocus);
    }
    EXPECT_EQ(values(), before);
    EXPECT_TRUE(other->hasFocus());

    // With the focus the wheel is the box's again.
    for (QWidget* box : std::initializer_list<QWidget*>{combo, editable, spin}) {
        SCOPED_TRACE(box->metaObject()->className());
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
        const QList<double> was = values();
        EXPECT_TRUE(turnWheel(box));
        EXPECT_NE(values(), was);
    }
}

TEST_F(WheelGuardTest, BoxesMadeAfterTheGuardAreGuardedToo) {
    platform::installWheelGuard();
    auto* late = new QComboBox;
    late->addItems({"a", "b"});
    page->widget()->layout()->addWidget(late);
    showPage();
    other->setFocus();
    EXPECT_EQ(late->focusPolicy(), Qt::StrongFocus);
    turnWheel(late);
    EXPECT_EQ(late->currentIndex(), 0);
}

} // namespace
