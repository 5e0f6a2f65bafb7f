#pragma once

#include "platform/PowerSources.h"

namespace morvick {

// The simulated desktop's batteries and keyboard, set by tests and the world.
class SimPowerSources final : public PowerSources {
    Q_OBJECT
public:
    using PowerSources::PowerSources;
    std::optional<InternalBattery> internalBattery() const override { return m_internal; }
    // Answered at once, as a fast system would.
    void readAccessoryBatteries(QObject*, std::function<void(const QList<AccessoryBattery>&)> reply) const override
    {
        reply(m_accessories);
    }
    std::function<QList<RegistryDevice>()> registryReader() const override
    {
        if (!m_hasRegistry)
            return {};
        return [devices = m_registry] { return devices; };
    }

    void setInternalBattery(std::optional<InternalBattery> battery)
    {
        m_internal = battery;
        emit changed();
    }
    // Accessories are read on the monitor's checks; no signal.
    void setAccessoryBatteries(QList<AccessoryBattery> accessories) { m_accessories = std::move(accessories); }
    // The registry and its devices; without a call there is no registry.
    void setRegistryDevices(QList<RegistryDevice> devices)
    {
        m_registry = std::move(devices);
        m_hasRegistry = true;
    }

private:
    std::optional<InternalBattery> m_internal;
    QList<AccessoryBattery> m_accessories;
    QList<RegistryDevice> m_registry;
    bool m_hasRegistry = false;
};

class SimKeyboardState final : public KeyboardState {
    Q_OBJECT
public:
    using KeyboardState::KeyboardState;
    bool capsLock() const override { return m_capsLock; }
    QString inputSourceName() const override { return m_inputSource; }

    void setCapsLock(bool on)
    {
        if (m_capsLock == on)
            return;
        m_capsLock = on;
        emit capsLockChanged();
    }
    void setInputSource(const QString& name)
    {
        m_inputSource = name;
        emit inputSourceChanged();
    }

private:
    bool m_capsLock = false;
    QString m_inputSource = QStringLiteral("U.S.");
};

} // namespace morvick
