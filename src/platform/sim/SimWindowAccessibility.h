#pragma once

#include "platform/Accessibility.h"
#include "platform/sim/SimDesktop.h"

#include <QHash>
#include <mutex>
#include <QObject>
#include <QPointer>
#include <optional>

namespace morvick {

class SimAccessibilityWorld;

// The simulated desktop's windows as accessibility sees them: every window
// of a running application becomes an "AXWindow" element of that
// application's tree, with its subrole, title, position, size, minimised,
// main and full-screen state, a close button, a minimise button in its title
// bar (8 points in, 4 down, 14 square) and the raise action. The two
// stay one: what happens to a window (the user moves it, the application
// opens, closes, minimises it, another comes to the front) raises the
// notifications a real application posts, and what accessibility writes
// moves, resizes, minimises or closes the window, answered as the window's
// `response` says (it obeys, cannot be set, fails, snaps back at once, or takes
// the frame a moment later).
//
// Opt-in: a desktop whose applications build their trees by hand stays as
// it is. Writes may come from any thread; the window list itself changes
// on the desktop's thread.
class SimWindowAccessibility final : public QObject {
    Q_OBJECT
public:
    explicit SimWindowAccessibility(SimDesktop& desktop, QObject* parent = nullptr);
    ~SimWindowAccessibility() override;

    // The element of a window, invalid when it has none (yet).
    AXElement element(quint32 number) const;
    std::optional<quint32> windowNumber(const AXElement& element) const;

    // The user drags or resizes a window to `bounds` (window-server coordinates).
    void userMove(quint32 number, const QRectF& bounds);

private:
    // What a write needs to know of its window, copied so that writes on
    // other threads never read the mirrors.
    struct Target {
        quint32 number = 0;
        AXElement element;
        SimWindow::Response response = SimWindow::Response::Obeys;
        QSizeF minimumSize;
    };
    struct Mirror {
        AXElement element;
        AXElement closeButton;
        AXElement minimizeButton;
        SimWindow last;
    };

    void sync();
    void create(const SimWindow& window);
    void applyAttributes(const Mirror& mirror, const SimWindow& window);
    void updateFocus();
    // An accessibility write, on any thread: decides the answer and has the
    // desktop follow on its own thread.
    AXStatus writeGeometry(const Target& target, const QString& attribute, const AXValue& value);
    AXStatus writeMinimized(quint32 number, const AXValue& value);
    void onDesktopThread(std::function<void()> change);
    std::optional<SimWindow> currentWindow(quint32 number) const;

    SimDesktop& m_desktop;
    SimAccessibilityWorld& m_world;
    QHash<quint32, Mirror> m_mirrors;
    // Frames of late windows written but not yet taken, by window number.
    std::mutex m_pendingLock;
    QHash<quint32, QRectF> m_pending;
    // Each application's focused window, as last posted.
    QHash<int, AXElement> m_focused;
};

} // namespace morvick
