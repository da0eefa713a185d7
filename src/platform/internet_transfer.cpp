/*
 * Runs one libcurl easy handle at a time through a multi handle, so a request advances only when
 * the caller polls. prepare cancels any running request, resets the result and sets the shared
 * options; OpenURL or the FTP openers add their own, and start hands the easy handle to the multi.
 * StillExecuting performs and polls, and once libcurl reports the handle done, finish or finishFtp
 * turns its code into an Outcome and frees the handle. The write, read and debug callbacks get the
 * Curl struct as user data to fill the body, feed the upload and note TLS replies.
 */
#include "platform/internet_transfer.h"
#include "platform/files.h"
#include <QFile>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <mutex>

namespace platform {

namespace {
// curl_global_init runs at most once across all threads, on the first construction of a transfer.
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
} // namespace

// Holds the libcurl handles and the state the callbacks read and write. At most one easy handle
// exists at a time: prepare makes it, and finish, cancel or a refusal drops it.
struct InternetTransfer::Curl {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    // libcurl writes its detailed message here; prepare clears the first byte so failWith can tell
    // when there is no detail.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Where the answer of the running request goes, and its size limit.
    QByteArray* body = nullptr;
    qint64 limit = 0;
    bool overLimit = false;
    // The running request is an FTP one; an upload's bytes and how many went out.
    bool ftp = false;
    QByteArray upload;
    qint64 uploadPos = 0;
    // An ftps address (TLS from the first byte), and whether the server agreed to TLS.
    bool implicitTls = false;
    bool tlsOffered = false;

