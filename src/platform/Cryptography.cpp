/*
 * Serves random bytes, AES-256-GCM and Ed25519 checks by calling four functions looked up in a
 * separate module. Each operation first asks entries(), which resolves the functions once per
 * object and keeps the outcome, then checks sizes, and only then passes bare pointers on. An
 * absent module, a wrong length and a failed call all come back as the same false; isAvailable()
 * tells the first apart.
 */
#include "platform/Cryptography.h"

#include "platform/PlatformModule.h"
#include "platform/linux/ModuleEntries.h"

#include <cstring>
#include <memory>

namespace morvick {

struct Cryptography::Entries {
    modules::FillRandomBytes* fillRandom = nullptr;
    modules::SealAes256Gcm* seal = nullptr;
    modules::OpenAes256Gcm* open = nullptr;
    modules::VerifyEd25519* verify = nullptr;
};

const Cryptography& Cryptography::standard()
{
    static const Cryptography cryptography{QString::fromLatin1(modules::cryptography)};
    return cryptography;
}

Cryptography::Cryptography(QString module) : m_module(std::move(module)) {}

// Defined here because destroying m_entries needs the complete Entries, which the header only
// declares.
Cryptography::~Cryptography() = default;

const Cryptography::Entries* Cryptography::entries() const
{
    // Threads arriving together wait here until one has finished the lookup, so m_entries can be
    // read below without a lock. A lookup that found too little is not repeated.
    std::call_once(m_resolved, [this] {
        auto found = std::make_unique<Entries>();
        found->fillRandom = PlatformModule::entry<modules::FillRandomBytes>(m_module, modules::fillRandomBytes);
        found->seal = PlatformModule::entry<modules::SealAes256Gcm>(m_module, modules::sealAes256Gcm);
        found->open = PlatformModule::entry<modules::OpenAes256Gcm>(m_module, modules::openAes256Gcm);
        found->verify = PlatformModule::entry<modules::VerifyEd25519>(m_module, modules::verifyEd25519);
        // A module missing any entry serves none: it does not fit this binary.
        if (found->fillRandom && found->seal && found->open && found->verify)
            m_entries = std::move(found);
    });
    return m_entries.get();
}

bool Cryptography::isAvailable() const { return entries() != nullptr; }

bool Cryptography::fillRandom(void* bytes, qsizetype size) const
{
    const Entries* found = entries();
    // The sign is checked before the cast, which would turn -1 into the largest std::size_t.
    return found && size >= 0 && found->fillRandom(static_cast<unsigned char*>(bytes), std::size_t(size));
}

bool Cryptography::sealAes256Gcm(const QByteArray& key, const QByteArray& nonce, const QByteArray& plaintext,
                                 uchar* out, uchar* tag) const
{
    const Entries* found = entries();
    // The module gets key and nonce without their lengths, so a 16-byte key has to be stopped
    // here.
    return found && key.size() == aesKeyBytes && nonce.size() == gcmNonceBytes
           && found->seal(reinterpret_cast<const uchar*>(key.constData()), reinterpret_cast<const uchar*>(nonce.constData()),
                          reinterpret_cast<const uchar*>(plaintext.constData()), std::size_t(plaintext.size()), out, tag);
}

bool Cryptography::openAes256Gcm(const QByteArray& key, const QByteArray& nonce, const uchar* ciphertext,
                                 qsizetype size, const QByteArray& tag, uchar* out) const
{
    const Entries* found = entries();
    // A 12-byte tag, for instance, makes this false without calling the module. `out` is still
    // zeroed below, so it needs room for `size` bytes even when opening fails.
    const bool opened = found && size >= 0 && key.size() == aesKeyBytes && nonce.size() == gcmNonceBytes
                        && tag.size() == gcmTagBytes
                        && found->open(reinterpret_cast<const uchar*>(key.constData()),
                                       reinterpret_cast<const uchar*>(nonce.constData()), ciphertext, std::size_t(size),
                                       reinterpret_cast<const uchar*>(tag.constData()), out);
    // Nothing of a text that failed its check is handed on.
    if (!opened && size > 0)
        std::memset(out, 0, std::size_t(size));
    return opened;
}

bool Cryptography::verifyEd25519(const uchar* data, qsizetype size, const QByteArray& publicKey,
                                 const QByteArray& signature) const
{
    // Gives an empty message a valid address, so `data` may be null when `size` is 0.
    static const uchar nothing = 0;
    const Entries* found = entries();
    return found && size >= 0 && publicKey.size() == ed25519KeyBytes && signature.size() == ed25519SignatureBytes
           && found->verify(size > 0 ? data : &nothing, std::size_t(size),
                            reinterpret_cast<const uchar*>(publicKey.constData()),
                            reinterpret_cast<const uchar*>(signature.constData()));
}

} // namespace morvick
