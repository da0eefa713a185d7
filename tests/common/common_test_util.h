#pragma once
// Helpers of the shared-services tests: the log's lines without their numbers, beep deltas.
#include "common/central_calculation.h"
#include "platform/system.h"
#include <QRegularExpression>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// The messages of the log text after its start text, each without its running number; a message
// that holds line breaks is one message.
inline QStringList logMessages(const CentralCalculation& cc) {
    static const QRegularExpression numbered(QStringLiteral("^ ?-?[0-9.E+]+: "));
    QStringList out;
    QStringList lines = cc.logText().split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (const QString& line : lines) {
        if (out.isEmpty() && line == QLatin1String("Ready")) continue;
        const QRegularExpressionMatch m = numbered.match(line);
        if (m.hasMatch())
            out << line.mid(m.capturedLength());
        else if (!out.isEmpty())
            out.last() += QStringLiteral("\r\n") + line;
    }
    return out;
}

// Counts the beeps sounded from its creation on.
class BeepCounter {
public:
    BeepCounter() : start_(platform::beepCount()) {}
    uint64_t count() const { return platform::beepCount() - start_; }

private:
    uint64_t start_;
};
