#pragma once

#include "dock/window/DockPanelWindow.h"
#include "foundation/FrameClock.h"
#include "platform/Screens.h"

#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

namespace morvick {

class DockSurfaceAnchor;
class DockSlideLayer;
class DockPanelHost;
class KeyboardFocusBroker;
class PanelWindows;

// The real window of a dock panel: a frameless, non-activating, always-on-top,
// translucent tool window that the window manager knows as a dock on every
// workspace. It takes the keyboard only while a control in it edits text
// (through the keyboard focus broker). Until the dock view exists it hosts a
// plain rounded translucent surface of the dock's resting size at the panel's
// edge, with the surface anchor behind it and pointer tracking feeding the
// hover router.
class DockPanelWidget final : public DockPanelWindow {
    Q_OBJECT
public:
    struct Dependencies {
        // Maps Qt's global coordinates onto screen coordinates, read at each use.
        std::function<DesktopCoordinates()> coordinates;
        FrameClockFactory frameClocks;
        PanelWindows& panelWindows;
        KeyboardFocusBroker& keyboardFocus;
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
    void close() override;

    // The top-level widget, for tests and screenshots.
    QWidget* widget() const;
    // The plain surface's rectangle inside the window (Qt coordinates), at rest.
    QRectF surfaceRect() const;
    DockSurfaceAnchor* surfaceAnchor() const { return m_anchor; }

private:
    void placeSurface();
    void keyStateChanged();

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
};

} // namespace morvick
