#pragma once

#include "platform/GlobalEventMonitor.h"

namespace morvick {

class SimDesktop;

// Presses the simulated desktop reports in other programs' windows.
class SimGlobalEventMonitor final : public GlobalEventMonitor {
    Q_OBJECT
public:
    explicit SimGlobalEventMonitor(SimDesktop& desktop, QObject* parent = nullptr);

    bool isAvailable() const override { return true; }
    void start() override { m_started = true; }
    void stop() override { m_started = false; }
    bool isStarted() const override { return m_started; }

private:
    bool m_started = false;
};

} // namespace morvick
