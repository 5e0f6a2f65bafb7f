#pragma once

#include "platform/ApplicationAudio.h"

#include <QHash>
#include <QMutex>
#include <memory>

struct pa_context;
struct pa_sink_input_info;

namespace morvick {

// Which processes play sound, from the sound server's playback streams
// (PulseAudio, or PipeWire's PulseAudio server) through libpulse. A process
// has an audio object while it has a stream (the object is its process id);
// it produces output while one of its streams is not corked. The server is
// talked to on libpulse's own thread and only while watching; what it says is
// kept under a lock and changes come to the main thread as signals.
class PulseLoop;

class PulseApplicationAudio final : public ApplicationAudio {
    Q_OBJECT
public:
    explicit PulseApplicationAudio(QObject* parent = nullptr);
    ~PulseApplicationAudio() override;

    void setWatching(bool watching) override;
    quint32 processObject(int pid) const override;
    std::optional<bool> isRunningOutput(quint32 object) const override;

private:
    void disconnectServer();
    // On the server's thread.
    // On libpulse's thread, with the connection they are about.
    void contextStateChanged(pa_context* context);
    void requestStreams(pa_context* context);
    void receiveStream(const pa_sink_input_info* info, int eol);

    std::unique_ptr<PulseLoop> m_pulse;
    QHash<int, bool> m_collecting; // server thread only: pid to "some stream plays"

    mutable QMutex m_mutex; // guards what follows
    QHash<int, bool> m_processes;
};

} // namespace morvick
