#include "platform/count_text.h"
#include "platform/vbtext.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The text as the parts' own forms give it: the head, Str() of the number, " of " and Str() of the
// total.
QString countTextComposed(const QString& head, double number, std::optional<double> total) {
    QString out = head + vb::str(number);
    if (total) out += " of " + vb::str(*total);
    return out;
}

} // namespace

TEST(CountText, FormsTheHeadAndTheNumbersAsStrWritesThem) {
    struct Case {
        const char* head;
        double number;
        std::optional<double> total;
    };
    const Case cases[] = {
        {"SRSI ", 10, 250},
        {"SRSI ", 25000, 25000},
        {"File Loader - Line number : ", 1, std::nullopt},
        {"File Loader - Line number : ", 0, std::nullopt},
        {"", -7, -1},
        {"Day ", -0.0, 0},
        {"Day ", 999999999999999, std::nullopt},
        {"Day ", 1e15, 3},
        {"Day ", 2.5, 7},
        {"Day ", 3, 0.25},
        {"Tovrinscher Angle of Direction calculation ...\r\nTime Window Tracker : ", 42, 300},
        {"ä ", 5, std::nullopt},
    };
    for (const Case& c : cases) {
        const QString head = QString::fromUtf8(c.head);
        EXPECT_EQ(CountText(head, c.number, c.total).text(), countTextComposed(head, c.number, c.total))
            << c.head << c.number;
    }
}

// Formed again and again into one string, the text reuses its memory; a text someone else holds
// keeps what it was.
TEST(CountText, FormedInPlaceLeavesHeldTextsAlone) {
    QString text;
    CountText(QStringLiteral("Day "), 1, 3).writeTo(text);
    const QChar* memory = text.constData();
    for (int day = 2; day <= 9; ++day) {
        CountText(QStringLiteral("Day "), day, 3).writeTo(text);
        EXPECT_EQ(text, countTextComposed("Day ", day, 3));
        EXPECT_EQ(text.constData(), memory) << day;
    }
    const QString held = text;
    CountText(QStringLiteral("Day "), 10, 30).writeTo(text);
    EXPECT_EQ(held, "Day  9 of  3");
    EXPECT_EQ(text, "Day  10 of  30");
}

// A fixed tail follows the number in the whole form and in Str()'s general form alike.
TEST(CountText, AFixedTailFollowsTheNumber) {
    struct Case {
        const char* head;
        double number;
        const char* tail;
    };
    const Case cases[] = {
        {"Slope Trend STS  WMA ", 5, " calculation, completed"},
        {"Slope Trend STS  WMA ", -12, " calculation, completed"},
        {"WMA ", 2.5, " done"},
        {"WMA ", 1e15, " done"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        const QString head = QString::fromUtf8(c.head);
        const QString expected = head + vb::str(c.number) + QLatin1StringView(c.tail);
        EXPECT_EQ(CountText(head, c.number, QLatin1StringView(c.tail)).text(), expected)
            << c.head << c.number;
        QString reused = QStringLiteral("an earlier, longer text that leaves room enough");
        CountText(head, c.number, QLatin1StringView(c.tail)).writeTo(reused);
        EXPECT_EQ(reused, expected) << c.head << c.number;
    }
}
