#pragma once

#include "platform/ApplicationAudio.h"
#include "platform/MediaStreamPlayer.h"

#include <QHash>
#include <QList>
#include <QPointer>

namespace morvick {

// A simulated player: it starts playing as soon as it is told to and stands
// still in time; tests move it, end or fail its item and read what it was told.
class SimMediaStreamPlayer final : public MediaStreamPlayer {
    Q_OBJECT
public:
    void setSource(const QUrl& url) override;
    QUrl source() const override { return m_source; }
    void play() override;
    void pause() override;
    void seek(double seconds, std::function<void()> done) override;
    double currentTime() const override { return m_time; }
    std::optional<double> itemDuration() const override { return m_duration; }
    TimeControl timeControl() const override { return m_control; }
    ItemStatus itemStatus() const override { return m_status; }

    // What tests drive.
    void setTimeControl(TimeControl control);
    void setCurrentTime(double seconds) { m_time = seconds; }
    void becomeReady(std::optional<double> duration);
    void finishItem() { emit itemEnded(); }
    void failItem(const QString& message) { emit itemFailed(message); }
    QList<double> seeks;
    int plays = 0;
    int pauses = 0;

private:
    QUrl m_source;
    double m_time = 0;
    std::optional<double> m_duration;
    TimeControl m_control = TimeControl::paused;
    ItemStatus m_status = ItemStatus::unknown;
};

// Hands out simulated players and keeps the latest for the test.
class SimMediaStreamPlayers final : public MediaStreamPlayers {
public:
    std::unique_ptr<MediaStreamPlayer> create() override;
    SimMediaStreamPlayer* latest() const { return m_latest.data(); }
    int created() const { return m_created; }

private:
    QPointer<SimMediaStreamPlayer> m_latest;
    int m_created = 0;
};

// The simulated desktop's media controls: they keep what they were shown and
// send commands when the test says so.
class SimNowPlayingCenter final : public NowPlayingCenter {
    Q_OBJECT
public:
    using NowPlayingCenter::NowPlayingCenter;
    void setInformation(const std::optional<Information>& information, State state) override
    {
        m_information = information;
        m_state = state;
    }
    void setCommandsEnabled(bool enabled) override
    {
        m_enabled = enabled;
        if (enabled)
            ++m_enabledCount;
    }
    void send(Command which, double position = 0) { emit command(which, position); }
    const std::optional<Information>& information() const { return m_information; }
    State state() const { return m_state; }
    bool commandsEnabled() const { return m_enabled; }
    int timesEnabled() const { return m_enabledCount; }

private:
    std::optional<Information> m_information;
    State m_state = State::stopped;
    bool m_enabled = false;
    int m_enabledCount = 0;
};

// The simulated sound server: tests give processes audio objects and switch
// their output on and off.
class SimApplicationAudio final : public ApplicationAudio {
    Q_OBJECT
public:
    using ApplicationAudio::ApplicationAudio;
    void setWatching(bool watching) override { m_watching = watching; }
    quint32 processObject(int pid) const override { return m_objects.value(pid, 0); }
    std::optional<bool> isRunningOutput(quint32 object) const override;

    bool watching() const { return m_watching; }
    void setProcessObject(int pid, quint32 object);
    void setRunningOutput(quint32 object, bool running);

private:
    bool m_watching = false;
    QHash<int, quint32> m_objects;
    QHash<quint32, bool> m_running;
};

} // namespace morvick
