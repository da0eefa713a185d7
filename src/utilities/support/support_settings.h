#pragma once
// Where support messages are uploaded: the FTP server, its account and the folder that receives
// the messages. Nothing is built in; the user enters them, and they are kept in a settings file of
// their own in the program folder with the password encrypted.
#include <QString>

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
