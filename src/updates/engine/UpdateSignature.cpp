#include "updates/engine/UpdateSignature.h"

#include <QFile>
#include <memory>
#include <openssl/evp.h>

namespace morvick {

namespace {

bool verifyEd25519Bytes(const unsigned char* data, size_t size, const QByteArray& publicKey,
                        const QByteArray& signature)
{
    if (publicKey.size() != 32 || signature.size() != 64)
        return false;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.constData()), 32),
        &EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()), 64, data,
                            size)
           == 1;
}

} // namespace

bool verifyEd25519(const QByteArray& data, const QByteArray& publicKey, const QByteArray& signature)
{
    return verifyEd25519Bytes(reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()), publicKey,
                              signature);
}

bool verifyEd25519File(const QString& path, const QByteArray& publicKey, const QByteArray& signature,
                       qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxBytes)
        return false;
    if (file.size() == 0)
        return verifyEd25519Bytes(reinterpret_cast<const unsigned char*>(""), 0, publicKey, signature);
    const uchar* mapped = file.map(0, file.size());
    if (!mapped)
        return false;
    const bool valid = verifyEd25519Bytes(mapped, size_t(file.size()), publicKey, signature);
    file.unmap(const_cast<uchar*>(mapped));
    return valid;
}

} // namespace morvick
