/*
 * Tests the taking of media keys on a real X server, first through the tap class alone and then
 * through the running dock. In the tap tests simulated key presses end up in a list of events that
 * the test inspects; in the dock test they show as changed fields in its answer to the audio
 * command. Key grabs belong to the whole display, so a tap has to give them up before another can
 * have them.
 */
#include "e2e/X11Harness.h"
#include "platform/linux/X11MediaKeyTap.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace morvick;
using namespace morvick::e2e;

namespace {

constexpr quint32 raiseVolumeSym = 0x1008FF13;
constexpr quint32 lowerVolumeSym = 0x1008FF11;
constexpr quint32 muteSym = 0x1008FF12;
constexpr quint32 brightnessUpSym = 0x1008FF02;
constexpr quint32 shiftSym = 0xffe1;
constexpr quint32 altSym = 0xffe9;

using X11MediaKeys = SessionTest;

TEST_F(X11MediaKeys, GrabbedKeysReachTheHandlerWithTheirModifiers)
{
    X11MediaKeyTap tap(session->display().toLocal8Bit());
    QList<MediaKeyEvent> events;
    ASSERT_TRUE(tap.install(MediaKeyTap::KeyGroup::volume, [&](const MediaKeyEvent& event) {
        events << event;
        return true;
    }));

    session->pressKey(raiseVolumeSym);
    // One press gives two events, down and up. Waiting for both keeps a late release from landing
    // in the list after it is cleared.
    ASSERT_TRUE(eventually([&] { return events.size() == 2; })) << events.size();
    EXPECT_EQ(events[0].key, 0);
    EXPECT_TRUE(events[0].down);
    EXPECT_FALSE(events[0].repeat);
    EXPECT_EQ(events[0].modifiers, KeyModifiers());
    EXPECT_EQ(events[1].key, 0);
    EXPECT_FALSE(events[1].down);

    // Shift and Option held: the fine steps' chord.
    events.clear();
    // The volume key goes down last and comes up first, so both modifiers are held throughout;
    // they add no events of their own.
    session->pressKeys({shiftSym, altSym, lowerVolumeSym});
    ASSERT_TRUE(eventually([&] { return events.size() == 2; })) << events.size();
    EXPECT_EQ(events[0].key, 1);
    EXPECT_EQ(events[0].modifiers, KeyModifiers(KeyModifier::shift) | KeyModifier::option);

    // Brightness was not asked for: it stays with the desktop.
    events.clear();
    session->pressKey(brightnessUpSym);
    // Mute is pressed second but its code, 7, must come first in the list, which shows that the
    // brightness press left no event.
    session->pressKey(muteSym);
    ASSERT_TRUE(eventually([&] { return events.size() == 2; })) << events.size();
    EXPECT_EQ(events[0].key, 7);

    // Once removed, nothing more arrives.
    tap.remove();
    events.clear();
    session->pressKey(raiseVolumeSym);
    session->roundTrip();
    // A condition that cannot hold turns the poll into a 300 ms pause, time for a stray event to
    // arrive.
    eventually([] { return false; }, 300);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(X11MediaKeys, KeysAnotherProgramHoldsStayWithIt)
{
    X11MediaKeyTap first(session->display().toLocal8Bit());
    ASSERT_TRUE(first.install(MediaKeyTap::KeyGroup::volume, [](const MediaKeyEvent&) { return true; }));

    // Said once in the log, and the keys nobody holds are taken all the same.
    X11MediaKeyTap second(session->display().toLocal8Bit());
    QList<MediaKeyEvent> events;
    const auto record = [&](const MediaKeyEvent& event) {
        events << event;
        return true;
    };
    // With the whole group held by the first tap, install has nothing to take and fails; adding
    // the free brightness keys below is enough for it to succeed.
    EXPECT_FALSE(second.install(MediaKeyTap::KeyGroup::volume, record));
    EXPECT_TRUE(second.install(MediaKeyTap::KeyGroup::volume | MediaKeyTap::KeyGroup::brightness, record));
    session->pressKey(raiseVolumeSym);
    session->pressKey(brightnessUpSym);
    ASSERT_TRUE(eventually([&] { return events.size() == 2; })) << events.size();
    EXPECT_EQ(events[0].key, 2);

    // Given back, the key can be had.
    first.remove();
    second.remove();
    EXPECT_TRUE(second.install(MediaKeyTap::KeyGroup::volume, record));
}

QMap<QByteArray, QByteArray> audioFields(SessionProgram& dock)
{
    QMap<QByteArray, QByteArray> fields;
    for (const QByteArray& part : dock.ask("audio", "audio").trimmed().split(' ')) {
        const qsizetype equals = part.indexOf('=');
        // Words without a key before an equals sign are dropped, such as the leading audio;
        // volume=0.5 is stored as volume and 0.5. An empty answer gives an empty map.
        if (equals > 0)
            fields.insert(part.left(equals), part.mid(equals + 1));
    }
    return fields;
}

TEST_F(X11MediaKeys, VolumeKeysMoveTheDocksOutput)
{
    SessionProgram dock(*session);
    ASSERT_TRUE(writeDockPreferences(dock.homeFolder(), R"({"showStatusHUD": true})"));
    ASSERT_TRUE(dock.start(QStringLiteral(MORVICK_BINARY)));
    // The keys are taken once the dock has applied its preferences.
    QMap<QByteArray, QByteArray> before;
    ASSERT_TRUE(eventually([&] {
        before = audioFields(dock);
        return before.contains("volume");
    }, 20000));
    const double level = before.value("volume").toDouble();
    // One step up on a scale of sixteenths, from the nearest step: 0.52 rounds to 8/16 and gives
    // 9/16, or 0.5625. A level of 1 stays at 1.
    const double expected = std::clamp((std::round(level * 16) + 1) / 16, 0.0, 1.0);

    QMap<QByteArray, QByteArray> after;
    const bool moved = eventually([&] {
        // The press is repeated because the dock may not have taken the keys yet. Several presses
        // may therefore count, so the check accepts a level above the expected one.
        session->pressKey(raiseVolumeSym);
        after = audioFields(dock);
        return after.value("volume").toDouble() >= expected - 1e-3;
    }, 20000);
    EXPECT_TRUE(moved) << "before " << level << " after " << after.value("volume").constData();

    const QByteArray muted = after.value("muted");
    // Pressed once, outside the poll: mute toggles, and a second press would undo the first.
    session->pressKey(muteSym);
    EXPECT_TRUE(eventually([&] { return audioFields(dock).value("muted") != muted; }, 10000));
    EXPECT_TRUE(dock.quit());
}

} // namespace
