#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <optional>

namespace morvick {

class DesktopActivityGate;
class FocusedWindowWatch;

// Follows the focused window of the frontmost other application and calls
// `windowChanged` whenever another program's window takes the focus, never
// when the focus moves to one of our own windows or to no window at all, and
// when the program in front opens a window of an ordinary kind, focused or
// not (also while one of our panels holds the keyboard over it). It hears
// nothing while stopped and does not start while the desktop is inactive.
// Main thread.
class ExternalWindowFocusMonitor final : public QObject {
    Q_OBJECT
public:
    ExternalWindowFocusMonitor(FocusedWindowWatch& watch, const DesktopActivityGate& gate,
                               std::function<void()> windowChanged, QObject* parent = nullptr);
    ~ExternalWindowFocusMonitor() override;

    void start();
    void stop();
    bool isStarted() const { return bool(m_observer); }

private:
    void focusChanged();
    void windowOpened(quint64 window, int pid, bool ordinary);

    FocusedWindowWatch& m_watch;
    const DesktopActivityGate& m_gate;
    std::function<void()> m_windowChanged;
    QMetaObject::Connection m_observer;
    QMetaObject::Connection m_openings;
    std::optional<quint64> m_lastExternal;
    // The process of the last other program's window that had the focus.
    int m_frontPid = 0;
};

} // namespace morvick
