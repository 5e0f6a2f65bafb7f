#include "foundation/Scheduler.h"
#include "platform/linux/PulseAudioHardware.h"
#include "platform/linux/ServerAudioHardware.h"
#include "platform/sim/SimAudioHardware.h"
#include "system/audio_display/SystemStatusMonitor.h"
#include "support/PrivateSoundServer.h"
#include "support/TestSupport.h"
#include "system/audio_display/AudioVolumeService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <atomic>
#include <cstring>
#include <QSignalSpy>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace morvick {
namespace {

using test::PrivateSoundServer;

std::optional<quint32> deviceNamed(const AudioHardware& hardware, const QString& name)
{
    for (quint32 id : hardware.devices()) {
        if (hardware.name(id) == name)
            return id;
    }
    return std::nullopt;
}

TEST(PulseAudioHardware, NoServerMeansNoBackend)
{
    test::TempFolder folder;
    EXPECT_FALSE(PulseAudioHardware::connect(QStringLiteral("unix:") + folder.file(QStringLiteral("none")), 2000));
}

TEST(PulseAudioHardware, VolumeMuteAndOutputsOfARealServer)
{
    test::PrivateSoundServer sound;
    if (!sound.ready())
        GTEST_SKIP() << "pulseaudio is not installed or did not start";
    std::unique_ptr<PulseAudioHardware> hardware = PulseAudioHardware::connect(sound.server, 15000);
    ASSERT_TRUE(hardware);
    // A second client sees what reached the server.
    std::unique_ptr<PulseAudioHardware> other = PulseAudioHardware::connect(sound.server, 15000);
    ASSERT_TRUE(other);

    AudioVolumeService service(*hardware);
    service.start();
    EXPECT_TRUE(service.isAvailable());
    EXPECT_EQ(service.deviceName(), QStringLiteral("Desk"));
    EXPECT_EQ(service.elements(), QList<int>{0});
    EXPECT_NEAR(service.volume(), 1.0, 1e-6);

    // Read and set.
    service.setVolume(0.4);
    const quint32 desk = service.deviceId();
    ASSERT_TRUE(test::waitUntil([&] { return std::abs(other->volume(desk, 0).value_or(0) - 0.4f) < 1e-3; }, 10000));
    EXPECT_TRUE(sound.control({QStringLiteral("get-sink-volume"), QStringLiteral("desk")}).contains(QStringLiteral("40%")));

    // A change made by another program is followed.
    sound.control({QStringLiteral("set-sink-volume"), QStringLiteral("desk"), QStringLiteral("60%")});
    ASSERT_TRUE(test::waitUntil([&] { return std::abs(service.volume() - 0.6) < 1e-3; }, 10000));

    // Muted.
    ASSERT_TRUE(hardware->setMute(desk, 0, true));
    ASSERT_TRUE(test::waitUntil([&] { return other->mute(desk, 0) == true; }, 10000));
    EXPECT_TRUE(sound.control({QStringLiteral("get-sink-mute"), QStringLiteral("desk")}).contains(QStringLiteral("yes")));

    // An output added, made the default and removed.
    QSignalSpy devices(hardware.get(), &AudioHardware::devicesChanged);
    const QString module = sound.control({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                          QStringLiteral("sink_name=dock"),
                                          QStringLiteral("sink_properties=device.description=Dock")});
    ASSERT_TRUE(test::waitUntil([&] { return deviceNamed(*hardware, QStringLiteral("Dock")).has_value(); }, 10000));
    // The change reaches the main thread as a queued signal.
    EXPECT_TRUE(test::waitUntil([&] { return devices.count() >= 1; }, 10000));
    sound.control({QStringLiteral("set-default-sink"), QStringLiteral("dock")});
    ASSERT_TRUE(test::waitUntil([&] { return service.deviceName() == QStringLiteral("Dock"); }, 10000));
    EXPECT_EQ(service.outputDevices().size(), 2);
    EXPECT_EQ(service.outputDevices().front().name, QStringLiteral("Dock"));

    // Back to the first one through the service.
    service.selectOutputDevice(desk);
    ASSERT_TRUE(test::waitUntil([&] { return other->defaultOutput() == desk; }, 10000));

    devices.clear();
    sound.control({QStringLiteral("unload-module"), module});
    ASSERT_TRUE(test::waitUntil([&] { return !deviceNamed(*hardware, QStringLiteral("Dock")); }, 10000));
    EXPECT_TRUE(test::waitUntil([&] { return devices.count() >= 1; }, 10000));
    service.stop();
}

// A real server's outputs as sound devices: one that names its bus shows
// when it comes and when it goes; one that names none (a null sink of the
// server's own) gives no notice.
TEST(PulseAudioHardware, OutputsComingAndGoingShowTheirNotices)
{
    test::PrivateSoundServer sound;
    if (!sound.ready())
        GTEST_SKIP() << "pulseaudio is not installed or did not start";
    std::unique_ptr<PulseAudioHardware> hardware = PulseAudioHardware::connect(sound.server, 15000);
    ASSERT_TRUE(hardware);
    ManualScheduler scheduler;
    SystemStatusMonitor monitor(SystemStatusMonitor::Dependencies{*hardware, scheduler});
    QList<DockHUDEvent> notices;
    monitor.onEvent = [&](const DockHUDEvent& event) {
        if (event.kind == DockHUDEvent::Kind::device)
            notices << event;
    };
    monitor.start();

    sound.control({QStringLiteral("load-module"), QStringLiteral("module-null-sink"), QStringLiteral("sink_name=plain"),
                   QStringLiteral("sink_properties=device.description=Plain")});
    ASSERT_TRUE(test::waitUntil([&] { return deviceNamed(*hardware, QStringLiteral("Plain")).has_value(); }, 10000));
    const QString dac = sound.control({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                       QStringLiteral("sink_name=dac"),
                                       QStringLiteral("sink_properties='device.description=Dac device.bus=usb'")});
    ASSERT_TRUE(test::waitUntil([&] { return !notices.isEmpty(); }, 10000));
    EXPECT_EQ(notices, QList<DockHUDEvent>{DockHUDEvent::device(QStringLiteral("Dac"), QStringLiteral("hifispeaker.fill"), true)});

    sound.control({QStringLiteral("unload-module"), dac});
    ASSERT_TRUE(test::waitUntil([&] { return notices.size() == 2; }, 10000));
    EXPECT_EQ(notices.back(), DockHUDEvent::device(QStringLiteral("Dac"), QStringLiteral("headphones"), false));
    monitor.stop();
}

TEST(ServerAudioHardware, AServerThatNeverAnswersHoldsNothingUp)
{
    // A socket that takes the connection and then says nothing.
    test::TempFolder folder;
    const QByteArray path = QFile::encodeName(folder.file(QStringLiteral("silent")));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listening, 4), 0);
    const QString server = QStringLiteral("unix:") + QFile::decodeName(path);

    ServerAudioHardware audio(std::make_unique<SimAudioHardware>());
    const QList<quint32> simulated = audio.devices();
    audio.connectInBackground([server] { return PulseAudioHardware::connect(server, 2000); });
    // Back at once, the simulated outputs serving while the server is tried.
    EXPECT_TRUE(audio.isConnecting());
    EXPECT_FALSE(audio.usesServer());
    EXPECT_EQ(audio.devices(), simulated);
    ASSERT_TRUE(test::waitUntil([&] { return !audio.isConnecting(); }, 30000));
    EXPECT_FALSE(audio.usesServer());
    EXPECT_EQ(audio.devices(), simulated);
    ::close(listening);
}

