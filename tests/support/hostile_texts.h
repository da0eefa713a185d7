#pragma once
// Cell texts that break a comma-separated or line-per-value file when a writer takes them as they
// stand: every writer of the suite must either give each of them back unchanged through its reader
// or refuse it. One table for all round-trip tests.
#include <QString>
#include <array>
#include <ostream>

struct HostileText {
    const char* label;
    QString text;
    // True when the text holds a character that no single line of a comma-separated file can
    // carry as it stands (comma, double quote, CR, LF).
    bool breaksFields;
};

inline void PrintTo(const HostileText& h, std::ostream* os) {
    *os << h.label;
}

inline const std::array<HostileText, 9>& hostileTexts() {
    static const std::array<HostileText, 9> table = {{
        {"comma", QStringLiteral("A,B"), true},
        {"quoted comma", QStringLiteral("\"A,B\""), true},
        {"double quote", QStringLiteral("say \"hi\""), true},
        {"CR", QStringLiteral("A\rB"), true},
        {"LF", QStringLiteral("A\nB"), true},
        {"CR LF with a forged line", QStringLiteral("A\r\nXYZ,D,20991231,1,1,1,1,1,0"), true},
        {"outer blanks", QStringLiteral("  A B  "), false},
        {"non Latin-1", QString::fromUtf8("Z\xC3\xBCrich \xE2\x82\xAC \xE6\x9D\xB1\xE4\xBA\xAC"), false},
        // the invisible character that, as a file's first bytes, marks the file's text form
        {"leading byte-order mark", QString(QChar(0xFEFF)) + QStringLiteral("A"), false},
    }};
    return table;
}
