#include "analysis/window/deferred_label_sizes.h"
#include "platform/plain_label.h"
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Step {
    const char* text;
    bool visible;
};

// Two labels on one shown screen: `held` goes through the deferred sizing, `sized` is sized at
// once after every text, as a label always was.
class DeferredLabelSizing : public ::testing::Test {
protected:
    DeferredLabelSizing() {
        screen.resize(800, 80);
        held = new PlainLabel(&screen);
        sized = new PlainLabel(&screen);
        held->move(4, 2);
        sized->move(4, 40);
        screen.show();
    }

    // The sized label first: sizing a shown label sends it events, which would size the held one.
    void apply(const Step& step) {
        sized->setText(QString::fromLatin1(step.text));
        sized->adjustSize();
        sized->setVisible(step.visible);

        held->setText(QString::fromLatin1(step.text));
        sizes.fit(held, step.visible);
        held->setVisible(step.visible);
    }

    // What a paint, a click or a grab sees of the held label is what the sized label shows.
    void expectAlike(const std::string& where) const {
        EXPECT_EQ(held->text(), sized->text()) << where;
        EXPECT_EQ(held->isHidden(), sized->isHidden()) << where;
        EXPECT_EQ(held->size(), sized->size()) << where;
    }

    QWidget screen;
    PlainLabel* held = nullptr;
    PlainLabel* sized = nullptr;
    DeferredLabelSizes sizes;
};

const std::vector<std::vector<Step>> kSequences = {
    // A back test's end value rewritten per system: longer, shorter, the same again.
    {{"Long Gain / Loss end value :  17.87%", true},
     {"Long Gain / Loss end value :  1277.35%", true},
     {"Long Gain / Loss end value : -3.1%", true},
     {"Long Gain / Loss end value : -3.1%", true}},
    // Shown, hidden with a new text, shown again.
    {{"Max Up Trading Index =  81.93%", true},
     {"Max Up Trading Index =  6122.48%", false},
     {"Up Gap Counter  : 12", true},
     {"", true}},
    // Hidden from the start and rewritten while hidden, then shown.
    {{"Anzahl Versuche :  1", false}, {"Anzahl Versuche :  10000", false}, {"Anzahl Versuche :  7", true}},
};

TEST_F(DeferredLabelSizing, AnEventAnywhereFindsTheLabelSizedAsAfterEveryText) {
    QObject elsewhere;
    for (size_t s = 0; s < kSequences.size(); ++s) {
        sizes.setHolding(true);
        for (size_t i = 0; i < kSequences[s].size(); ++i) {
            const Step& step = kSequences[s][i];
            const bool visibilityChanges = held->isHidden() == step.visible;
            apply(step);
            const std::string where = "sequence " + std::to_string(s) + " step " + std::to_string(i);
            // The text and the visibility are there at once; a show or hide also the size.
            EXPECT_EQ(held->text(), sized->text()) << where;
            EXPECT_EQ(held->isHidden(), sized->isHidden()) << where;
            if (visibilityChanges) {
                EXPECT_EQ(held->size(), sized->size()) << where;
            }
        }
        // An event to an object that has nothing to do with the labels sizes them before it arrives.
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&elsewhere, &event);
        EXPECT_FALSE(sizes.waiting());
        expectAlike("after sequence " + std::to_string(s));
    }
}

TEST_F(DeferredLabelSizing, EndingTheHoldSizesWaitingLabelsAndLaterTextsAtOnce) {
    sizes.setHolding(true);
    for (const Step& step : kSequences[0])
        apply(step);
    EXPECT_TRUE(sizes.waiting()) << "a label that stays shown waits within the hold";
    sizes.setHolding(false);
    EXPECT_FALSE(sizes.waiting());
    expectAlike("hold ended");

    apply({"Buy and Hold Performance : -1.09%", true});
    EXPECT_FALSE(sizes.waiting());
    expectAlike("no hold");
}

TEST_F(DeferredLabelSizing, AWindowTitleChangeLeavesTheLabelsWaiting) {
    sizes.setHolding(true);
    apply({"Long Gain / Loss end value :  17.87%", true});
    apply({"Long Gain / Loss end value :  1277.35%", true});
    screen.setWindowTitle("Analysis F001.csv");
    EXPECT_TRUE(sizes.waiting());
    // The paint that follows finds them sized.
    QEvent paint(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&screen, &paint);
    expectAlike("painted");
}

// A text the label was sized for before takes the size it has now: after a change of font, or of
// the label's minimum width, the label is sized anew.
TEST_F(DeferredLabelSizing, TextsSeenBeforeAreSizedForTheFontTheLabelHasNow) {
    const std::vector<Step> run = {{"Long Gain / Loss end value :  17.87%", true},
                                   {"Long Gain / Loss end value :  1277.35%", true},
                                   {"Max Up Trading Index =  81.93%", true}};
    const auto changes = std::vector<std::function<void(PlainLabel*)>>{
        [](PlainLabel*) {},
        [](PlainLabel* label) {
            QFont font = label->font();
            font.setPointSize(font.pointSize() + 6);
            label->setFont(font);
        },
        [](PlainLabel* label) { label->setMinimumWidth(500); },
    };
    for (size_t c = 0; c < changes.size(); ++c) {
        changes[c](held);
        changes[c](sized);
        for (size_t i = 0; i < run.size(); ++i) {
            apply(run[i]);
            sizes.flush();
            expectAlike("change " + std::to_string(c) + " step " + std::to_string(i));
        }
    }
}

// The sizes kept for the texts a label showed keep texts of their own: the label's text stays its alone
// (its owner forms the next text in memory nobody else holds).
TEST_F(DeferredLabelSizing, TheSizesKeptHoldNoneOfTheLabelsTexts) {
    for (bool holding : {false, true}) {
        sizes.setHolding(holding);
        for (const char* text : {"Median =  .12%", "Median =  12.5%", "Median =  .12%"}) {
            held->setText(QString::fromLatin1(text));
            sizes.fit(held, true);
            sizes.flush();
            EXPECT_TRUE(held->text().isDetached()) << text << (holding ? ", held" : "");
        }
    }
}

// Beyond the sizes it keeps, each new text takes the place of the oldest: every text, new, kept or seen
// so long ago that its size was given up, longer or shorter than the one whose place it takes, is sized
// as after every text.
TEST_F(DeferredLabelSizing, BeyondTheSizesKeptEveryTextIsStillSizedAsAfterEveryText) {
    const auto text = [](int i) { return QString(i % 9 * 6, QLatin1Char('W')) + QString::number(i); };
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 1300; i += round == 0 ? 1 : 97) {
            const QByteArray latin = text(i).toLatin1();
            apply({latin.constData(), true});
            expectAlike("text " + std::to_string(i) + ", round " + std::to_string(round));
        }
}

TEST_F(DeferredLabelSizing, ALabelDestroyedWhileWaitingIsLeftOut) {
    sizes.setHolding(true);
    apply({"Long Gain / Loss end value :  17.87%", true});
    apply({"Long Gain / Loss end value :  1277.35%", true});
    ASSERT_TRUE(sizes.waiting());
    delete held;
    held = nullptr;
    sizes.flush();
    EXPECT_FALSE(sizes.waiting());
}

} // namespace