    Curl() { multi = curl_multi_init(); }
    ~Curl() {
        dropEasy();
        if (multi) curl_multi_cleanup(multi);
    }
    void dropEasy() {
        if (!easy) return;
        // libcurl requires the easy handle to leave the multi before it is cleaned up. The upload
        // bytes and position are reset so the next request starts empty.
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        easy = nullptr;
        upload.clear();
        uploadPos = 0;
    }
};

bool isHttpAddress(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) return false;
    const QString scheme = parsed.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool isFtpAddress(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    // An address carrying a user name or password is refused, so credentials reach the server only
    // through FtpLogin.
    if (!parsed.isValid() || parsed.host().isEmpty() || !parsed.userInfo().isEmpty()) return false;
    const QString scheme = parsed.scheme().toLower();
    return scheme == QLatin1String("ftp") || scheme == QLatin1String("ftps");
}

QString ftpAddress(const QString& server, const QString& folder, const QString& fileName) {
    QString base = server.trimmed();
    if (base.isEmpty()) return {};
    // A string without "://" is taken as a host or "host:port" and given the ftp scheme.
    if (!base.contains(QLatin1String("://"))) base.prepend(QLatin1String("ftp://"));
    const QUrl parsed(base, QUrl::StrictMode);
    // The server part may carry no path beyond "/", no query and no fragment; folders come only
    // from `folder`.
    if (!isFtpAddress(base) || (!parsed.path().isEmpty() && parsed.path() != QLatin1String("/")) ||
        parsed.hasQuery() || parsed.hasFragment())
        return {};
    // A name holding a separator could reach another folder, so it is refused.
    if (fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'))) return {};
    QString address = parsed.scheme().toLower() + QLatin1String("://") +
                      parsed.authority(QUrl::FullyEncoded) + QLatin1Char('/');
    QString path = folder.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A leading "%2F" makes the server start at its root instead of the login folder.
    if (path.startsWith(QLatin1Char('/'))) address += QLatin1String("%2F");
    // Each folder part is percent-encoded on its own, so "/" stays a separator; empty parts from
    // doubled or trailing slashes are skipped.
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        address += QString::fromLatin1(QUrl::toPercentEncoding(part)) + QLatin1Char('/');
    // With an empty file name the address ends in "/", which OpenFtpList requires for a folder.
    return address + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

QStringList ftpListedNames(const QByteArray& listing) {
    QStringList names;
    for (QString line : QString::fromUtf8(listing).split(QLatin1Char('\n'))) {
        // Lines may end in "\r\n"; a server that lists with paths leaves only the part after the
        // last "/".
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const qsizetype slash = line.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0) line = line.mid(slash + 1);
        if (!line.isEmpty()) names << line;
    }
    return names;
}

InternetTransfer::InternetTransfer() {
    initialiseCurlOnce();
    curl_ = std::make_unique<Curl>();
}

InternetTransfer::~InternetTransfer() = default;

void InternetTransfer::setRequestTimeout(int milliseconds) {
    // Zero or negative values become 1 ms, so libcurl never receives 0, which it reads as no
    // time-out.
    timeoutMs_ = milliseconds < 1 ? 1 : milliseconds;
}

namespace {
// A chunk that would push the body past the limit is refused whole. The flag lets failWith report
// TooLarge instead of a bare write error. Example: with a limit of 100 and 90 bytes held, a
// 20-byte chunk ends the transfer.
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

// Hands out the upload bytes in pieces of at most the buffer's size; returning 0 once all have
// gone tells libcurl the file has ended.
template <class Source> size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* source = static_cast<Source*>(user);
    const qint64 left = source->upload.size() - source->uploadPos;
    const qint64 bytes = std::min<qint64>(left, static_cast<qint64>(size * count));
    std::memcpy(buffer, source->upload.constData() + source->uploadPos, static_cast<size_t>(bytes));
    source->uploadPos += bytes;
    return static_cast<size_t>(bytes);
}
} // namespace

// Frees any prepared handle and records a failure, returning false so the openers can return its
// value directly.
bool InternetTransfer::refuse(const QString& error) {
    curl_->dropEasy();
    result_.outcome = Outcome::Failed;
    result_.error = error;
    return false;
}

bool InternetTransfer::prepare(const QString& url, bool ftp) {
    // Cancelling first frees a running handle, so its callbacks never write into the result that
    // is reset next.
    cancel();
    result_ = Result{};
    if (!(ftp ? isFtpAddress(url) : isHttpAddress(url)))
        return refuse((ftp ? QStringLiteral("Not an ftp or ftps address: ")
                           : QStringLiteral("Not an http or https address: ")) +
                      url);
    if (!curl_->multi) return refuse(QStringLiteral("The transfer could not be prepared"));
    CURL* easy = curl_easy_init();
    if (!easy) return refuse(QStringLiteral("The transfer could not be prepared"));
    curl_->easy = easy;
    curl_->ftp = ftp;
    curl_->errorBuffer[0] = '\0';
    // The body pointer refers into result_, whose body receives each chunk the write callback
    // accepts.
    curl_->body = &result_.body;
    curl_->limit = maxBody_;
    curl_->overLimit = false;
    // libcurl gets the address as the encoded bytes of its parsed form.
    const QByteArray encoded = QUrl(url, QUrl::StrictMode).toEncoded();
    curl_easy_setopt(easy, CURLOPT_URL, encoded.constData());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The program reads no environment variables: a proxy named there is not used.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    // The same value bounds both the connect phase and the whole transfer.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs_));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs_));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody<Curl>);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, curl_.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curl_->errorBuffer);
    return true;
}

bool InternetTransfer::start() {
    // Only after the handle is added do the polls in StillExecuting advance it.
    if (curl_multi_add_handle(curl_->multi, curl_->easy) != CURLM_OK)
        return refuse(QStringLiteral("The transfer could not be started"));
    result_.outcome = Outcome::Running;
    return true;
}

bool InternetTransfer::OpenURL(const QString& url) {
    if (!prepare(url, false)) return false;
    CURL* easy = curl_->easy;
    // Limiting both the first request and redirects to http and https keeps a redirect from
    // leaving them; at most five hops are followed.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // An empty string asks libcurl to offer every encoding it supports and to decode the answer,
    // so the body arrives unpacked.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Pelmora");
    return start();
}

namespace {
// Watches the server's replies on the control connection: "234" is its yes to AUTH, and on an ftps
// connection every reply comes over TLS.
template <class Watched> int watchReplies(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* watched = static_cast<Watched*>(user);
    if (type == CURLINFO_HEADER_IN &&
        (watched->implicitTls || (size >= 3 && std::memcmp(data, "234", 3) == 0)))
        watched->tlsOffered = true;
    // Returning 0 is what libcurl expects of a debug callback.
    return 0;
}

template <class Watched>
void setFtpOptions(CURL* easy, const QString& url, const InternetTransfer::FtpLogin& login,
                   Watched* watched) {
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    // An ftps address is TLS from the first byte; over ftp TLS comes before the login, and only
    // with the user's consent does a server without it get the login unencrypted.
    const bool implicitTls = url.startsWith(QLatin1String("ftps:"), Qt::CaseInsensitive);
    watched->implicitTls = implicitTls;
    watched->tlsOffered = false;
    // Example: an ftp address with unencryptedAllowed true gets CURLUSESSL_TRY. With it false, or
    // with any ftps address, it gets CURLUSESSL_ALL, which ends as CURLE_USE_SSL_FAILED when the
    // server declines TLS.
    const curl_usessl tls = implicitTls || !login.unencryptedAllowed ? CURLUSESSL_ALL : CURLUSESSL_TRY;
    curl_easy_setopt(easy, CURLOPT_USE_SSL, static_cast<long>(tls));
    // Every request makes its own connection and its own choice of TLS: a connection kept from a
    // request that was allowed to go unencrypted never serves one that was not.
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, watchReplies<Watched>);
    curl_easy_setopt(easy, CURLOPT_DEBUGDATA, watched);
    // Verbose mode is what makes libcurl pass the server's replies to the debug function.
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
    if (!login.user.isEmpty()) {
        // libcurl copies string options when they are set, so the temporary UTF-8 buffers may end
        // after each call.
        curl_easy_setopt(easy, CURLOPT_USERNAME, login.user.toUtf8().constData());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, login.password.toUtf8().constData());
    }
}
} // namespace

