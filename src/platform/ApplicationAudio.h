#pragma once

#include <QObject>
#include <optional>

namespace morvick {

// Which processes are sending sound to the desktop's outputs. A process's
// audio object is a number the sound server gives it while it has streams;
// 0 means none. Main thread; changes arrive as signals.
class ApplicationAudio : public QObject {
    Q_OBJECT
public:
    explicit ApplicationAudio(QObject* parent = nullptr) : QObject(parent) {}
    ~ApplicationAudio() override = default;

    // Starts and stops the notices below; nothing is signalled while off.
    virtual void setWatching(bool watching) = 0;
    // The audio object of a process id; 0 when it has none.
    virtual quint32 processObject(int pid) const = 0;
    // Whether the object's process is producing output now; none when the
    // object cannot be read.
    virtual std::optional<bool> isRunningOutput(quint32 object) const = 0;

signals:
    // The set of processes with audio objects changed.
    void processObjectsChanged();
    // Some object started or stopped producing output.
    void runningOutputChanged(quint32 object);
};

} // namespace morvick
