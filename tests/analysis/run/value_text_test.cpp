#include "analysis/run/value_text.h"
#include "platform/vbtext.h"
#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A text of parts has the characters of its parts joined, each number as vb::str() writes it
// (rounded first where places are given), and reads as exactly those characters.
TEST(ValueText, HasTheCharactersOfItsPartsJoined) {
    const QString held = QStringLiteral("held");
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        ValueText text;
        QString expected;
    } cases[] = {
        {"nothing", ValueText(), QString()},
        {"a literal", ValueText(u"Index"), QStringLiteral("Index")},
        {"Latin-1 beyond ASCII",
         ValueText(QLatin1StringView("Gr\xf6\xdf"
                                     "e = "),
                   LabelNumber(-0.25)),
         QString::fromLatin1("Gr\xf6\xdf"
                             "e = -.25")},
        {"strings, a literal one, an empty one", ValueText(held, u" / ", QString(), QString::number(7)),
         QStringLiteral("held / 7")},
        {"numbers", ValueText(LabelNumber(12), u" of ", LabelNumber(1e-7)),
         vb::str(12) + QStringLiteral(" of ") + vb::str(1e-7)},
        {"rounded ties and no ties", ValueText(LabelNumber(0.125, 2), u",", LabelNumber(2.675, 2)),
         vb::str(vb::roundHalfEven(0.125, 2)) + "," + vb::str(vb::roundHalfEven(2.675, 2))},
        {"no finite number", ValueText(LabelNumber(inf, 2), LabelNumber(-inf)),
         vb::str(vb::roundHalfEven(inf, 2)) + vb::str(-inf)},
        {"six parts", ValueText(u"a", held, LabelNumber(1), QLatin1StringView("b"), LabelNumber(2, 0), u"c"),
         QStringLiteral("aheld 1b 2c")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text.text(), c.expected) << c.what;
        EXPECT_EQ(c.text.size(), c.expected.size()) << c.what;
        EXPECT_TRUE(c.text.reads(c.expected)) << c.what;
        // One other character anywhere, or one character more or less, is another text.
        for (qsizetype at = 0; at < c.expected.size(); ++at) {
            QString other = c.expected;
            other[at] = QChar(other[at].unicode() + 1);
            EXPECT_FALSE(c.text.reads(other)) << c.what << " at " << at;
        }
        EXPECT_FALSE(c.text.reads(c.expected + "x")) << c.what;
        if (!c.expected.isEmpty()) {
            EXPECT_FALSE(c.text.reads(c.expected.chopped(1))) << c.what;
        }
    }
}

// Its numbers are written only when the text is first measured, compared or formed: whichever of
// these comes first, and in copies made before any of them, the text is the same.
TEST(ValueText, IsTheSameWhicheverIsAskedFirst) {
    const auto make = [] {
        return ValueText(u"End = ", LabelNumber(-123456.25), u" / ", LabelNumber(2.675, 2), u"%");
    };
    const QString expected = QStringLiteral("End = -123456.25 /  2.67%");
    ASSERT_EQ(make().text(), expected);
    const ValueText measured = make();
    EXPECT_EQ(measured.size(), expected.size());
    const ValueText compared = make();
    EXPECT_TRUE(compared.reads(expected));
    EXPECT_FALSE(make().reads(QStringLiteral("End = -123456.25 /  2.68%")));
    const ValueText original = make();
    const ValueText copy = original;
    QString formed;
    original.writeTo(formed);
    for (const ValueText* t : {&measured, &compared, &original, &copy}) {
        EXPECT_EQ(t->text(), expected);
        EXPECT_EQ(t->size(), expected.size());
        EXPECT_TRUE(t->reads(expected));
    }
    EXPECT_EQ(formed, expected);
    // Asked again, the numbers are not counted twice.
    EXPECT_EQ(measured.size(), expected.size());
}

// Forming takes the memory of a text that nobody else holds and leaves a text another holds as it
// was; a copy of a text of parts forms the same characters after the original is gone.
TEST(ValueText, FormsInItsOwnMemoryOnlyWhenNobodyElseHoldsIt) {
    const ValueText text(u"Median = ", LabelNumber(3.14159, 2), u"%");
    QString out;
    out.reserve(64);
    const QChar* memory = out.constData();
    text.writeTo(out);
    EXPECT_EQ(out, QStringLiteral("Median =  3.14%"));
    EXPECT_EQ(out.constData(), memory);

    const QString shown = out; // a label shows it
    ValueText(u"Median = ", LabelNumber(-1)).writeTo(out);
    EXPECT_EQ(out, QStringLiteral("Median = -1"));
    EXPECT_EQ(shown, QStringLiteral("Median =  3.14%"));

    ValueText copy;
    {
        const QString held = QStringLiteral("F") + QString::number(1) + QStringLiteral(".csv");
        copy = ValueText(held, u" : ", LabelNumber(5));
    }
    EXPECT_EQ(copy.text(), QStringLiteral("F1.csv :  5"));
}

} // namespace