bool InternetTransfer::OpenFtpList(const QString& folderAddress, const FtpLogin& login) {
    if (!prepare(folderAddress, true)) return false;
    // The folder check comes after prepare, so a refusal here also frees the handle prepare made.
    if (!folderAddress.endsWith(QLatin1Char('/')))
        return refuse(QStringLiteral("Not a folder address: ") + folderAddress);
    setFtpOptions(curl_->easy, folderAddress, login, curl_.get());
    // Asks for names only, one a line, which is the form ftpListedNames parses.
    curl_easy_setopt(curl_->easy, CURLOPT_DIRLISTONLY, 1L);
    return start();
}

bool InternetTransfer::OpenFtpUpload(const QString& fileAddress, const QString& localPath,
                                     const FtpLogin& login) {
    if (!prepare(fileAddress, true)) return false;
    if (fileAddress.endsWith(QLatin1Char('/')))
        return refuse(QStringLiteral("Not a file address: ") + fileAddress);
    // The whole file is read into memory before any connection, up to kDocumentLimit; a file over
    // it is refused with the reader's own message.
    const FileRead read = readFileBytes(localPath, curl_->upload, kDocumentLimit);
    curl_->uploadPos = 0;
    if (!read) return refuse(read.tooLarge() ? read.refusal : QStringLiteral("Cannot read ") + localPath);
    CURL* easy = curl_->easy;
    setFtpOptions(easy, fileAddress, login, curl_.get());
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, readUpload<Curl>);
    curl_easy_setopt(easy, CURLOPT_READDATA, curl_.get());
    // With the size given, libcurl knows the length in advance, and finishFtp compares it with the
    // bytes it reports sent.
    curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(curl_->upload.size()));
    return start();
}

