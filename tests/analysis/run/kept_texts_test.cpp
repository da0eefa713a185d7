#include "analysis/run/kept_texts.h"
#include "platform/vbtext.h"
#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A text is kept by its characters: the same text asked for in other parts, or in Latin-1 parts, is
// the very text kept first; a number part reads as vb::str() writes it.
TEST(KeptTexts, TheSameCharactersGiveTheTextKeptFirst) {
    KeptTexts kept;
    const QString name = QStringLiteral("Coppock calculation");
    const QString first = kept.of(name, u" ...");
    EXPECT_EQ(first, QStringLiteral("Coppock calculation ..."));
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"the same parts", kept.of(name, u" ...")},
        {"one part", kept.of(u"Coppock calculation ...")},
        {"other parts", kept.of(u"Coppock", QStringView(u" calculation"), u" ...")},
        {"Latin-1 parts", kept.of(QLatin1StringView("Coppock calculation"), QLatin1StringView(" ..."))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, first) << c.what;
        EXPECT_TRUE(c.text.isSharedWith(first)) << c.what << ": made anew";
    }
    EXPECT_EQ(kept.size(), 1u);

    // Texts that share a beginning, or differ only in a late character, stay apart.
    EXPECT_EQ(kept.of(name, u", completed"), QStringLiteral("Coppock calculation, completed"));
    EXPECT_EQ(kept.of(name), name);
    EXPECT_EQ(kept.of(u"Coppock calculation .."), QStringLiteral("Coppock calculation .."));
    EXPECT_EQ(kept.of(u""), QString());
    EXPECT_EQ(kept.size(), 5u);

    for (double value : {0.0, -0.25, 12.5, 1e-7, 123456789012.0}) {
        const QString text = kept.of(u"Index = ", StrChars(value), u"%");
        EXPECT_EQ(text, QStringLiteral("Index = ") + vb::str(value) + QStringLiteral("%")) << value;
    }
}

// However a text is cut into parts (any two cuts, the parts as strings or Latin-1), it finds the text
// kept first.
TEST(KeptTexts, EveryCutOfATextIntoPartsFindsTheTextKeptFirst) {
    KeptTexts kept;
    const QString whole = QStringLiteral("Volatility Channel System 2 calculation ...");
    const QByteArray latin = whole.toLatin1();
    const QString first = kept.of(whole);
    const QStringView w(whole);
    for (qsizetype i = 0; i <= whole.size(); ++i)
        for (qsizetype j = i; j <= whole.size(); ++j) {
            const QString text = kept.of(w.first(i), w.sliced(i, j - i), w.sliced(j));
            ASSERT_TRUE(text.isSharedWith(first)) << i << " " << j;
            const QString mixed = kept.of(QLatin1StringView(latin.first(i)), w.sliced(i, j - i),
                                          QLatin1StringView(latin.sliced(j)));
            ASSERT_TRUE(mixed.isSharedWith(first)) << i << " " << j << " Latin-1";
        }
    EXPECT_EQ(kept.size(), 1u);
}

// A store given ever new texts keeps to its bound and still gives the right texts after it started
// over; a text handed out before stays as it was.
TEST(KeptTexts, KeepsToItsBoundAndStaysRightAfterItStartsOver) {
    KeptTexts kept;
    const QString early = kept.of(u"trial ", StrChars(0));
    for (int i = 1; i <= static_cast<int>(KeptTexts::kMostTexts) + 10; ++i) {
        const QString text = kept.of(u"trial ", StrChars(i));
        ASSERT_EQ(text, QStringLiteral("trial ") + vb::str(i)) << i;
        ASSERT_LE(kept.size(), KeptTexts::kMostTexts);
    }
    EXPECT_LT(kept.size(), KeptTexts::kMostTexts) << "the store started over";
    EXPECT_EQ(early, QStringLiteral("trial ") + vb::str(0));
    EXPECT_EQ(kept.of(u"trial ", StrChars(0)), early);
    EXPECT_EQ(kept.of(u"trial ", StrChars(5)), QStringLiteral("trial ") + vb::str(5));
}

// The frame texts are found by the name's string; names made anew in memory another name had, a
// literal, another string of the same name and more names than the store has entries all still give the texts
// of the characters they hold.
TEST(StepFrameTexts, EveryNameGetsTheTextsOfItsCharacters) {
    KeptTexts kept;
    StepFrameTexts frames;
    const auto expectFrame = [&](const QString& name, const char* what) {
        const StepFrameTexts::Texts& texts = frames.of(name, kept);
        EXPECT_EQ(texts.started, name + QStringLiteral(" calculation ...")) << what;
        EXPECT_EQ(texts.completed, name + QStringLiteral(" calculation, completed")) << what;
    };
    QString name = QStringLiteral("SMA Crossing System 1");
    name.detach();
    expectFrame(name, "first");
    expectFrame(name, "again");
    const QString copy = name;
    expectFrame(copy, "a shared copy");
    // Names made and let go one after the other: the heap hands a new name the memory of the last.
    for (int i = 0; i < 50; ++i) {
        QString made = QStringLiteral("Temporary System ") + QString::number(i % 10);
        expectFrame(made, "made anew");
    }
    expectFrame(QStringLiteral("RSI System"), "a literal");
    std::vector<QString> many;
    for (int i = 0; i < 1000; ++i)
        many.push_back(QStringLiteral("System ") + QString::number(i));
    for (int round = 0; round < 2; ++round)
        for (const QString& n : many)
            expectFrame(n, "one of many");
    expectFrame(copy, "after many");
}

} // namespace
