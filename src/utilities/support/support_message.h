#pragma once
// A support message on its way: the message file "UHM.txt" written from the sender's address and
// text, then uploaded by FTP into the support server's folder under the date and time it was sent.
// "Sent" is reported only after the server confirmed the whole file; a name already taken in the
// folder gets a suffix, so no earlier message is overwritten. The waits poll the transfer from the
// user-interface thread and let pending events through, so Cancel stays usable.
// The password never goes out unencrypted without the user's consent: a server that offers no TLS
// is named in a question before the login, and the answer is kept for that server (a yes in the
// server file, a no for as long as the program runs); a server once seen with TLS is never used
// without it.
#include "platform/internet_transfer.h"
#include "platform/vbtext.h"
#include "utilities/support/support_settings.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct SupportSendResult {
    enum class Status {
        Sent,
        NotConfigured,  // no server set up
        BadServer,      // the server setting is no FTP address
        FileNotWritten, // the message file could not be written, so nothing was uploaded
        Busy,           // the transfer was still running at the upload
        NoFreeName,     // every name of the minute's suffixes is taken
        Failed,         // the server could not be reached, refused the login or the file
        Cancelled,
        NotEncrypted,      // the server offers no TLS and the user did not agree to go without it
        EncryptionMissing, // the server offered TLS before and offers none now
    };
    Status status = Status::Failed;
    QString remoteName; // the name the message was stored under
    QString error;      // the transfer's own words for a failure
    bool sent() const { return status == Status::Sent; }
};

class SupportMessage {
public:
    SupportMessage();
    ~SupportMessage();

    // "UHM.txt" in the program folder.
    static QString messageFilePath();
    // The file's text: the address, an empty line, the message (its line breaks as CR LF), CR LF.
    static QString messageFileText(const QString& address, const QString& message);
    // The date as yyyymmdd followed by the time as hhmmss (24-hour clock).
    static QString remoteName(vb::DateSerial when);
    // `base` when it is not taken, else the first free of base_1 .. base_99; empty when none is free.
    static QString freeRemoteName(const QString& base, const QStringList& taken);
    // What the window says when a message was not sent.
    static QString notSentText(const SupportSendResult& result);

    // Rewrites the message file whole; a failure beeps and shows the file creator's error box.
    bool WriteHelpMessageFile(const QString& address, const QString& message);
    // Writes the message file and uploads it; the file stays whatever the outcome.
    SupportSendResult Send(const QString& address, const QString& message,
                           const SupportFtpSettings& settings);
    // Uploads the message file as it stands.
    SupportSendResult SendHelpMessageMainControl(const SupportFtpSettings& settings);

    // True when no transfer runs; with ShowBusyNotice non-zero a running one is announced.
    bool FtpReadyCheck(int ShowBusyNotice);
    // Ends the running transfer at its next poll; the send then reports Cancelled.
    void requestCancel() { cancelRequested_ = true; }
    bool sending() const { return sending_; }

    // The question asked before an unencrypted login.
    static QString unencryptedLoginQuestion(const QString& server);

    // The clock the remote name is taken from, and the time-out of each request.
    std::function<vb::DateSerial()> clock = vb::now;
    int requestTimeoutMs = 15000;

private:
    SupportSendResult upload(const SupportFtpSettings& settings);
    // Connects, logs in and lists the remote folder (which must exist); false when any of it fails.
    bool FtpOpenConnection(const QString& folderAddress, QStringList& names);
    // Whether the login may go unencrypted to the server that just offered no TLS: asks the user
    // unless the server's answer is known; Status::Sent when it may, else why not.
    SupportSendResult::Status consentToUnencryptedLogin(const QString& server, const QString& key);
    // Remembers that the server of the send offered TLS, when the last request saw it do so.
    void noteTlsOffered();
    bool FtpPutFile(const QString& fileAddress);
    // Ends the transfer and the connection to the server.
    void FtpCloseConnection();
    void waitUntilIdle();
    SupportSendResult transferFailure();

    std::unique_ptr<platform::InternetTransfer> ITC;
    platform::InternetTransfer::FtpLogin login_;
    QString serverKey_; // the server of the send in progress
    bool cancelRequested_ = false;
    bool sending_ = false;
};
