#pragma once

#include <QDateTime>

namespace morvick {

// Seconds between 1 January 1970 and 1 January 2001, both UTC.
inline constexpr double referenceDateOffset = 978307200.0;

// Every reading of time goes through a Clock so that tests can move time.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds that keep counting while the machine sleeps.
    virtual double continuousSeconds() const = 0;
    // Monotonic seconds that stand still while the machine sleeps.
    virtual double uptimeSeconds() const = 0;
    // Wall time as seconds since 1 January 1970 UTC.
    virtual double unixSeconds() const = 0;

    // Wall time as seconds since 1 January 2001 UTC.
    double referenceSeconds() const { return unixSeconds() - referenceDateOffset; }
    QDateTime now() const;
};

class SystemClock final : public Clock {
public:
    double continuousSeconds() const override;
    double uptimeSeconds() const override;
    double unixSeconds() const override;
    static SystemClock& shared();
};

// A clock that only moves when told. Sleep is modelled by advancing the
// continuous and wall clocks without the uptime clock.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double unixStart = 1.8e9) : m_unix(unixStart) {}
    double continuousSeconds() const override { return m_continuous; }
    double uptimeSeconds() const override { return m_uptime; }
    double unixSeconds() const override { return m_unix; }

    void advance(double seconds);
    void sleep(double seconds);
    void setUnixSeconds(double seconds) { m_unix = seconds; }

private:
    double m_continuous = 1000.0;
    double m_uptime = 1000.0;
    double m_unix;
};

} // namespace morvick
