#include "platform/WindowTranslucency.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QSurfaceFormat>
#include <QWindow>

namespace morvick {

// The glass callback of a watched window, a child of the window so that it
// goes with it.
struct WindowTranslucency::WatchedGlass final : QObject {
    using QObject::QObject;
    GlassRegion glass;
    DrawnRegion drawn;
    Ground ground;
    // The shape last given, or the mask last set where nothing shapes.
    std::optional<Shape> shaped;
    bool clipped = false;
    // The region last asked to be blurred; none: never asked.
    std::optional<QList<QRect>> blurred;
};

WindowTranslucency& WindowTranslucency::shared()
{
    static auto* translucency = new WindowTranslucency(QCoreApplication::instance());
    return *translucency;
}

void WindowTranslucency::setComposited(bool composited)
{
    if (composited == m_composited)
        return;
    m_composited = composited;
    emit compositedChanged(composited);
    // Not while the window system's event that told it is being handled.
    QMetaObject::invokeMethod(this, &WindowTranslucency::matchAllSurfaces, Qt::QueuedConnection);
}

namespace {

// QWidget makes and destroys its native window only for itself and its
// subclasses; this one does it for any widget.
struct NativeSurfaceRemaker : QWidget {
    static void remake(QWidget* widget, bool alpha)
    {
        void (QWidget::*destroyNative)(bool, bool) = &NativeSurfaceRemaker::destroy;
        void (QWidget::*createNative)(WId, bool, bool) = &NativeSurfaceRemaker::create;
        (widget->*destroyNative)(true, true);
        (widget->*createNative)(0, true, true);
        // The widget's new window takes its alpha channel from the attribute
        // only at a widget's first making; before anything is painted into
        // it, its native window is made once more with the one asked for.
        QWindow* handle = widget->windowHandle();
        if (!handle || (handle->format().alphaBufferSize() > 0) == alpha)
            return;
        QSurfaceFormat format = handle->format();
        format.setAlphaBufferSize(alpha ? 8 : 0);
        handle->destroy();
        handle->setFormat(format);
        handle->create();
    }
};

} // namespace

void WindowTranslucency::matchAllSurfaces()
{
    for (const QObject* watched : m_watched.keys())
        matchSurface(static_cast<QWidget*>(const_cast<QObject*>(watched)));
}

void WindowTranslucency::matchSurface(QWidget* window)
{
    WatchedGlass* holder = m_watched.value(window);
    if (!holder || window->testAttribute(Qt::WA_TranslucentBackground) == m_composited)
        return;
    window->setAttribute(Qt::WA_TranslucentBackground, m_composited);
    // The alpha channel is chosen as the native window is made: one made
    // already is made again, hidden meanwhile.
    holder->shaped.reset();
    holder->blurred.reset();
    holder->clipped = false;
    if (!window->testAttribute(Qt::WA_WState_Created))
        return;
    const bool visible = window->isVisible();
    if (visible)
        window->hide();
    NativeSurfaceRemaker::remake(window, m_composited);
    emit windowRecreated(window);
    if (visible)
        window->show();
}

void WindowTranslucency::setBlurRequest(BlurRequest request) { m_blur = std::move(request); }

void WindowTranslucency::setShapeRequest(ShapeRequest request)
{
    m_shape = std::move(request);
    // Given again through the new request, at each window's next paint.
    for (WatchedGlass* holder : std::as_const(m_watched))
        holder->shaped.reset();
}

QRegion WindowTranslucency::roundedRegion(const QRectF& rect, double radius)
{
    if (rect.isEmpty())
        return {};
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    // Grown to whole pixels: an edge pixel drawn in part is drawn.
    return QRegion(path.toFillPolygon().toPolygon()) + QRegion(rect.adjusted(radius, 0, -radius, 0).toAlignedRect())
        + QRegion(rect.adjusted(0, radius, 0, -radius).toAlignedRect());
}

WindowTranslucency::DrawnRegion WindowTranslucency::glassOnly(GlassRegion glass)
{
    return [glass = std::move(glass)] {
        QRegion region;
        for (const QRect& rect : glass())
            region += rect;
        return region;
    };
}

QColor WindowTranslucency::desktopBackground()
{
    QColor color = QGuiApplication::palette().color(QPalette::Window);
    color.setAlpha(255);
    return color;
}

void WindowTranslucency::watch(QWidget* window, GlassRegion glass, DrawnRegion drawn, Ground ground)
{
    if (!window)
        return;
    auto* holder = new WatchedGlass(window);
    holder->glass = std::move(glass);
    holder->drawn = std::move(drawn);
    holder->ground = std::move(ground);
    // Looked up at every paint of the window, by its address.
    if (!m_watched.contains(window)) {
        m_watched.insert(window, holder);
        connect(holder, &QObject::destroyed, this, [this, window] { m_watched.remove(window); });
    }
    window->installEventFilter(this);
    matchSurface(window);
    QPointer<QWidget> weak(window);
    // Painted again at once in the new mode; the blur follows that paint.
    connect(this, &WindowTranslucency::compositedChanged, window, [weak] {
        if (weak)
            weak->update();
    });
}

void WindowTranslucency::glassMoved(QWidget* window)
{
    // The clip and the blur follow the glass as it is now.
    WatchedGlass* holder = m_watched.value(window);
    if (!holder)
        return;
    const QList<QRect> glass = holder->glass ? holder->glass() : QList<QRect>{window->rect()};
    updateShape(window, holder);
    updateBlur(window, holder, glass);
}

void WindowTranslucency::updateShape(QWidget* window, WatchedGlass* holder)
{
    if (!holder->drawn)
        return;
    const QRegion drawn = holder->drawn() & window->rect();
    if (!m_shape) {
        // Qt's mask, which shapes only what shows, and only while nothing
        // composites.
        if (m_composited || drawn.isEmpty()) {
            if (holder->clipped) {
                holder->clipped = false;
                window->clearMask();
            }
            return;
        }
        if (holder->clipped && window->mask() == drawn)
            return;
        holder->clipped = true;
        window->setMask(drawn);
        return;
    }
    Shape shape;
    // A compositor shows the clear parts as clear: only the pointer needs
    // the shape then.
    if (!m_composited && !drawn.isEmpty())
        shape.bounding = drawn;
    // A window that never takes the pointer keeps the empty input shape the
    // window system gave it.
    shape.input = window->windowFlags().testFlag(Qt::WindowTransparentForInput) ? QRegion() : drawn;
    if (holder->shaped == shape)
        return;
    QWindow* handle = window->windowHandle();
    if (!handle)
        return;
    holder->shaped = shape;
    m_shape(handle, shape);
}

void WindowTranslucency::updateBlur(QWidget* window, WatchedGlass* holder, const QList<QRect>& glass)
{
    QWindow* handle = window->windowHandle();
    if (!m_blur || !handle)
        return;
    const QList<QRect> region = m_composited ? glass : QList<QRect>{};
    // Written only when it changes: a paint is frequent, the request is not.
    if (holder->blurred && *holder->blurred == region)
        return;
    holder->blurred = region;
    m_blur(handle, region);
}

void WindowTranslucency::paintGround(QWidget* window, const WatchedGlass& holder, const QRect& rect)
{
    // Before the window paints itself: its clear parts, which show only
    // inside its shape, become its own solid colour.
    QPainter painter(window);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QColor ground = holder.ground ? holder.ground() : desktopBackground();
    ground.setAlpha(255);
    painter.fillRect(rect, ground);
}

bool WindowTranslucency::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow())
        return false;
    WatchedGlass* holder = m_watched.value(window);
    if (!m_composited && holder)
        paintGround(window, *holder, static_cast<QPaintEvent*>(event)->rect());
    glassMoved(window);
    return false;
}

} // namespace morvick
