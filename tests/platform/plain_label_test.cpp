#include "platform/plain_label.h"
#include <QAccessible>
#include <QAccessibleInterface>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A PlainLabel and a QLabel side by side on one screen, with the same palette and font.
class PlainLabelAgainstQLabel : public ::testing::Test {
protected:
    PlainLabelAgainstQLabel() {
        screen.resize(900, 200);
        for (QWidget* w : {static_cast<QWidget*>(&plain), static_cast<QWidget*>(&label)}) {
            QPalette colours = w->palette();
            colours.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
            colours.setColor(QPalette::WindowText, Qt::white);
            w->setPalette(colours);
            w->setAutoFillBackground(true);
        }
        plain.move(4, 4);
        label.move(4, 100);
        screen.show();
    }

    void setBoth(const QString& text) {
        plain.setText(text);
        label.setText(text);
    }

    QWidget screen;
    PlainLabel plain{&screen};
    QLabel label{&screen};
};

// Texts that a one-line measure gets wrong: empty, blanks, right-to-left, tabs, line breaks, an
// ampersand (no shortcut in a plain label), a very long line.
const std::vector<QString>& texts() {
    static const std::vector<QString> all = {
        QString(),
        QStringLiteral(" "),
        QStringLiteral("Long Gain / Loss end value :  17.87%"),
        QStringLiteral("Buy and Hold Performance : -3.75%"),
        QString::fromUtf8("\u05de\u05d7\u05d9\u05e8 12.5"),
        QString::fromUtf8("\u0627\u0644\u0633\u0639\u0631 : 7 abc"),
        QStringLiteral("Price\tx\tVolume"),
        QStringLiteral("first line\nsecond, longer line"),
        QStringLiteral("R&D && more"),
        QString(300, QLatin1Char('W')),
    };
    return all;
}

// Whatever the text and font, the label asks for, takes and shows what a QLabel does: its sizes,
// its size after adjustSize(), and its pixels both at that size and in a larger box (where the text
// is centred vertically).
TEST_F(PlainLabelAgainstQLabel, SizesAndPixelsAreAQLabels) {
    QFont large = screen.font();
    large.setPointSize(large.pointSize() + 7);
    large.setBold(true);
    for (const QFont& font : {screen.font(), large}) {
        plain.setFont(font);
        label.setFont(font);
        for (const QString& text : texts()) {
            const std::string name = text.left(40).toStdString() + (font.bold() ? " (large)" : "");
            setBoth(text);
            EXPECT_EQ(plain.text(), label.text()) << name;
            EXPECT_EQ(plain.sizeHint(), label.sizeHint()) << name;
            EXPECT_EQ(plain.minimumSizeHint(), label.minimumSizeHint()) << name;
            plain.adjustSize();
            label.adjustSize();
            ASSERT_EQ(plain.size(), label.size()) << name;
            EXPECT_EQ(plain.grab().toImage(), label.grab().toImage()) << name;
            plain.resize(plain.width() + 40, plain.height() + 30);
            label.resize(plain.size());
            EXPECT_EQ(plain.grab().toImage(), label.grab().toImage()) << name << " in a larger box";
        }
    }
}

// A minimum size counts in the size asked for, as a QLabel's does, and a new font is measured anew.
TEST_F(PlainLabelAgainstQLabel, MinimumSizeAndFontChangesCountAsForAQLabel) {
    setBoth(QStringLiteral("Up Gap Counter  :  7"));
    const QSize before = plain.sizeHint();
    plain.setMinimumWidth(400);
    label.setMinimumWidth(400);
    EXPECT_EQ(plain.sizeHint(), label.sizeHint());
    EXPECT_EQ(plain.sizeHint().width(), 400);
    QFont font = plain.font();
    font.setPointSize(font.pointSize() * 3);
    plain.setMinimumWidth(0);
    label.setMinimumWidth(0);
    plain.setFont(font);
    label.setFont(font);
    EXPECT_EQ(plain.sizeHint(), label.sizeHint());
    EXPECT_GT(plain.sizeHint().height(), before.height());
}

// An assistive tool finds static text named by the label's text (or by a name given to the label), as
// a QLabel's; while one listens it hears of every new text, and while none does nothing is reported.
TEST(PlainLabel, AssistiveToolsReadItsTextAndHearOfChangesOnlyWhileListening) {
    static std::vector<QAccessible::Event> heard;
    static const QObject* heardFrom = nullptr;
    heard.clear();
    const QAccessible::UpdateHandler previous =
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            heard.push_back(event->type());
            heardFrom = event->object();
        });
    PlainLabel label(QStringLiteral("Up Gap Counter  :  7"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&label);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::StaticText);
    EXPECT_EQ(face->text(QAccessible::Name), "Up Gap Counter  :  7");

    heard.clear();
    label.setText(QStringLiteral("Up Gap Counter  :  8"));
    EXPECT_TRUE(heard.empty()) << "nobody listens";
    EXPECT_EQ(face->text(QAccessible::Name), "Up Gap Counter  :  8");

    QAccessible::setActive(true);
    if (QAccessible::isActive()) {
        label.setText(QStringLiteral("Up Gap Counter  :  9"));
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], QAccessible::NameChanged);
        EXPECT_EQ(heardFrom, &label);
        heard.clear();
        label.setText(QStringLiteral("Up Gap Counter  :  9"));
        EXPECT_TRUE(heard.empty()) << "the same text is no change";
        QAccessible::setActive(false);
    }
    label.setAccessibleName(QStringLiteral("Gap counter"));
    EXPECT_EQ(face->text(QAccessible::Name), "Gap counter");
    QAccessible::installUpdateHandler(previous);
}

} // namespace
