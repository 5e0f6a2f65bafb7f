#pragma once

#include "foundation/Error.h"

#include <QByteArray>
#include <QString>

namespace morvick {

// The user's keyring: small secrets kept by service and account names, never
// in a file of ours. Reads never ask the user anything: a locked or refused
// secret is an error, told apart from one that is simply not there. Blocking;
// safe to call from any thread (workers call it).
class SecretStore {
public:
    static constexpr const char* errorDomain = "Morvick.SecretStore";
    enum ErrorCode {
        // No secret under these names.
        NotFound = 1,
        // No keyring runs (or none answers): nothing can be kept at all.
        Unavailable = 2,
        // The keyring is locked, or refused without asking the user.
        Refused = 3,
        Failed = 4,
    };

    virtual ~SecretStore() = default;

    // The secret's bytes; NotFound when there is none.
    virtual Result<QByteArray> find(const QString& service, const QString& account) const = 0;
    // Adds the secret (replacing one under the same names); `label` is what
    // the keyring's own program shows for it.
    virtual Status add(const QString& service, const QString& account, const QByteArray& secret,
                       const QString& label) = 0;
    // Removes it; no secret there is no failure.
    virtual Status remove(const QString& service, const QString& account) = 0;
};

inline std::unexpected<Error> secretStoreError(SecretStore::ErrorCode code, const QString& message)
{
    return fail(QString::fromLatin1(SecretStore::errorDomain), int(code), message);
}

} // namespace morvick
