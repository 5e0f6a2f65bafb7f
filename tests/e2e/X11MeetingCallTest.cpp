// A live call of a desktop meeting client on a real X server and a sound
// server of the test's own: the client (a stand-in with the client's window
// class) records while its meeting window is open, the meeting tile shows the
// call, and the tile's microphone button mutes it with the client's own
// shortcut.

#include "X11Harness.h"
#include "support/PrivateSoundServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

namespace morvick::e2e {
namespace {

constexpr int meetingStartTimeoutMs = 30000;
const char* const meetingEntry = "zoom";

TEST(X11MeetingCall, TheClientsMeetingWindowAndRecordingShowACallWhoseMicrophoneButtonMutesIt)
{
    if (const std::optional<QString> missing = X11Session::unavailable())
        GTEST_SKIP() << missing->toStdString();
    for (const char* program : {"parec", "pacat"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            GTEST_SKIP() << program << " is not installed";
    test::PrivateSoundServer sound;
    if (!sound.ready())
        GTEST_SKIP() << "pulseaudio is not installed or did not start";
    QString error;
    std::unique_ptr<X11Session> session = X11Session::start(QSize(1280, 800), {}, &error);
    ASSERT_TRUE(session) << error.toStdString();

    SessionProgram dock(*session);
    const QString applications = dock.homeFolder() + QStringLiteral("/data/applications");
    ASSERT_TRUE(QDir().mkpath(applications));
    const QString entryPath = applications + QStringLiteral("/%1.desktop").arg(QLatin1String(meetingEntry));
    {
        QFile entry(entryPath);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Zoom\nExec=" MEETING_CLIENT_PROBE
                    " zoom Zoom\nStartupWMClass=zoom\n");
    }
    dock.useDesktopApplications();
    dock.setEnvironment(QStringLiteral("PULSE_SERVER"), sound.server);
    const QJsonObject configurations{{QLatin1String(meetingEntry), QJsonObject{{QStringLiteral("widget"), QStringLiteral("meeting")}}}};
    const QVariantMap preferences{{"onboarding.automaticDockImportCompleted", true},
                                  {"onboarding.folderImportCompleted", true},
                                  {"dock.pinnedApps", QStringList{QUrl::fromLocalFile(entryPath).toString()}},
                                  {"dock.itemConfigurations", QJsonDocument(configurations).toJson(QJsonDocument::Compact)}};
    ASSERT_TRUE(writeDockPreferences(dock.homeFolder(), R"({"magnification":false})", preferences));
    ASSERT_TRUE(dock.start(QStringLiteral(MORVICK_BINARY)));
    const QString key = QStringLiteral("app:") + QLatin1String(meetingEntry);
    ASSERT_TRUE(eventually([&] { return !widgetTileValue(dock, key).isEmpty(); }, meetingStartTimeoutMs))
        << dock.ask("widget-values", "widget-values").toStdString();

    // The client records with only its main window open: testing its
    // microphone is no call.
    SessionProgram client(*session);
    client.setEnvironment(QStringLiteral("PULSE_SERVER"), sound.server);
    ASSERT_TRUE(client.start(QStringLiteral(MEETING_CLIENT_PROBE), {QStringLiteral("zoom"), QStringLiteral("Zoom Workplace")}));
    ASSERT_TRUE(eventually([&] { return client.output().contains("recording"); }, changeTimeoutMs));
    ASSERT_TRUE(eventually([&] { return !session->clientsOf(client.pid()).isEmpty(); }, changeTimeoutMs));
    eventually([] { return false; }, 2000); // time for the dock to hear the stream
    EXPECT_FALSE(widgetTileValue(dock, key).contains(QStringLiteral("On a call")));

    // Joining: the window becomes the meeting window.
    client.send("title Zoom Meeting\n");
    QString value;
    ASSERT_TRUE(eventually(
        [&] {
            value = widgetTileValue(dock, key);
            return value.startsWith(QStringLiteral("On a call"));
        },
        meetingStartTimeoutMs))
        << value.toStdString();

    // The microphone button, once the tile stands still.
    QRect microphone, before;
    ASSERT_TRUE(eventually(
        [&] {
            eventually([] { return false; }, 150);
            before = std::exchange(microphone, widgetTileControl(dock, key, QStringLiteral("microphone")));
            return !microphone.isEmpty() && microphone == before;
        },
        changeTimeoutMs))
        << dock.ask("widget-controls " + key.toUtf8(), "widget-controls").toStdString();
    session->roundTrip();
    ASSERT_TRUE(session->syncWindowManager() && dock.sync());
    approach(*session, microphone.center());
    ASSERT_TRUE(dock.sync());
    session->click(microphone.center());

    // The client was brought forward and got Alt+A: it stopped recording, and
    // the tile tells the call muted.
    EXPECT_TRUE(eventually([&] { return client.output().contains("muted"); }, changeTimeoutMs))
        << client.output().toStdString();
    EXPECT_TRUE(eventually(
        [&] {
            value = widgetTileValue(dock, key);
            return value.startsWith(QStringLiteral("On a call")) && value.endsWith(QStringLiteral("Muted"));
        },
        changeTimeoutMs))
        << value.toStdString();
    const QByteArray state = dock.ask("state", "state");
    EXPECT_EQ(answerFields(state).value(QStringLiteral("card")), QStringLiteral("0")) << state.toStdString();

    // Leaving the meeting ends the call shortly after.
    client.send("title Zoom Workplace\n");
    EXPECT_TRUE(eventually([&] { return !widgetTileValue(dock, key).contains(QStringLiteral("On a call")); },
        meetingStartTimeoutMs))
        << widgetTileValue(dock, key).toStdString();
}

} // namespace
} // namespace morvick::e2e
