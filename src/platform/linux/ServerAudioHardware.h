#pragma once

#include "platform/linux/SoundServer.h"

#include <functional>
#include <memory>

namespace morvick {

class PulseServerWatch;
struct ServerAudioConnect;

// No sound output at all: what a desktop has while no sound server answers.
class NoAudioOutputs final : public AudioHardware {
    Q_OBJECT
public:
    using AudioHardware::AudioHardware;
    std::optional<quint32> defaultOutput() const override { return quint32(0); }
    bool setDefaultOutput(quint32) override { return false; }
    QList<quint32> devices() const override { return {}; }
    std::optional<QString> name(quint32) const override { return std::nullopt; }
    std::optional<int> outputChannels(quint32) const override { return std::nullopt; }
    std::optional<Transport> transport(quint32) const override { return std::nullopt; }
    bool hasProperty(quint32, Property, int) const override { return false; }
    std::optional<bool> isSettable(quint32, Property, int) const override { return std::nullopt; }
    std::optional<float> volume(quint32, int) const override { return std::nullopt; }
    bool setVolume(quint32, int, float) override { return false; }
    std::optional<bool> mute(quint32, int) const override { return std::nullopt; }
    bool setMute(quint32, int, bool) override { return false; }
};

// The sound server's outputs once it has answered, the fallback's until then
// and again after the server went away. The server is reached on a thread of
// its own, so a server that is slow, or one that accepts and never answers,
// holds nothing up: the fallback serves in the meantime. Main thread.
class ServerAudioHardware final : public AudioHardware {
    Q_OBJECT
public:
    using Connect = std::function<std::unique_ptr<SoundServerOutputs>()>;

    explicit ServerAudioHardware(std::unique_ptr<AudioHardware> fallback, QObject* parent = nullptr);
    ~ServerAudioHardware() override;

    // Starts reaching the server in the background, once; returns at once.
    void connectInBackground(Connect connect);
    // Reaches the server in the background and stays with it: while none
    // answers, and after one went away, it is tried again, soon at first and
    // then less and less often (PulseServerWatch). A server
    // that starts or restarts is tried at once when it shows itself: its
    // socket appearing at `socketPath` (none: not watched), or its name on
    // the session bus. While that socket does not exist nothing is tried at
    // all. `whenFirstUsed`: the first try waits until something reads the
    // outputs or follows their changes.
    void keepConnected(Connect connect, const QString& socketPath = {}, bool whenFirstUsed = false);
    bool isConnecting() const { return m_connecting; }
    bool usesServer() const { return m_server != nullptr; }

    std::optional<quint32> defaultOutput() const override { return active().defaultOutput(); }
    bool setDefaultOutput(quint32 device) override { return active().setDefaultOutput(device); }
    QList<quint32> devices() const override { return active().devices(); }
    std::optional<QString> name(quint32 device) const override { return active().name(device); }
    std::optional<int> outputChannels(quint32 device) const override { return active().outputChannels(device); }
    std::optional<Transport> transport(quint32 device) const override { return active().transport(device); }
    QString uid(quint32 device) const override { return active().uid(device); }
    bool isPlugged(quint32 device) const override { return active().isPlugged(device); }
    bool hasProperty(quint32 device, Property property, int element) const override
    {
        return active().hasProperty(device, property, element);
    }
    std::optional<bool> isSettable(quint32 device, Property property, int element) const override
    {
        return active().isSettable(device, property, element);
    }
    std::optional<float> volume(quint32 device, int element) const override { return active().volume(device, element); }
    bool setVolume(quint32 device, int element, float volume) override
    {
        return active().setVolume(device, element, volume);
    }
    std::optional<bool> mute(quint32 device, int element) const override { return active().mute(device, element); }
    bool setMute(quint32 device, int element, bool muted) override { return active().setMute(device, element, muted); }

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    AudioHardware& active() const;
    void firstUse();
    // Tries the server kept, unless its socket says none can answer.
    void reach();
    void tellMissing();
    void adopt(std::shared_ptr<SoundServerOutputs> server);
    void serverDevicesChanged();
    void follow(AudioHardware& source);
    void switched();
    void tryAgain();

    std::unique_ptr<AudioHardware> m_fallback;
    std::shared_ptr<SoundServerOutputs> m_server;
    std::shared_ptr<ServerAudioConnect> m_pending;
    QList<QMetaObject::Connection> m_following;
    bool m_connecting = false;
    Connect m_reconnect; // set while the server is to be kept
    PulseServerWatch* m_watch = nullptr;
    bool m_toldMissing = false;
    bool m_waitingForUse = false;
};

} // namespace morvick
