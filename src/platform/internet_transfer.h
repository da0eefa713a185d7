#pragma once
// HTTP requests and FTP uploads over libcurl, driven from the user-interface thread: OpenURL (or
// OpenFtpList, OpenFtpUpload) starts a request and returns at once; StillExecuting advances it,
// waiting a few milliseconds for network activity, and tells whether it is still running. The
// caller pumps events between polls, so the windows stay usable while a request runs, and every
// request ends: by its answer, its error, or its time-out. Only http and https addresses are
// fetched, also after a redirect; FTP requests go to ftp and ftps addresses only.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {

class InternetTransfer {
public:
    enum class Outcome {
        None,      // no request made yet
        Running,   // started, not finished
        Done,      // an answer with an HTTP status of 200 to 299; an FTP request the server completed
        HttpError, // an answer with another status
        TimedOut,  // the request time-out expired
        Failed,    // no answer: refused connection, unknown host, malformed or refused address
        TooLarge,  // the answer passed the size limit and was dropped
        Cancelled,
        LoginDenied, // the FTP server refused the user name or password
        NoTls,       // the FTP server offers no TLS and the login was to go encrypted: nothing of it was sent
    };
    struct Result {
        Outcome outcome = Outcome::None;
        long httpStatus = 0;
        QByteArray body; // empty unless the outcome is Done
        QString error;   // what went wrong, in words, for a report
        // An FTP server that agreed to TLS (or an ftps one that answered over it), whatever came after.
        bool tlsOffered = false;
        bool ok() const { return outcome == Outcome::Done; }
    };

    InternetTransfer();
    ~InternetTransfer();
    InternetTransfer(const InternetTransfer&) = delete;
    InternetTransfer& operator=(const InternetTransfer&) = delete;

    // The whole request (connection included) must end within this time; at least 1 ms.
    void setRequestTimeout(int milliseconds);
    int requestTimeout() const { return timeoutMs_; }
    // Answers longer than this are dropped as TooLarge.
    void setMaxBodySize(qint64 bytes) { maxBody_ = bytes; }

    // Starts a request (a running one is cancelled first). False when the address is refused at
    // once; the result then says why and StillExecuting() is false.
    bool OpenURL(const QString& url);
    // Advances the running request, waiting at most about `waitMs` for activity; true while it runs.
    bool StillExecuting(int waitMs = 10);
    void cancel();
    const Result& result() const { return result_; }

    // OpenURL, then StillExecuting with `betweenPolls` run after each poll until the request ends.
    Result fetch(const QString& url, const std::function<void()>& betweenPolls = {});

    // The account of an FTP request. It goes to the server only: never into an address, a result
    // or a report. An empty user logs in anonymously.
    struct FtpLogin {
        QString user;
        QString password;
        // Over ftp the connection changes to TLS before the login, and a server that offers no TLS
        // gets nothing (NoTls) - unless the user agreed to log in to it unencrypted: then TLS is
        // still used where the server offers it.
        bool unencryptedAllowed = false;
    };
    // Starts a listing of the names in the folder an ftp or ftps address names (its path ends with
    // "/"); the names come back in result().body, one a line. Over ftp the connection changes to
    // TLS as the login says; ftps is TLS from the start; certificates are checked.
    bool OpenFtpList(const QString& folderAddress, const FtpLogin& login);
    // Starts the upload of a local file to the remote file an ftp or ftps address names (an
    // existing remote file of that name is replaced; the caller picks a free name). Done only when
    // the server confirmed the whole file. False when refused at once (also an unreadable file).
    bool OpenFtpUpload(const QString& fileAddress, const QString& localPath, const FtpLogin& login);
    // Runs the request started by one of the calls above to its end, with `betweenPolls` after each poll.
    Result waitForEnd(const std::function<void()>& betweenPolls = {});

private:
    struct Curl;
    bool prepare(const QString& url, bool ftp);
    bool start();
    bool refuse(const QString& error);
    void finish(int curlCode);
    void finishFtp(int curlCode);
    void failWith(int curlCode);
    std::unique_ptr<Curl> curl_;
    Result result_;
    int timeoutMs_ = 3000;
    qint64 maxBody_ = 64ll << 20;
};

// True for an absolute http or https address with a host.
bool isHttpAddress(const QString& url);
// True for an absolute ftp or ftps address with a host and no user name or password in it.
bool isFtpAddress(const QString& url);
// The address of a file (or, with an empty name, of the folder) on an FTP server. `server` is a
// host name, "host:port", or an ftp or ftps address without a path; `folder` is relative to the
// login folder unless it starts with "/"; "\" separates folders too. Empty when the server is not
// such an address or the name holds a folder separator.
QString ftpAddress(const QString& server, const QString& folder, const QString& fileName = {});
// The names of an FTP name listing, one a line, without folder parts and without empty lines.
QStringList ftpListedNames(const QByteArray& listing);

} // namespace platform
