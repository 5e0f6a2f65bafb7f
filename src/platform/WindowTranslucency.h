#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <functional>
#include <optional>

class QWidget;
class QWindow;

namespace morvick {

// Whether the desktop can show our see-through windows (the dock, its cards,
// tooltips and fans) as such: only a compositor draws a window over what lies
// behind it. Without one, a translucent window's clear parts come out black,
// so each watched window is painted opaque on the desktop's background colour
// first (X servers composite a see-through window that no compositor shows
// over its whole rectangle, its shape or not: the parts it does not draw
// would come out black); where a compositor runs, it is asked to blur what
// lies behind the window's glass. Either way, where the window system shapes
// windows, the pointer reaches what lies behind the parts a window does not
// draw. Shapes are worked out as a window paints, never as the pointer moves,
// and sent only when they change. The window system's own watch says
// when a compositor starts or stops; elsewhere windows count as composited.
// Main thread.
class WindowTranslucency final : public QObject {
    Q_OBJECT
public:
    // Rectangles of a window's glass, in its own coordinates; none: no blur.
    using GlassRegion = std::function<QList<QRect>()>;
    // Asks the compositor to blur behind those rectangles of the window; an
    // empty list stops asking.
    using BlurRequest = std::function<void(QWindow* window, const QList<QRect>& region)>;
    // The desktop's own picture (its wallpaper) under a rectangle of the
    // screen, in the window system's pixels, as large as the rectangle; a
    // null image where none is known.
    using Backdrop = std::function<QImage(const QRect& nativeRect)>;
    // The parts of a window that it draws, in its own coordinates.
    using DrawnRegion = std::function<QRegion()>;
    // A window's shape: where it shows and where it takes the pointer, in its
    // own coordinates; none: all of the window.
    struct Shape {
        std::optional<QRegion> bounding;
        std::optional<QRegion> input;
        bool operator==(const Shape&) const = default;
    };
    using ShapeRequest = std::function<void(QWindow* window, const Shape& shape)>;

    static WindowTranslucency& shared();

    bool composited() const { return m_composited; }
    void setComposited(bool composited);
    // Where the window system can ask for blur; none: never asked.
    void setBlurRequest(BlurRequest request);
    // Where the window system knows the desktop's picture; none: its colour.
    void setBackdrop(Backdrop backdrop);
    // Where the window system shapes windows; none: an uncomposited window
    // with a drawn region is masked to it instead.
    void setShapeRequest(ShapeRequest request);
    // The desktop's picture changed: uncomposited windows paint again.
    void notifyBackdropChanged();

    // Keeps the top-level `window` opaque while nothing composites, and its
    // glass (none: the whole window) blurred while something does. `drawn`
    // (none: the whole window) is what the window draws, where it takes the
    // pointer; with `clipUncomposited`, also all that shows of it while
    // nothing composites. Lasts as long as the window.
    void watch(QWidget* window, GlassRegion glass = {}, DrawnRegion drawn = {}, bool clipUncomposited = false);
    // What a window draws when that is its glass and nothing more.
    static DrawnRegion glassOnly(GlassRegion glass);
    // The whole pixels a rounded rectangle covers.
    static QRegion roundedRegion(const QRectF& rect, double radius);
    // A watched window whose glass moved without a paint event (drawn
    // straight into its backing store): its clip and blur follow.
    void glassMoved(QWidget* window);
    // What is painted under an uncomposited window where the desktop's
    // picture is not known: the desktop's background colour.
    static QColor desktopBackground();

signals:
    void compositedChanged(bool composited);
    void backdropChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct WatchedGlass;
    using QObject::QObject;
    void updateBlur(QWidget* window, WatchedGlass* holder, const QList<QRect>& glass);
    void updateShape(QWidget* window, WatchedGlass* holder);
    void paintBackdrop(QWidget* window, const QRect& rect) const;

    bool m_composited = true;
    BlurRequest m_blur;
    Backdrop m_backdrop;
    ShapeRequest m_shape;
    QHash<const QObject*, WatchedGlass*> m_watched;
};

} // namespace morvick
