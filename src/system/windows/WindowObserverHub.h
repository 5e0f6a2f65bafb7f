#pragma once

#include "system/windows/DockWindowReservation.h"
#include "platform/Accessibility.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace morvick {

// Follows other applications' windows through accessibility and reports their
// events. For now only what the shelf overlap monitor uses: the focused window
// of one application, read once; the per-application observers come with
// window management, and until then events reach the handler only through
// deliver().
class WindowObserverHub : public QObject {
    Q_OBJECT
public:
    struct WindowEvent {
        enum class Kind { created, deminiaturized, moved, resized, focused, destroyed, miniaturized };
        int pid = 0;
        std::optional<QString> bundleIdentifier;
        AXElement window;
        Kind kind = Kind::focused;
        std::optional<Rect> frame; // window-server coordinates
        bool fullScreen = false;
    };
    using Handler = std::function<void(const WindowEvent&)>;

    explicit WindowObserverHub(Accessibility& accessibility, QObject* parent = nullptr)
        : QObject(parent), m_accessibility(accessibility)
    {
    }

    virtual void begin(const QList<DockWindowReservation>& reservations, const QSet<QString>& exclusions,
                       Handler handler, bool reportsFrames)
    {
        m_reservations = reservations;
        m_exclusions = exclusions;
        m_handler = std::move(handler);
        m_reportsFrames = reportsFrames;
        m_observing = true;
    }
    virtual void start(const QList<DockWindowReservation>& reservations, const QSet<QString>& exclusions)
    {
        m_reservations = reservations;
        m_exclusions = exclusions;
    }
    virtual void stop() { m_observing = false; }

    // Reads the application's focused window once; none when it has no
    // readable one.
    virtual void reportFocusedWindow(int pid, std::function<void(std::optional<WindowEvent>)> handler)
    {
        const AXElement application = m_accessibility.applicationElement(pid);
        const std::optional<AXElement> window = m_accessibility.element(application, QStringLiteral("AXFocusedWindow"));
        if (!window) {
            handler(std::nullopt);
            return;
        }
        WindowEvent event;
        event.pid = pid;
        event.window = *window;
        event.kind = WindowEvent::Kind::focused;
        const auto position = m_accessibility.copyAttributeValue(*window, QString::fromLatin1(ax::position));
        const auto size = m_accessibility.copyAttributeValue(*window, QString::fromLatin1(ax::size));
        if (position && size && position->point() && size->size())
            event.frame = Rect{position->point()->x(), position->point()->y(), size->size()->width(),
                               size->size()->height()};
        event.fullScreen = m_accessibility.flag(*window, QStringLiteral("AXFullScreen")).value_or(false);
        handler(event);
    }

    // Hands an event to the handler, as the observers will.
    void deliver(const WindowEvent& event)
    {
        if (m_observing && m_handler)
            m_handler(event);
    }

    bool isObserving() const { return m_observing; }
    const QList<DockWindowReservation>& reservations() const { return m_reservations; }

protected:
    Accessibility& m_accessibility;
    QList<DockWindowReservation> m_reservations;
    QSet<QString> m_exclusions;
    Handler m_handler;
    bool m_reportsFrames = false;
    bool m_observing = false;
};

} // namespace morvick
