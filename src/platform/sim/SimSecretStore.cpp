/*
 * Keeps secrets in a hash keyed by service and account, so both must match for a secret to be
 * found. Finding, adding and removing first lock the mutex, then let check() decide whether the
 * keyring answers, and only then touch the hash, so an error leaves the stored secrets as they
 * were.
 */
#include "platform/sim/SimSecretStore.h"

#include "platform/sim/SimFaults.h"

#include <QCoreApplication>

namespace morvick {

// Reads m_available without locking: the caller already holds m_mutex, which is not recursive.
Status SimSecretStore::check(const QString& operation) const
{
    if (!m_available)
        return secretStoreError(Unavailable, QCoreApplication::translate("SecretStore", "No keyring is running."));
    if (!m_faults)
        return {};
    if (const std::optional<SimFault> fault = m_faults->take(operation)) {
        if (fault->kind == SimFault::Kind::Refuse)
            return fault->error.domain.isEmpty()
                ? secretStoreError(Refused, QCoreApplication::translate("SecretStore", "The keyring is locked."))
                : fail(fault->error);
        if (fault->kind == SimFault::Kind::Fail)
            return fail(fault->error);
    }
    // A fault of another kind ends up here too, and the operation goes on.
    return {};
}

Result<QByteArray> SimSecretStore::find(const QString& service, const QString& account) const
{
    QMutexLocker lock(&m_mutex);
    // Counted before the check, so lookups that fail count as well.
    ++m_finds;
    if (Status ok = check(QStringLiteral("secrets.find")); !ok)
        return std::unexpected(ok.error());
    const auto found = m_secrets.constFind({service, account});
    if (found == m_secrets.cend())
        return secretStoreError(NotFound, QCoreApplication::translate("SecretStore", "The keyring holds no such secret."));
    return *found;
}

Status SimSecretStore::add(const QString& service, const QString& account, const QByteArray& secret, const QString&)
{
    QMutexLocker lock(&m_mutex);
    if (Status ok = check(QStringLiteral("secrets.add")); !ok)
        return ok;
    // Replaces the secret of an existing pair, so adding twice leaves one entry.
    m_secrets.insert({service, account}, secret);
    return {};
}

Status SimSecretStore::remove(const QString& service, const QString& account)
{
    QMutexLocker lock(&m_mutex);
    if (Status ok = check(QStringLiteral("secrets.remove")); !ok)
        return ok;
    // An absent pair is no error here, unlike in find().
    m_secrets.remove({service, account});
    return {};
}

void SimSecretStore::setAvailable(bool available)
{
    QMutexLocker lock(&m_mutex);
    m_available = available;
}

int SimSecretStore::count() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_secrets.size());
}

int SimSecretStore::findCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_finds;
}

} // namespace morvick
