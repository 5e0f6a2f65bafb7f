#pragma once

#include "foundation/Scheduler.h"
#include "system/audio_display/DockDeviceNotices.h"
#include "system/audio_display/DockHUDEvent.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class AudioHardware;
class BluetoothBatteryReader;
class BluetoothDevices;
class ConnectedBluetoothBatteryReader;
class ExternalDisplayVolume;
class PowerSources;
struct BluetoothDeviceState;

// Watches the sound output and turns what changes into HUD events: the
// output's volume and mute, sound output devices coming and going, and a
// standing description of the output device for the volume HUD's output
// line. It also carries out the HUD's volume slider. Main thread.
class SystemStatusMonitor final : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        AudioHardware& audio;
        Scheduler& scheduler;
        ExternalDisplayVolume* display = nullptr;
        // Bluetooth connection notices and batteries; none without it.
        BluetoothDevices* bluetooth = nullptr;
        // The system's Bluetooth report (the shared one when none).
        BluetoothBatteryReader* report = nullptr;
        // The device registry's batteries; none without it.
        PowerSources* power = nullptr;
    };
    // Without dependencies the monitor starts and stops but hears nothing.
    explicit SystemStatusMonitor(std::optional<Dependencies> dependencies = std::nullopt, QObject* parent = nullptr);
    ~SystemStatusMonitor() override;

    void start();
    void stop();
    bool isRunning() const { return m_running; }
    // The HUD slider's level.
    void setVolume(double level);

    std::function<void(const DockHUDEvent&)> onEvent;
    std::function<void(const DockHUDEvent&)> onUpdate;
    std::function<void()> onOutputDetailsChanged;
    // The output device as the volume HUD names it; none for a nameless one.
    std::optional<DockHUDEvent> outputNotice;

    // Shows a device event unless it repeats one just shown; whether it went.
    bool presentDeviceNotice(const DockHUDEvent& event);

    quint32 device() const { return m_device; }
    std::optional<double> level() const { return m_level; }
    bool muted() const { return m_muted; }
    // Battery readings by device, kept across stop and start for an hour.
    std::optional<int> cachedBatteryPercent(const std::optional<QString>& address, const QString& name,
                                            double maxAge) const;
    void rememberBattery(int percent, const QString& address, const QString& name);
    // Battery follow-ups still looking, by the address they started for.
    int batteryFollowUps() const { return int(m_batteryTasks.size()); }

    // The symbol of a Bluetooth device from its kind and class of device.
    static QString bluetoothDeviceSymbol(const BluetoothDeviceState& device);

    // What the monitor logged, newest last (also in the "Notices" category).
    const QStringList& log() const { return m_log; }

    // Sound output devices (id to name): plugged-in outputs with a name,
    // without the virtual, aggregate and AirPlay ones and those that name no
    // transport, and without the Bluetooth ones while Bluetooth connections
    // give their own notices.
    static QMap<quint32, QString> soundOutputDevices(const AudioHardware& audio, bool bluetoothAnnounced);
    // The Bluetooth address of a Bluetooth output, from its identifier.
    static std::optional<QString> bluetoothAudioAddress(const AudioHardware& audio, quint32 device);
    static QString audioDeviceSymbol(const AudioHardware& audio, quint32 device, const QString& name);
    // The whole device's volume, else the mean of its readable channels.
    static std::optional<double> outputVolumeScalar(const AudioHardware& audio, quint32 device);
    static bool isOutputMuted(const AudioHardware& audio, quint32 device);

private:
    double now() const;
    void addDeviceListeners();
    void removeDeviceListeners();
    void scheduleVolumeRefresh();
    void refreshVolume();
    void defaultOutputChanged();
    void soundDevicesChanged();
    void externalVolumeChanged(bool fromKeys);
    void refreshOutputNotice();
    void write(const QString& line);
    // Whether Bluetooth connections give their own notices (and the output
    // line looks its device up among the paired ones).
    bool bluetoothAnnounced() const;

    // A battery lookup that tries a few times; cancelled, it reports nothing.
    struct BatteryFollowUp {
        QString address;
        QString name;
        QString symbol;
        std::function<bool()> isCurrent;
        bool announce = false;
        int attempt = 0;
        bool cancelled = false;
        TaskHandle wait;

        void cancel()
        {
            cancelled = true;
            wait.cancel();
        }
    };
    struct LowEnergyLeaver {
        QString name;
        std::optional<QString> address;
        QString symbol;
    };
    void startBluetooth();
    void stopBluetooth();
    void handleBluetoothConnection(const BluetoothDeviceState& device);
    void handleBluetoothDisconnection(const BluetoothDeviceState& device);
    void lowEnergyDevicesRemoved(const QList<BluetoothDeviceState>& devices);
    void confirmLowEnergyRemoval(const QMap<QString, LowEnergyLeaver>& removed);
    void lowEnergyDevicesLeft(const QMap<QString, LowEnergyLeaver>& entries);
    void cancelFollowUp(const QString& address);
    std::shared_ptr<BatteryFollowUp> followUpBattery(const QString& address, const QString& name, const QString& symbol,
                                                     std::function<bool()> isCurrent, bool announce);
    void runFollowUpAttempt(const std::shared_ptr<BatteryFollowUp>& task);
    void fetchBatteryPercent(const QString& address, const QString& name, bool includeSlowSources,
                             const std::shared_ptr<BatteryFollowUp>& task,
                             std::function<void(std::optional<int>)> reply);
    void fetchSlowBatteryPercent(const QString& address, const QString& name, bool includeSlowSources,
                                 const std::shared_ptr<BatteryFollowUp>& task,
                                 std::function<void(std::optional<int>)> reply);
    std::optional<int> deviceBattery(const QString& address) const;

    std::optional<Dependencies> m_deps;
    bool m_running = false;
    bool m_volumeRefreshScheduled = false;
    quint32 m_device = 0;
    std::optional<double> m_level;
    bool m_muted = false;
    QMap<quint32, QString> m_soundDevices;
    DockDeviceNoticeHistory m_noticeHistory;
    double m_quietVolumeUntil = -1e300;
    QMetaObject::Connection m_deviceListener;
    QList<QMetaObject::Connection> m_listeners;
    QStringList m_log;

    struct CachedBattery {
        int percent = 0;
        double readAt = 0;
    };
    QHash<QString, CachedBattery> m_batteryCache;
    QHash<QString, std::shared_ptr<BatteryFollowUp>> m_batteryTasks;
    DockDeviceConnectionRevision m_connections;
    double m_replayUntil = -1e300;
    std::unique_ptr<ConnectedBluetoothBatteryReader> m_connectedReader;
    // The battery lookup for the output line.
    std::shared_ptr<BatteryFollowUp> m_outputBatteryTask;
};

} // namespace morvick
