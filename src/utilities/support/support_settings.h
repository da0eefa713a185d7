#pragma once
// Where support messages are uploaded: the FTP server, its account and the folder that receives
// the messages. Nothing is built in; the user enters them, and they are kept in a settings file of
// their own in the program folder with the password encrypted.
#include <QString>
#include <QStringList>

struct SupportFtpSettings {
    // A host name, "host:port", or an ftp or ftps address without a path.
    QString server;
    QString userName;
    // In the clear in memory only; the file holds it encrypted.
    QString password;
    // Relative to the login folder unless it starts with "/".
    QString remoteDirectory;

    bool configured() const { return !server.trimmed().isEmpty(); }
    bool operator==(const SupportFtpSettings&) const = default;
};

// "\PelmoraSupportSettings.txt" in the program folder.
QString supportSettingsFilePath();

struct SupportSettingsLoad {
    bool fileFound = false;
    // A password is stored but cannot be decrypted (altered file, other key): it is left empty.
    bool passwordUnreadable = false;
};
// Reads the settings file; what it lacks keeps its empty default. A missing file is no error.
SupportSettingsLoad loadSupportSettings(SupportFtpSettings& settings);
// Rewrites the settings file whole. False, with the file unchanged, when it cannot be written or
// the password cannot be encrypted (it is never written in the clear).
bool saveSupportSettings(const SupportFtpSettings& settings);

// What the program knows of the encryption of each support server, kept in
// "\PelmoraSupportServers.txt" in the program folder, one line a server: "TLS " or "PLAIN "
// followed by the server's key. A server seen with TLS is never used without it; PLAIN is the
// user's consent to log in unencrypted to a server that offers no TLS.
struct SupportServerTrust {
    QStringList tlsServers;
    QStringList unencryptedAllowed;
    bool seenWithTls(const QString& key) const { return tlsServers.contains(key); }
    bool allowsUnencrypted(const QString& key) const {
        return !seenWithTls(key) && unencryptedAllowed.contains(key);
    }
};
// The key of a server setting: its host in lower case, ":" and its port (21 unless it names
// another, 990 for an ftps address); empty when the setting names no FTP server.
QString supportServerKey(const QString& server);
QString supportServerTrustFilePath();
// A missing file knows nothing.
SupportServerTrust loadSupportServerTrust();
bool saveSupportServerTrust(const SupportServerTrust& trust);
