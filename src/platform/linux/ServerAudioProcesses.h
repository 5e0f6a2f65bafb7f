#pragma once

#include "platform/linux/SoundServer.h"

#include <memory>

namespace morvick {

class PulseServerWatch;

// The sound server's streams while one answers, none while none does: a
// server that starts after the dock, goes away or restarts is followed, tried
// again soon and then less and less often, and at once when it shows itself.
// The server is first reached when something reads the streams or follows
// their changes, its client loaded off the main thread, and only once the
// server's socket exists. Main thread.
class ServerAudioProcesses final : public AudioProcesses {
    Q_OBJECT
public:
    // `server` as connectSoundServerStreams takes it.
    explicit ServerAudioProcesses(const QString& server = {}, QObject* parent = nullptr);
    ~ServerAudioProcesses() override;

    bool isAvailable() const override { return server() && m_server->isAvailable(); }
    QList<quint32> processObjects() const override { return server() ? m_server->processObjects() : QList<quint32>(); }
    std::optional<int> pid(quint32 object) const override { return server() ? m_server->pid(object) : std::nullopt; }
    std::optional<QString> bundleIdentifier(quint32 object) const override
    {
        return server() ? m_server->bundleIdentifier(object) : std::nullopt;
    }
    std::optional<bool> runsInput(quint32 object) const override { return server() ? m_server->runsInput(object) : std::nullopt; }
    std::optional<bool> runsOutput(quint32 object) const override
    {
        return server() ? m_server->runsOutput(object) : std::nullopt;
    }

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    // The connection, once one answers; the first ask starts reaching it.
    SoundServerStreams* server() const;
    void start();
    void tryConnect();
    void lost(SoundServerStreams* connection);

    QString m_address;
    PulseServerWatch* m_watch = nullptr;
    bool m_started = false;
    bool m_opening = false; // the module, on a worker thread
    bool m_moduleTried = false;
    std::unique_ptr<SoundServerStreams> m_server;
};

} // namespace morvick
