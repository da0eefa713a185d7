#include "platform/secret_store.h"
#include "platform/files.h"
#include "platform/text_encoding.h"
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
const QLatin1String kMark("ENC1:");

// The key in the open file `fd`: the user's own regular file of exactly a key's bytes. A key file that
// others may read is made the user's alone first.
QByteArray keyOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_size != kKeyBytes)
        return {};
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) != 0) return {};
    QByteArray key(kKeyBytes, '\0');
    qsizetype got = 0;
    while (got < kKeyBytes) {
        const ssize_t n = ::read(fd, key.data() + got, static_cast<size_t>(kKeyBytes - got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        got += n;
    }
    return key;
}

// The key in the file at `path`, read without following a link: nothing when nothing is at the
// name, an empty key when what is there is no key. A link at the name (ELOOP), dangling or not, is
// no key and is left as it is.
std::optional<QByteArray> readKey(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? std::nullopt : std::optional<QByteArray>(QByteArray());
    QByteArray key = keyOf(fd);
    ::close(fd);
    return key;
}

// The key of the program folder, made on first use; empty when it cannot be read or made. The key
// file is never reached through a link, nor taken when it is another user's: either would hand the
// secrets to a key somebody else chose.
QByteArray secretKey() {
    const QByteArray path = QFile::encodeName(secretKeyFile());
    if (std::optional<QByteArray> key = readKey(path)) return *key;
    QByteArray key(kKeyBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeyBytes) != 1) return {};
    // The key is written whole into a file of its own (made new, mode 0600, before the key goes in)
    // and only then given the key's name, which it takes only while the name is free. The name never
    // shows a key half written, and of two programs making the key at one moment the second reads
    // the first one's key instead of sealing with a key of its own.
    QByteArray temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return {};
    const bool written = writeAll(fd, key) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.constData());
        return {};
    }
    int placed = ::link(temporary.constData(), path.constData()) == 0 ? 0 : errno;
    if (placed == 0 || placed == EEXIST) {
        ::unlink(temporary.constData());
    } else {
        // A disk without second names: the file is renamed instead, never over another key.
        placed =
            ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, path.constData(), RENAME_NOREPLACE) == 0
                ? 0
                : errno;
        if (placed != 0) ::unlink(temporary.constData());
    }
    if (placed == 0) return key;
    if (placed != EEXIST) return {};
    return readKey(path).value_or(QByteArray());
}

struct CipherContext {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};
} // namespace

QString secretKeyFile() {
    return programPath(QStringLiteral("\\PelmoraSecret.key"));
}

bool isEncryptedSecret(const QString& stored) {
    return stored.startsWith(kMark);
}

QString encryptSecret(const QString& secret) {
    if (secret.isEmpty()) return {};
    const QByteArray key = secretKey();
    if (key.isEmpty()) return {};
    const QByteArray plain = secret.toUtf8();
    QByteArray nonce(kNonceBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceBytes) != 1) return {};
    QByteArray out(plain.size() + 16, '\0');
    QByteArray tag(kTagBytes, '\0');
    CipherContext c;
    int len = 0, total = 0;
    auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    auto* n = reinterpret_cast<const unsigned char*>(nonce.constData());
    if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1 ||
        EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, k, n) != 1 ||
        EVP_EncryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                          reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<int>(plain.size())) != 1)
        return {};
    total = len;
    if (EVP_EncryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(out.data()) + total, &len) != 1)
        return {};
    total += len;
    if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) != 1) return {};
    out.truncate(total);
    return kMark + QString::fromLatin1((nonce + out + tag).toBase64());
}

std::optional<QString> decryptSecret(const QString& stored) {
    if (!isEncryptedSecret(stored)) return stored;
    const QByteArray raw = QByteArray::fromBase64(stored.mid(kMark.size()).toLatin1());
    if (raw.size() < kNonceBytes + kTagBytes) return std::nullopt;
    const QByteArray key = secretKey();
    if (key.isEmpty()) return std::nullopt;
    const QByteArray nonce = raw.left(kNonceBytes);
    const QByteArray tag = raw.right(kTagBytes);
    const QByteArray cipher = raw.mid(kNonceBytes, raw.size() - kNonceBytes - kTagBytes);
    QByteArray plain(cipher.size() + 16, '\0');
    CipherContext c;
    int len = 0, total = 0;
    auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    auto* n = reinterpret_cast<const unsigned char*>(nonce.constData());
    if (!c.ctx || EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1 ||
        EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, k, n) != 1 ||
        EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(plain.data()), &len,
                          reinterpret_cast<const unsigned char*>(cipher.constData()),
                          static_cast<int>(cipher.size())) != 1)
        return std::nullopt;
    total = len;
    QByteArray tagCopy = tag;
    if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, tagCopy.data()) != 1 ||
        EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(plain.data()) + total, &len) != 1)
        return std::nullopt;
    total += len;
    plain.truncate(total);
    return decodeUtf8(plain);
}

} // namespace platform
