/*
 * Runs the PulseAudio process watcher and the Qt media player against a sound server started for
 * the test. The fixture points PULSE_SERVER at that server before a test and puts the earlier
 * value back afterwards. Results come from other processes and from the event loop, so the tests
 * wait for them with time limits, and they skip when the needed programs are not there.
 */
#include "platform/linux/PulseApplicationAudio.h"
#include "platform/linux/QtMediaStreamPlayer.h"

#include "support/LocalHttpServer.h"
#include "support/PrivateSoundServer.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtEndian>
#include <gtest/gtest.h>

namespace morvick::sound_streams_test {

// Half a second of silence as a WAV file: 8 kHz, 16 bit, mono.
QByteArray silentWave()
{
    // 4000 samples at 8000 a second last 0.5 s and take 8000 bytes at two bytes each.
    const quint32 samples = 4000;
    const quint32 dataBytes = samples * 2;
    QByteArray wave;
    // WAV numbers are little-endian, so they are converted first and come out the same on any
    // host.
    auto le32 = [&wave](quint32 value) {
        const quint32 little = qToLittleEndian(value);
        wave.append(reinterpret_cast<const char*>(&little), 4);
    };
    auto le16 = [&wave](quint16 value) {
        const quint16 little = qToLittleEndian(value);
        wave.append(reinterpret_cast<const char*>(&little), 2);
    };
    wave.append("RIFF");
    // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the data
    // header and the samples, 36 + 8000 = 8036.
    le32(36 + dataBytes);
    wave.append("WAVEfmt ");
    le32(16);
    le16(1);
    le16(1);
    le32(8000);
    // Bytes per second: 8000 samples of 2 bytes. The next field is the size of one sample frame.
    le32(16000);
    le16(2);
    le16(16);
    wave.append("data");
    le32(dataBytes);
    wave.append(QByteArray(int(dataBytes), '\0'));
    return wave;
}

struct SoundServerStreams : ::testing::Test {
    test::PrivateSoundServer sound;
    // Read while the fixture is constructed, before SetUp replaces the variable.
    QByteArray previousServer = qgetenv("PULSE_SERVER");

    void SetUp() override
    {
        if (!sound.ready())
            GTEST_SKIP() << "pulseaudio is not installed or did not start";
        qputenv("PULSE_SERVER", sound.server.toUtf8());
    }
    void TearDown() override
    {
        // TearDown also runs after a skip in SetUp, when it merely restores what is already there.
        if (previousServer.isEmpty())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", previousServer);
    }
};

TEST_F(SoundServerStreams, AProcessHasAnAudioObjectWhileItPlays)
{
    PulseApplicationAudio audio;
    // The spy is in place before watching starts, so an early change is not missed.
    QSignalSpy objects(&audio, &ApplicationAudio::processObjectsChanged);
    audio.setWatching(true);

    QProcess player;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PULSE_SERVER"), sound.server);
    player.setProcessEnvironment(environment);
    // The input has no end, so the silent stream lasts until the process is killed.
    player.start(QStringLiteral("pacat"), {QStringLiteral("--playback"), QStringLiteral("/dev/zero")});
    if (!player.waitForStarted(10000))
        GTEST_SKIP() << "pacat is not installed";
    const int pid = int(player.processId());
    EXPECT_TRUE(test::waitUntil([&] { return audio.processObject(pid) == quint32(pid) && !objects.isEmpty(); }, 15000))
        << "the change is told on the main thread";
    EXPECT_EQ(audio.isRunningOutput(quint32(pid)), std::optional(true));
    EXPECT_EQ(audio.processObject(pid + 100000), 0u);

    player.kill();
    player.waitForFinished(10000);
    EXPECT_TRUE(test::waitUntil([&] { return audio.processObject(pid) == 0; }, 15000));
    // The optional itself is empty for a process without a stream, as opposed to one that holds
    // false.
    EXPECT_FALSE(audio.isRunningOutput(quint32(pid)));
    audio.setWatching(false);
}

TEST_F(SoundServerStreams, ThePlayerPlaysAnAddressToItsEnd)
{
    test::LocalHttpServer server;
    server.route(QStringLiteral("/silence.wav"), {200, {{"Content-Type", "audio/wav"}}, silentWave()});
    QtMediaStreamPlayer player;
    QSignalSpy ended(&player, &MediaStreamPlayer::itemEnded);
    QSignalSpy failed(&player, &MediaStreamPlayer::itemFailed);
    player.setSource(server.url(QStringLiteral("/silence.wav")));
    player.play();
    // Waiting for either signal reports a failure at once instead of after the full 20 seconds.
    EXPECT_TRUE(test::waitUntil([&] { return !ended.isEmpty() || !failed.isEmpty(); }, 20000));
    EXPECT_EQ(failed.count(), 0) << (failed.isEmpty() ? std::string() : failed.first().first().toString().toStdString());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(player.itemStatus(), MediaStreamPlayer::ItemStatus::ready);
    ASSERT_TRUE(player.itemDuration());
    EXPECT_NEAR(*player.itemDuration(), 0.5, 0.1);
}

} // namespace morvick::sound_streams_test
