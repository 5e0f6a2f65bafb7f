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
#include <QWindow>

namespace morvick {

// The glass callback of a watched window, a child of the window so that it
// goes with it.
struct WindowTranslucency::WatchedGlass final : QObject {
    using QObject::QObject;
    GlassRegion glass;
    DrawnRegion drawn;
    bool clip = false;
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
}

void WindowTranslucency::setBlurRequest(BlurRequest request) { m_blur = std::move(request); }

void WindowTranslucency::setBackdrop(Backdrop backdrop)
{
    m_backdrop = std::move(backdrop);
    notifyBackdropChanged();
}

void WindowTranslucency::notifyBackdropChanged() { emit backdropChanged(); }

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

void WindowTranslucency::watch(QWidget* window, GlassRegion glass, DrawnRegion drawn, bool clipUncomposited)
{
    if (!window)
        return;
    auto* holder = new WatchedGlass(window);
    holder->glass = std::move(glass);
    holder->drawn = std::move(drawn);
    holder->clip = clipUncomposited;
    // Looked up at every paint of the window, by its address.
    if (!m_watched.contains(window)) {
        m_watched.insert(window, holder);
        connect(holder, &QObject::destroyed, this, [this, window] { m_watched.remove(window); });
    }
    window->installEventFilter(this);
    QPointer<QWidget> weak(window);
    // Painted again at once in the new mode; the blur follows that paint.
    connect(this, &WindowTranslucency::compositedChanged, window, [weak] {
        if (weak)
            weak->update();
    });
    connect(this, &WindowTranslucency::backdropChanged, window, [this, weak] {
        if (weak && !m_composited)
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
        if (!holder->clip || m_composited || drawn.isEmpty()) {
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
    if (!m_composited && holder->clip && !drawn.isEmpty())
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

void WindowTranslucency::paintBackdrop(QWidget* window, const QRect& rect) const
{
    // Before the window paints itself: its clear parts become the desktop,
    // the wallpaper where the window system knows it.
    QPainter painter(window);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect, desktopBackground());
    if (!m_backdrop)
        return;
    const qreal scale = window->devicePixelRatioF();
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const QRect native(QPoint(qRound(origin.x() * scale), qRound(origin.y() * scale)),
                       QSize(qRound(window->width() * scale), qRound(window->height() * scale)));
    const QImage picture = m_backdrop(native);
    if (picture.isNull())
        return;
    const QRectF source(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale);
    painter.setClipRect(rect);
    painter.drawImage(QRectF(rect), picture, source);
}

bool WindowTranslucency::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow())
        return false;
    if (!m_composited)
        paintBackdrop(window, static_cast<QPaintEvent*>(event)->rect());
    glassMoved(window);
    return false;
}

} // namespace morvick
