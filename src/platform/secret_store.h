#pragma once
// Secrets (passwords of logins and accounts) as they are kept in files: encrypted with a key of the
// program folder that only the user may read, never in the clear.
#include <QString>
#include <optional>

namespace platform {

// "ENC1:" and the encrypted secret in base64 (AES-256-GCM with a fresh nonce). The key file is made
// on first use with mode 0600. An empty secret stays empty. A file holding secrets is written
// with platform::ReplacementFile::Permissions::OwnerOnly.
QString encryptSecret(const QString& secret);
// The secret back; a text without the "ENC1:" mark is an old clear value and comes back as it is.
// Nothing when the text was altered or the key is not the one it was made with.
std::optional<QString> decryptSecret(const QString& stored);
bool isEncryptedSecret(const QString& stored);
// The key file in the program folder.
QString secretKeyFile();

} // namespace platform
