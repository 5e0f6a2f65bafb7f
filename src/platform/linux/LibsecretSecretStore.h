#pragma once

#include "platform/SecretStore.h"

#include <QMutex>

namespace morvick {

// The Secret Service of the desktop (GNOME Keyring, KWallet, KeePassXC …)
// on the session bus, through libsecret. A secret is found by its service and account attributes
// and read without unlocking anything: a locked one is refused, never
// prompted for. Secrets are added to the default collection. Any thread; calls
// are made one at a time.
class LibsecretSecretStore final : public SecretStore {
public:
    LibsecretSecretStore();
    ~LibsecretSecretStore() override;

    Result<QByteArray> find(const QString& service, const QString& account) const override;
    Status add(const QString& service, const QString& account, const QByteArray& secret,
               const QString& label) override;
    Status remove(const QString& service, const QString& account) override;

    // Lets go of the session bus's keyring: the next call connects afresh
    // (after the session bus changed, say).
    static void disconnect();

private:
    mutable QMutex m_mutex;
};

} // namespace morvick
