#pragma once

#include "platform/Cryptography.h"

#include <QByteArray>
#include <QString>

namespace morvick {

// Whether `signature` (64 bytes) is the Ed25519 signature of the file's whole
// content under `publicKey` (32 bytes). Reads the file mapped, never more than
// `maxBytes` of it. False as well when the signature cannot be checked at all
// (no cryptography), so such an update is refused. Blocking.
bool verifyEd25519File(const QString& path, const QByteArray& publicKey, const QByteArray& signature,
                       qint64 maxBytes, const Cryptography& cryptography = Cryptography::standard());
bool verifyEd25519(const QByteArray& data, const QByteArray& publicKey, const QByteArray& signature,
                   const Cryptography& cryptography = Cryptography::standard());

} // namespace morvick
