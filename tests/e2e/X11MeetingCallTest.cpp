// A live call of a desktop meeting client on a real X server and a sound
// server of the test's own: the client (a stand-in with the client's window
// class) records while its meeting window is open, the meeting tile and card
// show the call, and their microphone buttons mute and unmute it with the
// client's own shortcut.

#include "X11Harness.h"
#include "support/PrivateSoundServer.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace morvick::e2e {
namespace {

constexpr int meetingStartTimeoutMs = 30000;
const char* const meetingEntry = "zoom";

TEST(X11MeetingCall, TheClientsMeetingWindowAndRecordingShowACallWhoseMicrophoneButtonsMuteIt)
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
    const QString entryPath = writeDesktopEntry(dock, QLatin1String(meetingEntry),
        "[Desktop Entry]\nType=Application\nName=Zoom\nExec=" MEETING_CLIENT_PROBE " zoom Zoom\nStartupWMClass=zoom\n");
    ASSERT_FALSE(entryPath.isEmpty());
    dock.setEnvironment(QStringLiteral("PULSE_SERVER"), sound.server);
    ASSERT_TRUE(startPinnedWithWidget(dock, entryPath, QStringLiteral("meeting")));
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

    // What the tile tells, once it tells what `accepted` accepts.
    QString value;
    const auto tileTells = [&](const std::function<bool(const QString&)>& accepted, int timeoutMs) {
        return eventually([&] { return accepted(value = widgetTileValue(dock, key)); }, timeoutMs);
    };

    // Joining: the window becomes the meeting window.
    client.send("title Zoom Meeting\n");
    ASSERT_TRUE(tileTells([](const QString& text) { return text.startsWith(QStringLiteral("On a call")); },
        meetingStartTimeoutMs))
        << value.toStdString();

    // The microphone button, once the tile stands still.
    QRect microphone, before;
    ASSERT_TRUE(eventually(
        [&] {
            eventually([] { return false; }, 150);
            before = std::exchange(microphone, widgetControl(dock, key, QStringLiteral("microphone")));
            return !microphone.isEmpty() && microphone == before;
        },
        changeTimeoutMs))
        << dock.ask("widget-controls " + key.toUtf8(), "widget-controls").toStdString();
    session->roundTrip();
    ASSERT_TRUE(session->syncWindowManager() && dock.sync());
    approach(*session, microphone.center());
    ASSERT_TRUE(dock.sync());
    // The pointer resting on it lights the microphone up, as a control does.
    const auto controls = [&] { return dock.ask("widget-controls " + key.toUtf8(), "widget-controls"); };
    EXPECT_TRUE(eventually(
        [&] { return answerFields(controls()).value(QStringLiteral("hovered")) == QLatin1String("microphone"); },
        changeTimeoutMs))
        << controls().toStdString();
    session->click(microphone.center());

    // The client was brought forward and got Alt+A: it stopped recording, and
    // the tile tells the call muted.
    EXPECT_TRUE(eventually([&] { return client.output().contains("muted"); }, changeTimeoutMs))
        << client.output().toStdString();
    EXPECT_TRUE(tileTells(
        [](const QString& text) {
            return text.startsWith(QStringLiteral("On a call")) && text.endsWith(QStringLiteral("Muted"));
        },
        changeTimeoutMs))
        << value.toStdString();
    const QByteArray state = dock.ask("state", "state");
    EXPECT_EQ(answerFields(state).value(QStringLiteral("card")), QStringLiteral("0")) << state.toStdString();

    // A click on the tile's text opens its card, which shows the call and
    // unmutes it from its own button; the microphone is then only assumed live.
    const QPoint text(microphone.left() - microphone.width(), microphone.center().y());
    approach(*session, text);
    ASSERT_TRUE(dock.sync());
    session->click(text);
    QRect cardMicrophone;
    ASSERT_TRUE(eventually(
        [&] {
            const QList<QByteArray> words = dock.ask("widget microphone", "widget microphone").trimmed().split(' ');
            if (words.size() != 7)
                return false;
            cardMicrophone = QRect(words[2].toInt(), words[3].toInt(), words[4].toInt(), words[5].toInt());
            return !cardMicrophone.isEmpty();
        },
        changeTimeoutMs))
        << dock.ask("state", "state").toStdString();
    EXPECT_FALSE(dock.ask("widget Show Meeting", "widget Show Meeting").trimmed().endsWith("none"));
    session->click(cardMicrophone.center());
    EXPECT_TRUE(eventually([&] { return client.output().count("recording") == 2; }, changeTimeoutMs))
        << client.output().toStdString();
    EXPECT_TRUE(tileTells([](const QString& text) { return text.endsWith(QStringLiteral("Mic on (estimated)")); },
        changeTimeoutMs))
        << value.toStdString();

    // Leaving the meeting ends the call shortly after.
    client.send("title Zoom Workplace\n");
    EXPECT_TRUE(tileTells([](const QString& text) { return !text.contains(QStringLiteral("On a call")); },
        meetingStartTimeoutMs))
        << value.toStdString();
}

} // namespace
} // namespace morvick::e2e
