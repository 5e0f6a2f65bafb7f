#pragma once

#include "platform/DDCBus.h"

#include <QHash>
#include <QMutex>
#include <atomic>
#include <memory>

namespace morvick {

// A simulated external display that speaks DDC/CI: it takes Set VCP writes
// with a right checksum and answers Get VCP with a correct reply, unless told
// to garble its replies, refuse codes (result "unsupported"), reject writes
// or stay silent. Safe to drive from a test while a channel's worker uses it.
class SimDDCMonitor {
public:
    enum class Behaviour { answer, garble, refuse, rejectWrites, silent };

    SimDDCMonitor();

    void setBehaviour(Behaviour behaviour);
    void setValue(quint8 code, int current, int maximum);
    int value(quint8 code) const;
    // Every accepted Set VCP message, in order.
    QList<QByteArray> writes() const;
    int writeCount() const;

    std::unique_ptr<DDCLink> link();

    struct State;

private:
    std::shared_ptr<State> m_state;
};

// A bus of simulated displays with their identities.
class SimDDCBus final : public DDCBus {
public:
    struct Display {
        QString name;
        int vendor = 0;
        int product = 0;
        int serial = 0;
        std::shared_ptr<SimDDCMonitor> monitor;
    };
    bool available = true;
    QList<Display> displays;
    mutable std::atomic<int> lookups{0}; // calls of candidates()

    bool isAvailable() const override { return available; }
    QList<DDCCandidate> candidates() const override;
};

} // namespace morvick
