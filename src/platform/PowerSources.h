#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace morvick {

// This computer's own battery, as a fraction of its full capacity.
struct InternalBattery {
    int percent = 0;
    bool charging = false; // on external power (charging or full)
    bool operator==(const InternalBattery&) const = default;
};

// A connected accessory that reports its battery (a Bluetooth headset,
// keyboard, mouse).
struct AccessoryBattery {
    QString id; // its address as the system gives it
    QString name;
    QString icon; // the system's kind of device ("audio-headset", "input-keyboard" …)
    int percent = 0;
    bool operator==(const AccessoryBattery&) const = default;
};

// A device of the system's device registry that may carry a battery.
struct RegistryDevice {
    QString address; // its Bluetooth address in any spelling; empty when none
    QString name;
    std::optional<double> percent; // as the registry gives it, unchecked
    bool operator==(const RegistryDevice&) const = default;
};

// Batteries: this computer's and the connected accessories'. Main thread.
class PowerSources : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // None on a machine without an internal battery.
    virtual std::optional<InternalBattery> internalBattery() const = 0;
    // The connected accessories' batteries, handed to `reply` on the main
    // thread once read (never while the caller waits), unless `context` is
    // gone by then.
    virtual void readAccessoryBatteries(QObject* context,
                                        std::function<void(const QList<AccessoryBattery>&)> reply) const = 0;
    // A job that reads the system's device registry (its power devices): it
    // blocks on the system, so it runs off the main thread, and holds nothing
    // of this object. None without a registry.
    virtual std::function<QList<RegistryDevice>()> registryReader() const { return {}; }

signals:
    // The internal battery or the power source changed.
    void changed();
};

// The keyboard's Caps Lock and the current input source (layout).
class KeyboardState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool capsLock() const = 0;
    // The input source's name; empty when it is not known.
    virtual QString inputSourceName() const = 0;

signals:
    void capsLockChanged();
    void inputSourceChanged();
};

} // namespace morvick
