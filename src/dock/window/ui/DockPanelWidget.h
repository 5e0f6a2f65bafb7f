#pragma once

#include "dock/window/DockPanelWindow.h"
#include "foundation/FrameClock.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace morvick {

class Appearance;
class DockMagnifier;
class DockPanelHost;
class DockSlideLayer;
class DockStore;
class DockSurfaceAnchor;
class DockView;
class Images;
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
};

// The real window of a dock panel: a frameless, non-activating, always-on-top,
// translucent tool window hosting the dock view, with the surface anchor
// behind its shelf. Without hosting services it shows a plain rounded
// surface of the dock's resting size at the panel's edge instead.
class DockPanelWidget final : public DockPanelWindow {
    Q_OBJECT
public:
    DockPanelWidget(std::function<double()> primaryMaxY, FrameClockFactory frameClocks,
                    std::optional<DockViewHosting> hosting = std::nullopt, QObject* parent = nullptr);
    ~DockPanelWidget() override;

    static DockPanelWindowFactory factory(std::function<double()> primaryMaxY, FrameClockFactory frameClocks,
                                          std::optional<DockViewHosting> hosting = std::nullopt);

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

private:
    void placeSurface();
    bool hostsView() const;
    void createView(const DockPanelContent& content);
    void placeAnchor();

    std::function<double()> m_primaryMaxY;
    FrameClockFactory m_frameClocks;
    std::unique_ptr<QWidget> m_window;
    DockPanelHost* m_host = nullptr;
    DockSurfaceAnchor* m_anchor = nullptr;
    DockSlideLayer* m_slideLayer = nullptr;
    Rect m_frame;
    DockPanelContent m_content;
    bool m_hasContent = false;
    bool m_dark = false;
    QPointer<DockHoverRouter> m_hover;
    std::optional<DockViewHosting> m_hosting;
    QPointer<DockInteractionState> m_interaction;
    std::unique_ptr<DockMagnifier> m_magnifier;
    DockView* m_view = nullptr;
};

} // namespace morvick
