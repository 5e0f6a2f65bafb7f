#pragma once

#include <QByteArray>
#include <QString>

namespace morvick {

// Whether `signature` (64 bytes) is the Ed25519 signature of the file's whole
// content under `publicKey` (32 bytes). Reads the file mapped, never more than
// `maxBytes` of it. Blocking.
bool verifyEd25519File(const QString& path, const QByteArray& publicKey, const QByteArray& signature,
                       qint64 maxBytes);
bool verifyEd25519(const QByteArray& data, const QByteArray& publicKey, const QByteArray& signature);

} // namespace morvick
