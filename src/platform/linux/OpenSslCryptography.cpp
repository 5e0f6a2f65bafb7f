// The cryptography module: what the dock seals and checks, through the
// system's libcrypto, which is loaded only with this module.

#include "platform/linux/ModuleEntries.h"

#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <type_traits>

namespace {

// The functions below receive bare pointers, so callers must supply a 12-byte nonce and a 16-byte
// tag buffer, along with a 32-byte key.
constexpr int gcmNonceBytes = 12;
constexpr int gcmTagBytes = 16;

// Frees the context however the pass ends, so the long condition below can stop at any step.
struct CipherFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherFree>;

// One pass of AES-256-GCM, sealing or opening: `tag` is written when sealing
// and checked when opening.
bool aes256Gcm(bool seal, const unsigned char* key, const unsigned char* nonce, const unsigned char* in,
               std::size_t size, unsigned char* out, unsigned char* tag)
{
    // OpenSSL takes lengths as int, so a larger size would be cut by the cast further down.
    if (size > std::size_t(INT_MAX))
        return false;
    const Cipher context(EVP_CIPHER_CTX_new());
    const int direction = seal ? 1 : 0;
    int length = 0;
    // Each step runs only if the one before succeeded, and the order matters. The cipher is chosen
    // first without a key, so that the nonce length can be set before the nonce is read. When
    // opening, the expected tag must be in place before the final step, which compares it; when
    // sealing, the tag exists only after that step. GCM does not pad, so the output is as long as
    // the input.
    return context && EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr, direction) == 1
           && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, gcmNonceBytes, nullptr) == 1
           && EVP_CipherInit_ex(context.get(), nullptr, nullptr, key, nonce, direction) == 1
           && EVP_CipherUpdate(context.get(), out, &length, in, int(size)) == 1
           && (seal || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, gcmTagBytes, tag) == 1)
           && EVP_CipherFinal_ex(context.get(), out + length, &length) == 1
           && (!seal || EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, gcmTagBytes, tag) == 1);
}

} // namespace

// On false the buffer must not be used as random data. Sizes above INT_MAX are refused instead of
// being filled in parts.
extern "C" Q_DECL_EXPORT bool morvick_fill_random_bytes(unsigned char* bytes, std::size_t size)
{
    // Stops the build if this signature drifts from the declared function type; a symbol with C
    // linkage carries no parameter types that could reveal a mismatch at load time.
    static_assert(std::is_same_v<decltype(morvick_fill_random_bytes), morvick::modules::FillRandomBytes>);
    return size <= std::size_t(INT_MAX) && RAND_bytes(bytes, int(size)) == 1;
}

// Writes size bytes to out and 16 to tag. The caller must never use the same nonce twice with one
// key, as GCM loses its protection then.
extern "C" Q_DECL_EXPORT bool morvick_seal_aes256_gcm(const unsigned char* key, const unsigned char* nonce,
                                                      const unsigned char* in, std::size_t size, unsigned char* out,
                                                      unsigned char* tag)
{
    static_assert(std::is_same_v<decltype(morvick_seal_aes256_gcm), morvick::modules::SealAes256Gcm>);
    return aes256Gcm(true, key, nonce, in, size, out, tag);
}

// False means either a tag that does not match or a failed cipher call. Decrypted bytes are
// written to out before the tag is compared, so the caller must discard them unless this returns
// true. Here tag comes before out, the reverse of sealing.
extern "C" Q_DECL_EXPORT bool morvick_open_aes256_gcm(const unsigned char* key, const unsigned char* nonce,
                                                      const unsigned char* in, std::size_t size,
                                                      const unsigned char* tag, unsigned char* out)
{
    static_assert(std::is_same_v<decltype(morvick_open_aes256_gcm), morvick::modules::OpenAes256Gcm>);
    // The cipher takes the tag to compare through a non-const pointer; it
    // only reads it.
    unsigned char expected[gcmTagBytes];
    std::copy(tag, tag + gcmTagBytes, expected);
    return aes256Gcm(false, key, nonce, in, size, out, expected);
}

// Expects a raw 32-byte public key and a 64-byte signature. A bad signature, an unusable key and a
// failed allocation all give false.
extern "C" Q_DECL_EXPORT bool morvick_verify_ed25519(const unsigned char* data, std::size_t size,
                                                     const unsigned char* publicKey, const unsigned char* signature)
{
    static_assert(std::is_same_v<decltype(morvick_verify_ed25519), morvick::modules::VerifyEd25519>);
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey, 32), &EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // No digest is named because Ed25519 hashes internally; it also needs the whole message at
    // once, hence the one-shot verify call.
    return key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1
           && EVP_DigestVerify(context.get(), signature, 64, data, size) == 1;
}
