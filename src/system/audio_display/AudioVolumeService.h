#pragma once

#include "system/connectivity/SoundOutputSource.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <functional>

namespace morvick {

class AudioHardware;
class ExternalDisplayVolume;

// The system's sound output for views: the default output device, its volume
// as one number 0…1, whether that can be set, its name and the outputs to
// switch to. While started it follows the default output, the volume of that
// output and, for a display's speakers driven over DDC/CI, the display's
// volume. Main thread; each view holds its own.
class AudioVolumeService final : public SoundOutputSource {
    Q_OBJECT
public:
    // `display` (optional) drives outputs without a volume of their own;
    // `optionHeld` (optional) tells whether the Option key is down.
    explicit AudioVolumeService(AudioHardware& hardware, ExternalDisplayVolume* display = nullptr,
                                std::function<bool()> optionHeld = {}, QObject* parent = nullptr);
    ~AudioVolumeService() override;

    double volume() const override { return m_volume; }
    bool isAvailable() const override { return m_available; }
    QString deviceName() const override { return m_deviceName; }
    QList<SoundOutputDevice> outputDevices() const override { return m_outputDevices; }
    std::optional<quint32> device() const override
    {
        return m_device == 0 ? std::nullopt : std::optional(m_device);
    }
    quint32 deviceId() const { return m_device; }
    // The volume elements in use: the whole device, else its settable channels.
    const QList<int>& elements() const { return m_elements; }
    bool isStarted() const { return m_listening; }

    void start() override;
    void stop() override;
    void refresh();
    void readVolume();
    void refreshDeviceList();
    void selectOutputDevice(quint32 id) override;
    void setVolume(double value) override;

private:
    bool displayDrivesOutput() const;
    void listenToVolume();
    void dropVolumeListeners();

    AudioHardware& m_hardware;
    // The display volume may go before a view's service (it lives with the dock).
    QPointer<ExternalDisplayVolume> m_display;
    std::function<bool()> m_optionHeld;

    double m_volume = 0.5;
    bool m_available = false;
    QString m_deviceName;
    QList<SoundOutputDevice> m_outputDevices;
    quint32 m_device = 0;
    QList<int> m_elements;

    bool m_listening = false;
    QList<QMetaObject::Connection> m_volumeListeners;
    QList<QMetaObject::Connection> m_listeners;
};

} // namespace morvick
