#pragma once

#include "platform/linux/PulseLoop.h"
#include "platform/linux/SoundServer.h"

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
class PulseAudioProcesses final : public SoundServerStreams {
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

} // namespace morvick
