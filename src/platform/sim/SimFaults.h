#pragma once

#include "foundation/Error.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <optional>

namespace morvick {

// What a simulated facility does instead of answering normally.
struct SimFault {
    enum class Kind {
        Fail,    // answers with `error`
        Refuse,  // answers with a permission refusal (`error` if given)
        Timeout, // never answers in time: the caller sees its own time-out
        Late,    // answers normally, but only after `delaySeconds`
    };
    Kind kind = Kind::Fail;
    Error error;
    double delaySeconds = 0.0;
    // How many calls it affects; -1 for every call until cleared.
    int remaining = -1;

    static SimFault fail(Error error, int times = -1) { return {Kind::Fail, std::move(error), 0.0, times}; }
    static SimFault refuse(Error error = {}, int times = -1) { return {Kind::Refuse, std::move(error), 0.0, times}; }
    static SimFault timeout(int times = -1) { return {Kind::Timeout, {}, 0.0, times}; }
    static SimFault late(double seconds, int times = -1) { return {Kind::Late, {}, seconds, times}; }
};

// Faults armed on named operations ("workspace.launch", "script.execute",
// "accessibility.copyAttribute" …). Facilities ask take() on every call, from
// any thread: simulated facilities also answer serial workers.
class SimFaults {
public:
    void arm(const QString& operation, SimFault fault)
    {
        QMutexLocker lock(&m_mutex);
        m_faults.insert(operation, std::move(fault));
    }
    void clear(const QString& operation)
    {
        QMutexLocker lock(&m_mutex);
        m_faults.remove(operation);
    }
    void clearAll()
    {
        QMutexLocker lock(&m_mutex);
        m_faults.clear();
    }
    bool isArmed(const QString& operation) const
    {
        QMutexLocker lock(&m_mutex);
        return m_faults.contains(operation);
    }

    // The fault for this call, if any; counts it against its remaining uses.
    std::optional<SimFault> take(const QString& operation)
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_faults.find(operation);
        if (it == m_faults.end())
            return std::nullopt;
        SimFault fault = *it;
        if (it->remaining > 0 && --it->remaining == 0)
            m_faults.erase(it);
        return fault;
    }

private:
    mutable QMutex m_mutex;
    QHash<QString, SimFault> m_faults;
};

} // namespace morvick
