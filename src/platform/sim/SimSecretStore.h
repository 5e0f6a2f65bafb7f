#pragma once

#include "platform/SecretStore.h"

#include <QHash>
#include <QMutex>
#include <QPair>

namespace morvick {

class SimFaults;

// A keyring in memory. Faults: "secrets.find", "secrets.add", "secrets.remove";
// `setAvailable(false)` stands for a desktop where no keyring runs.
class SimSecretStore final : public SecretStore {
public:
    explicit SimSecretStore(SimFaults* faults = nullptr) : m_faults(faults) {}

    Result<QByteArray> find(const QString& service, const QString& account) const override;
    Status add(const QString& service, const QString& account, const QByteArray& secret,
               const QString& label) override;
    Status remove(const QString& service, const QString& account) override;

    void setAvailable(bool available);
    // How many secrets are kept, and how often each operation was asked (for tests).
    int count() const;
    int findCount() const;

private:
    Status check(const QString& operation) const;

    SimFaults* m_faults;
    mutable QMutex m_mutex;
    QHash<QPair<QString, QString>, QByteArray> m_secrets;
    bool m_available = true;
    mutable int m_finds = 0;
};

} // namespace morvick
