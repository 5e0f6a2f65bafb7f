/*
 * Checks the DDC/CI layer from the bottom up: first the pure functions that build requests, parse
 * replies and pair screens with displays, then DDCChannel, which runs them on a queue. The channel
 * tests talk to a SimDDCMonitor through its link, so both the bytes written and the value left in
 * the monitor can be checked. Work given to the channel runs away from the test's thread. A test
 * therefore calls waitForIdle() before it looks at the monitor, and polls separately for the
 * channel's signals.
 */
#include "platform/sim/SimDDCMonitor.h"
#include "support/TestSupport.h"
#include "system/audio_display/DDCChannel.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <thread>
#include <QThread>
#include <gtest/gtest.h>
#include <cmath>

namespace morvick {
namespace {

// Both sides of the framing comparison are printed with toHex(), so a failure shows readable
// digits instead of raw bytes.
QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

TEST(DDCMessages, Framing)
{
    struct Case {
        QByteArray message;
        const char* expected;
    };
    // The last byte is the DDC/CI checksum: the XOR of the addresses 0x6E and 0x51, which are not
    // part of the message, with the bytes before it. For the first row, 0x6E ^ 0x51 ^ 0x84 ^ 0x03
    // ^ 0x10 ^ 0x00 ^ 0x32 = 0x9A. The level 0.5 of 100 is 50, sent as the two bytes 00 32.
    const Case cases[] = {
        {ddc::setVCPMessage(0x10, ddc::rawValue(0.5, 100)), "84031000329a"},
        {ddc::setVCPMessage(0x62, 40), "8403620028f2"},
        {ddc::getVCPMessage(0x10), "820110ac"},
        {ddc::getVCPMessage(0x62), "820162de"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message.toHex(), hex(c.expected).toHex());
    // Halves round up: 0.125 of 100 is 12.5 and becomes 13. Levels above 1 are held at the
    // maximum, and NaN becomes 0 so that no undefined integer conversion reaches the display.
    EXPECT_EQ(ddc::rawValue(0.125, 100), 13);
    EXPECT_EQ(ddc::rawValue(0.5, 80), 40);
    EXPECT_EQ(ddc::rawValue(std::nan(""), 100), 0);
    EXPECT_EQ(ddc::rawValue(1.5, 100), 100);
}

// A reply as a display sends it, with its checksum made right.
QByteArray reply(quint8 result, quint8 code, int maximum, int current, quint8 opcode = 0x02, quint8 length = 0x88)
{
    // The layout is 12 bytes: address, length, eight payload bytes, checksum, and one trailing
    // zero. The default length 0x88 is 0x80 plus those eight bytes, and the maximum and current
    // values go high byte first.
    QByteArray bytes;
    bytes.append(char(0x6E)).append(char(length)).append(char(opcode)).append(char(result)).append(char(code));
    bytes.append(char(0)).append(char(maximum >> 8)).append(char(maximum & 0xFF));
    bytes.append(char(current >> 8)).append(char(current & 0xFF));
    // The checksum of a reply starts from 0x50, not from the address pair used for requests. It is
    // computed after the caller's odd opcode, length or result is in place, so such a reply fails
    // for that field and not for its checksum.
    quint8 sum = 0x50;
    for (char b : bytes)
        sum ^= quint8(b);
    bytes.append(char(sum)).append(char(0));
    return bytes;
}

TEST(DDCMessages, Replies)
{
    using E = ddc::ReplyError;
    QByteArray garbled = reply(0, 0x10, 100, 40);
    // Index 10 is the checksum byte; flipping one bit leaves all the values intact but makes the
    // sum wrong.
    garbled[10] = char(garbled[10] ^ 0x01);
    struct Case {
        const char* what;
        QByteArray bytes;
        std::optional<ddc::Reply> expected;
        E error;
    };
    // The parser is asked about code 0x10 in each row. In the two good rows the error column is a
    // filler, because the loop compares errors just for replies that should be rejected. A maximum
    // of 0 is out of range since no level could be scaled by it, while a current value equal to
    // the maximum is still accepted.
    const Case cases[] = {
        {"good", reply(0, 0x10, 100, 40), ddc::Reply{100, 40}, E::short_},
        {"good at the maximum", reply(0, 0x10, 80, 80), ddc::Reply{80, 80}, E::short_},
        {"garbled", garbled, std::nullopt, E::checksum},
        {"unsupported", reply(1, 0x10, 100, 40), std::nullopt, E::unsupported},
        {"other code", reply(0, 0x62, 100, 40), std::nullopt, E::code},
        {"wrong opcode", reply(0, 0x10, 100, 40, 0x07), std::nullopt, E::opcode},
        {"wrong length", reply(0, 0x10, 100, 40, 0x02, 0x84), std::nullopt, E::length},
        {"zero maximum", reply(0, 0x10, 0, 0), std::nullopt, E::range},
        {"above maximum", reply(0, 0x10, 100, 101), std::nullopt, E::range},
        {"short", reply(0, 0x10, 100, 40).left(8), std::nullopt, E::short_},
    };
    for (const Case& c : cases) {
        E error = E::short_;
        EXPECT_EQ(ddc::parseVCPReply(c.bytes, 0x10, &error), c.expected) << c.what;
        if (!c.expected) {
            EXPECT_EQ(error, c.error) << c.what;
        }
    }
}

TEST(DDCMessages, MatchingScreensToDisplays)
{
    auto candidate = [](const char* name, int vendor, int product, int serial) {
        return DDCCandidate{QString::fromUtf8(name), vendor, product, serial, {}};
    };
    using Identity = ddc::DisplayIdentity;
    // Twins without serials and with one name: the second screen gets none.
    const QList<DDCCandidate> twins{candidate("U27", 7, 8, 0), candidate("U27", 7, 8, 0)};
    // The result maps a screen's id to an index in the candidate list. A candidate is given out
    // once, so screen 1 takes index 0 and screen 2 is left out instead of being paired by a guess.
    EXPECT_EQ(ddc::matchDisplays({Identity{1, 7, 8, 0, QStringLiteral("U27")}, Identity{2, 7, 8, 0, QStringLiteral("U27")}},
                                 twins),
              (QHash<quint32, int>{{1, 0}}));
    // Serials tell twins apart.
    const QList<DDCCandidate> serials{candidate("U27", 7, 8, 11), candidate("U27", 7, 8, 22)};
    // Serial 22 belongs to screen 1 but sits at index 1, so the pairs cross over; matching by list
    // order would give the opposite answer.
    EXPECT_EQ(ddc::matchDisplays({Identity{1, 7, 8, 22, {}}, Identity{2, 7, 8, 11, {}}}, serials),
              (QHash<quint32, int>{{1, 1}, {2, 0}}));
    // A sole display without attributes still gets its channel; two do not.
    EXPECT_EQ(ddc::matchDisplays({Identity{5, 0, 0, 0, {}}}, {candidate("", 0, 0, 0)}), (QHash<quint32, int>{{5, 0}}));
    EXPECT_TRUE(ddc::matchDisplays({Identity{5, 0, 0, 0, {}}}, {candidate("", 0, 0, 0), candidate("", 0, 0, 0)}).isEmpty());
    // Names match whatever their case. With no match, a lone candidate is still taken (index 0),
    // but two leave the choice open and give nothing.
    EXPECT_EQ(ddc::matchNamed(QStringLiteral("lg tv"), {candidate("Other", 0, 0, 0), candidate("LG TV", 0, 0, 0)}), 1);
    EXPECT_EQ(ddc::matchNamed(QStringLiteral("Speakers"), {candidate("Other", 0, 0, 0)}), 0);
    EXPECT_FALSE(ddc::matchNamed(QStringLiteral("Speakers"), {candidate("A", 0, 0, 0), candidate("B", 0, 0, 0)}));
}

// Members are destroyed in reverse order: the channel goes first, then the monitor it is linked
// to, and the worker setup last.
struct Channel {
    test::ThreadedWorkers threads;
    SimDDCMonitor monitor;
    DDCChannel channel{monitor.link()};
    Channel() { channel.setTiming({1, 1, 1}); }

    // Runs the read on the channel's queue and blocks until it is done. The wait is essential,
    // since the queued lambda writes to a local variable by reference.
    std::optional<double> read(DDCChannel::Control control)
    {
        std::optional<double> value;
        channel.onQueue([&] { value = channel.read(control); });
        channel.waitForIdle();
        return value;
    }
};

TEST(DDCChannel, ReadsAndScalesToTheReportedMaximum)
{
    Channel c;
    // A raw 20 of 80 reads as 0.25. The read also teaches the channel the maximum, so 0.5 is then
    // written as 40; with a maximum of 100 it would be 50.
    c.monitor.setValue(0x10, 20, 80);
    EXPECT_EQ(c.read(DDCChannel::Control::brightness), 0.25);
    c.channel.set(DDCChannel::Control::brightness, 0.5);
    c.channel.waitForIdle();
    EXPECT_EQ(c.monitor.value(0x10), 40);
    // Each level goes out twice.
    EXPECT_EQ(c.monitor.writes(), (QList<QByteArray>{ddc::setVCPMessage(0x10, 40), ddc::setVCPMessage(0x10, 40)}));
}

TEST(DDCChannel, GarbledOrRefusedRepliesGiveNothing)
{
    for (SimDDCMonitor::Behaviour behaviour :
         {SimDDCMonitor::Behaviour::garble, SimDDCMonitor::Behaviour::refuse, SimDDCMonitor::Behaviour::silent}) {
        // A fresh channel and monitor for each behaviour, so nothing learned in one round carries
        // over to the next.
        Channel c;
        c.monitor.setBehaviour(behaviour);
        EXPECT_FALSE(c.read(DDCChannel::Control::volume)) << int(behaviour);
    }
}

TEST(DDCChannel, OnlyTheNewestPendingLevelIsSent)
{
    Channel c;
    // Hold the worker so the levels pile up behind it.
    test::Latch release;
    QSignalSpy accepted(&c.channel, &DDCChannel::writeAccepted);
    c.channel.onQueue([&] { release.wait(); });
    // Each call returns a ticket, and later tickets are larger. While the latch holds the queue,
    // 0.4 replaces 0.2 and 0.6 replaces 0.4, so the monitor sees just 60, sent twice.
    const quint64 first = c.channel.set(DDCChannel::Control::volume, 0.2);
    c.channel.set(DDCChannel::Control::volume, 0.4);
    const quint64 newest = c.channel.set(DDCChannel::Control::volume, 0.6);
    EXPECT_LT(first, newest);
    release.open();
    c.channel.waitForIdle();
    EXPECT_EQ(c.monitor.writes(), (QList<QByteArray>{ddc::setVCPMessage(0x62, 60), ddc::setVCPMessage(0x62, 60)}));
    // One answer, carrying the ticket of the level sent.
    ASSERT_TRUE(test::waitUntil([&] { return accepted.count() == 1; }));
    // Argument 1 of the signal is the level and argument 2 the ticket, by which a caller can tell
    // which of its requests was answered.
    EXPECT_EQ(accepted.front().at(1).toDouble(), 0.6);
    EXPECT_EQ(accepted.front().at(2).toULongLong(), newest);
}

TEST(DDCChannel, ALevelAskedForJustBeforeTheChannelIsDroppedIsStillSent)
{
    test::ThreadedWorkers threads;
    SimDDCMonitor monitor;
    auto channel = std::make_unique<DDCChannel>(monitor.link());
    channel->setTiming({1, 1, 1});
    // The worker is busy while the level is asked for, so it waits in the queue.
    test::Latch release;
    channel->onQueue([&] { release.wait(); });
    channel->set(DDCChannel::Control::brightness, 0.7);
    // The latch has to be opened from another thread, because reset() may block this one until the
    // queue moves. The short sleep gives reset() time to begin while the worker is still held.
    std::thread opener([&] {
        QThread::msleep(20);
        release.open();
    });
    channel.reset();
    opener.join();
    // The queued write can outlive the channel object, so the test waits for the thread pool to
    // drain before it reads the monitor.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(5000));
    EXPECT_EQ(monitor.value(0x10), 70);
}

TEST(DDCChannel, ARejectedWriteIsReported)
{
    Channel c;
    c.monitor.setBehaviour(SimDDCMonitor::Behaviour::rejectWrites);
    QSignalSpy rejected(&c.channel, &DDCChannel::writeRejected);
    c.channel.set(DDCChannel::Control::brightness, 0.7);
    c.channel.waitForIdle();
    ASSERT_TRUE(test::waitUntil([&] { return rejected.count() == 1; }));
    // The signal carries the level that was asked for. The monitor still holds its starting value
    // of 50, not the 70 that 0.7 would have written.
    EXPECT_EQ(rejected.front().at(1).toDouble(), 0.7);
    EXPECT_EQ(c.monitor.value(0x10), 50);
}

} // namespace
} // namespace morvick
