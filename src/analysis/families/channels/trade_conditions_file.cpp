#include "analysis/families/channels/trade_conditions_file.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/files.h"
#include "platform/vbtext.h"
#include <cmath>

namespace families::channels {

namespace {

// The value line after the first line equal to the key; nullopt when the key or its value line is
// missing.
std::optional<QString> valueOf(const QStringList& lines, const char* key) {
    const int at = static_cast<int>(lines.indexOf(QLatin1String(key)));
    if (at < 0 || at + 1 >= lines.size()) return std::nullopt;
    return lines[at + 1];
}

// A number written with a point, blanks around it allowed; nullopt when it is none.
std::optional<double> number(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok); // always the C locale: "." is the point
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace

TradeConditionsFile::TradeConditionsFile(QuintaroAnalysis& mf) : mf_(mf) {
    path_ = mf.ActualTradeConditionsFile.isEmpty() ? platform::programPath("\\ActualTradeConditions.csv")
                                                   : mf.ActualTradeConditionsFile;
    const platform::FileRead read = platform::readLines(path_, lines_, platform::kSettingsFileLimit);
    if (read.tooLarge()) {
        refuse(mf, read.refusal);
    }
    if (!read) return; // no file: no keys
    const QStringList& lines = lines_;
    const std::optional<QString> flagText = valueOf(lines, kPositionFlagKey);
    const std::optional<QString> priceText = valueOf(lines, kPositionPriceKey);
    if (!flagText && !priceText) return;
    double flag = 0, price = 0;
    bool readable = true;
    if (flagText) {
        const std::optional<double> v = number(*flagText);
        flag = v.value_or(-1);
        readable = v.has_value();
    }
    if (priceText) {
        const std::optional<double> v = number(*priceText);
        price = v.value_or(0);
        readable = readable && v.has_value();
    }
    if (flagText && readable) {
        const double f = vb::roundHalfEven(flag);
        readable = f == 0 || f == 1;
        if (readable) flag_ = static_cast<int16_t>(f);
    }
    if (priceText) price_ = price;
    // An open position needs a price to measure its gain against.
    if (readable && flag_ == 1 && !(price_ && *price_ > 0)) readable = false;
    if (!readable) {
        flag_ = 0;
        price_ = 0.0;
        refuse(mf, QStringLiteral("Trade conditions file : ") + path_ +
                       QStringLiteral(" unreadable, read as no open position"));
    }
}

void TradeConditionsFile::read(int16_t& flag, double& price) const {
    if (flag_) flag = *flag_;
    if (price_) price = *price_;
}

void TradeConditionsFile::writeEntry(double price) {
    flag_ = 1;
    price_ = price;
    changed_ = true;
}

void TradeConditionsFile::writeExit() {
    flag_ = 0;
    price_.reset();
    changed_ = true;
}

bool TradeConditionsFile::flush() {
    if (!changed_) return true;
    changed_ = false;
    QStringList lines{QLatin1String(kPositionFlagKey), vb::str(*flag_)};
    if (*flag_ == 1) lines << QLatin1String(kPositionPriceKey) << vb::str(price_.value_or(0));
    if (lines == lines_) return true;
    if (platform::writeLinesAtomic(path_, lines)) return true;
    refuse(mf_, QStringLiteral("Could Not Write to Result File : ") + path_);
    return false;
}

} // namespace families::channels
