/*
 * Writes the user's address and message to a file under the program's path, then uploads that file
 * by FTP into the support folder under a name made from the current second. The name avoids any
 * already listed there. Send writes the file, then upload opens a listing, may ask consent for an
 * unencrypted login, puts the file and always closes the transfer. Each transfer is waited out by
 * pumping events, and a cancel flag set meanwhile stops it. Servers seen offering TLS are stored
 * and from then on get no unencrypted login. Servers the user declined are remembered only while
 * the program runs.
 */
#include "utilities/support/support_message.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/system.h"

namespace {
// Limits freeRemoteName to the suffixes _1 through _99.
constexpr int kMostSuffixes = 99;
} // namespace

SupportMessage::SupportMessage() = default;
SupportMessage::~SupportMessage() = default;

QString SupportMessage::messageFilePath() {
    return platform::programPath(QStringLiteral("\\UHM.txt"));
}

// Line ends are made uniform in three steps whose order matters. CR LF becomes LF, a lone CR
// becomes LF, then every LF becomes CR LF. For example, "a\rb\r\nc" becomes "a\nb\nc" and then
// "a\r\nb\r\nc". Doing the last step first would turn CR LF into CR CR LF.
QString SupportMessage::messageFileText(const QString& address, const QString& message) {
    QString body = message;
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return address + QLatin1String("\r\n\r\n") + body + QLatin1String("\r\n");
}

// The date text followed by the time text, so two messages in the same second get the same base
// name.
QString SupportMessage::remoteName(vb::DateSerial when) {
    return vb::formatDate(when, QStringLiteral("yyyymmdd")) + vb::formatDate(when, QStringLiteral("hhmmss"));
}

// Tries the base, then base_1 up to base_99. With base and base_1 taken the result is base_2. An
// empty result means all 100 were taken, and upload turns it into NoFreeName.
QString SupportMessage::freeRemoteName(const QString& base, const QStringList& taken) {
    if (!taken.contains(base)) return base;
    for (int suffix = 1; suffix <= kMostSuffixes; ++suffix) {
        const QString name = base + QLatin1Char('_') + QString::number(suffix);
        if (!taken.contains(name)) return name;
    }
    return {};
}

// Sent gives empty text. FileNotWritten gives no "kept in" clause, since its file was not written.
// Every other case names the file that still holds the message.
QString SupportMessage::notSentText(const SupportSendResult& result) {
    using Status = SupportSendResult::Status;
    QString why;
    switch (result.status) {
    case Status::Sent:
        return {};
    case Status::NotConfigured:
        why = QStringLiteral("No support server is set up: enter it under FTP Settings.");
        break;
    case Status::BadServer:
        why = QStringLiteral("The support server under FTP Settings is not a valid FTP address.");
        break;
    case Status::FileNotWritten:
        return QStringLiteral("Message not sent. The message file could not be written: ") +
               messageFilePath();
    case Status::Busy:
        why = QStringLiteral("FTP is still executing.");
        break;
    case Status::NoFreeName:
        why = QStringLiteral("The support folder holds too many messages of this second; please send again.");
        break;
    case Status::Failed:
        why = result.error + QLatin1Char('.');
        break;
    case Status::Cancelled:
        why = QStringLiteral("Sending was cancelled.");
        break;
    case Status::NotEncrypted:
        why = QStringLiteral(
            "The support server offers no encryption, and the password is not sent without it.");
        break;
    case Status::EncryptionMissing:
        why = QStringLiteral(
            "The support server offered encryption before and offers none now, so the password "
            "was not sent.");
        break;
    }
    return QStringLiteral("Message not sent. ") + why + QStringLiteral(" Your message is kept in ") +
           messageFilePath();
}

bool SupportMessage::WriteHelpMessageFile(const QString& address, const QString& message) {
    if (platform::writeFileAtomic(messageFilePath(),
                                  platform::toFileBytes(messageFileText(address, message))))
        return true;
    // The failure is reported here, which is why the window shows no second box for
    // FileNotWritten.
    platform::beep();
    dialogs().messageBox(platform::writeFailureText(
        QStringLiteral("Error in FileCreator. Could not write. Check for open file or other and try again."),
        messageFilePath()));
    return false;
}

