#include "platform/status_line_label.h"
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <functional>
#include <gtest/gtest.h>

TEST(StatusLineLabel, TextIsTheLastOneSetAtOnce) {
    StatusLineLabel line("No Message");
    EXPECT_EQ(line.text(), "No Message");
    for (int i = 0; i < 1000; ++i)
        line.setText(QString::number(i));
    EXPECT_EQ(line.text(), "999");
    line.setText({});
    EXPECT_EQ(line.text(), QString());
}

// The line keeps the text it was given, whatever its caller does with its own string afterwards.
TEST(StatusLineLabel, KeepsItsTextWhenTheCallersStringChanges) {
    StatusLineLabel line("No Message");
    QString text = "File Loader - Line number :  1";
    line.setText(text);
    line.setText(text); // the second time into the line's own text
    text[29] = QLatin1Char('7');
    text.append(QLatin1String("23"));
    EXPECT_EQ(line.text(), "File Loader - Line number :  1");
    line.setText(text);
    EXPECT_EQ(line.text(), "File Loader - Line number :  723");
    line.setText(line.text());
    EXPECT_EQ(line.text(), "File Loader - Line number :  723");
    line.setText("short");
    EXPECT_EQ(line.text(), "short");
    line.setText(QString());
    EXPECT_TRUE(line.text().isNull());
}

// Texts kept by their makers for every run are copied into the line's own text, never shared: a
// literal text set next (written in place) then leaves the kept ones as they are, whatever their
// lengths.
TEST(StatusLineLabel, TextsKeptByTheirMakersAreCopiedAndStayAsTheyAre) {
    StatusLineLabel line("No");
    const QString kept[] = {QStringLiteral("Coppock calculation ..."), QString(300, QLatin1Char('x')),
                            QStringLiteral("KST calculation, completed")};
    for (const QString& text : kept) {
        line.setText(text);
        EXPECT_EQ(line.text(), text);
        EXPECT_FALSE(line.text().isSharedWith(text)) << text.size() << " characters";
        line.setLiteralText("EMA calculation, completed");
        EXPECT_EQ(line.text(), "EMA calculation, completed");
    }
    EXPECT_EQ(kept[0], "Coppock calculation ...");
    EXPECT_EQ(kept[1], QString(300, QLatin1Char('x')));
    EXPECT_EQ(kept[2], "KST calculation, completed");
}

// A counted text is kept as its parts and formed when it is read or painted: the line then reads and
// looks as it does with the formed text; a plain text set after it replaces it.
TEST(StatusLineLabel, ACountedTextReadsAndPaintsAsItsFormedText) {
    StatusLineLabel counted("No Message");
    StatusLineLabel plain("No Message");
    for (int day = 1; day <= 300; ++day)
        counted.setText(CountText(QStringLiteral("SRSI "), day, 300));
    plain.setText("SRSI  300 of  300");
    for (QWidget* w : {static_cast<QWidget*>(&counted), static_cast<QWidget*>(&plain)})
        w->resize(220, 90);
    EXPECT_EQ(counted.grab().toImage(), plain.grab().toImage());
    EXPECT_EQ(counted.text(), "SRSI  300 of  300");
    counted.setText(CountText(QStringLiteral("File Loader - Line number : "), 17));
    EXPECT_EQ(counted.text(), "File Loader - Line number :  17");
    counted.setText(CountText(QStringLiteral("SRSI "), 5, 9));
    counted.setText("after the loop");
    EXPECT_EQ(counted.text(), "after the loop");
}

// A text written in the code goes into the line's own text as it stands; one beyond ASCII reads as
// UTF-8, and a counted text before it is dropped.
TEST(StatusLineLabel, ALiteralTextReadsAsItStands) {
    StatusLineLabel line("No Message");
    line.setText(QString(40, QLatin1Char('x')));
    const QChar* memory = line.text().constData();
    line.setText(CountText(QStringLiteral("SRSI "), 5, 9));
    line.setLiteralText(u8"Rate of Change calculation ...");
    EXPECT_EQ(line.text(), "Rate of Change calculation ...");
    EXPECT_EQ(line.text().constData(), memory) << "written into the line's own text";
    line.setLiteralText(u8"Gr\u00fc\u00dfe");
    EXPECT_EQ(line.text(), QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                                             "e"));
}

// A literal text is kept as it stands until it is painted or read: the line then looks as it does
// with the text set as a string, and whatever is set after it replaces it.
TEST(StatusLineLabel, ALiteralTextPaintsAsItsTextAndGivesWayToLaterOnes) {
    StatusLineLabel literal("No Message");
    StatusLineLabel plain("No Message");
    for (int i = 0; i < 100; ++i) {
        literal.setText(CountText(QStringLiteral("SRSI "), i, 100));
        literal.setLiteralText(u8"Trading Signal Writer calculation ...");
        literal.setLiteralText(u8"Trading Signal Writer calculation, completed");
    }
    plain.setText("Trading Signal Writer calculation, completed");
    for (QWidget* w : {static_cast<QWidget*>(&literal), static_cast<QWidget*>(&plain)})
        w->resize(220, 90);
    EXPECT_EQ(literal.grab().toImage(), plain.grab().toImage());
    EXPECT_EQ(literal.text(), "Trading Signal Writer calculation, completed");
    literal.setLiteralText(u8"one");
    literal.setText(CountText(QStringLiteral("SRSI "), 5, 9));
    EXPECT_EQ(literal.text(), "SRSI  5 of  9");
    literal.setLiteralText(u8"two");
    literal.setText("three");
    EXPECT_EQ(literal.text(), "three");
}

