/*
 * Loads a settings file into lines plus an index of each text's first line, and converts value
 * lines into typed targets. A failed load still rebuilds an empty index, so value then finds
 * nothing.
 */
#include "common/settings_file.h"
#include "platform/files.h"
#include <QFile>
#include <cmath>

bool SettingsFileSnapshot::load(const QString& path, const FileStamp& stamp) {
    path_ = path;
    stamp_ = stamp;
    bytes_.clear();
    lines_.clear();
    firstLine_.clear();
    const platform::FileRead read = platform::readFileBytes(path, bytes_, platform::kSettingsFileLimit);
    loaded_ = static_cast<bool>(read);
    refusal_ = read.refusal;
    // A failed read keeps no partial bytes, so lines_ ends up empty.
    if (!loaded_) bytes_.clear();
    lines_ = platform::splitLines(bytes_);
    firstLine_.reserve(lines_.size());
    // Walking up from the bottom leaves each text's first line from the top in the index.
    for (qsizetype i = lines_.size() - 1; i >= 0; --i)
        firstLine_.insert(lines_[i], i);
    return loaded_;
}

const QString* SettingsFileSnapshot::value(const QString& key) const {
    const auto it = firstLine_.constFind(key);
    if (it == firstLine_.constEnd() || it.value() + 1 >= lines_.size()) return nullptr;
    return &lines_[it.value() + 1];
}

bool convertSetting(const QString& text, QString& target) {
    target = text;
    return true;
}

bool convertSetting(const QString& text, int16_t& target) {
    bool ok = false;
    // Rounds half to even before the range test, so 32767.5 becomes 32768 and is refused, while
    // 2.5 gives 2.
    const double v = vb::roundHalfEven(vb::toNumber(text, &ok));
    if (!ok || v < -32768.0 || v > 32767.0) return false;
    target = static_cast<int16_t>(v);
    return true;
}

bool convertSetting(const QString& text, double& target) {
    bool ok = false;
    const double v = vb::toNumber(text, &ok);
    if (ok) target = v;
    return ok;
}

bool convertSetting(const QString& text, bool& target) {
    const QString t = text.trimmed();
    // True and False match in any letter case; otherwise any number counts, nonzero meaning true,
    // e.g. "-1" gives true.
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        target = true;
        return true;
    }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        target = false;
        return true;
    }
    bool ok = false;
    const double v = vb::toNumber(t, &ok);
    if (ok) target = v != 0;
    return ok;
}

bool convertSetting(const QString& text, SettingDate target) {
    bool ok = false;
    const vb::DateSerial d = vb::dateValue(text, &ok);
    // The target holds a reference, so the date lands in the caller's variable.
    if (ok) target.value = d;
    return ok;
}
