#pragma once

#include "platform/AudioProcesses.h"
#include "platform/linux/PulseLoop.h"

#include <QHash>
#include <QMutex>
#include <memory>


namespace morvick {

// Which processes record or play through the sound server (PulseAudio, or
// PipeWire's PulseAudio server), from its streams: a process's object is its
// process id; it records while one of its recording streams (source
// outputs) runs uncorked, and plays while one of its playback streams (sink
// inputs) does. The application it names is the stream's "application.id".
// Its own thread talks to the server; reads come from a snapshot under a
// lock, and changes come back to the main thread as signals.
class PulseAudioProcesses final : public AudioProcesses {
    Q_OBJECT
public:
    // Connects to `server` (empty: the user's default) and waits up to
    // `timeoutMs` for the first lists (0: not at all; until they come the
    // server reads as unavailable). None when no connection can begin, or
    // none answered within the wait.
    static std::unique_ptr<PulseAudioProcesses> connect(const QString& server = {}, int timeoutMs = 3000);
    ~PulseAudioProcesses() override;

    bool isAvailable() const override;
    QList<quint32> processObjects() const override;
    std::optional<int> pid(quint32 object) const override;
    std::optional<QString> bundleIdentifier(quint32 object) const override;
    std::optional<bool> runsInput(quint32 object) const override;
    std::optional<bool> runsOutput(quint32 object) const override;

    // Ended (the server went away, or never answered): nothing more comes.
    Q_SIGNAL void connectionEnded();

    struct Process {
        QString bundleIdentifier;
        bool input = false;
        bool output = false;
        bool operator==(const Process&) const = default;
    };

private:
    PulseAudioProcesses();
    bool start(const QString& server, int timeoutMs);

    // On the server thread.
    void contextStateChanged();
    void requestSnapshot();
    void receiveStream(quint32 pid, const QString& application, bool recording, bool running);
    void listEnded();
    // Takes the new snapshot and tells the main thread what changed.
    void commit(QHash<quint32, Process> processes, bool connected);

    // Server thread only: the lists being read, and how many are still coming.
    QHash<quint32, Process> m_incoming;
    int m_listsPending = 0;
    bool m_requestAgain = false;

    mutable QMutex m_mutex; // guards what follows
    QHash<quint32, Process> m_processes;
    bool m_connected = false;
    bool m_haveSnapshot = false;
    // Last: its thread stops before anything its callbacks touch goes.
    PulseLoop m_pulse;
};

class PulseServerWatch;

// The sound server's streams while one answers, none while none does: a
// server that starts after the dock, goes away or restarts is followed, tried
// again soon and then less and less often, and at once when it shows itself.
// Main thread.
class ServerAudioProcesses final : public AudioProcesses {
    Q_OBJECT
public:
    // `server` as PulseAudioProcesses::connect takes it.
    explicit ServerAudioProcesses(const QString& server = {}, QObject* parent = nullptr);
    ~ServerAudioProcesses() override;

    bool isAvailable() const override { return m_server && m_server->isAvailable(); }
    QList<quint32> processObjects() const override { return m_server ? m_server->processObjects() : QList<quint32>(); }
    std::optional<int> pid(quint32 object) const override { return m_server ? m_server->pid(object) : std::nullopt; }
    std::optional<QString> bundleIdentifier(quint32 object) const override
    {
        return m_server ? m_server->bundleIdentifier(object) : std::nullopt;
    }
    std::optional<bool> runsInput(quint32 object) const override { return m_server ? m_server->runsInput(object) : std::nullopt; }
    std::optional<bool> runsOutput(quint32 object) const override
    {
        return m_server ? m_server->runsOutput(object) : std::nullopt;
    }

private:
    void tryConnect();
    void lost(PulseAudioProcesses* connection);

    QString m_address;
    PulseServerWatch* m_watch = nullptr;
    std::unique_ptr<PulseAudioProcesses> m_server;
};

} // namespace morvick
