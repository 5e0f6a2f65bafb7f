#pragma once

#include "platform/Accessibility.h"

#include "platform/linux/X11ClientWindows.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QRect>
#include <expected>
#include <memory>

#include <xcb/xcb.h>

namespace morvick {

// Accessibility of real programs' windows on an X11 desktop, where the
// window manager's client windows stand for the windows an application
// lists: a process that owns client windows answers "AXWindows",
// "AXFocusedWindow" and "AXMainWindow"; each window its role and subrole
// (from its window type), title, frame (position and size, with the window
// manager's frame), minimised, main and full-screen state, a close button and
// the raise action. Writing the position or size asks the window manager to
// move or resize it, "AXMinimized" iconifies or restores it. Observers hear
// windows come and go, move, resize, (de)miniaturise and take the focus.
//
// Every other process (the simulated applications of what only the other
// desktop has) goes to `fallback`. An observer of a running process that has
// no window yet hears its windows from the first one on (and what the
// fallback hears of that process besides). Any thread, like every Accessibility.
class X11WindowAccessibility final : public Accessibility {
public:
    X11WindowAccessibility(X11ClientWindows& windows, std::unique_ptr<Accessibility> fallback);
    ~X11WindowAccessibility() override;

    bool isProcessTrusted(bool prompt) override;
    AXResult<AXValue> copyAttributeValue(const AXElement& element, const QString& attribute) override;
    AXResult<QStringList> attributeNames(const AXElement& element) override;
    AXResult<bool> isAttributeSettable(const AXElement& element, const QString& attribute) override;
    AXStatus setAttributeValue(const AXElement& element, const QString& attribute, const AXValue& value) override;
    AXResult<QStringList> actionNames(const AXElement& element) override;
    AXStatus performAction(const AXElement& element, const QString& action) override;
    AXResult<quint32> windowNumber(const AXElement& element) override;
    AXStatus setMessagingTimeout(const AXElement& element, double seconds) override;
    AXResult<std::unique_ptr<AXObserver>> createObserver(int pid) override;

    // The element of a client window of `pid`.
    static AXElement windowElement(int pid, xcb_window_t window);

private:
    enum class Part : quint64 { window = 0, closeButton = 1 };
    static xcb_window_t windowOf(const AXElement& element);
    static Part partOf(const AXElement& element);
    // Whether a process of that id runs on this machine.
    static bool processRuns(int pid);
    // Whether `element` is one of ours: a process with client windows.
    bool handles(const AXElement& element) const;
    // When a call on `element` gives up: its own messaging time-out, else
    // the one set on the system-wide element, else the windows' default.
    QDeadlineTimer deadlineFor(const AXElement& element) const;
    // The window an element names, read within its time-out; the error
    // otherwise (gone, or the server did not answer in time).
    std::expected<X11ClientWindows::Client, AXError> client(const AXElement& element) const;

    X11ClientWindows& m_windows;
    std::unique_ptr<Accessibility> m_fallback;
    mutable QMutex m_timeoutsMutex;
    QHash<AXElement, double> m_timeouts; // seconds
    double m_defaultTimeout = 0;        // seconds; 0 for the windows' own
};

} // namespace morvick