TEST(ServerAudioHardware, AServerKeptForFirstUseIsReachedOnceSomethingReadsOrFollowsTheOutputs)
{
    for (const bool byReading : {true, false}) {
        SCOPED_TRACE(byReading ? "read" : "followed");
        auto tries = std::make_shared<std::atomic<int>>(0);
        ServerAudioHardware audio(std::make_unique<SimAudioHardware>());
        audio.keepConnected([tries] {
            ++*tries;
            return std::unique_ptr<SoundServerOutputs>();
        }, {}, true);
        QCoreApplication::processEvents();
        EXPECT_FALSE(audio.isConnecting());
        EXPECT_EQ(*tries, 0);
        if (byReading)
            EXPECT_FALSE(audio.devices().isEmpty());
        else
            QObject::connect(&audio, &AudioHardware::devicesChanged, &audio, [] {});
        EXPECT_TRUE(audio.isConnecting());
        ASSERT_TRUE(test::waitUntil([&] { return !audio.isConnecting(); }, 30000));
        EXPECT_EQ(*tries, 1);
        EXPECT_FALSE(audio.usesServer());
    }
}

TEST(ServerAudioHardware, AServerThatGoesAwayFallsBackQuietly)
{
    test::PrivateSoundServer sound;
    if (!sound.ready())
        GTEST_SKIP() << "pulseaudio is not installed or did not start";
    ServerAudioHardware audio(std::make_unique<SimAudioHardware>());
    const QList<quint32> simulated = audio.devices();
    ManualScheduler scheduler;
    SystemStatusMonitor monitor(SystemStatusMonitor::Dependencies{audio, scheduler});
    QList<DockHUDEvent> notices;
    monitor.onEvent = [&](const DockHUDEvent& event) {
        if (event.kind == DockHUDEvent::Kind::device)
            notices << event;
    };
    monitor.start();
    QSignalSpy switches(&audio, &AudioHardware::serverChanged);

    audio.connectInBackground([server = sound.server] { return PulseAudioHardware::connect(server, 15000); });
    ASSERT_TRUE(test::waitUntil([&] { return audio.usesServer(); }, 30000));
    ASSERT_TRUE(deviceNamed(audio, QStringLiteral("Desk")));
    EXPECT_TRUE(audio.setVolume(*deviceNamed(audio, QStringLiteral("Desk")), 0, 0.3f));

    sound.kill();
    ASSERT_TRUE(test::waitUntil([&] { return !audio.usesServer(); }, 30000));
    EXPECT_EQ(audio.devices(), simulated);
    EXPECT_EQ(audio.defaultOutput(), SimAudioHardware().defaultOutput());
    EXPECT_EQ(switches.count(), 2);
    // The whole set changing hands is no device plugged in or out.
    test::waitUntil([] { return false; }, 300);
    EXPECT_TRUE(notices.isEmpty()) << notices.size();
    monitor.stop();
}