SupportSendResult SupportMessage::Send(const QString& address, const QString& message,
                                       const SupportFtpSettings& settings) {
    // The file is written first because the upload sends this file, not the text.
    if (!WriteHelpMessageFile(address, message)) {
        SupportSendResult result;
        result.status = SupportSendResult::Status::FileNotWritten;
        return result;
    }
    return SendHelpMessageMainControl(settings);
}

SupportSendResult SupportMessage::SendHelpMessageMainControl(const SupportFtpSettings& settings) {
    // Cleared per send, so a cancel left from an earlier send cannot stop this one.
    cancelRequested_ = false;
    const SupportSendResult result = upload(settings);
    // A cancel is no failure to beep for.
    if (!result.sent() && result.status != SupportSendResult::Status::Cancelled) platform::beep();
    return result;
}

SupportSendResult SupportMessage::upload(const SupportFtpSettings& settings) {
    using Status = SupportSendResult::Status;
    SupportSendResult result;
    // These two early returns leave sending_, login_ and the transfer untouched.
    if (!settings.configured()) {
        result.status = Status::NotConfigured;
        return result;
    }
    const QString folder = platform::ftpAddress(settings.server, settings.remoteDirectory);
    if (folder.isEmpty()) {
        result.status = Status::BadServer;
        return result;
    }
    sending_ = true;
    serverKey_ = supportServerKey(settings.server);
    const QString& key = serverKey_;
    // The stored trust decides whether this server may get the password without TLS from the
    // start.
    login_ = {settings.userName, settings.password, loadSupportServerTrust().allowsUnencrypted(key)};
    QStringList names;
    bool connected = FtpOpenConnection(folder, names);
    // Only a failed first open whose outcome is NoTls leads to the question. Sent from
    // consentToUnencryptedLogin means consent, and the folder is opened once more with unencrypted
    // login allowed.
    if (!connected && ITC->result().outcome == platform::InternetTransfer::Outcome::NoTls) {
        result.status = consentToUnencryptedLogin(settings.server, key);
        if (result.status == Status::Sent) {
            login_.unencryptedAllowed = true;
            connected = FtpOpenConnection(folder, names);
        }
    }
    // A refused or withheld consent keeps its own status and skips every further step.
    if (result.status == Status::NotEncrypted || result.status == Status::EncryptionMissing) {
        // Nothing of the login went out.
    } else if (!connected) {
        result = transferFailure();
    } else if (!FtpReadyCheck(1)) {
        result.status = Status::Busy;
    } else {
        // A listing taken at open lets the name avoid files already in the folder.
        const QString name = freeRemoteName(remoteName(clock()), names);
        if (name.isEmpty()) {
            result.status = Status::NoFreeName;
        } else if (FtpPutFile(platform::ftpAddress(settings.server, settings.remoteDirectory, name))) {
            result.status = Status::Sent;
            result.remoteName = name;
        } else {
            result = transferFailure();
        }
    }
    // Cleanup runs on every path past the checks, so neither the password in login_ nor the
    // transfer outlives the send.
    FtpCloseConnection();
    login_ = {};
    serverKey_.clear();
    sending_ = false;
    return result;
}

SupportSendResult SupportMessage::transferFailure() {
    SupportSendResult result;
    const auto& transfer = ITC->result();
    // A cancel raised by the user counts even when the transfer reports some other outcome.
    if (cancelRequested_ || transfer.outcome == platform::InternetTransfer::Outcome::Cancelled) {
        result.status = SupportSendResult::Status::Cancelled;
    } else {
        result.status = SupportSendResult::Status::Failed;
        result.error = transfer.error;
    }
    return result;
}

namespace {
// The servers whose unencrypted login the user declined while the program runs.
QStringList& declinedUnencrypted() {
    // A function-local static, never saved, so declines last only while the program runs.
    static QStringList keys;
    return keys;
}
} // namespace

