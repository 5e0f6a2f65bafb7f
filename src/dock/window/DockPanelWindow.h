#pragma once

#include "foundation/Geometry.h"

#include <QObject>
#include <functional>
#include <memory>

namespace morvick {

enum class DockPosition;
class DockHoverRouter;
class DockInteractionState;
class DockSlideLayer;

// What the panel hands its hosted dock content on every layout; the content
// is rebuilt only when one of these changes.
struct DockPanelContent {
    double iconSize = 0;
    DockPosition position{};
    double displayScale = 1;
    double fittingScale = 1;
    Size restingSize;
    bool dark = false;
    bool operator==(const DockPanelContent&) const = default;
};

// The window of one dock panel: frameless, never activating, above other
// windows, translucent. Frames are in screen coordinates (bottom-left origin);
// the implementation converts once where it meets Qt. The hosted content
// reports where its surface is drawn through surfaceFrameChanged.
class DockPanelWindow : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual Rect frame() const = 0;
    // Moves and sizes at once, without animation, and refits the content.
    virtual void setFrame(const Rect& frame) = 0;
    virtual bool isVisible() const = 0;
    // To the front without activating this program.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    virtual void setAlpha(double alpha) = 0;
    virtual void setDarkAppearance(bool dark) = 0;

    // The key window takes the keyboard. A panel never takes it on a click;
    // it becomes key only while a control in it edits text.
    virtual bool isKey() const = 0;
    // Drops the focused control and gives the keyboard back.
    virtual void resignKey() = 0;
    virtual void clearBackground() = 0;

    virtual bool hasContent() const = 0;
    virtual const DockPanelContent& content() const = 0;
    // Creates or replaces the hosted content when it differs; `animated` uses
    // the dock layout spring for the change.
    virtual void setContent(const DockPanelContent& content, bool animated) = 0;
    // The hosted content's slide layer; none before there is content.
    virtual DockSlideLayer* slideLayer() = 0;
    virtual void setHoverRouter(DockHoverRouter* router) = 0;
    // The panel's interaction state, for the hosted dock view.
    virtual void setInteractionState(DockInteractionState* state) { Q_UNUSED(state); }
    // Drops the content and closes the window for good.
    virtual void close() = 0;

signals:
    // The surface's frame in screen coordinates, each distinct one once, later
    // on the main thread. It is where the surface rests: the auto-hide slide
    // moves what is drawn, not the surface's place.
    void surfaceFrameChanged(const morvick::Rect& frame);
    // The panel became the key window (a control in it edits text) or stopped being it.
    void keyChanged(bool key);
};

using DockPanelWindowFactory = std::function<std::unique_ptr<DockPanelWindow>()>;

} // namespace morvick
