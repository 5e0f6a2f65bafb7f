#pragma once

#include <QColor>
#include <QHash>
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
// tooltips, fans and the HUD) as such: only a compositor draws a window over
// what lies behind it. Without one the X server shows a see-through window's
// pixels over its whole rectangle, its shape or not, so its clear parts would
// hide what lies behind under a black rectangle. There each watched window is
// an opaque one (its native window made again without an alpha channel, and
// made again with one once a compositor comes), painted on a solid ground of
// its own colours and cut to what it draws (its bounding shape, where the
// window system shapes windows; Qt's mask elsewhere), so the desktop and other
// windows show, and take clicks, around it. Where a
// compositor runs, the clear parts show as clear, only the pointer follows the
// shape, and the compositor is asked to blur what lies behind the window's
// glass. Shapes are worked out as a window paints, never as the pointer moves,
// and sent only when they change. The window system's own watch says when a
// compositor starts or stops; elsewhere windows count as composited.
// Main thread.
class WindowTranslucency final : public QObject {
    Q_OBJECT
public:
    // Rectangles of a window's glass, in its own coordinates; none: no blur.
    using GlassRegion = std::function<QList<QRect>()>;
    // Asks the compositor to blur behind those rectangles of the window; an
    // empty list stops asking.
    using BlurRequest = std::function<void(QWindow* window, const QList<QRect>& region)>;
    // The opaque colour a window is painted on while nothing composites.
    using Ground = std::function<QColor()>;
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
    // Where the window system shapes windows; none: an uncomposited window
    // with a drawn region is masked to it instead.
    void setShapeRequest(ShapeRequest request);

    // Keeps the top-level `window` opaque on `ground` (none: the desktop's
    // background colour) while nothing composites, and its glass (none: the
    // whole window) blurred while something does. `drawn` (none: the whole
    // window) is what the window draws: where it takes the pointer, and all
    // that shows of it while nothing composites. Lasts as long as the window.
    void watch(QWidget* window, GlassRegion glass = {}, DrawnRegion drawn = {}, Ground ground = {});
    // What a window draws when that is its glass and nothing more.
    static DrawnRegion glassOnly(GlassRegion glass);
    // The whole pixels a rounded rectangle covers.
    static QRegion roundedRegion(const QRectF& rect, double radius);
    // A watched window whose glass moved without a paint event (drawn
    // straight into its backing store): its clip and blur follow.
    void glassMoved(QWidget* window);
    // What is painted under an uncomposited window that names no ground of
    // its own: the desktop's background colour.
    static QColor desktopBackground();

signals:
    void compositedChanged(bool composited);
    // The native window of a watched window was made again (it has a new
    // window handle): what was set on the old one is to be set again.
    void windowRecreated(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct WatchedGlass;
    using QObject::QObject;
    void updateBlur(QWidget* window, WatchedGlass* holder, const QList<QRect>& glass);
    void updateShape(QWidget* window, WatchedGlass* holder);
    // Gives the window a native window with an alpha channel while something
    // composites and one without while nothing does.
    void matchSurface(QWidget* window);
    void matchAllSurfaces();
    static void paintGround(QWidget* window, const WatchedGlass& holder, const QRect& rect);

    bool m_composited = true;
    BlurRequest m_blur;
    ShapeRequest m_shape;
    QHash<const QObject*, WatchedGlass*> m_watched;
};

} // namespace morvick
