/*
 * Plays the desktop's part against MprisNowPlayingCenter: a second connection to a private bus
 * calls the player and reads its properties, while a list collects the commands the centre
 * signals. Centre and caller share one thread, so calls are sent asynchronously and then waited
 * for. The one test follows the player from not being offered, through playing and taking
 * commands, to being withdrawn again.
 */
#include "platform/linux/MprisNowPlayingCenter.h"

#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QUuid>
#include <gtest/gtest.h>

namespace morvick::mpris_center_test {

// A caller on the same private bus, as the desktop's media keys are.
QDBusMessage callPlayer(const QDBusConnection& client, const QString& interface, const QString& method,
    const QList<QVariant>& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(MprisNowPlayingCenter::busName(),
        QString::fromLatin1(MprisNowPlayingCenter::objectPath), interface, method);
    call.setArguments(arguments);
    // A blocking call would hold up the very thread the centre has to answer on. After 5000 ms
    // without an answer the call finishes with an error message, so the wait ends either way.
    QDBusPendingCall pending = client.asyncCall(call, 5000);
    test::PrivateBus::waitFor([&] { return pending.isFinished(); });
    return pending.reply();
}

// Properties.Get wraps its value in a D-Bus variant, which is taken off here. An error reply gives
// an invalid QVariant, so the comparison in the test fails instead of crashing.
QVariant playerProperty(const QDBusConnection& client, const QString& name)
{
    const QDBusMessage reply = callPlayer(client, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
        {QStringLiteral("org.mpris.MediaPlayer2.Player"), name});
    return reply.arguments().isEmpty() ? QVariant() : reply.arguments().first().value<QDBusVariant>().variant();
}

TEST(MprisNowPlayingCenter, OffersThePlayerOnlyWhilePlayingAndPassesCommandsOn)
{
    test::PrivateBus bus;
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python-dbusmock is not installed";
    const QString clientName = QStringLiteral("mpris-center-client-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QDBusConnection client = QDBusConnection::connectToBus(bus.address(), clientName);
    MprisNowPlayingCenter center(bus.connection());
    QList<std::pair<NowPlayingCenter::Command, double>> commands;
    // The commands are kept in order of arrival, so the checks below can go by index.
    QObject::connect(&center, &NowPlayingCenter::command,
        [&commands](NowPlayingCenter::Command which, double position) { commands.append({which, position}); });

    EXPECT_EQ(callPlayer(client, QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("PlayPause")).type(),
        QDBusMessage::ErrorMessage) << "nothing is offered before something plays";

    center.setCommandsEnabled(true);
    ASSERT_TRUE(center.isRegistered());
    center.setInformation(NowPlayingCenter::Information{QStringLiteral("Song"), QStringLiteral("Music videos"), 200, 30, 1, {}},
        NowPlayingCenter::State::playing);
    EXPECT_EQ(playerProperty(client, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
    // MPRIS counts in microseconds: the 30 seconds given above come out as 30 * 1,000,000.
    EXPECT_EQ(playerProperty(client, QStringLiteral("Position")).toLongLong(), 30'000'000);
    // QtDBus hands over a map inside a variant still packed, so it has to be streamed into a
    // QVariantMap before a field can be read.
    const QDBusArgument metadata = playerProperty(client, QStringLiteral("Metadata")).value<QDBusArgument>();
    QVariantMap fields;
    metadata >> fields;
    EXPECT_EQ(fields.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Song"));

    callPlayer(client, QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("PlayPause"));
    callPlayer(client, QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Next"));
    // Seek takes an offset, not a position. From 30 seconds, 60 back gives 30 - 60 = -30, which is
    // passed on unclamped.
    callPlayer(client, QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Seek"), {qlonglong(-60'000'000)});
    ASSERT_EQ(commands.size(), 3);
    EXPECT_EQ(commands[0].first, NowPlayingCenter::Command::togglePlayPause);
    EXPECT_EQ(commands[1].first, NowPlayingCenter::Command::nextTrack);
    EXPECT_EQ(commands[2].first, NowPlayingCenter::Command::changePosition);
    EXPECT_EQ(commands[2].second, -30) << "the player clamps a position before the start";

    center.setCommandsEnabled(false);
    // Once disabled, the player must both answer with an error and pass nothing on, so the count
    // stays at three.
    EXPECT_EQ(callPlayer(client, QStringLiteral("org.mpris.MediaPlayer2.Player"), QStringLiteral("Next")).type(),
        QDBusMessage::ErrorMessage);
    EXPECT_EQ(commands.size(), 3);
    QDBusConnection::disconnectFromBus(clientName);
}

} // namespace morvick::mpris_center_test
