/*
 * Runs real recording and playing clients against a private sound server and checks what the
 * process list reports about them. Clients are separate programs that find the server through
 * their environment, and the list looks them up by process id. What the server reports arrives
 * some time after a client starts or stops, so the tests wait for a state before they check the
 * details. One test connects straight to a running server, another uses the wrapper that outlives
 * server runs. Without a usable server these tests skip instead of failing.
 */
#include "platform/linux/PulseAudioProcesses.h"
#include "platform/linux/ServerAudioProcesses.h"

#include "support/PrivateSoundServer.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// A client of the test's sound server: recording (parec) or playing silence (pacat).
class SoundClient {
public:
    // The server address goes into the child's environment alone, so the test process keeps its
    // own. PULSE_PROP attaches the application id that the test later expects back as the bundle
    // identifier.
    SoundClient(const QString& server, bool recording)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), server);
        environment.insert(QStringLiteral("PULSE_PROP"), QStringLiteral("application.id=org.example.Caller"));
        m_process.setProcessEnvironment(environment);
        if (recording) {
            // The recorder streams samples for as long as it runs; sent to the null device they
            // don't pile up in QProcess's read buffer.
            m_process.setStandardOutputFile(QProcess::nullDevice());
            m_process.start(QStringLiteral("parec"), {QStringLiteral("--raw")});
        } else {
            m_process.start(QStringLiteral("pacat"), {QStringLiteral("--raw"), QStringLiteral("/dev/zero")});
        }
        // The process id is 0 until the child runs, so the constructor waits before anybody can
        // ask for pid().
        m_process.waitForStarted(10000);
    }
    ~SoundClient()
    {
        // Harmless after stop(): with no child running, neither call does anything.
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    quint32 pid() const { return quint32(m_process.processId()); }
    void stop()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

TEST(PulseAudioProcesses, NoServerMeansNoBackend)
{
    // Nothing listens at this path in a fresh folder, so connecting has to end in a null pointer.
    test::TempFolder folder;
    EXPECT_FALSE(PulseAudioProcesses::connect(QStringLiteral("unix:") + folder.file(QStringLiteral("none")), 2000));
}

TEST(PulseAudioProcesses, RecordingAndPlayingProcessesOfARealServer)
{
    test::PrivateSoundServer sound;
    if (!sound.ready())
        GTEST_SKIP() << "pulseaudio is not installed or did not start";
    std::unique_ptr<PulseAudioProcesses> processes = PulseAudioProcesses::connect(sound.server, 15000);
    ASSERT_TRUE(processes);
    EXPECT_TRUE(processes->isAvailable());
    QList<quint32> changed;
    QObject::connect(processes.get(), &AudioProcesses::runningChanged, [&](quint32 object) { changed << object; });
    int listChanges = 0;
    QObject::connect(processes.get(), &AudioProcesses::processListChanged, [&] { ++listChanges; });

    SoundClient recorder(sound.server, true);
    // The answer is an optional. Comparing with true keeps waiting both while the process is
    // unknown and while it is known but not recording.
    ASSERT_TRUE(test::waitUntil([&] { return processes->runsInput(recorder.pid()) == true; }, 15000));
    EXPECT_EQ(processes->pid(recorder.pid()), int(recorder.pid()));
    // Known and not playing, which is a different answer from the empty optional of an unknown
    // process.
    EXPECT_EQ(processes->runsOutput(recorder.pid()), false);
    EXPECT_EQ(processes->bundleIdentifier(recorder.pid()), QStringLiteral("org.example.Caller"));
    EXPECT_GE(listChanges, 1);

    SoundClient player(sound.server, false);
    ASSERT_TRUE(test::waitUntil([&] { return processes->runsOutput(player.pid()) == true; }, 15000));
    EXPECT_EQ(processes->runsInput(player.pid()), false);

    // A process whose streams end leaves the list.
    recorder.stop();
    ASSERT_TRUE(test::waitUntil([&] { return !processes->processObjects().contains(recorder.pid()); }, 15000));
    EXPECT_EQ(processes->runsInput(recorder.pid()), std::nullopt);
    EXPECT_TRUE(processes->processObjects().contains(player.pid()));
}

TEST(PulseAudioProcesses, AServerStartedLateAndRestartedIsFollowed)
{
    // Created without starting, so the wrapper below exists before there is any server to find.
    test::PrivateSoundServer sound(false);
    ServerAudioProcesses processes(sound.server);
    EXPECT_FALSE(processes.isAvailable());
    EXPECT_TRUE(processes.processObjects().isEmpty());
    int listChanges = 0;
    QObject::connect(&processes, &AudioProcesses::processListChanged, [&] { ++listChanges; });

    // Seen recording, whichever run of the server it records on.
    const auto recordingIsSeen = [&] {
        // Each call starts a fresh client and kills it on return, so the check can be repeated
        // after the restart.
        SoundClient recorder(sound.server, true);
        return test::waitUntil([&] { return processes.runsInput(recorder.pid()) == true; }, 15000);
    };
    if (!sound.start())
        GTEST_SKIP() << "pulseaudio is not installed or did not start";
    ASSERT_TRUE(test::waitUntil([&] { return processes.isAvailable(); }, 15000));
    EXPECT_TRUE(recordingIsSeen());

    // The server dies: nobody records as far as anyone knows, and the
    // change is told; it comes back: followed again.
    SoundClient stranded(sound.server, true);
    ASSERT_TRUE(test::waitUntil([&] { return processes.runsInput(stranded.pid()) == true; }, 15000));
    // Earlier clients have already raised the count, so the wait below compares with this snapshot
    // to be sure the server's death itself was announced.
    const int before = listChanges;
    sound.kill();
    ASSERT_TRUE(test::waitUntil([&] { return !processes.isAvailable() && listChanges > before; }, 15000));
    EXPECT_TRUE(processes.processObjects().isEmpty());
    EXPECT_EQ(processes.runsInput(stranded.pid()), std::nullopt);
    ASSERT_TRUE(sound.start());
    ASSERT_TRUE(test::waitUntil([&] { return processes.isAvailable(); }, 15000));
    EXPECT_TRUE(recordingIsSeen());
}

} // namespace
} // namespace morvick
