#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <mutex>

namespace morvick {

// Random bytes, the AES-256-GCM cipher and Ed25519 signature checks, from the
// cryptography module, opened the first time one is asked for: a dock that
// seals nothing and checks no update never loads the library behind them.
// Where the module cannot be opened every call fails, which callers treat as
// the facility being absent. Any thread.
class Cryptography {
public:
    static constexpr int aesKeyBytes = 32;
    static constexpr int gcmNonceBytes = 12;
    static constexpr int gcmTagBytes = 16;
    static constexpr int ed25519KeyBytes = 32;
    static constexpr int ed25519SignatureBytes = 64;

    // The program's own.
    static const Cryptography& standard();
    // From the module `module`, for a caller that must name another.
    explicit Cryptography(QString module);
    ~Cryptography();
    Cryptography(const Cryptography&) = delete;
    Cryptography& operator=(const Cryptography&) = delete;

    // Whether the module opened with every entry; opens it.
    bool isAvailable() const;
    // `size` bytes from the system's random source.
    bool fillRandom(void* bytes, qsizetype size) const;
    // `plaintext` under `key` (aesKeyBytes) and `nonce` (gcmNonceBytes):
    // as many bytes of ciphertext to `out`, and the tag (gcmTagBytes) to `tag`.
    bool sealAes256Gcm(const QByteArray& key, const QByteArray& nonce, const QByteArray& plaintext, uchar* out,
                       uchar* tag) const;
    // The other way; false, with `out` cleared, when the key, nonce or tag do
    // not check.
    bool openAes256Gcm(const QByteArray& key, const QByteArray& nonce, const uchar* ciphertext, qsizetype size,
                       const QByteArray& tag, uchar* out) const;
    // Whether `signature` is the Ed25519 signature of `size` bytes of `data`
    // under `publicKey`; false for keys and signatures of the wrong length.
    bool verifyEd25519(const uchar* data, qsizetype size, const QByteArray& publicKey,
                       const QByteArray& signature) const;

private:
    struct Entries;
    const Entries* entries() const;

    QString m_module;
    mutable std::once_flag m_resolved;
    mutable std::unique_ptr<Entries> m_entries; // null: absent
};

} // namespace morvick