// A string of characters written in the code is copied only when the line is read or painted: the
// line then reads and looks as with any other string, and whatever kind of text is set after it
// replaces it.
TEST(StatusLineLabel, AStringWrittenInTheCodeReadsAndPaintsAsItStandsAndGivesWayToLaterOnes) {
    const QString written = QStringLiteral("Moving Average Weighted calculation ...");
    const QString made = QString::number(42) + QStringLiteral(" made");
    const struct {
        const char* what;
        std::function<void(StatusLineLabel&)> after;
        QString reads;
    } cases[] = {
        {"nothing", [](StatusLineLabel&) {}, written},
        {"a made string", [&](StatusLineLabel& l) { l.setText(made); }, made},
        {"a literal", [](StatusLineLabel& l) { l.setLiteralText(u8"Rate of Change calculation ..."); },
         QStringLiteral("Rate of Change calculation ...")},
        {"a counted text", [](StatusLineLabel& l) { l.setText(CountText(QStringLiteral("SRSI "), 5, 9)); },
         QStringLiteral("SRSI  5 of  9")},
        {"a null string", [](StatusLineLabel& l) { l.setText(QString()); }, QString()},
        {"another written string", [](StatusLineLabel& l) { l.setText(QStringLiteral("completed")); },
         QStringLiteral("completed")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StatusLineLabel line("No Message");
        StatusLineLabel plain("No Message");
        line.setText(made);
        line.setText(written);
        c.after(line);
        plain.setText(QString(c.reads.constData(), c.reads.size()));
        for (QWidget* w : {static_cast<QWidget*>(&line), static_cast<QWidget*>(&plain)})
            w->resize(220, 90);
        EXPECT_EQ(line.grab().toImage(), plain.grab().toImage());
        EXPECT_EQ(line.text(), c.reads);
        EXPECT_EQ(line.text().isNull(), c.reads.isNull());
    }
}

TEST(StatusLineLabel, ItsSizeDoesNotFollowTheText) {
    StatusLineLabel line;
    const QSize hint = line.sizeHint();
    line.setText(QString(500, QLatin1Char('x')) + "\r\nsecond line\r\nthird line\r\nfourth line");
    EXPECT_EQ(line.sizeHint(), hint);
}

// The line looks like the word-wrapped plain-text label it stands for.
TEST(StatusLineLabel, PaintsLikeAWordWrappedLabel) {
    const QString texts[] = {
        "No Message",
        "Main Control calculation, Completed.\r\nSystem Ready.",
        "Could Not Write to Result File : /a/rather/long/path/that/needs/more/than/one/line/result.csv",
        "",
    };
    for (const QString& text : texts) {
        QLabel label(text);
        label.setTextFormat(Qt::PlainText);
        label.setWordWrap(true);
        StatusLineLabel line;
        line.setText(text);
        for (QWidget* w : {static_cast<QWidget*>(&label), static_cast<QWidget*>(&line)})
            w->resize(220, 90);
        EXPECT_EQ(line.grab().toImage(), label.grab().toImage()) << text.toStdString();
    }
    StatusLineLabel empty, shown("No Message");
    for (QWidget* w : {static_cast<QWidget*>(&empty), static_cast<QWidget*>(&shown)})
        w->resize(220, 90);
    EXPECT_NE(shown.grab().toImage(), empty.grab().toImage()) << "the text is drawn at all";
}

namespace {
// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};
} // namespace

// A loader sets a text per record; the shown line paints once per turn of the event loop, with the
// newest text, and asks again after each paint, after being hidden and after being shown.
TEST(StatusLineLabel, ManyTextsBetweenTwoPaintsCostOnePaintOfTheNewest) {
    StatusLineLabel line("No Message");
    line.resize(220, 90);
    PaintCounter counter;
    line.installEventFilter(&counter);
    line.show();
    QCoreApplication::processEvents();
    const int afterShow = counter.paints;
    ASSERT_GE(afterShow, 1) << "a shown line is painted";

    for (int i = 1; i <= 5000; ++i)
        line.setText("File Loader - Line number :  " + QString::number(i));
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, afterShow + 1);
    EXPECT_EQ(line.text(), "File Loader - Line number :  5000");

    line.setText("next");
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, afterShow + 2) << "the paint that ran lets the next text ask again";

    // Texts set while hidden are drawn when the line is shown again.
    line.hide();
    line.setText("while hidden");
    QCoreApplication::processEvents();
    const int hiddenPaints = counter.paints;
    line.show();
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, hiddenPaints);
    line.setText("shown again");
    QCoreApplication::processEvents();
    EXPECT_GT(counter.paints, hiddenPaints + 1);
    QLabel label("shown again");
    label.setTextFormat(Qt::PlainText);
    label.setWordWrap(true);
    label.resize(220, 90);
    EXPECT_EQ(line.grab().toImage(), label.grab().toImage());
}
