#pragma once

#include "foundation/Scheduler.h"
#include "system/audio_display/DDCChannel.h"

#include <QMetaObject>
#include <QObject>
#include <memory>

namespace morvick {

class AudioHardware;
class DDCBus;
class Screens;
class SerialWorker;
class UserDefaults;

// Gives an external display's speakers a volume: while the default output is
// an HDMI or DisplayPort device with no settable volume of its own, the level
// and mute go to the display over DDC/CI (VCP 0x62). Levels are saved per
// output name, one second after the last change. Main thread.
class ExternalDisplayVolume final : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        AudioHardware& audio;
        DDCBus& ddc;
        UserDefaults& defaults;
        Scheduler& scheduler;
        // A display connected or disconnected looks the display up again.
        Screens* screens = nullptr;
    };
    // Without dependencies it stays off (a process without sound or DDC).
    explicit ExternalDisplayVolume(std::optional<Dependencies> dependencies = std::nullopt, QObject* parent = nullptr);
    ~ExternalDisplayVolume() override;

    static QString defaultsKey(const QString& displayName)
    {
        return QStringLiteral("ExternalDisplayVolume.") + displayName;
    }

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }

    // The output served now (0: none), its level and mute.
    quint32 device() const { return m_device; }
    double level() const { return m_level; }
    bool muted() const { return m_muted; }
    const QString& displayName() const { return m_displayName; }

    // Sends the level (0 when muted) to the display; ignored while no display
    // is served.
    void setVolume(bool muted, bool fromKeys, double level);
    // The output's name when DDC volume applies to it.
    std::optional<QString> displayOutputName(quint32 device) const;

    void refresh();

signals:
    // Device, level or mute changed; `fromKeys` when the volume keys did it.
    void didChange(bool fromKeys);

private:
    void adopt(quint32 device, const QString& name, std::shared_ptr<DDCChannel> channel);
    void reset();
    // Reads the display's volume into the level. A correction (after a
    // refused write) is shown like a key's change, and without an answer
    // falls back to the last level the display is known to hold.
    void readDisplayVolume(bool correcting = false);

    std::optional<Dependencies> m_deps;
    quint32 m_device = 0;
    double m_level = 0.5;
    bool m_muted = false;
    bool m_enabled = false;
    std::shared_ptr<DDCChannel> m_channel;
    QString m_displayName;
    QMetaObject::Connection m_outputListener;
    QMetaObject::Connection m_screenObserver;
    double m_confirmed = 0.5; // the level the display was read at or took
    std::unique_ptr<SerialWorker> m_lookups;
    int m_lookupGeneration = 0;
    ScopedTask m_saveTask;
};

} // namespace morvick
