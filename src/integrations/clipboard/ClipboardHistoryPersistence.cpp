/*
 * Keeps the clipboard history on disk as one encrypted file whose key lives in the keyring. save()
 * encodes the items, seals them with AES-256-GCM and writes the file atomically, and load() goes
 * the same way back. Both get the key from symmetricKey(), which caches it in m_key and makes a
 * new one only for save(). Failures are returned with an error code and a translated message, so a
 * caller can tell a missing key from a damaged file. reset() drops the cached key, the file and
 * the keyring entry.
 */
#include "integrations/clipboard/ClipboardHistoryPersistence.h"

#include "foundation/AtomicFile.h"
#include "platform/Cryptography.h"
#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace morvick {

namespace {

std::unexpected<Error> historyError(ClipboardHistoryPersistence::ErrorCode code, const QString& message)
{
    return fail(QString::fromLatin1(ClipboardHistoryPersistence::errorDomain), int(code), message);
}

// One error for a damaged file and for a wrong key, because a failed authentication cannot tell
// them apart.
std::unexpected<Error> sealedHistoryDamaged()
{
    return historyError(ClipboardHistoryPersistence::Damaged,
                        QCoreApplication::translate("ClipboardHistory", "The saved clipboard history is damaged or was sealed with another key."));
}

std::unexpected<Error> cipherUnavailable()
{
    return historyError(ClipboardHistoryPersistence::CipherUnavailable,
                        QCoreApplication::translate("ClipboardHistory", "The cipher that seals the clipboard history cannot be loaded, so the history is kept in memory only."));
}

// The folder the file lives in: made owner-only, and tightened when it is
// ours but open to others. A link or someone else's folder is refused.
Status ensurePrivateFolder(const QString& folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // Only the parents are made here. The last folder is left to mkdir below, which can give it an
    // owner-only mode from the start.
    if (!QDir().mkpath(QFileInfo(folder).absolutePath()))
        return historyError(ClipboardHistoryPersistence::WriteFailed, QCoreApplication::translate("ClipboardHistory", "The clipboard history’s folder could not be made."));
    // An existing entry is accepted for now; the checks below decide whether it will do.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return historyError(ClipboardHistoryPersistence::WriteFailed, QCoreApplication::translate("ClipboardHistory", "The clipboard history’s folder could not be made."));
    struct stat st;
    // lstat() looks at the entry itself, so a symbolic link fails the folder test even when it
    // points to a folder.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return historyError(ClipboardHistoryPersistence::WriteFailed,
                            QCoreApplication::translate("ClipboardHistory", "The clipboard history’s folder is not a private folder of this user."));
    // Any bit for group or others counts: 0755 leaves 055 and is tightened, while 0700 leaves 0
    // and needs no chmod.
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return historyError(ClipboardHistoryPersistence::WriteFailed,
                            QCoreApplication::translate("ClipboardHistory", "The clipboard history’s folder could not be made private."));
    return {};
}

} // namespace

ClipboardHistoryPersistence::ClipboardHistoryPersistence(SecretStore& secrets, QString folder, QString keyService,
                                                         const Cryptography& cryptography)
    : m_secrets(secrets), m_cryptography(cryptography), m_folder(std::move(folder)), m_keyService(std::move(keyService))
{
}

QString ClipboardHistoryPersistence::filePath() const { return QDir(m_folder).filePath(QLatin1String(fileName)); }

Result<QByteArray> ClipboardHistoryPersistence::seal(const QByteArray& plaintext, const QByteArray& key,
                                                     const Cryptography& cryptography)
{
    if (key.size() != keyBytes)
        return sealedHistoryDamaged();
    if (!cryptography.isAvailable())
        return cipherUnavailable();
    // Drawn anew for each seal, since GCM loses its protection when a nonce is used twice with the
    // same key.
    QByteArray nonce(nonceBytes, Qt::Uninitialized);
    if (!cryptography.fillRandom(nonce.data(), nonceBytes))
        return historyError(WriteFailed, QCoreApplication::translate("ClipboardHistory", "No random bytes could be had to seal the clipboard history."));
    QByteArray sealed = nonce;
    // The layout is nonce, ciphertext, tag. With 100 bytes of plaintext the ciphertext starts at
    // nonceBytes and the tag at nonceBytes + 100. open() relies on the same order.
    sealed.resize(nonceBytes + plaintext.size() + tagBytes);
    auto* out = reinterpret_cast<uchar*>(sealed.data());
    if (!cryptography.sealAes256Gcm(key, nonce, plaintext, out + nonceBytes, out + nonceBytes + plaintext.size()))
        return historyError(WriteFailed, QCoreApplication::translate("ClipboardHistory", "The clipboard history could not be sealed."));
    return sealed;
}

