#pragma once

#include "platform/SecretStore.h"

#include <QMutex>
#include <functional>
#include <memory>

namespace morvick {

// A keyring made on first use, by the first call of any thread: a dock that
// keeps no secret never loads the keyring's client. When none can be made,
// every call answers that no keyring is available.
class DeferredSecretStore final : public SecretStore {
public:
    using Factory = std::function<std::unique_ptr<SecretStore>()>;
    explicit DeferredSecretStore(Factory factory);
    ~DeferredSecretStore() override;

    Result<QByteArray> find(const QString& service, const QString& account) const override;
    Status add(const QString& service, const QString& account, const QByteArray& secret,
               const QString& label) override;
    Status remove(const QString& service, const QString& account) override;

private:
    // The store, made now if it was not; null when there is none.
    SecretStore* store() const;

    mutable QMutex m_mutex;
    mutable Factory m_factory; // emptied once used
    mutable std::unique_ptr<SecretStore> m_store;
};

} // namespace morvick