// Without the server's socket nothing is tried at all (each try would load the
// sound server's client for nothing); the socket appearing later, here a plain
// file in its place, is tried at once.
TEST(ServerAudioHardware, NothingIsTriedUntilTheServersSocketAppears)
{
    const test::TempFolder runtime;
    const QString socket = runtime.file(QStringLiteral("pulse/native"));
    auto tries = std::make_shared<std::atomic<int>>(0);
    ServerAudioHardware audio(std::make_unique<NoAudioOutputs>());
    audio.keepConnected([tries] {
        ++*tries;
        return std::unique_ptr<SoundServerOutputs>();
    }, socket, true);
    // Read and followed, as the status monitor does.
    EXPECT_TRUE(audio.devices().isEmpty());
    QObject::connect(&audio, &AudioHardware::devicesChanged, &audio, [] {});
    EXPECT_FALSE(audio.isConnecting());
    test::waitUntil([] { return false; }, 500);
    EXPECT_EQ(*tries, 0);

    ASSERT_TRUE(QDir().mkpath(runtime.file(QStringLiteral("pulse"))));
    QFile placeholder(socket);
    ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    placeholder.close();
    EXPECT_TRUE(test::waitUntil([&] { return *tries >= 1; }, 10000));
    EXPECT_FALSE(audio.usesServer());
}

// The desktop's sound outputs, with the server starting after the dock, then
// dying and starting again: no output while none answers, the server's own
// outputs again after each start.
TEST(ServerAudioHardware, FollowsAServerThatStartsLateAndRestarts)
{
    test::PrivateSoundServer sound(false);
    if (QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty())
        GTEST_SKIP() << "pulseaudio is not installed";
    ServerAudioHardware audio(std::make_unique<NoAudioOutputs>());
    QSignalSpy switches(&audio, &AudioHardware::serverChanged);
    audio.keepConnected([server = sound.server] { return PulseAudioHardware::connect(server, 5000); },
                        sound.server.mid(5));
    // Nothing answers: no output at all, and nothing simulated. By now the
    // tries have grown some seconds apart.
    test::waitUntil([] { return false; }, 6500);
    EXPECT_FALSE(audio.usesServer());
    EXPECT_TRUE(audio.devices().isEmpty());
    EXPECT_EQ(audio.defaultOutput(), quint32(0));
    EXPECT_FALSE(audio.setVolume(1, 0, 0.5f));

    const auto follows = [&] {
        return test::waitUntil([&] { return audio.usesServer() && deviceNamed(audio, QStringLiteral("Desk")); }, 15000);
    };
    // A server that starts later is followed, by its own names, as soon as
    // its socket appears rather than at the next try.
    ASSERT_TRUE(sound.start());
    EXPECT_TRUE(test::waitUntil([&] { return audio.usesServer() && deviceNamed(audio, QStringLiteral("Desk")); }, 4000));
    const std::optional<quint32> desk = deviceNamed(audio, QStringLiteral("Desk"));
    ASSERT_TRUE(desk);
    EXPECT_EQ(audio.defaultOutput(), desk);
    EXPECT_TRUE(audio.setVolume(*desk, 0, 0.25f));
    EXPECT_TRUE(test::waitUntil([&] { return sound.control({QStringLiteral("get-sink-volume"), QStringLiteral("desk")}).contains(QStringLiteral("25%")); }, 5000));

    // It dies: no output again; it starts again: followed again.
    sound.kill();
    ASSERT_TRUE(test::waitUntil([&] { return !audio.usesServer(); }, 10000));
    EXPECT_TRUE(audio.devices().isEmpty());
    ASSERT_TRUE(sound.start());
    EXPECT_TRUE(follows());
    EXPECT_EQ(switches.count(), 3);
}

} // namespace
} // namespace morvick
