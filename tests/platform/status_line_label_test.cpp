#include "platform/status_line_label.h"
#include <QLabel>
#include <QPixmap>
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
