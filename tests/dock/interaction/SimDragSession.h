/*
 * Replaces the system's drag with an event filter on the whole application, so tests can drive one
 * with ordinary mouse events. start takes the data and installs the filter; from then on moves,
 * the release and Escape are swallowed and passed on as drag events to the widget under the
 * pointer. The current target and its last answer are kept between events and decide whether the
 * release becomes a drop. Every ending goes through finish, which removes the filter and emits
 * ended.
 */
#pragma once

#include "dock/interaction/DockDragSession.h"
#include "platform/Screens.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>

namespace morvick::test {

// The window system's drag, simulated the way it behaves: once started it
// takes the pointer; every move goes to the widget under it as drag enter,
// move and leave events, the release drops on the widget that accepted the
// drag, and Escape cancels. The test keeps sending real mouse events.
class SimDragSession final : public DockDragSession {
public:
    explicit SimDragSession(std::function<DesktopCoordinates()> coordinates) : m_coordinates(std::move(coordinates)) {}
    // Covers a session destroyed in mid-drag. The application object must still exist at this
    // point.
    ~SimDragSession() override { qApp->removeEventFilter(this); }

    // Takes ownership of the request's data and returns at once; the outcome comes later through
    // the ended signal.
    void start(QObject*, const Request& request) override
    {
        m_data.reset(request.data);
        m_allowed = request.allowed;
        qApp->installEventFilter(this);
        ++started;
    }

    // Counts over all sessions and is not reset by this class, so a test has to compare with an
    // earlier value or set it back itself.
    static inline int started = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt delivers input to the window first and then to a widget. Catching it at the window
        // keeps the widgets from seeing it, while the drag events sent below go to widgets and
        // pass through.
        if (!qobject_cast<QWindow*>(watched))
            return false;
        switch (event->type()) {
        case QEvent::MouseMove: move(static_cast<QMouseEvent*>(event)->globalPosition()); return true;
        case QEvent::MouseButtonRelease: release(static_cast<QMouseEvent*>(event)->globalPosition()); return true;
        case QEvent::MouseButtonPress: return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                // The target hears that the drag left before ended is emitted. A key event has no
                // position, so the last one is reported.
                leave();
                finish(m_last, Qt::IgnoreAction, true);
                return true;
            }
            return false;
        default: return false;
        }
    }

private:
    QWidget* targetAt(QPointF global) const
    {
        // Climbs from the innermost widget, so a child that takes no drops hands over to its
        // nearest accepting parent.
        for (QWidget* widget = QApplication::widgetAt(global.toPoint()); widget; widget = widget->parentWidget())
            if (widget->acceptDrops())
                return widget;
        return nullptr;
    }

    void leave()
    {
        if (!m_target)
            return;
        QDragLeaveEvent leaving;
        QCoreApplication::sendEvent(m_target, &leaving);
        m_target = nullptr;
        m_action = Qt::IgnoreAction;
    }

    void move(QPointF global)
    {
        m_last = global;
        QWidget* target = targetAt(global);
        // The old target gets its leave event before the new one gets its enter event.
        if (target != m_target)
            leave();
        if (target) {
            const QPointF local = target->mapFromGlobal(global);
            if (target != m_target) {
                QDragEnterEvent entering(local.toPoint(), m_allowed, m_data.get(), Qt::LeftButton, {});
                QCoreApplication::sendEvent(target, &entering);
                m_target = target;
            }
            QDragMoveEvent moving(local.toPoint(), m_allowed, m_data.get(), Qt::LeftButton, {});
            QCoreApplication::sendEvent(target, &moving);
            // The answer to the move event alone decides; the answer to the enter event is not
            // looked at.
            m_action = moving.isAccepted() ? moving.dropAction() : Qt::IgnoreAction;
        }
        emit moved(m_coordinates().toScreen(global));
    }

    void release(QPointF global)
    {
        // Moves once more to the release point, so target and action are right even if no move
        // event came for it.
        move(global);
        Qt::DropAction action = Qt::IgnoreAction;
        if (m_target && m_action != Qt::IgnoreAction) {
            QDropEvent dropping(m_target->mapFromGlobal(global), m_allowed, m_data.get(), Qt::NoButton, {});
            dropping.setDropAction(m_action);
            QCoreApplication::sendEvent(m_target, &dropping);
            // A target that refuses the drop itself leaves the result at IgnoreAction.
            if (dropping.isAccepted())
                action = dropping.dropAction();
        } else {
            leave();
        }
        m_target = nullptr;
        finish(global, action, false);
    }

    void finish(QPointF global, Qt::DropAction action, bool cancelled)
    {
        // The filter goes first, so code reacting to ended gets normal mouse input again.
        qApp->removeEventFilter(this);
        emit ended(m_coordinates().toScreen(global), action, cancelled);
    }

    std::function<DesktopCoordinates()> m_coordinates;
    std::unique_ptr<QMimeData> m_data;
    Qt::DropActions m_allowed;
    // Turns null by itself if the target is deleted during the drag, so no event is sent to a dead
    // widget.
    QPointer<QWidget> m_target;
    Qt::DropAction m_action = Qt::IgnoreAction;
    QPointF m_last;
};

} // namespace morvick::test