QString SupportMessage::unencryptedLoginQuestion(const QString& server) {
    return QStringLiteral("The support server ") + server +
           QStringLiteral(" offers no encryption (TLS). Your FTP user name and password would be sent "
                          "unencrypted, readable on the way.\n\nSend them unencrypted to this server, now "
                          "and from now on?");
}

// Called after every transfer, failed ones included. Once the server has offered TLS, unencrypted
// login is off for the rest of this send. The server is also stored as TLS-seen and dropped from
// the allowed-unencrypted list, which is saved only when the key is new.
void SupportMessage::noteTlsOffered() {
    if (!ITC->result().tlsOffered) return;
    // From now on this server is used with TLS only.
    login_.unencryptedAllowed = false;
    const QString& key = serverKey_;
    SupportServerTrust trust = loadSupportServerTrust();
    if (key.isEmpty() || trust.seenWithTls(key)) return;
    trust.tlsServers << key;
    trust.unencryptedAllowed.removeAll(key);
    saveSupportServerTrust(trust);
}

SupportSendResult::Status SupportMessage::consentToUnencryptedLogin(const QString& server,
                                                                    const QString& key) {
    using Status = SupportSendResult::Status;
    SupportServerTrust trust = loadSupportServerTrust();
    // A path that strips the server's offer of TLS must not get the password either.
    if (trust.seenWithTls(key)) return Status::EncryptionMissing;
    // A decline earlier in this run answers without asking again.
    if (declinedUnencrypted().contains(key)) return Status::NotEncrypted;
    if (dialogs().messageBox(unencryptedLoginQuestion(server), MsgButtons::YesNo, MsgIcon::Exclamation,
                             QStringLiteral("No encryption")) != MsgAnswer::Yes) {
        declinedUnencrypted() << key;
        return Status::NotEncrypted;
    }
    // Consent is stored once, so later sends to this server log in without the question.
    if (!trust.unencryptedAllowed.contains(key)) {
        trust.unencryptedAllowed << key;
        saveSupportServerTrust(trust);
    }
    return Status::Sent;
}

bool SupportMessage::FtpOpenConnection(const QString& folderAddress, QStringList& names) {
    // Each open makes a new transfer, so the retry after consent drops the failed one.
    ITC = std::make_unique<platform::InternetTransfer>();
    ITC->setRequestTimeout(requestTimeoutMs);
    if (!ITC->OpenFtpList(folderAddress, login_)) return false;
    waitUntilIdle();
    // Called before the ok check, so a failed open still records a TLS offer.
    noteTlsOffered();
    if (!ITC->result().ok()) return false;
    names = platform::ftpListedNames(ITC->result().body);
    return true;
}

bool SupportMessage::FtpPutFile(const QString& fileAddress) {
    // A cancel raised before the upload starts sends nothing; transferFailure then reports
    // Cancelled.
    if (cancelRequested_ || !ITC->OpenFtpUpload(fileAddress, messageFilePath(), login_)) return false;
    waitUntilIdle();
    noteTlsOffered();
    return ITC->result().ok();
}

void SupportMessage::FtpCloseConnection() {
    // Dropping the transfer ends its request and closes the connections it kept open.
    ITC.reset();
}

bool SupportMessage::FtpReadyCheck(int ShowBusyNotice) {
    // True when no transfer exists or it has finished.
    if (!ITC || !ITC->StillExecuting()) return true;
    if (ShowBusyNotice != 0)
        dialogs().messageBox(QStringLiteral("Please wait.  FTP is still executing"), MsgButtons::OkOnly,
                             MsgIcon::Information, QStringLiteral("Busy"));
    return false;
}

// Pumping events keeps the window live, so Cancel can raise cancelRequested_. From then on each
// pass calls cancel until the transfer reports it has stopped.
void SupportMessage::waitUntilIdle() {
    while (!FtpReadyCheck(0)) {
        if (cancelRequested_)
            ITC->cancel();
        else
            platform::pumpEvents();
    }
}
