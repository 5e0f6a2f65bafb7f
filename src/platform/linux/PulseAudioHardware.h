#pragma once

#include "platform/linux/PulseLoop.h"
#include "platform/linux/SoundServer.h"

#include <QHash>
#include <QMutex>
#include <functional>
#include <memory>

struct pa_sink_info;
struct pa_server_info;
struct pa_operation;

namespace morvick {

// The sound server's outputs (PulseAudio, or PipeWire's PulseAudio server)
// through libpulse. Its own thread talks to the server; what it learns is
// kept in a snapshot under a lock, so reads on the main thread never wait for
// the server, and changes come back to the main thread as signals. A device
// id is the sink's index plus one. Volume is the whole sink (element 0) or
// one of its first two channels; mute is the whole sink.
class PulseAudioHardware final : public SoundServerOutputs {
    Q_OBJECT
public:
    // Connects to `server` (empty: the user's default) and waits up to
    // `timeoutMs` for the first list of outputs. None without a server.
    static std::unique_ptr<PulseAudioHardware> connect(const QString& server = {}, int timeoutMs = 3000);
    ~PulseAudioHardware() override;

    bool isConnected() const override;

    std::optional<quint32> defaultOutput() const override;
    bool setDefaultOutput(quint32 device) override;
    QList<quint32> devices() const override;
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

    struct Sink {
        quint32 index = 0;
        QString name; // the server's name of the sink
        QString description;
        QList<quint32> volumes; // raw per channel
        bool muted = false;
        Transport transport = Transport::unknown;
        QString uid;
        bool plugged = true; // its active port is not reported unplugged
        bool operator==(const Sink&) const = default;
    };

private:
    PulseAudioHardware();
    bool start(const QString& server, int timeoutMs);

    // On the server thread.
    void requestSnapshot();
    void receiveServerInfo(const pa_server_info* info);
    void receiveSink(const pa_sink_info* info, int eol);
    void contextStateChanged();

    std::optional<Sink> sink(quint32 device) const;
    // Sends a change of one sink to the server and records it in the snapshot.
    bool sendToSink(quint32 device, const std::function<pa_operation*()>& send, const std::function<bool(Sink&)>& record);


    mutable QMutex m_mutex; // guards what follows
    QHash<quint32, Sink> m_sinks;
    QString m_defaultSink;
    bool m_connected = false;
    bool m_haveSnapshot = false;
    // Being collected on the server thread.
    QHash<quint32, Sink> m_incoming;
    QString m_incomingDefault;
    // Last: its thread stops before anything its callbacks touch goes.
    PulseLoop m_pulse;
};

} // namespace morvick
