/*
 * Reads and writes the support server settings and the record of each server's encryption, each as
 * a whole file in the program folder. Both settings functions expand the key list of
 * support_settings.def, so a load and a save walk the same keys in the same order. Secret values
 * are encrypted on the way out and decrypted on the way in, and a secret is never written
 * unencrypted. Trust entries are filed under supportServerKey, which reduces a server setting to a
 * lower-case host and a port.
 */
#include "utilities/support/support_settings.h"
#include "common/settings_file.h"
#include "platform/files.h"
#include "platform/internet_transfer.h"
#include "platform/secret_store.h"
#include <QStringList>
#include <QUrl>

namespace {
enum class Kind { Text, Secret };

// The stored form of one value; false when a secret cannot be encrypted.
bool storedText(const QString& value, Kind kind, QString& stored) {
    // An empty value is stored as it stands, even for a secret, so an unset password needs no
    // encryption and an empty result from encryptSecret can only mean failure.
    if (kind == Kind::Text || value.isEmpty()) {
        stored = value;
        return true;
    }
    stored = platform::encryptSecret(value);
    return !stored.isEmpty();
}
} // namespace

QString supportSettingsFilePath() {
    return platform::programPath(QStringLiteral("\\PelmoraSupportSettings.txt"));
}

SupportSettingsLoad loadSupportSettings(SupportFtpSettings& settings) {
    SupportSettingsLoad load;
    const QString path = supportSettingsFilePath();
    const FileStamp stamp = fileStamp(path);
    SettingsFileSnapshot file;
    // A missing file, a path that is not a plain file, or a snapshot that fails to load leaves
    // every member untouched and fileFound false.
    if (!stamp.isFile || !file.load(path, stamp)) return load;
    load.fileFound = true;
    const auto read = [&](const char* key, QString& target, Kind kind) {
        const QString* value = file.value(QString::fromLatin1(key));
        if (!value) return;
        if (kind == Kind::Text) {
            target = *value;
            return;
        }
        const std::optional<QString> secret = platform::decryptSecret(*value);
        if (secret) {
            target = *secret;
        } else {
            target.clear();
            load.passwordUnreadable = true;
        }
    };
#define SUPPORT_SETTING(key, member, kind) read(key, settings.member, Kind::kind);
#include "utilities/support/support_settings.def"
    return load;
}

bool saveSupportSettings(const SupportFtpSettings& settings) {
    QStringList lines;
    QString stored;
#define SUPPORT_SETTING(key, member, kind)                                                                   \
    if (!storedText(settings.member, Kind::kind, stored)) return false;                                      \
    lines << QStringLiteral(key) << stored;
#include "utilities/support/support_settings.def"
    return platform::writeLinesAtomic(supportSettingsFilePath(), lines);
}

QString supportServerKey(const QString& server) {
    const QString folder = platform::ftpAddress(server, QString());
    if (folder.isEmpty()) return {};
    const QUrl url(folder);
    const bool ftps = url.scheme() == QLatin1String("ftps");
    // QUrl::port returns the given default when the address has no port: an ftps address on host
    // "Host.Local" gives "host.local:990", and a plain ftp one gives "host.local:21".
    return url.host().toLower() + QLatin1Char(':') + QString::number(url.port(ftps ? 990 : 21));
}

QString supportServerTrustFilePath() {
    return platform::programPath(QStringLiteral("\\PelmoraSupportServers.txt"));
}

SupportServerTrust loadSupportServerTrust() {
    SupportServerTrust trust;
    QStringList lines;
    platform::readLines(supportServerTrustFilePath(), lines, platform::kSettingsFileLimit);
    for (const QString& line : lines) {
        // Lines with neither prefix are skipped, and the text after the prefix is taken whole as
        // the key.
        if (line.startsWith(QLatin1String("TLS ")))
            trust.tlsServers << line.mid(4);
        else if (line.startsWith(QLatin1String("PLAIN ")))
            trust.unencryptedAllowed << line.mid(6);
    }
    return trust;
}

bool saveSupportServerTrust(const SupportServerTrust& trust) {
    QStringList lines;
    for (const QString& key : trust.tlsServers)
        lines << QStringLiteral("TLS ") + key;
    for (const QString& key : trust.unencryptedAllowed)
        if (!trust.seenWithTls(key)) lines << QStringLiteral("PLAIN ") + key;
    return platform::writeLinesAtomic(supportServerTrustFilePath(), lines);
}
