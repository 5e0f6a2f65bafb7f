#pragma once

#include "platform/WindowCapture.h"

#include <QHash>
#include <QMutex>

namespace morvick {

class SimDesktop;

// Window pictures of the simulated desktop: each window a plain image in a
// colour of its own (its owner's icon colour, lighter for minimised ones),
// captured only while screen capture is allowed. Faults:
// "windowCapture.capture".
class SimWindowCapture final : public WindowCapture {
public:
    explicit SimWindowCapture(SimDesktop& desktop) : m_desktop(desktop) {}

    QImage captureWindow(quint32 windowNumber, QSize pixels) const override;
    QImage captureMinimizedWindow(quint32 windowNumber, QSize pixels) const override;
    // The simulated window list belongs to the main thread.
    bool capturesOffMainThread() const override { return false; }
    // Captures made so far, for tests.
    int captureCount() const;

private:
    QImage capture(quint32 windowNumber, QSize pixels, bool minimized) const;

    SimDesktop& m_desktop;
    mutable QMutex m_mutex;
    mutable int m_count = 0;
};

} // namespace morvick
