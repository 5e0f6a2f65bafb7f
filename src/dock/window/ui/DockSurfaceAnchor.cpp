/*
 * Works out where a child widget lies on the screen and hands on each new rectangle. The widget's
 * own move and resize events and those of its top-level window, seen through an event filter, meet
 * in publishScreenFrame(). A parent change first moves the filter to the new window, so the frame
 * is measured against the right one.
 */
#include "dock/window/ui/DockSurfaceAnchor.h"

#include <QEvent>
#include <QTimer>

namespace morvick {

DockSurfaceAnchor::DockSurfaceAnchor(std::function<DesktopCoordinates()> coordinates, QWidget* parent)
    : QWidget(parent), m_coordinates(std::move(coordinates))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    watchWindow();
}

DockSurfaceAnchor::~DockSurfaceAnchor()
{
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
}

void DockSurfaceAnchor::watchWindow()
{
    QWidget* top = window();
    if (top == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    // Without a parent, window() returns the widget itself; nothing is watched then and
    // publishScreenFrame() returns early.
    m_watchedWindow = top != this ? top : nullptr;
    if (m_watchedWindow)
        m_watchedWindow->installEventFilter(this);
}

bool DockSurfaceAnchor::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
        watchWindow();
        publishScreenFrame();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        publishScreenFrame();
        break;
    default:
        break;
    }
    return handled;
}

bool DockSurfaceAnchor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        publishScreenFrame();
    return false;
}

void DockSurfaceAnchor::publishScreenFrame()
{
    if (!m_watchedWindow || !(width() > 0 && height() > 0))
        return;
    // An anchor at (10, 5) in a window at (100, 800) gives (110, 805).
    const QPoint topLeft = mapTo(m_watchedWindow, QPoint(0, 0)) + m_watchedWindow->geometry().topLeft();
    const QRectF qtFrame(topLeft, QSizeF(width(), height()));
    const Rect frame = (m_coordinates ? m_coordinates() : DesktopCoordinates{}).toScreen(qtFrame);
    if (m_lastFrame == frame)
        return;
    // Stored before the report is queued, so a repeat of this frame is dropped even while the
    // report waits.
    m_lastFrame = frame;
    QPointer<DockSurfaceAnchor> self(this);
    QTimer::singleShot(0, this, [self, frame] {
        if (self && self->changed)
            self->changed(frame);
    });
}

} // namespace morvick
