#include "platform/WindowTranslucency.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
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
    bool clip = false;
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

QColor WindowTranslucency::desktopBackground()
{
    QColor color = QGuiApplication::palette().color(QPalette::Window);
    color.setAlpha(255);
    return color;
}

void WindowTranslucency::watch(QWidget* window, GlassRegion glass, bool clipToGlass)
{
    if (!window)
        return;
    auto* holder = new WatchedGlass(window);
    holder->glass = std::move(glass);
    holder->clip = clipToGlass;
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
    updateClip(window, holder, glass);
    updateBlur(window, holder, glass);
}

void WindowTranslucency::updateClip(QWidget* window, WatchedGlass* holder, const QList<QRect>& glass)
{
    if (!holder->clip)
        return;
    if (m_composited || glass.isEmpty()) {
        if (holder->clipped) {
            holder->clipped = false;
            window->clearMask();
        }
        return;
    }
    QRegion shape;
    for (const QRect& rect : glass)
        shape += rect;
    if (holder->clipped && window->mask() == shape)
        return;
    holder->clipped = true;
    window->setMask(shape);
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
