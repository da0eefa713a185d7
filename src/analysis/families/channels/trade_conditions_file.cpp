#include "analysis/families/channels/trade_conditions_file.h"
#include "analysis/run/kept_texts.h"
#include "analysis/run/quintaro_analysis.h"
#include "common/refusal.h"
#include "platform/files.h"
#include "platform/text_encoding.h"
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
    const double v = QStringView(text).trimmed().toDouble(&ok); // always the C locale: "." is the point
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The file as the runs of a batch leave it.
struct HeldConditions {
    int batches = 0;         // batch scopes open
    QString path;            // the file a run of the batch read; empty before the first
    platform::FileRead read; // what a read of the file gives now
    QStringList lines;       // ... and its lines
    bool written = false;    // the batch has written the file at `path`
    QStringList pending;     // the lines to write when the batch ends
    bool changed = false;    // the file is to be written
};

HeldConditions& heldConditions(QuintaroAnalysis& mf) {
    return mf.workspace().part<HeldConditions>();
}

// Whether a batch holds the state of the file at `path` (never empty).
bool holds(const HeldConditions& held, const QString& path) {
    return held.batches > 0 && held.path == path;
}

bool writeLines(QuintaroAnalysis& mf, const QString& path, const QStringList& lines) {
    const QByteArray bytes = platform::encodeFileLines(lines);
    if (platform::writeFileAtomic(path, bytes)) {
        // The next run reads what this one wrote: its reader gets the bytes now, while the write
        // makes memory anyway.
        mf.workspace().part<platform::LinesReadAgain>().wrote(path, bytes);
        return true;
    }
    refuse(mf, platform::writeFailureText(QStringLiteral("Could Not Write to Result File : ") + path, path));
    return false;
}

void writeHeld(QuintaroAnalysis& mf, HeldConditions& held) {
    if (held.changed) writeLines(mf, held.path, held.pending);
    held.changed = false;
}

} // namespace

TradeConditionsFile::TradeConditionsFile(QuintaroAnalysis& mf) : mf_(mf) {
    path_ = mf.ActualTradeConditionsFile.isEmpty() ? platform::programPath("\\ActualTradeConditions.csv")
                                                   : mf.ActualTradeConditionsFile;
    HeldConditions& held = heldConditions(mf);
    if (holds(held, path_)) {
        lines_ = held.lines;
        take(held.read);
        return;
    }
    // Another file than the batch's so far: that one gets its state first.
    if (held.batches > 0) writeHeld(mf, held);
    const platform::FileRead fileRead =
        mf.workspace().part<platform::LinesReadAgain>().read(path_, lines_, platform::kSettingsFileLimit);
    if (held.batches > 0) {
        held.path = path_;
        held.read = fileRead;
        held.lines = lines_;
        held.written = false; // this file's first change is written at once too
    }
    take(fileRead);
}

void TradeConditionsFile::take(const platform::FileRead& fileRead) {
    QuintaroAnalysis& mf = mf_;
    const QStringList& lines = lines_;
    if (fileRead.tooLarge()) {
        refuse(mf, fileRead.refusal);
    }
    if (!fileRead) return; // no file: no keys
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
    // The file holds that very state already: nothing is made.
    const StrChars flagText(*flag_), priceText(price_.value_or(0));
    const qsizetype size = *flag_ == 1 ? 4 : 2;
    // Read through a const view: the lines are shared with the kept read, and a writable element
    // would copy the whole list first.
    const QStringList& read = lines_;
    if (read.size() == size && read[0] == QLatin1String(kPositionFlagKey) && read[1] == flagText.view() &&
        (size == 2 || (read[2] == QLatin1String(kPositionPriceKey) && read[3] == priceText.view())))
        return true;
    QStringList lines{QLatin1String(kPositionFlagKey), flagText.view()};
    if (*flag_ == 1) lines << QLatin1String(kPositionPriceKey) << priceText.view();
    HeldConditions& held = heldConditions(mf_);
    const bool inBatch = holds(held, path_);
    // The batch's first change is written at once: a file that cannot be written keeps its old
    // state for the next run, and every run reports it, as without a batch.
    if (inBatch && held.written) {
        held.pending = lines;
        held.changed = true;
    } else if (!writeLines(mf_, path_, lines)) {
        return false;
    }
    if (inBatch) {
        // The next run reads what reading the written file gives.
        held.written = true;
        held.lines = platform::splitLines(platform::encodeFileLines(lines));
        held.read = platform::FileRead{platform::FileRead::Status::Read, {}};
    }
    return true;
}

TradeConditionsBatch::TradeConditionsBatch(QuintaroAnalysis& mf) : mf_(mf) {
    ++heldConditions(mf).batches;
}

void TradeConditionsBatch::end() {
    if (!open_) return;
    open_ = false;
    HeldConditions& held = heldConditions(mf_);
    if (--held.batches > 0) return;
    writeHeld(mf_, held);
    held = HeldConditions{};
}

} // namespace families::channels
