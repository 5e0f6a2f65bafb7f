#pragma once

#include "platform/AudioHardware.h"

#include <QMap>
#include <array>
#include <functional>

namespace morvick {

// Sound devices of the simulated desktop. Each element (0 the whole device,
// 1 and 2 its channels) may have a settable volume and mute of its own.
struct SimAudioDevice {
    quint32 id = 0;
    QString name;
    int outputChannels = 2;
    AudioHardware::Transport transport = AudioHardware::Transport::builtIn;
    QString uid;
    bool plugged = true;
    std::array<bool, 3> hasVolume{true, false, false};
    std::array<float, 3> volumes{0.5f, 0.5f, 0.5f};
    std::array<bool, 3> hasMute{true, false, false};
    std::array<bool, 3> mutes{false, false, false};
};

class SimAudioHardware final : public AudioHardware {
    Q_OBJECT
public:
    // Built-in speakers (the default), a USB interface with volume and mute
    // only on its channels, an HDMI display without any volume, Bluetooth
    // headphones and an input-only microphone.
    explicit SimAudioHardware(QObject* parent = nullptr);
    static QList<SimAudioDevice> standardDevices();

    // --- The world, for tests and the simulated desktop ---
    void addDevice(const SimAudioDevice& device);
    void removeDevice(quint32 id);
    void makeDefault(quint32 id);
    // The default output cannot be read while this is set.
    void setDefaultOutputUnreadable(bool unreadable) { m_defaultUnreadable = unreadable; }
    SimAudioDevice* deviceForTesting(quint32 id);
    // A change made by someone else (another program, the keys of another
    // desktop): stored and announced.
    void changeVolumeElsewhere(quint32 id, int element, float volume);

    // --- AudioHardware ---
    std::optional<quint32> defaultOutput() const override;
    bool setDefaultOutput(quint32 device) override;
    QList<quint32> devices() const override { return m_devices.keys(); }
    std::optional<QString> name(quint32 device) const override;
    std::optional<int> outputChannels(quint32 device) const override;
    std::optional<Transport> transport(quint32 device) const override;
    QString uid(quint32 device) const override;
    bool isPlugged(quint32 device) const override;
    bool hasProperty(quint32 device, Property property, int element) const override;
    std::optional<bool> isSettable(quint32 device, Property property, int element) const override;
    std::optional<float> volume(quint32 device, int element) const override;
    bool setVolume(quint32 device, int element, float volume) override;
    std::optional<bool> mute(quint32 device, int element) const override;
    bool setMute(quint32 device, int element, bool muted) override;

private:
    const SimAudioDevice* find(quint32 id) const;
    // Changes one element of a device; announces it when `change` says it changed.
    bool store(quint32 device, Property property, int element, const std::function<bool(SimAudioDevice&)>& change);

    QMap<quint32, SimAudioDevice> m_devices;
    quint32 m_default = 0;
    bool m_defaultUnreadable = false;
};

} // namespace morvick
