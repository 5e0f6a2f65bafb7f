#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace morvick {

// The system's sound outputs as the volume controls see them: devices with
// ids (never 0), the default output, and per device the volume and mute
// elements (0 the whole device, 1 and 2 its first two channels). Main
// thread; the signals arrive there too.
class AudioHardware : public QObject {
    Q_OBJECT
public:
    // `unknown`: the device names no transport (a virtual sink, say).
    enum class Transport { unknown, builtIn, usb, hdmi, displayPort, bluetooth, virtualDevice, aggregate, airPlay };
    enum class Property { volume, mute };

    using QObject::QObject;

    virtual std::optional<quint32> defaultOutput() const = 0;
    virtual bool setDefaultOutput(quint32 device) = 0;
    // Every device the system knows, outputs and inputs.
    virtual QList<quint32> devices() const = 0;
    virtual std::optional<QString> name(quint32 device) const = 0;
    // Output channels; none when the device's streams cannot be read.
    virtual std::optional<int> outputChannels(quint32 device) const = 0;
    virtual std::optional<Transport> transport(quint32 device) const = 0;
    // The device's lasting identifier; for a Bluetooth device its address
    // with dashes, a colon and the rest ("AA-BB-CC-DD-EE-FF:output").
    // Empty when the system gives none.
    virtual QString uid(quint32 /*device*/) const { return {}; }
    // Whether the device can play now: false for an output whose way out is
    // unplugged (a display connector without a display, an empty jack).
    virtual bool isPlugged(quint32 /*device*/) const { return true; }

    virtual bool hasProperty(quint32 device, Property property, int element) const = 0;
    virtual std::optional<bool> isSettable(quint32 device, Property property, int element) const = 0;
    virtual std::optional<float> volume(quint32 device, int element) const = 0;
    virtual bool setVolume(quint32 device, int element, float volume) = 0;
    virtual std::optional<bool> mute(quint32 device, int element) const = 0;
    virtual bool setMute(quint32 device, int element, bool muted) = 0;

    // The elements of `property` that exist and can be set: the whole
    // device alone when it can, else the settable ones of channels 1 and 2.
    QList<int> settableElements(quint32 device, Property property) const
    {
        QList<int> elements;
        for (int element : {0, 1, 2}) {
            if (hasProperty(device, property, element) && isSettable(device, property, element).value_or(false)) {
                if (element == 0)
                    return {0};
                elements << element;
            }
        }
        return elements;
    }

signals:
    void defaultOutputChanged();
    void devicesChanged();
    // The volume or mute of a device changed.
    void levelChanged(quint32 device);
    // Every device was replaced at once (another sound server took over):
    // what follows is no device being plugged in or out.
    void serverChanged();
};

} // namespace morvick
