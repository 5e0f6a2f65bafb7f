#pragma once

#include "foundation/Observable.h"

#include <QList>
#include <QString>
#include <optional>

namespace morvick {

struct SoundOutputDevice {
    quint32 id = 0;
    QString name;
    bool operator==(const SoundOutputDevice&) const = default;
};

// The least the sound panel needs of the system's output volume service: the
// default output, its volume and the other outputs, following changes made
// anywhere while started. changed() fires on every change.
class SoundOutputSource : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    virtual double volume() const = 0; // 0 … 1
    virtual bool isAvailable() const = 0; // the output's volume can be set
    virtual QString deviceName() const = 0;
    virtual QList<SoundOutputDevice> outputDevices() const = 0;
    virtual std::optional<quint32> device() const = 0;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void selectOutputDevice(quint32 id) = 0;
    virtual void setVolume(double volume) = 0;
};

// What the panel shows without an output service: no devices, no volume.
class UnavailableSoundOutput final : public SoundOutputSource {
    Q_OBJECT
public:
    using SoundOutputSource::SoundOutputSource;
    double volume() const override { return 0.5; }
    bool isAvailable() const override { return false; }
    QString deviceName() const override { return {}; }
    QList<SoundOutputDevice> outputDevices() const override { return {}; }
    std::optional<quint32> device() const override { return std::nullopt; }
    void start() override {}
    void stop() override {}
    void selectOutputDevice(quint32) override {}
    void setVolume(double) override {}
};

} // namespace morvick