// Performs once, and only while the handle still runs does it wait up to waitMs for socket
// activity and perform again. A finished handle is found among the multi's messages and finished
// here, so the result is final once this returns false.
bool InternetTransfer::StillExecuting(int waitMs) {
    // With no handle (never started, refused, finished or cancelled) there is nothing to advance.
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

// Example: a 404 answer with CURLE_OK becomes HttpError "HTTP status 404", and its body is
// dropped.
void InternetTransfer::finish(int curlCode) {
    if (curl_->ftp) {
        finishFtp(curlCode);
        return;
    }
    const auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl_easy_getinfo(curl_->easy, CURLINFO_RESPONSE_CODE, &status);
    result_.httpStatus = status;
    if (code == CURLE_OK) {
        if (status >= 200 && status <= 299) {
            result_.outcome = Outcome::Done;
        } else {
            result_.outcome = Outcome::HttpError;
            result_.error = QStringLiteral("HTTP status ") + QString::number(status);
            result_.body.clear();
        }
    } else {
        failWith(curlCode);
    }
    // The handle is freed last, since the status is read from it.
    curl_->dropEasy();
}

void InternetTransfer::finishFtp(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    result_.tlsOffered = curl_->tlsOffered;
    curl_off_t sent = 0;
    curl_easy_getinfo(curl_->easy, CURLINFO_SIZE_UPLOAD_T, &sent);
    // A listing uploads nothing against an empty upload, so 0 equals 0 and it counts as Done; an
    // upload counts only when every byte went out.
    if (code == CURLE_OK && sent == static_cast<curl_off_t>(curl_->upload.size())) {
        result_.outcome = Outcome::Done;
    } else if (code == CURLE_OK) {
        result_.outcome = Outcome::Failed;
        result_.body.clear();
        result_.error = QStringLiteral("Only part of the file was sent");
    } else if (code == CURLE_USE_SSL_FAILED) {
        result_.outcome = Outcome::NoTls;
        result_.body.clear();
        result_.error = QStringLiteral("The server offers no encryption (TLS)");
    } else if (code == CURLE_LOGIN_DENIED) {
        result_.outcome = Outcome::LoginDenied;
        result_.body.clear();
        result_.error = QStringLiteral("The server refused the user name or password");
    } else {
        failWith(curlCode);
    }
    curl_->dropEasy();
}

void InternetTransfer::failWith(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    result_.body.clear();
    // A refused write reaches here as a libcurl write error, so the overLimit flag is what turns
    // it into TooLarge.
    if (code == CURLE_OPERATION_TIMEDOUT) {
        result_.outcome = Outcome::TimedOut;
        result_.error = QStringLiteral("Time-out after ") + QString::number(timeoutMs_) + " ms";
    } else if (curl_->overLimit) {
        result_.outcome = Outcome::TooLarge;
        result_.error = QStringLiteral("Answer too large");
    } else {
        result_.outcome = Outcome::Failed;
        const QString detail = QString::fromLocal8Bit(curl_->errorBuffer);
        // The detailed message is preferred, and libcurl's generic text for the code stands in
        // when it is empty.
        result_.error = detail.isEmpty() ? QString::fromLatin1(curl_easy_strerror(code)) : detail;
    }
}

void InternetTransfer::cancel() {
    // Does nothing when no request is prepared or running, so a finished result is kept.
    if (!curl_->easy) return;
    curl_->dropEasy();
    result_.body.clear();
    result_.outcome = Outcome::Cancelled;
    result_.error = QStringLiteral("Cancelled");
}

InternetTransfer::Result InternetTransfer::fetch(const QString& url,
                                                 const std::function<void()>& betweenPolls) {
    // A refused address returns the Failed result prepare recorded, with no polling.
    if (OpenURL(url)) return waitForEnd(betweenPolls);
    return result_;
}

InternetTransfer::Result InternetTransfer::waitForEnd(const std::function<void()>& betweenPolls) {
    // betweenPolls runs only after polls that left the request running, not after the last one.
    while (StillExecuting()) {
        if (betweenPolls) betweenPolls();
    }
    return result_;
}

} // namespace platform
