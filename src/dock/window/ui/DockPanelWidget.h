#pragma once

#include "dock/interaction/DockDragSession.h"
#include "dock/window/DockPanelWindow.h"
#include "foundation/FrameClock.h"
#include "platform/Screens.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace morvick {

class Alerts;
class Appearance;
class DockCardEvents;
class DockMagnifiedClickRouter;
class DockMagnifier;
class GlobalEventMonitor;
class Workspace;
class DockPanelHost;
class DockSlideLayer;
class DockStore;
class DockSurfaceAnchor;
class DockView;
class DockWindowMinimizer;
class WindowPreviewService;
class Images;
class KeyboardFocusBroker;
class PanelWindows;
class Scheduler;

// What a panel needs to host the dock view; without it a panel shows a
// plain surface of the dock's size.
struct DockViewHosting {
    DockStore* store = nullptr;
    Scheduler* scheduler = nullptr;
    const Images* images = nullptr;
    const Appearance* appearance = nullptr;
    std::function<void()> showSettings;
    // Opens the settings window at its applications page.
    std::function<void()> showApplicationsSettings;
    // What closes open cards from outside the dock.
    DockCardEvents* cardEvents = nullptr;
    // The usable frame of the screen that holds a rectangle, for cards.
    std::function<std::optional<Rect>(const Rect&)> cardScreen = {};
    // The desktop the dock's fans, stacks and spring loading act on.
    Workspace* workspace = nullptr;
    GlobalEventMonitor* globalEvents = nullptr;
    Alerts* alerts = nullptr;
    std::function<void()> announceAlert;
    // The orderly quit of the program.
    std::function<void()> quit;
    int ownPid = 0;
    // How tiles are dragged; none: the system's drag.
    DockDragSessionFactory dragSessions;
    DockWindowMinimizer* minimizer = nullptr;
    WindowPreviewService* previews = nullptr;
};

// The real window of a dock panel: a frameless, non-activating, always-on-top,
// translucent tool window that the window manager knows as a dock on every
// workspace, hosting the dock view with the surface anchor behind its shelf.
// It takes the keyboard only while a control in it edits text (through the
// keyboard focus broker). Without hosting services it shows a plain rounded
// surface of the dock's resting size at the panel's edge instead.
class DockPanelWidget final : public DockPanelWindow {
    Q_OBJECT
public:
    struct Dependencies {
        // Maps Qt's global coordinates onto screen coordinates, read at each use.
        std::function<DesktopCoordinates()> coordinates;
        FrameClockFactory frameClocks;
        PanelWindows& panelWindows;
        KeyboardFocusBroker& keyboardFocus;
        std::optional<DockViewHosting> hosting = std::nullopt;
    };

    explicit DockPanelWidget(Dependencies dependencies, QObject* parent = nullptr);
    ~DockPanelWidget() override;

    static DockPanelWindowFactory factory(Dependencies dependencies);

    Rect frame() const override { return m_frame; }
    void setFrame(const Rect& frame) override;
    bool isVisible() const override;
    void orderFront() override;
    void orderOut() override;
    void setAlpha(double alpha) override;
    void setDarkAppearance(bool dark) override;
    bool isKey() const override;
    void resignKey() override;
    void clearBackground() override;
    bool hasContent() const override { return m_hasContent; }
    const DockPanelContent& content() const override { return m_content; }
    void setContent(const DockPanelContent& content, bool animated) override;
    DockSlideLayer* slideLayer() override;
    void setHoverRouter(DockHoverRouter* router) override;
    void setInteractionState(DockInteractionState* state) override;
    void close() override;

    // The top-level widget, for tests and screenshots.
    QWidget* widget() const;
    // The plain surface's rectangle inside the window (Qt coordinates), at rest.
    QRectF surfaceRect() const;
    // The hosted dock view, once there is content and hosting.
    DockView* view() const { return m_view; }
    DockMagnifier* magnifier() const { return m_magnifier.get(); }
    DockMagnifiedClickRouter& magnifiedClicks() const { return *m_magnifiedClicks; }
    // The view a press went to, for its drags and its release; one for the
    // whole process, as only one press is ever in progress.
    static QPointer<QObject>& pressedView();
    DockSurfaceAnchor* surfaceAnchor() const { return m_anchor; }

private:
    void placeSurface();
    bool hostsView() const;
    void createView(const DockPanelContent& content);
    void placeAnchor();
    void keyStateChanged();
    bool routeMouseEvent(QObject* watched, QMouseEvent* event);
    void backingScaleChanged();

    class EventRouting;
    friend class EventRouting;

    Dependencies m_deps;
    std::unique_ptr<QWidget> m_window;
    DockPanelHost* m_host = nullptr;
    DockSurfaceAnchor* m_anchor = nullptr;
    DockSlideLayer* m_slideLayer = nullptr;
    Rect m_frame;
    DockPanelContent m_content;
    bool m_hasContent = false;
    bool m_dark = false;
    QPointer<DockHoverRouter> m_hover;
    QPointer<DockInteractionState> m_interaction;
    std::unique_ptr<DockMagnifier> m_magnifier;
    std::unique_ptr<DockMagnifiedClickRouter> m_magnifiedClicks;
    std::unique_ptr<EventRouting> m_routing;
    bool m_dispatching = false;
    DockView* m_view = nullptr;
    // While the pointer hovers the dock, whether it is still over the window:
    // a menu's or a drag's grab swallows the Leave that would end the hover.
    QTimer* m_pointerWatch = nullptr;
    bool m_movedSinceWatch = false;
    void watchPointer();
    // Describes the native window to the window system and follows it.
    void adoptHandle();
};

} // namespace morvick
