/*
 * Builds and checks DDC/CI messages, pairs screens with display candidates, and sends levels to
 * one display. set() stores the newest level under a lock and posts flush() to the worker, which
 * writes it and queues the outcome back to the channel's thread as a signal. read() learns the
 * display's maximum, which later writes use to scale their level. The link and the maximums are
 * used without a lock, so they belong to the worker until the destructor has ended it.
 */
#include "system/audio_display/DDCChannel.h"

#include "foundation/Logging.h"
#include "foundation/SerialWorker.h"

#include <QMetaObject>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

namespace morvick {

namespace ddc {

namespace {

quint8 xorAll(quint8 seed, const QByteArray& bytes)
{
    for (char byte : bytes)
        seed ^= quint8(byte);
    return seed;
}

// The host's checksum covers the display's address (0x6E) and its own (0x51).
QByteArray withHostChecksum(QByteArray message)
{
    // The seed is 0x6E ^ 0x51 = 0x3F. For the request 82 01 10 the checksum comes to AC.
    message.append(char(xorAll(0x6E ^ hostAddress, message)));
    return message;
}

} // namespace

QByteArray setVCPMessage(quint8 code, quint16 value)
{
    QByteArray message;
    // The low bits of the first byte count the bytes that follow, without the checksum. Volume
    // (0x62) at 50 becomes 84 03 62 00 32 E8.
    message.append(char(0x84)).append(char(0x03)).append(char(code));
    message.append(char(value >> 8)).append(char(value & 0xFF));
    return withHostChecksum(message);
}

QByteArray getVCPMessage(quint8 code)
{
    QByteArray message;
    message.append(char(0x82)).append(char(0x01)).append(char(code));
    return withHostChecksum(message);
}

std::optional<Reply> parseVCPReply(const QByteArray& bytes, quint8 code, ReplyError* error)
{
    auto fail = [error](ReplyError why) -> std::optional<Reply> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // Eleven bytes make a full reply with its checksum; read() asks for twelve, and anything past
    // the eleventh is ignored.
    if (bytes.size() < 11)
        return fail(ReplyError::short_);
    auto at = [&bytes](int index) { return quint8(bytes[index]); };
    if (at(0) != 0x6E)
        return fail(ReplyError::source);
    if (at(1) != 0x88)
        return fail(ReplyError::length);
    if (at(2) != 0x02)
        return fail(ReplyError::opcode);
    // The display's checksum is taken with the host's virtual address 0x50.
    if (xorAll(0x50, bytes.left(10)) != at(10))
        return fail(ReplyError::checksum);
    // The result and code are judged only after the checksum has passed, so a garbled reply is
    // reported as a checksum error and not as an unsupported control.
    if (at(3) != 0x00)
        return fail(ReplyError::unsupported);
    if (at(4) != code)
        return fail(ReplyError::code);
    // Both numbers come high byte first, the maximum before the current value: 00 64 00 32 gives
    // 100 and 50. A zero maximum is refused below, which keeps the division in read() valid.
    const Reply reply{(at(6) << 8) | at(7), (at(8) << 8) | at(9)};
    if (reply.maximum == 0 || reply.current > reply.maximum)
        return fail(ReplyError::range);
    return reply;
}

quint16 rawValue(double level, int maximum)
{
    const double clamped = std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 1.0);
    // With a maximum of 255, level 0.5 is 127.5 and becomes 128.
    return quint16(std::lround(clamped * maximum));
}

QHash<quint32, int> matchDisplays(const QList<DisplayIdentity>& identities, const QList<DDCCandidate>& candidates)
{
    QHash<quint32, int> chosen;
    QSet<int> used;
    for (const DisplayIdentity& identity : identities) {
        QList<int> vendorMatches;
        // A vendor of 0 skips this step, so candidates that also carry zeros are not taken for a
        // match.
        if (identity.vendor != 0) {
            for (int i = 0; i < candidates.size(); ++i) {
                if (candidates[i].vendor == identity.vendor && candidates[i].product == identity.product)
                    vendorMatches << i;
            }
        }
        std::optional<int> choice;
        // A sole match is taken without comparing serials. Serials matter only for several
        // displays of one model, and a screen serial of 0 cannot tell those apart.
        if (vendorMatches.size() == 1) {
            choice = vendorMatches.front();
        } else if (identity.serial != 0) {
            for (int i : std::as_const(vendorMatches)) {
                if (candidates[i].serial == identity.serial) {
                    choice = i;
                    break;
                }
            }
        }
        if (!choice && !identity.name.isEmpty()) {
            for (int i = 0; i < candidates.size(); ++i) {
                if (candidates[i].name.compare(identity.name, Qt::CaseInsensitive) == 0) {
                    choice = i;
                    break;
                }
            }
        }
        if (!choice && candidates.size() == 1)
            choice = 0;
        // Screens are served in list order, so an earlier one keeps a contested candidate. The
        // later one is skipped and does not fall back to another candidate.
        if (!choice || used.contains(*choice))
            continue;
        used.insert(*choice);
        chosen.insert(identity.display, *choice);
    }
    return chosen;
}

std::optional<int> matchNamed(const QString& name, const QList<DDCCandidate>& candidates)
{
    // The first of several equal names wins. The sole candidate is accepted even when its name
    // differs.
    for (int i = 0; i < candidates.size(); ++i) {
        if (candidates[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    if (candidates.size() == 1)
        return 0;
    return std::nullopt;
}

QList<DisplayIdentity> screenIdentities(const QList<ScreenInfo>& screens)
{
    QList<DisplayIdentity> identities;
    identities.reserve(screens.size());
    for (const ScreenInfo& screen : screens)
        identities << DisplayIdentity{screen.displayNumber, int(screen.vendor), int(screen.product), int(screen.serial), screen.name};
    return identities;
}

} // namespace ddc

DDCChannel::DDCChannel(std::unique_ptr<DDCLink> link, QObject* parent)
    : QObject(parent), m_link(std::move(link)), m_worker(std::make_unique<SerialWorker>(QStringLiteral("Morvick.ddc")))
{
}

// The worker finishes the running job first, so no job outlives the link.
// Levels asked for and not sent yet still go out: the link goes to the
// global pool, which writes them and then closes it.
DDCChannel::~DDCChannel()
{
    QHash<quint8, Pending> unsent;
    {
        QMutexLocker lock(&m_lock);
        // Emptying m_pending first means that a flush() still to run finds nothing, so these
        // levels are not written twice.
        unsent.swap(m_pending);
    }
    // The worker has to end before m_link is moved and m_maximum copied, since its jobs use both
    // without a lock.
    m_worker.reset();
    if (unsent.isEmpty() || !m_link)
        return;
    // The job owns copies of all it needs and touches no member, because the channel is gone by
    // the time it may run. Nobody receives a ticket answer for these writes.
    QThreadPool::globalInstance()->start([link = std::shared_ptr<DDCLink>(std::move(m_link)), timing = m_timing,
                                          maximum = m_maximum, unsent] {
        for (auto it = unsent.cbegin(); it != unsent.cend(); ++it)
            writeVCP(*link, timing, it.key(), ddc::rawValue(it->level, maximum.value(it.key(), 100)));
    });
}

quint64 DDCChannel::set(Control control, double level)
{
    const quint8 code = quint8(control);
    bool queued = false;
    quint64 ticket = 0;
    {
        QMutexLocker lock(&m_lock);
        // This is checked before the insert. An entry already waiting has its flush() posted, and
        // that job will pick up the newer level: 0.2, 0.4 and 0.7 set in quick succession can end
        // in one write of 0.7, answered with the third ticket only.
        queued = m_pending.contains(code);
        ticket = ++m_lastTicket;
        m_pending.insert(code, Pending{std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 1.0), ticket});
    }
    if (!queued)
        m_worker->post([this, control] { flush(control); });
    return ticket;
}

void DDCChannel::flush(Control control)
{
    const quint8 code = quint8(control);
    Pending pending;
    {
        QMutexLocker lock(&m_lock);
        const auto it = m_pending.constFind(code);
        if (it == m_pending.cend())
            return;
        pending = *it;
        // The entry is removed before the slow write, so a level set meanwhile counts as new and
        // posts its own job.
        m_pending.erase(it);
    }
    const double level = pending.level;
    // Until a read has succeeded the maximum is taken as 100, so level 0.5 is sent as 50; once 255
    // is known it is sent as 128.
    const quint16 raw = ddc::rawValue(level, m_maximum.value(code, 100));
    const bool accepted = writeVCP(*m_link, m_timing, code, raw);
    // A display that refuses one level usually refuses them all: said once.
    if (!accepted && !m_refusalLogged.contains(code)) {
        m_refusalLogged.insert(code);
        qCWarning(lcPlatform).noquote() << QStringLiteral("The display refused VCP code 0x%1 at level %2; further refusals are not logged")
                                               .arg(code, 2, 16, QLatin1Char('0'))
                                               .arg(level);
    }
    QPointer<DDCChannel> self(this);
    // The signal carries the clamped level and the ticket of this write, not whatever has been set
    // since. Queuing it moves the emit from the worker to the channel's thread.
    QMetaObject::invokeMethod(this, [self, control, level, accepted, ticket = pending.ticket] {
        if (!self)
            return;
        if (accepted)
            emit self->writeAccepted(control, level, ticket);
        else
            emit self->writeRejected(control, level, ticket);
    }, Qt::QueuedConnection);
}

bool DDCChannel::writeVCP(DDCLink& link, const Timing& timing, quint8 code, quint16 value)
{
    const QByteArray message = ddc::setVCPMessage(code, value);
    // Sent twice: displays miss single writes now and then.
    const bool first = link.write(ddc::hostAddress, message);
    QThread::msleep(timing.betweenWritesMs);
    const bool second = link.write(ddc::hostAddress, message);
    // One successful write is enough, as both carry the same absolute value and repeating it
    // changes nothing.
    return first || second;
}

std::optional<double> DDCChannel::read(Control control)
{
    const quint8 code = quint8(control);
    // Three failed attempts sleep 3 × (50 + 30) = 240 ms with the default timing, besides the
    // transfers themselves.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const bool written = m_link->write(ddc::hostAddress, ddc::getVCPMessage(code));
        // The display needs this pause to prepare its answer before it is read.
        QThread::msleep(m_timing.afterRequestMs);
        const std::optional<QByteArray> bytes = m_link->read(ddc::hostAddress, 12);
        // Bytes read after a failed request are not used, since they cannot be its answer.
        if (written && bytes) {
            if (const std::optional<ddc::Reply> reply = ddc::parseVCPReply(*bytes, code)) {
                // This changes m_maximum without a lock, so read() has to run through onQueue()
                // while the channel is in use.
                m_maximum.insert(code, reply->maximum);
                return double(reply->current) / reply->maximum;
            }
        }
        QThread::msleep(m_timing.betweenAttemptsMs);
    }
    return std::nullopt;
}

void DDCChannel::onQueue(std::function<void()> job) { m_worker->post(std::move(job)); }

bool DDCChannel::waitForIdle(int timeoutMs) { return m_worker->waitForIdle(timeoutMs); }

} // namespace morvick