Result<QByteArray> ClipboardHistoryPersistence::open(const QByteArray& sealed, const QByteArray& key,
                                                     const Cryptography& cryptography)
{
    // An empty plaintext still seals to a nonce and a tag, so anything shorter cannot come from
    // seal(). The check also keeps cipherBytes below from going negative.
    if (sealed.size() < nonceBytes + tagBytes || key.size() != keyBytes)
        return sealedHistoryDamaged();
    if (!cryptography.isAvailable())
        return cipherUnavailable();
    const qsizetype cipherBytes = sealed.size() - nonceBytes - tagBytes;
    QByteArray plaintext(cipherBytes, Qt::Uninitialized);
    // The tag is verified here. On failure the buffer's contents are not handed on, only the
    // error.
    if (!cryptography.openAes256Gcm(key, sealed.left(nonceBytes),
                                    reinterpret_cast<const uchar*>(sealed.constData()) + nonceBytes, cipherBytes,
                                    sealed.right(tagBytes), reinterpret_cast<uchar*>(plaintext.data())))
        return sealedHistoryDamaged();
    return plaintext;
}

Result<QByteArray> ClipboardHistoryPersistence::symmetricKey(bool create)
{
    // After the first success the keyring is not asked again until reset() clears the cache.
    if (m_key)
        return *m_key;
    const QString account = QLatin1String(keyAccount);
    Result<QByteArray> found = m_secrets.find(m_keyService, account);
    // The domain is compared as well, because a code is a plain number that another domain may use
    // for something else.
    if (!found && found.error().code == SecretStore::NotFound && found.error().domain == QLatin1String(SecretStore::errorDomain)) {
        // load() ends here: a new key could not open a file sealed with the lost one.
        if (!create)
            return historyError(KeyMissing, QCoreApplication::translate("ClipboardHistory", "The key of the saved clipboard history is missing from the keyring."));
        if (!m_cryptography.isAvailable())
            return cipherUnavailable();
        QByteArray key(keyBytes, Qt::Uninitialized);
        if (!m_cryptography.fillRandom(key.data(), keyBytes))
            return historyError(WriteFailed, QCoreApplication::translate("ClipboardHistory", "No random bytes could be had to seal the clipboard history."));
        // The key must be in the keyring before it is used. A file sealed with a key that was
        // never stored could not be opened after a restart.
        if (Status added = m_secrets.add(m_keyService, account, key,
                                         QCoreApplication::translate("ClipboardHistory", "Morvick clipboard history key"));
            !added)
            return std::unexpected(added.error().code == SecretStore::Unavailable
                                       ? Error{QString::fromLatin1(errorDomain), KeyringUnavailable,
                                               QCoreApplication::translate("ClipboardHistory", "No keyring is running, so the clipboard history is kept in memory only.")}
                                       : Error{QString::fromLatin1(errorDomain), KeyringRefused,
                                               QCoreApplication::translate("ClipboardHistory", "The keyring did not keep the clipboard history’s key: %1")
                                                   .arg(added.error().message)});
        m_key = key;
        return key;
    }
    if (!found) {
        if (found.error().code == SecretStore::Unavailable)
            return historyError(KeyringUnavailable,
                                QCoreApplication::translate("ClipboardHistory", "No keyring is running, so the clipboard history is kept in memory only."));
        return historyError(KeyringRefused,
                            QCoreApplication::translate("ClipboardHistory", "The keyring did not give the clipboard history’s key: %1").arg(found.error().message));
    }
    // A key of the wrong size is reported and not replaced, even when saving, so saves keep
    // failing until reset() removes it.
    if (found->size() != keyBytes)
        return historyError(Damaged, QCoreApplication::translate("ClipboardHistory", "The clipboard history’s key in the keyring is damaged."));
    m_key = *found;
    return *found;
}

