#pragma once

#include "platform/AudioProcesses.h"

#include <QMap>

namespace morvick {

// Process objects of the simulated desktop's sound system, set by tests and
// the simulated meeting applications. Changing anything signals as the real
// sound server would. Main thread.
class SimAudioProcesses final : public AudioProcesses {
    Q_OBJECT
public:
    using AudioProcesses::AudioProcesses;

    bool isAvailable() const override { return m_available; }
    QList<quint32> processObjects() const override;
    std::optional<int> pid(quint32 object) const override;
    std::optional<QString> bundleIdentifier(quint32 object) const override;
    std::optional<bool> runsInput(quint32 object) const override;
    std::optional<bool> runsOutput(quint32 object) const override;

    // A system without per-process audio lists nothing.
    void setAvailable(bool available);
    // A new object for a process that starts using audio; `bundleIdentifier`
    // empty for a process that names no application.
    quint32 add(int pid, const QString& bundleIdentifier = {});
    void remove(quint32 object);
    void setRunsInput(quint32 object, bool runs);
    void setRunsOutput(quint32 object, bool runs);
    // The first object of a process, if any.
    std::optional<quint32> objectOf(int pid) const;

private:
    struct Entry {
        int pid = 0;
        QString bundleIdentifier;
        bool input = false;
        bool output = false;
    };
    bool m_available = true;
    quint32 m_next = 100;
    QMap<quint32, Entry> m_objects;
};

} // namespace morvick
