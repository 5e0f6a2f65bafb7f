/*
 * Simulates a monitor that answers DDC/CI messages, and the bus that lists such monitors. A link's
 * write() checks a message and either stores a value or prepares a reply, which the next read()
 * hands over, so a query takes a write and then a read. The monitor and its links share one locked
 * state, so a test can change values or behaviour while links are in use.
 */
#include "platform/sim/SimDDCMonitor.h"

#include <QMutexLocker>
#include <algorithm>
#include <utility>

namespace morvick {

struct SimDDCMonitor::State {
    mutable QMutex mutex;
    Behaviour behaviour = Behaviour::answer;
    QHash<quint8, std::pair<int, int>> values{{0x10, {50, 100}}, {0x62, {30, 100}}}; // current, maximum
    QList<QByteArray> writes;
    QByteArray reply; // answer to the last Get VCP
};

namespace {

// The seed folds in address bytes that belong to the checksum but are not in the buffer.
quint8 xorOf(quint8 seed, const QByteArray& bytes)
{
    quint8 sum = seed;
    for (char byte : bytes)
        sum ^= quint8(byte);
    return sum;
}

// Shares ownership of the state, so a link stays usable after its monitor is gone.
class SimDDCLink final : public DDCLink {
public:
    explicit SimDDCLink(std::shared_ptr<SimDDCMonitor::State> state) : m_state(std::move(state)) {}

    bool write(quint8 dataAddress, const QByteArray& message) override;
    std::optional<QByteArray> read(quint8 dataAddress, int length) override;

private:
    std::shared_ptr<SimDDCMonitor::State> m_state;
};

} // namespace

bool SimDDCLink::write(quint8 dataAddress, const QByteArray& message)
{
    QMutexLocker lock(&m_state->mutex);
    if (m_state->behaviour == SimDDCMonitor::Behaviour::silent || dataAddress != 0x51 || message.size() < 2)
        return false;
    // The display checks the host's checksum: 0x6E, the source address and the message.
    if (xorOf(0x6E ^ dataAddress, message.left(message.size() - 1)) != quint8(message.back()))
        return false;
    const quint8 opcode = quint8(message[1]);
    if (opcode == 0x03 && message.size() == 6) {
        if (m_state->behaviour == SimDDCMonitor::Behaviour::rejectWrites)
            return false;
        const quint8 code = quint8(message[2]);
        // An unknown code is inserted here with 0, 0, so writing it makes it known to later
        // queries, with a maximum of 100.
        auto& [current, maximum] = m_state->values[code];
        if (maximum == 0)
            maximum = 100;
        // The value is high byte first and capped: 0x00 0xC8 is 200, stored as 100 when the
        // maximum is 100. The list of writes keeps the message as sent.
        current = std::min((quint8(message[3]) << 8) | quint8(message[4]), maximum);
        m_state->writes << message;
        return true;
    }
    if (opcode == 0x01 && message.size() == 4) {
        const quint8 code = quint8(message[2]);
        const bool known = m_state->values.contains(code);
        // A refusal is still a well-formed reply, marked in its fourth byte, and the write itself
        // succeeds.
        const bool refuse = m_state->behaviour == SimDDCMonitor::Behaviour::refuse || !known;
        const auto [current, maximum] = m_state->values.value(code, {0, 0});
        QByteArray reply;
        reply.append(char(0x6E)).append(char(0x88)).append(char(0x02)).append(char(refuse ? 0x01 : 0x00));
        reply.append(char(code)).append(char(0x00));
        // High byte first: maximum 100 and current 50 give 00 64 00 32.
        reply.append(char(maximum >> 8)).append(char(maximum & 0xFF));
        reply.append(char(current >> 8)).append(char(current & 0xFF));
        quint8 checksum = xorOf(0x50, reply);
        // Flipping some bits of a correct checksum makes it wrong for any reply.
        if (m_state->behaviour == SimDDCMonitor::Behaviour::garble)
            checksum ^= 0x5A;
        reply.append(char(checksum)).append(char(0x00));
        m_state->reply = reply;
        return true;
    }
    return false;
}

std::optional<QByteArray> SimDDCLink::read(quint8 dataAddress, int length)
{
    QMutexLocker lock(&m_state->mutex);
    if (m_state->behaviour == SimDDCMonitor::Behaviour::silent || dataAddress != 0x51 || m_state->reply.isEmpty())
        return std::nullopt;
    // Taking the reply out means a second read gets nothing until another query.
    QByteArray reply = std::exchange(m_state->reply, {});
    // Cuts or pads the 12 stored bytes: length 11 drops the final zero, 16 adds four.
    reply.resize(length, '\0');
    return reply;
}

SimDDCMonitor::SimDDCMonitor() : m_state(std::make_shared<State>()) {}

void SimDDCMonitor::setBehaviour(Behaviour behaviour)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->behaviour = behaviour;
}

// Stored without a cap and not counted as a write.
void SimDDCMonitor::setValue(quint8 code, int current, int maximum)
{
    QMutexLocker lock(&m_state->mutex);
    m_state->values[code] = {current, maximum};
}

int SimDDCMonitor::value(quint8 code) const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->values.value(code).first;
}

QList<QByteArray> SimDDCMonitor::writes() const
{
    QMutexLocker lock(&m_state->mutex);
    return m_state->writes;
}

int SimDDCMonitor::writeCount() const
{
    QMutexLocker lock(&m_state->mutex);
    return int(m_state->writes.size());
}

std::unique_ptr<DDCLink> SimDDCMonitor::link() { return std::make_unique<SimDDCLink>(m_state); }

QList<DDCCandidate> SimDDCBus::candidates() const
{
    ++lookups;
    QList<DDCCandidate> list;
    if (!available)
        return list;
    for (const Display& display : displays) {
        // The function keeps its own shared pointer, so the monitor outlives its entry in the
        // display list.
        std::shared_ptr<SimDDCMonitor> monitor = display.monitor;
        list << DDCCandidate{display.name, display.vendor, display.product, display.serial,
                             [monitor] { return monitor->link(); }};
    }
    return list;
}

} // namespace morvick