Result<QList<ClipboardItem>> ClipboardHistoryPersistence::load()
{
    const QString path = filePath();
    struct stat st;
    // No file yet is an empty history and not an error, and the keyring is left alone. Other
    // lstat() failures go on to the read, which reports them.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT)
        return QList<ClipboardItem>();
    auto bytes = readRegularFile(path, largestFile);
    if (!bytes)
        return historyError(ReadFailed, QCoreApplication::translate("ClipboardHistory", "The saved clipboard history could not be read: %1").arg(bytes.error().message));
    // Not even the keyring is asked for a key the file cannot be opened with.
    if (!m_cryptography.isAvailable())
        return cipherUnavailable();
    auto key = symmetricKey(false);
    if (!key)
        return std::unexpected(key.error());
    auto plaintext = open(*bytes, *key, m_cryptography);
    if (!plaintext)
        return std::unexpected(plaintext.error());
    auto items = ClipboardItem::decodeList(*plaintext);
    // The decrypted bytes are overwritten before the result is checked, so this happens when
    // decoding fails too.
    plaintext->fill('\0');
    if (!items)
        return historyError(Undecodable, QCoreApplication::translate("ClipboardHistory", "The saved clipboard history could not be decoded."));
    return items;
}

Status ClipboardHistoryPersistence::save(const QList<ClipboardItem>& items, qint64 revision)
{
    // An old or repeated revision counts as done: after 7 was written, 5 and 7 return success
    // without writing and 8 is saved.
    if (revision <= m_lastRevision)
        return {};
    if (!m_cryptography.isAvailable())
        return cipherUnavailable();
    // Fetched before the items are encoded, so no plaintext is produced when the keyring refuses.
    auto key = symmetricKey(true);
    if (!key)
        return std::unexpected(key.error());
    auto plaintext = ClipboardItem::encodeList(items);
    if (!plaintext)
        return historyError(WriteFailed, QCoreApplication::translate("ClipboardHistory", "The clipboard history could not be encoded."));
    auto sealed = seal(*plaintext, *key, m_cryptography);
    // Overwritten before the check, so a failed seal leaves no plaintext in this buffer either.
    plaintext->fill('\0');
    if (!sealed)
        return std::unexpected(sealed.error());
    // Comes after sealing, so a failure up to that point leaves no new folder behind.
    if (Status folder = ensurePrivateFolder(m_folder); !folder)
        return folder;
    AtomicWriteOptions options;
    // Asks for an owner-only file rather than the mode an earlier file may have had.
    options.keepPermissions = false;
    options.newFileMode = 0600;
    if (Status written = writeFileAtomically(filePath(), *sealed, options); !written)
        return historyError(WriteFailed, QCoreApplication::translate("ClipboardHistory", "The clipboard history could not be saved: %1").arg(written.error().message));
    // Moved only after a successful write, so a failed save can be tried again with the same
    // revision.
    m_lastRevision = revision;
    return {};
}

Status ClipboardHistoryPersistence::reset()
{
    // Forgotten first, so the next save must ask the keyring again and cannot go on with a removed
    // key.
    m_key.reset();
    const QByteArray path = QFile::encodeName(filePath());
    // The file goes before its key: if it cannot be deleted, the key is still there to open it. A
    // file already gone is fine, so a reset that failed at the keyring can be repeated.
    if (::unlink(path.constData()) != 0 && errno != ENOENT)
        return historyError(WriteFailed, QCoreApplication::translate("ClipboardHistory", "The saved clipboard history could not be deleted."));
    if (Status removed = m_secrets.remove(m_keyService, QLatin1String(keyAccount)); !removed)
        return historyError(KeyringRefused,
                            QCoreApplication::translate("ClipboardHistory", "The keyring did not delete the clipboard history’s key: %1").arg(removed.error().message));
    return {};
}

} // namespace morvick
