#pragma once
// HTTP requests over libcurl, driven from the user-interface thread: OpenURL starts a request and
// returns at once; StillExecuting advances it, waiting a few milliseconds for network activity,
// and tells whether it is still running. The caller pumps events between polls, so the windows
// stay usable while a request runs, and every request ends: by its answer, its error, or its
// time-out. Only http and https addresses are fetched, also after a redirect.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace platform {

class InternetTransfer {
public:
    enum class Outcome {
        None,      // no request made yet
        Running,   // started, not finished
        Done,      // an answer with an HTTP status of 200 to 299
        HttpError, // an answer with another status
        TimedOut,  // the request time-out expired
        Failed,    // no answer: refused connection, unknown host, malformed or refused address
        TooLarge,  // the answer passed the size limit and was dropped
        Cancelled,
    };
    struct Result {
        Outcome outcome = Outcome::None;
        long httpStatus = 0;
        QByteArray body; // empty unless the outcome is Done
        QString error;   // what went wrong, in words, for a report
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

private:
    struct Curl;
    void finish(int curlCode);
    std::unique_ptr<Curl> curl_;
    Result result_;
    int timeoutMs_ = 3000;
    qint64 maxBody_ = 64ll << 20;
};

// True for an absolute http or https address with a host.
bool isHttpAddress(const QString& url);

} // namespace platform
