#pragma once

#include "foundation/Error.h"
#include "integrations/clipboard/ClipboardItem.h"
#include "platform/Cryptography.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace morvick {

class SecretStore;

// The clipboard history on disk: one file sealed with AES-256-GCM (a fresh
// 12-byte nonce, the ciphertext, the 16-byte tag; nothing else), whose
// 256-bit key lives in the user's keyring and never on disk. The file is
// owner-only, in an owner-only folder, and replaced whole and atomically.
// Blocking, and not thread-safe: one worker calls it, one call at a time.
class ClipboardHistoryPersistence {
public:
    static constexpr const char* errorDomain = "Morvick.ClipboardHistory";
    enum ErrorCode {
        ReadFailed = 1,
        KeyMissing = 2,
        // No keyring runs: the history cannot be kept at all.
        KeyringUnavailable = 3,
        KeyringRefused = 4,
        // Too short, sealed with another key, or changed since.
        Damaged = 5,
        Undecodable = 6,
        WriteFailed = 7,
        // The cipher cannot be loaded: the history stays in memory only.
        CipherUnavailable = 8,
    };
    static constexpr const char* fileName = "clipboard.sealed";
    static constexpr const char* keyAccount = "encryption-key";
    static constexpr int nonceBytes = 12;
    static constexpr int tagBytes = 16;
    static constexpr int keyBytes = 32;
    // Far above what the history's limits let it hold.
    static constexpr qint64 largestFile = 96 * 1024 * 1024;

    // `folder` holds the file; `keyService` names the key in the keyring
    // (the program's identifier followed by ".clipboard").
    ClipboardHistoryPersistence(SecretStore& secrets, QString folder, QString keyService,
                                const Cryptography& cryptography = Cryptography::standard());

    QString filePath() const;

    // The stored list, newest first; empty when there is no file (the keyring
    // is not asked then). A key is never made here.
    Result<QList<ClipboardItem>> load();
    // Writes the list unless a newer revision was written already; makes the
    // key on the first save.
    Status save(const QList<ClipboardItem>& items, qint64 revision);
    // Deletes the file and the key, for a history that can no longer be opened.
    Status reset();

    qint64 lastRevision() const { return m_lastRevision; }

    // The sealed form of `plaintext` under `key` with a fresh nonce, and back.
    static Result<QByteArray> seal(const QByteArray& plaintext, const QByteArray& key,
                                   const Cryptography& cryptography = Cryptography::standard());
    static Result<QByteArray> open(const QByteArray& sealed, const QByteArray& key,
                                   const Cryptography& cryptography = Cryptography::standard());

private:
    Result<QByteArray> symmetricKey(bool create);

    SecretStore& m_secrets;
    const Cryptography& m_cryptography;
    QString m_folder;
    QString m_keyService;
    qint64 m_lastRevision = 0;
    std::optional<QByteArray> m_key;
};

} // namespace morvick
