#include "platform/internet_transfer.h"
#include <QUrl>
#include <curl/curl.h>
#include <mutex>

namespace platform {

namespace {
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
} // namespace

struct InternetTransfer::Curl {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Where the answer of the running request goes, and its size limit.
    QByteArray* body = nullptr;
    qint64 limit = 0;
    bool overLimit = false;

    Curl() { multi = curl_multi_init(); }
    ~Curl() {
        dropEasy();
        if (multi) curl_multi_cleanup(multi);
    }
    void dropEasy() {
        if (!easy) return;
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        easy = nullptr;
    }
};

bool isHttpAddress(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) return false;
    const QString scheme = parsed.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

InternetTransfer::InternetTransfer() {
    initialiseCurlOnce();
    curl_ = std::make_unique<Curl>();
}

InternetTransfer::~InternetTransfer() = default;

void InternetTransfer::setRequestTimeout(int milliseconds) {
    timeoutMs_ = milliseconds < 1 ? 1 : milliseconds;
}

namespace {
template <class Target> size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* target = static_cast<Target*>(user);
    const size_t bytes = size * count;
    if (target->body->size() + static_cast<qint64>(bytes) > target->limit) {
        target->overLimit = true;
        return 0; // ends the transfer with a write error
    }
    target->body->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}
} // namespace

bool InternetTransfer::OpenURL(const QString& url) {
    cancel();
    result_ = Result{};
    if (!isHttpAddress(url)) {
        result_.outcome = Outcome::Failed;
        result_.error = QStringLiteral("Not an http or https address: ") + url;
        return false;
    }
    if (!curl_->multi) {
        result_.outcome = Outcome::Failed;
        result_.error = QStringLiteral("The transfer could not be prepared");
        return false;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        result_.outcome = Outcome::Failed;
        result_.error = QStringLiteral("The transfer could not be prepared");
        return false;
    }
    curl_->easy = easy;
    curl_->errorBuffer[0] = '\0';
    curl_->body = &result_.body;
    curl_->limit = maxBody_;
    curl_->overLimit = false;
    const QByteArray encoded = QUrl(url, QUrl::StrictMode).toEncoded();
    curl_easy_setopt(easy, CURLOPT_URL, encoded.constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The program reads no environment variables: a proxy named there is not used.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs_));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs_));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Pelmora");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody<Curl>);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, curl_.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curl_->errorBuffer);
    if (curl_multi_add_handle(curl_->multi, easy) != CURLM_OK) {
        curl_->dropEasy();
        result_.outcome = Outcome::Failed;
        result_.error = QStringLiteral("The transfer could not be started");
        return false;
    }
    result_.outcome = Outcome::Running;
    return true;
}

bool InternetTransfer::StillExecuting(int waitMs) {
    if (!curl_->easy) return false;
    int running = 0;
    curl_multi_perform(curl_->multi, &running);
    if (running > 0) {
        curl_multi_poll(curl_->multi, nullptr, 0, waitMs < 0 ? 0 : waitMs, nullptr);
        curl_multi_perform(curl_->multi, &running);
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(curl_->multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl_->easy) {
            finish(message->data.result);
            return false;
        }
    }
    return true;
}

void InternetTransfer::finish(int curlCode) {
    long status = 0;
    curl_easy_getinfo(curl_->easy, CURLINFO_RESPONSE_CODE, &status);
    result_.httpStatus = status;
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_OK) {
        if (status >= 200 && status <= 299) {
            result_.outcome = Outcome::Done;
        } else {
            result_.outcome = Outcome::HttpError;
            result_.error = QStringLiteral("HTTP status ") + QString::number(status);
            result_.body.clear();
        }
    } else {
        result_.body.clear();
        if (code == CURLE_OPERATION_TIMEDOUT) {
            result_.outcome = Outcome::TimedOut;
            result_.error = QStringLiteral("Time-out after ") + QString::number(timeoutMs_) + " ms";
        } else if (curl_->overLimit) {
            result_.outcome = Outcome::TooLarge;
            result_.error = QStringLiteral("Answer too large");
        } else {
            result_.outcome = Outcome::Failed;
            const QString detail = QString::fromLocal8Bit(curl_->errorBuffer);
            result_.error = detail.isEmpty() ? QString::fromLatin1(curl_easy_strerror(code)) : detail;
        }
    }
    curl_->dropEasy();
}

void InternetTransfer::cancel() {
    if (!curl_->easy) return;
    curl_->dropEasy();
    result_.body.clear();
    result_.outcome = Outcome::Cancelled;
    result_.error = QStringLiteral("Cancelled");
}

InternetTransfer::Result InternetTransfer::fetch(const QString& url,
                                                 const std::function<void()>& betweenPolls) {
    if (OpenURL(url)) {
        while (StillExecuting()) {
            if (betweenPolls) betweenPolls();
        }
    }
    return result_;
}

} // namespace platform
