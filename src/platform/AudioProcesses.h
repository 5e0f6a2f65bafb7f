#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace morvick {

// The sound server's view of which processes use audio right now: one object
// per process with audio, its process id, the application it names itself
// (none when it names none) and whether it records (input) or plays (output)
// at this moment. Main thread; a read that fails answers none. Changes arrive
// as signals: the list of objects, or what one object runs.
class AudioProcesses : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AudioProcesses() override;

    // Whether the system tells processes' audio apart at all; without it no
    // object is ever listed.
    virtual bool isAvailable() const = 0;
    virtual QList<quint32> processObjects() const = 0;
    virtual std::optional<int> pid(quint32 object) const = 0;
    virtual std::optional<QString> bundleIdentifier(quint32 object) const = 0;
    virtual std::optional<bool> runsInput(quint32 object) const = 0;
    virtual std::optional<bool> runsOutput(quint32 object) const = 0;

signals:
    void processListChanged();
    void runningChanged(quint32 object);
};

// A system that does not tell processes' audio apart.
class NoAudioProcesses final : public AudioProcesses {
    Q_OBJECT
public:
    using AudioProcesses::AudioProcesses;
    bool isAvailable() const override { return false; }
    QList<quint32> processObjects() const override { return {}; }
    std::optional<int> pid(quint32) const override { return std::nullopt; }
    std::optional<QString> bundleIdentifier(quint32) const override { return std::nullopt; }
    std::optional<bool> runsInput(quint32) const override { return std::nullopt; }
    std::optional<bool> runsOutput(quint32) const override { return std::nullopt; }
};

} // namespace morvick
