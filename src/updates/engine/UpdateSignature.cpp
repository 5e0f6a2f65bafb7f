/*
 * Passes bytes in memory, or a whole file mapped into memory, to the Ed25519 check of the given
 * Cryptography.
 */
#include "updates/engine/UpdateSignature.h"

#include <QFile>

namespace morvick {

bool verifyEd25519(const QByteArray& data, const QByteArray& publicKey, const QByteArray& signature,
                   const Cryptography& cryptography)
{
    return cryptography.verifyEd25519(reinterpret_cast<const uchar*>(data.constData()), data.size(), publicKey,
                                      signature);
}

bool verifyEd25519File(const QString& path, const QByteArray& publicKey, const QByteArray& signature,
                       qint64 maxBytes, const Cryptography& cryptography)
{
    QFile file(path);
    // A file over the limit is refused outright, not checked in part.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes)
        return false;
    // An empty range cannot be mapped, so an empty file is checked as a zero-length message.
    if (file.size() == 0)
        return cryptography.verifyEd25519(nullptr, 0, publicKey, signature);
    const uchar* mapped = file.map(0, file.size());
    if (!mapped)
        return false;
    const bool valid = cryptography.verifyEd25519(mapped, file.size(), publicKey, signature);
    // The check reads through the mapping, so it must finish before this.
    file.unmap(const_cast<uchar*>(mapped));
    return valid;
}

} // namespace morvick
