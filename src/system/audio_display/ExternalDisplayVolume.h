#pragma once

#include "foundation/Scheduler.h"
#include "system/audio_display/DDCChannel.h"

#include <QList>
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
// and mute go to the display over DDC/CI (VCP 0x62). A level or mute shows
// (and is saved per output name, one second after the last change) once the
// display took it; one it refuses is neither shown, kept nor saved. Main
// thread.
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

    // The output served now (0: none), and the level and mute the display
    // took last.
    quint32 device() const { return m_device; }
    double level() const { return m_level; }
    bool muted() const { return m_muted; }
    // Where they are heading: the newest ones sent and not answered yet, else
    // the ones in force. The keys step on from these.
    double targetLevel() const { return m_requests.isEmpty() ? m_level : m_requests.back().level; }
    bool targetMuted() const { return m_requests.isEmpty() ? m_muted : m_requests.back().muted; }
    const QString& displayName() const { return m_displayName; }

    // Sends the level (0 when muted) to the display; ignored while no display
    // is served. Returns at once; didChange follows when the display took it.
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
    // Reads the display's volume into the level.
    void readDisplayVolume();
    // The display answered the write of `ticket`: taken or not.
    void writeAnswered(quint64 ticket, bool taken);

    std::optional<Dependencies> m_deps;
    quint32 m_device = 0;
    double m_level = 0.5;
    bool m_muted = false;
    bool m_enabled = false;
    std::shared_ptr<DDCChannel> m_channel;
    QString m_displayName;
    QMetaObject::Connection m_outputListener;
    QMetaObject::Connection m_screenObserver;
    QList<ddc::DisplayIdentity> m_screens; // as last seen
    // Levels sent and not answered yet, oldest first.
    struct Request {
        quint64 ticket = 0;
        bool muted = false;
        bool fromKeys = false;
        double level = 0;
    };
    QList<Request> m_requests;
    std::unique_ptr<SerialWorker> m_lookups;
    int m_lookupGeneration = 0;
    ScopedTask m_saveTask;
};

} // namespace morvick
