#pragma once
// A status text made of a fixed head and a number, with an optional " of " and a second number
// ("SRSI " 17 " of " 25000 gives "SRSI  17 of  25000"), each number as Str() writes it, and an
// optional fixed tail written in the code ("WMA " 5 " done" gives "WMA  5 done"). A run that
// reports one text per day or per record hands these over as their parts: whoever shows only the
// newest text at its next paint forms only that one, and whoever reads every text forms each.
#include <QLatin1StringView>
#include <QString>
#include <optional>

class CountText {
public:
    CountText(const QString& head, double number, std::optional<double> total = std::nullopt)
        : head_(head), number_(number), total_(total) {}
    // `tail`: a text that lives as long as the program (a literal).
    CountText(const QString& head, double number, QLatin1StringView tail)
        : head_(head), number_(number), tail_(tail) {}

    QString text() const;
    // Forms the text in `out`, in out's own memory when it holds enough and shares it with nobody.
    void writeTo(QString& out) const;

private:
    QString head_;
    double number_;
    std::optional<double> total_;
    QLatin1StringView tail_;
};
