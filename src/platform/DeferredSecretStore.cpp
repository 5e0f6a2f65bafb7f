/*
 * Forwards each keyring call to a store that the factory makes when first needed, or answers with
 * an Unavailable error when there is none.
 */
#include "platform/DeferredSecretStore.h"

#include <QCoreApplication>
#include <QMutexLocker>

namespace morvick {

DeferredSecretStore::DeferredSecretStore(Factory factory)
    : m_factory(std::move(factory))
{
}

DeferredSecretStore::~DeferredSecretStore() = default;

SecretStore* DeferredSecretStore::store() const
{
    // Held while the factory runs, so threads arriving together wait for one store instead of
    // making two.
    const QMutexLocker lock(&m_mutex);
    if (m_factory) {
        m_store = m_factory();
        // Cleared even after a null result, so a failed attempt is final and later calls don't try
        // again.
        m_factory = nullptr;
    }
    // The pointer outlives the lock because m_store is not replaced once the factory is gone; the
    // forwarded calls themselves run unlocked.
    return m_store.get();
}

namespace {
std::unexpected<Error> noKeyring()
{
    // The same as a desktop without a keyring: nothing can be kept.
    return secretStoreError(SecretStore::Unavailable, QCoreApplication::translate("SecretStore", "No keyring is running."));
}
} // namespace

Result<QByteArray> DeferredSecretStore::find(const QString& service, const QString& account) const
{
    SecretStore* made = store();
    return made ? made->find(service, account) : noKeyring();
}

Status DeferredSecretStore::add(const QString& service, const QString& account, const QByteArray& secret,
                                const QString& label)
{
    SecretStore* made = store();
    return made ? made->add(service, account, secret, label) : noKeyring();
}

Status DeferredSecretStore::remove(const QString& service, const QString& account)
{
    SecretStore* made = store();
    return made ? made->remove(service, account) : noKeyring();
}

} // namespace morvick
