#pragma once
// Secrets (passwords of logins and accounts) as they are kept in files: encrypted with a key of the
// program folder that only the user may read, never in the clear.
#include <QString>
#include <optional>

namespace platform {

// "ENC1:" and the encrypted secret in base64 (AES-256-GCM with a fresh nonce). The key file is made
// on first use with mode 0600. An empty secret stays empty.
QString encryptSecret(const QString& secret);
// The secret back; a text without the "ENC1:" mark is an old clear value and comes back as it is.
// Nothing when the text was altered or the key is not the one it was made with.
std::optional<QString> decryptSecret(const QString& stored);
bool isEncryptedSecret(const QString& stored);
// The key file in the program folder.
QString secretKeyFile();

// Writes a file that holds secrets: only the user may read it (mode 0600, also when it replaces
// a file that others could read), written through a temporary file beside it and a rename, so
// the old file stays whole when anything fails.
bool writePrivateFileAtomic(const QString& path, const QByteArray& bytes);

} // namespace platform
