#pragma once
// A SettingsFile: key line / value line pairs. SettingsFileSnapshot reads the file once and
// answers look-ups by the rule of the line-by-line reader: the first line from the top that equals
// the key exactly (value lines included, letter case and blanks count) gives the line after it.
#include "common/file_services.h"
#include "platform/vbtext.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>

class SettingsFileSnapshot {
public:
    SettingsFileSnapshot() = default;
    explicit SettingsFileSnapshot(const QString& path) : path_(path) {}

    const QString& path() const { return path_; }
    // Reads the file as it stands; `stamp` is the file's stamp taken before the read. False when
    // the file cannot be read (the snapshot then holds no lines).
    bool load(const QString& path, const FileStamp& stamp);
    // True when the snapshot still holds the file, whose stamp is now `stamp`.
    bool isCurrent(const FileStamp& stamp) const {
        return loaded_ && fileUnchanged(path_, stamp_, bytes_, stamp);
    }
    // The message of the last load when it refused a file larger than a settings file can hold.
    const QString& refusal() const { return refusal_; }
    // True when the file, whose stamp is now `stamp`, is the one the last load refused as too large.
    bool refused(const FileStamp& stamp) const { return !loaded_ && !refusal_.isEmpty() && stamp == stamp_; }
    // The value line of the key, or nullptr when no line equals the key or the key is the last line.
    const QString* value(const QString& key) const;

private:
    QString path_;
    FileStamp stamp_;
    bool loaded_ = false;
    QString refusal_;
    QByteArray bytes_;
    QStringList lines_;
    QHash<QString, qsizetype> firstLine_;
};

// A date variable as the target of a look-up: ReadSettingsFromFile(key, SettingDate{date}, file).
struct SettingDate {
    vb::DateSerial& value;
};

// The value text converted to the target's type by the platform's text-to-value rules ("." as the
// decimal point whatever the locale, blanks around a number allowed); false, and the target
// unchanged, when the text does not convert.
bool convertSetting(const QString& text, QString& target);
bool convertSetting(const QString& text, int16_t& target);
bool convertSetting(const QString& text, double& target);
bool convertSetting(const QString& text, bool& target);
bool convertSetting(const QString& text, SettingDate target);
