/*
 * Passes the role of each adopted top-level widget to the panel-windows object set at the time.
 * Adoption describes the native window once, then hooks its recreation and its show events, so the
 * description can be repeated. Each show is told twice: directly before mapping, and again through
 * the event loop.
 */
#include "platform/FloatingWindows.h"

#include "platform/WindowTranslucency.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace morvick {

FloatingWindows& FloatingWindows::shared()
{
    static auto* windows = new FloatingWindows(QCoreApplication::instance());
    return *windows;
}

void FloatingWindows::adopt(QWidget* window, Role role)
{
    if (!window || !window->isWindow())
        return;
    // Forces the native window into being; windowHandle() below could otherwise be null.
    window->winId();
    if (m_panelWindows)
        m_panelWindows->makeFloatingWindow(window->windowHandle(), role);
    window->installEventFilter(this);
    // A native window made again (with or without an alpha channel) is
    // described again.
    connect(&WindowTranslucency::shared(), &WindowTranslucency::windowRecreated, window, [this, window, role](QWidget* remade) {
        if (remade == window && m_panelWindows)
            m_panelWindows->makeFloatingWindow(window->windowHandle(), role);
    });
}

void FloatingWindows::describe(QWidget* window, Role role)
{
    if (!window || !window->isWindow())
        return;
    window->winId();
    if (m_panelWindows)
        m_panelWindows->makeFloatingWindow(window->windowHandle(), role);
}

bool FloatingWindows::eventFilter(QObject* watched, QEvent* event)
{
    // A widget's show event comes before its window is mapped.
    if (event->type() != QEvent::Show || !m_panelWindows || !watched->isWidgetType())
        return false;
    QWindow* handle = static_cast<QWidget*>(watched)->windowHandle();
    if (!handle)
        return false;
    m_panelWindows->willShow(handle);
    QPointer<QWindow> weak(handle);
    QPointer<PanelWindows> panels(m_panelWindows);
    // Queued, so it runs after the show has been carried out. The window, or the panel-windows
    // object, may be deleted or hidden by then, hence the weak pointers and the visibility test.
    QMetaObject::invokeMethod(
        this,
        [weak, panels] {
            if (weak && panels && weak->isVisible())
                panels->didShow(weak);
        },
        Qt::QueuedConnection);
    return false;
}

} // namespace morvick
