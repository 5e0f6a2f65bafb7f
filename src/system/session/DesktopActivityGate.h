#pragma once

#include <mutex>

namespace morvick {

class SessionState;

// One process-wide flag that says nobody can see the desktop (locked, asleep,
// screen saver, another session in front). Any thread reads it; only the
// desktop-session monitor writes it. Services take a reference so that tests
// can hand them a gate of their own.
class DesktopActivityGate {
public:
    explicit DesktopActivityGate(bool suspended = false) : m_suspended(suspended) {}
    DesktopActivityGate(const DesktopActivityGate&) = delete;
    DesktopActivityGate& operator=(const DesktopActivityGate&) = delete;

    // Made on first use, active until primed or the session monitor says otherwise.
    static DesktopActivityGate& shared();
    // Takes the session as it is now, so the gate is right before the session
    // monitor starts (the composition root does this once, first thing).
    void primeFromSession(const SessionState& session);

    bool suspended() const
    {
        std::lock_guard guard(m_lock);
        return m_suspended;
    }
    void setSuspended(bool suspended)
    {
        std::lock_guard guard(m_lock);
        m_suspended = suspended;
    }

private:
    mutable std::mutex m_lock;
    bool m_suspended;
};

} // namespace morvick
