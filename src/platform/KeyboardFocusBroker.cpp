#include "platform/KeyboardFocusBroker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QWindow>

namespace morvick {

KeyboardFocusBroker::KeyboardFocusBroker(QObject* parent) : QObject(parent) {}

KeyboardFocusBroker::~KeyboardFocusBroker() = default;

void KeyboardFocusBroker::watch(QWindow* window)
{
    if (!window)
        return;
    window->installEventFilter(this);
    QPointer<QWindow> weak(window);
    connect(window, &QWindow::activeChanged, this, [weak] {
        // Losing the keyboard ends editing: the next click must not take it.
        if (weak && !weak->isActive())
            setTakesFocus(weak, false);
    });
}

bool KeyboardFocusBroker::isKey(const QWindow* window) { return window && window->isActive(); }

bool KeyboardFocusBroker::focusEditsText(QWindow* window)
{
    if (!window)
        return false;
    QObject* focus = window->focusObject();
    if (!focus || focus == window)
        return false;
    // A read-only field still answers input-method queries, to select and copy.
    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImReadOnly);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool() && !query.value(Qt::ImReadOnly).toBool();
}

void KeyboardFocusBroker::setTakesFocus(QWindow* window, bool takes)
{
    if (window->flags().testFlag(Qt::WindowDoesNotAcceptFocus) == !takes)
        return;
    window->setFlag(Qt::WindowDoesNotAcceptFocus, !takes);
}

void KeyboardFocusBroker::makeKey(QWindow* window)
{
    // A window that gave the keyboard back may still count as active for a
    // moment after it was hidden (the window system's focus change has not
    // come yet): it is asked for again all the same.
    if (!window || (isKey(window) && !window->flags().testFlag(Qt::WindowDoesNotAcceptFocus)))
        return;
    ++m_keyRequests;
    rememberKeyboardOwner(window);
    setTakesFocus(window, true);
    requestKeyboard(window);
}

void KeyboardFocusBroker::requestKeyboard(QWindow* window) { window->requestActivate(); }

void KeyboardFocusBroker::resignKey(QWindow* window)
{
    if (!window)
        return;
    const bool wasKey = isKey(window);
    setTakesFocus(window, false);
    if (wasKey)
        returnKeyboard(window);
}

void KeyboardFocusBroker::rememberKeyboardOwner(QWindow* window)
{
    // Without a window system to ask, the user's window is one of ours.
    QWindow* focused = QGuiApplication::focusWindow();
    if (focused && focused != window)
        m_previous = focused;
}

void KeyboardFocusBroker::returnKeyboard(QWindow*)
{
    if (QWindow* previous = m_previous.data(); previous && previous->isVisible()) {
        m_previous.clear();
        previous->requestActivate();
    }
}

bool KeyboardFocusBroker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The press has not reached the control yet; look once it has.
        QPointer<QWindow> window(qobject_cast<QWindow*>(watched));
        QMetaObject::invokeMethod(
            this,
            [this, window] {
                if (window && !isKey(window) && focusEditsText(window))
                    makeKey(window);
            },
            Qt::QueuedConnection);
    }
    return false;
}

} // namespace morvick
