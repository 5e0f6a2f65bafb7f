/*
 * Answers accessibility questions about X11 client windows from what X11ClientWindows reads, and
 * passes elements it does not handle to a fallback. Each public call first asks handles(); if that
 * holds, the element's id is split into a window and a part, the window is read afresh, and a
 * change is sent as a request followed by sync(). Time-outs set per element, per application or
 * for all decide how long such a read may take. Observers compare each new reading with the last
 * one they kept and turn the differences into notifications for whoever registered.
 */
#include "platform/linux/X11WindowAccessibility.h"

#include "platform/linux/X11ClientWindows.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QSet>
#include <QThread>

#include <cerrno>
#include <cmath>
#include <signal.h>

namespace morvick {

namespace {

const QString x11Windows = QString::fromLatin1(ax::windows);
const QString x11FocusedWindow = QStringLiteral("AXFocusedWindow");
const QString x11MainWindow = QStringLiteral("AXMainWindow");
const QString x11CloseButton = QStringLiteral("AXCloseButton");
const QString x11FullScreen = QStringLiteral("AXFullScreen");
const QString x11Main = QStringLiteral("AXMain");
// Elements whose own time-out is kept; past that, the default answers for new ones.
constexpr qsizetype maxTimeouts = 4096;

// One process's windows as its observer last saw them.
struct ObservedWindow {
    // These hold the last state read, so a change is posted only when a new reading differs from
    // them.
    QRect frame;
    bool hidden = false;
    QString title;
};

} // namespace

// Hears the window manager's news about one process's client windows and
// posts them as the notifications an application would. A process with no
// window yet (a program just started) is heard from its first window on.
// `alongside`, when given, is the other desktop's observer of the same
// process: its registrations and notifications pass through as well. Lives
// on the main thread; registrations may come from any thread.
class X11WindowObserver final : public AXObserver {
public:
    X11WindowObserver(X11ClientWindows& windows, int pid, std::unique_ptr<AXObserver> alongside = nullptr)
        : AXObserver(pid), m_windows(windows), m_alongside(std::move(alongside))
    {
        // Signal is joined to signal, so listeners hear both observers through this one.
        if (m_alongside)
            connect(m_alongside.get(), &AXObserver::notified, this, &AXObserver::notified);
        // Windows that exist already are noted before any signal is connected, so they are not
        // posted as created.
        for (const X11ClientWindows::Client& client : m_windows.clientsOf(pid)) {
            m_known.insert(client.window, {client.frame, client.hidden, client.title});
            m_windows.watch(client.window);
        }
        const xcb_window_t active = m_windows.activeWindow();
        // An active window of another process counts as none.
        m_active = m_known.contains(active) ? active : 0;
        connect(&m_windows, &X11ClientWindows::clientListChanged, this, &X11WindowObserver::clientsChanged);
        connect(&m_windows, &X11ClientWindows::activeWindowChanged, this, &X11WindowObserver::activeChanged);
        connect(&m_windows, &X11ClientWindows::windowConfigured, this, &X11WindowObserver::configured);
        connect(&m_windows, &X11ClientWindows::windowPropertyChanged, this, &X11WindowObserver::propertyChanged);
        connect(&m_windows, &X11ClientWindows::windowDestroyed, this, [this](quint32 window) { gone(window); });
    }

    AXStatus addNotification(const AXElement& element, const QString& notification) override
    {
        {
            // Registrations may change on any thread while post() reads them on the main one.
            // m_known and m_active need no lock, as after construction only the slots touch them.
            QMutexLocker lock(&m_mutex);
            const auto key = std::make_pair(element, notification);
            if (m_registrations.contains(key))
                return axFail(AXError::notificationAlreadyRegistered);
            m_registrations.insert(key);
        }
        // Only a time-out of the other side matters to the caller, which
        // tries again; its other refusals are about elements it never had.
        if (m_alongside) {
            // Called with the lock released, so a slow answer from the other observer does not
            // hold up post().
            const AXStatus status = m_alongside->addNotification(element, notification);
            if (!status && status.error() == AXError::cannotComplete)
                return status;
        }
        return {};
    }
    AXStatus removeNotification(const AXElement& element, const QString& notification) override
    {
        // The other observer's result is dropped: whether the registration existed is decided by
        // the set kept here.
        if (m_alongside)
            (void)m_alongside->removeNotification(element, notification);
        QMutexLocker lock(&m_mutex);
        if (!m_registrations.remove(std::make_pair(element, notification)))
            return axFail(AXError::notificationNotRegistered);
        return {};
    }

private:
    AXElement element(xcb_window_t window) const { return X11WindowAccessibility::windowElement(pid(), window); }

    // Posts when the notification was registered for the window itself or for the whole
    // application; the listener is given the window in both cases.
    void post(xcb_window_t window, const QString& notification)
    {
        const AXElement target = element(window);
        bool registered = false;
        {
            QMutexLocker lock(&m_mutex);
            registered = m_registrations.contains(std::make_pair(target, notification))
                         || m_registrations.contains(std::make_pair(AXElement::application(pid()), notification));
        }
        // Emitted after the lock is gone, because a listener may add or remove registrations at
        // once and the mutex is not recursive.
        if (registered)
            emit notified(target, notification);
    }

    void clientsChanged()
    {
        // Every process's observer hears every change of the list: only its
        // own new windows are read, so a burst of another program's windows
        // costs it no round trip.
        const QList<xcb_window_t> theirs = m_windows.windowsOf(pid());
        const QSet<xcb_window_t> now(theirs.cbegin(), theirs.cend());
        QList<xcb_window_t> appeared;
        for (const xcb_window_t window : theirs)
            if (!m_known.contains(window))
                appeared.append(window);
        // Only windows that come back with a description become known. One that does not is still
        // unknown at the next change of the list and is then tried again.
        for (const X11ClientWindows::Client& client : m_windows.describeAll(appeared)) {
            m_known.insert(client.window, {client.frame, client.hidden, client.title});
            m_windows.watch(client.window);
            post(client.window, QString::fromLatin1(ax::windowCreated));
        }
        // keys() returns a copy, so gone() may remove entries during the loop.
        for (const xcb_window_t window : m_known.keys()) {
            if (!now.contains(window))
                gone(window);
        }
    }

    void gone(xcb_window_t window)
    {
        // A closed window can be reported twice, by the client list and by its destruction.
        // Whichever comes first removes it and posts; the second finds nothing and stops here.
        if (!m_known.remove(window))
            return;
        if (m_active == window)
            m_active = 0;
        post(window, QString::fromLatin1(ax::elementDestroyed));
    }

    void activeChanged()
    {
        const xcb_window_t active = m_windows.activeWindow();
        // When another program comes to the front, m_active keeps its value. Coming back to the
        // same window then posts nothing, as this process's focused window has not changed.
        if (!m_known.contains(active) || active == m_active)
            return;
        m_active = active;
        post(active, QString::fromLatin1(ax::focusedWindowChanged));
        post(active, QStringLiteral("AXMainWindowChanged"));
    }

    void configured(quint32 window)
    {
        const auto it = m_known.find(window);
        if (it == m_known.end())
            return;
        const std::optional<X11ClientWindows::Client> client = m_windows.describe(window);
        if (!client)
            return;
        // The old frame is copied out and the new one stored before anything is posted. Dragging
        // the left or top edge changes both corner and size, and so posts both notifications.
        const QRect before = it->frame;
        it->frame = client->frame;
        if (before.topLeft() != client->frame.topLeft())
            post(window, QStringLiteral("AXMoved"));
        if (before.size() != client->frame.size())
            post(window, QStringLiteral("AXResized"));
    }

    void propertyChanged(quint32 window, const QByteArray& property)
    {
        const auto it = m_known.find(window);
        if (it == m_known.end())
            return;
        const std::optional<X11ClientWindows::Client> client = m_windows.describe(window);
        if (!client)
            return;
        // Wider or narrower borders change the frame without a move by the user, so they go
        // through the same comparison as one.
        if (property == "_NET_FRAME_EXTENTS") {
            configured(window);
            return;
        }
        // The property's name is not looked at from here on: state and title are compared whatever
        // changed, and a property that affects neither posts nothing.
        if (client->hidden != it->hidden) {
            it->hidden = client->hidden;
            post(window, client->hidden ? QStringLiteral("AXWindowMiniaturized")
                                        : QStringLiteral("AXWindowDeminiaturized"));
        }
        if (client->title != it->title) {
            it->title = client->title;
            post(window, QString::fromLatin1(ax::titleChanged));
        }
    }

    X11ClientWindows& m_windows;
    std::unique_ptr<AXObserver> m_alongside;
    // Guards m_registrations alone.
    QMutex m_mutex;
    QSet<std::pair<AXElement, QString>> m_registrations;
    QHash<xcb_window_t, ObservedWindow> m_known;
    xcb_window_t m_active = 0;
};

X11WindowAccessibility::X11WindowAccessibility(X11ClientWindows& windows, std::unique_ptr<Accessibility> fallback)
    : m_windows(windows), m_fallback(std::move(fallback))
{
}

X11WindowAccessibility::~X11WindowAccessibility() = default;

// The window's id fills the low 32 bits of the element's id and the part the high 32. With the
// high half zero the element is the window itself: window 0x03A00007 has the id
// 0x0000000003A00007.
AXElement X11WindowAccessibility::windowElement(int pid, xcb_window_t window)
{
    return AXElement::node(pid, quint64(window));
}

xcb_window_t X11WindowAccessibility::windowOf(const AXElement& element)
{
    // Dropping the high half makes a close button lead to the same window as the window's own
    // element.
    return xcb_window_t(element.id() & 0xFFFFFFFFu);
}

X11WindowAccessibility::Part X11WindowAccessibility::partOf(const AXElement& element)
{
    return Part(element.id() >> 32);
}

// Chooses between this class and the fallback for each call, so an application with no client
// window is the fallback's until its first one appears.
bool X11WindowAccessibility::handles(const AXElement& element) const
{
    if (!element.isValid() || element.isSystemWide())
        return false;
    if (element.isApplication())
        return m_windows.hasClientsOf(element.pid());
    // A window element names its window: it is ours while that window is a
    // client of this process, and stays ours (answering invalid) once gone.
    const int owner = m_windows.ownerOf(windowOf(element));
    // A window now owned by another process is not ours. One with no owner is taken while the
    // process still has other windows, and client() then reports it as invalid.
    return owner ? owner == element.pid() : m_windows.hasClientsOf(element.pid());
}

// The first positive time-out wins: the element's own, then its application's, then the default
// for all, and last the built-in read time-out.
QDeadlineTimer X11WindowAccessibility::deadlineFor(const AXElement& element) const
{
    QMutexLocker lock(&m_timeoutsMutex);
    double seconds = m_timeouts.value(element, 0);
    if (seconds <= 0 && !element.isApplication())
        seconds = m_timeouts.value(AXElement::application(element.pid()), 0);
    if (seconds <= 0)
        seconds = m_defaultTimeout;
    // Adding 0.5 rounds to the nearest millisecond: 0.0026 seconds give 3.1 and so 3 ms.
    return QDeadlineTimer(seconds > 0 ? qint64(seconds * 1000 + 0.5) : qint64(X11ClientWindows::readTimeoutMs));
}

// Reads the window anew at each call. A server that did not answer in time gives cannotComplete,
// which a caller may try again; a window that could not be read for another reason gives
// invalidElement.
std::expected<X11ClientWindows::Client, AXError> X11WindowAccessibility::client(const AXElement& element) const
{
    XcbWait outcome = XcbWait::answered;
    std::optional<X11ClientWindows::Client> found = m_windows.describe(windowOf(element), deadlineFor(element), &outcome);
    if (found)
        return *found;
    return std::unexpected(outcome == XcbWait::timedOut ? AXError::cannotComplete : AXError::invalidElement);
}

bool X11WindowAccessibility::isProcessTrusted(bool prompt)
{
    // The window manager asks for no permission; the fallback's trust still
    // gates the applications it simulates.
    (void)m_fallback->isProcessTrusted(prompt);
    return true;
}

AXResult<AXValue> X11WindowAccessibility::copyAttributeValue(const AXElement& element, const QString& attribute)
{
    if (!handles(element))
        return m_fallback->copyAttributeValue(element, attribute);
    const int pid = element.pid();
    if (element.isApplication()) {
        XcbWait outcome = XcbWait::answered;
        // The list is read before the attribute is looked at, so even the role can fail with a
        // time-out. The outcome is needed because an empty list alone would not tell a time-out
        // from a process without windows.
        const QList<X11ClientWindows::Client> clients = m_windows.clientsOf(pid, deadlineFor(element), &outcome);
        if (outcome == XcbWait::timedOut)
            return axFail(AXError::cannotComplete);
        if (attribute == x11Windows) {
            QList<AXElement> list;
            for (const X11ClientWindows::Client& client : clients)
                list << windowElement(pid, client.window);
            return AXValue(list);
        }
        if (attribute == x11FocusedWindow || attribute == x11MainWindow) {
            const xcb_window_t active = m_windows.activeWindow();
            // The active window may belong to another program; it is the answer only if it is
            // among this process's windows.
            for (const X11ClientWindows::Client& client : clients) {
                if (client.window == active)
                    return AXValue(windowElement(pid, active));
            }
            // Not in front: its frontmost window on screen is its main one.
            for (const X11ClientWindows::Client& client : clients) {
                // The first match is returned, so the order in which clientsOf() lists the windows
                // decides the answer.
                if (client.viewable && !client.hidden)
                    return AXValue(windowElement(pid, client.window));
            }
            return axFail(AXError::noValue);
        }
        if (attribute == QLatin1String(ax::role))
            return AXValue(QStringLiteral("AXApplication"));
        // The application has no title of its own here: the class name of its first listed window
        // stands in for it.
        if (attribute == QLatin1String(ax::title))
            return clients.isEmpty() ? axFail(AXError::noValue) : AXResult<AXValue>(AXValue(clients.first().className));
        return axFail(AXError::attributeUnsupported);
    }
    // Read for the close button too, so a button whose window is gone answers with an error
    // instead of a role.
    const auto client = this->client(element);
    if (!client)
        return axFail(client.error());
    if (partOf(element) == Part::closeButton) {
        if (attribute == QLatin1String(ax::role))
            return AXValue(QStringLiteral("AXButton"));
        if (attribute == QLatin1String(ax::subrole))
            return AXValue(QStringLiteral("AXCloseButton"));
        return axFail(AXError::attributeUnsupported);
    }
    if (attribute == QLatin1String(ax::role))
        return AXValue(QStringLiteral("AXWindow"));
    if (attribute == QLatin1String(ax::subrole))
        return AXValue(client->subrole);
    if (attribute == QLatin1String(ax::title))
        return AXValue(client->title);
    if (attribute == QLatin1String(ax::position) || attribute == QLatin1String(ax::size)) {
        // Client frames are kept in root window coordinates, while callers are given server ones;
        // setAttributeValue() converts the other way.
        const Rect frame = m_windows.toServer(client->frame);
        if (attribute == QLatin1String(ax::position))
            return AXValue(QPointF(frame.x, frame.y));
        return AXValue(QSizeF(frame.width, frame.height));
    }
    if (attribute == QLatin1String(ax::minimized))
        return AXValue(client->hidden);
    if (attribute == x11FullScreen)
        return AXValue(client->fullScreen);
    if (attribute == x11Main)
        return AXValue(m_windows.activeWindow() == client->window);
    // The button is not a window of its own: it is the same window id with the part in the high
    // half, which windowOf() and partOf() take apart again.
    if (attribute == x11CloseButton)
        return AXValue(AXElement::node(pid, quint64(client->window) | (quint64(Part::closeButton) << 32)));
    return axFail(AXError::attributeUnsupported);
}

AXResult<QStringList> X11WindowAccessibility::attributeNames(const AXElement& element)
{
    if (!handles(element))
        return m_fallback->attributeNames(element);
    if (element.isApplication())
        return QStringList{QString::fromLatin1(ax::role), QString::fromLatin1(ax::title), x11Windows, x11FocusedWindow,
                           x11MainWindow};
    return QStringList{QString::fromLatin1(ax::role), QString::fromLatin1(ax::subrole), QString::fromLatin1(ax::title),
                       QString::fromLatin1(ax::position), QString::fromLatin1(ax::size),
                       QString::fromLatin1(ax::minimized), x11FullScreen, x11Main, x11CloseButton};
}

// An application, a close button or an attribute not named here answers false, which is a result
// and not an error.
AXResult<bool> X11WindowAccessibility::isAttributeSettable(const AXElement& element, const QString& attribute)
{
    if (!handles(element))
        return m_fallback->isAttributeSettable(element, attribute);
    if (element.isApplication() || partOf(element) != Part::window)
        return false;
    const auto client = this->client(element);
    if (!client)
        return axFail(client.error());
    // A full-screen window can be neither moved nor resized, yet it can still be minimized.
    if (attribute == QLatin1String(ax::size))
        return !client->fixedSize && !client->fullScreen;
    if (attribute == QLatin1String(ax::position))
        return !client->fullScreen;
    if (attribute == QLatin1String(ax::minimized))
        return true;
    return false;
}

AXStatus X11WindowAccessibility::setAttributeValue(const AXElement& element, const QString& attribute,
                                                   const AXValue& value)
{
    if (!handles(element))
        return m_fallback->setAttributeValue(element, attribute, value);
    if (element.isApplication() || partOf(element) != Part::window)
        return axFail(AXError::attributeUnsupported);
    const xcb_window_t window = windowOf(element);
    // Reading first refuses a window that is gone and supplies the present frame, which the
    // branches below need.
    const auto client = this->client(element);
    if (!client)
        return axFail(client.error());
    bool sent = false;
    if (attribute == QLatin1String(ax::position)) {
        const std::optional<QPointF> point = value.point();
        if (!point)
            return axFail(AXError::illegalArgument);
        // The conversion takes a whole rectangle, so the present size fills it up; only the corner
        // is sent, and the size is left as it is.
        const Rect frame = m_windows.toServer(client->frame);
        const QRect root = m_windows.toRoot(Rect{point->x(), point->y(), frame.width, frame.height});
        sent = m_windows.moveResize(window, root.topLeft(), std::nullopt);
    } else if (attribute == QLatin1String(ax::size)) {
        const std::optional<QSizeF> size = value.size();
        if (!size)
            return axFail(AXError::illegalArgument);
        if (client->fixedSize)
            return axFail(AXError::failure);
        // Here the present position fills up the rectangle, and only the converted size is sent.
        const Rect frame = m_windows.toServer(client->frame);
        const QRect root = m_windows.toRoot(Rect{frame.x, frame.y, size->width(), size->height()});
        sent = m_windows.moveResize(window, std::nullopt, root.size());
    } else if (attribute == QLatin1String(ax::minimized)) {
        const std::optional<bool> minimized = value.flag();
        if (!minimized)
            return axFail(AXError::illegalArgument);
        // A window already in the wished state is left alone. Without this, setting false on a
        // visible window would activate it.
        if (*minimized == client->hidden)
            return {};
        // Restoring uses the same request as the raise action.
        sent = *minimized ? m_windows.iconify(window) : m_windows.activate(window);
    } else {
        return axFail(AXError::attributeUnsupported);
    }
    if (!sent)
        return axFail(AXError::invalidElement);
    // An application answers once it has done it: wait until the window
    // manager has handled the request, so a read after the write sees it.
    m_windows.sync();
    return {};
}

AXResult<QStringList> X11WindowAccessibility::actionNames(const AXElement& element)
{
    if (!handles(element))
        return m_fallback->actionNames(element);
    if (element.isApplication())
        return QStringList();
    return partOf(element) == Part::closeButton ? QStringList{QString::fromLatin1(ax::press)}
                                                : QStringList{QString::fromLatin1(ax::raise)};
}

// Part and action must fit together: a close button can only be pressed and a window only raised.
// The window is not read beforehand, so a request that could not be sent is what shows an invalid
// one.
AXStatus X11WindowAccessibility::performAction(const AXElement& element, const QString& action)
{
    if (!handles(element))
        return m_fallback->performAction(element, action);
    if (element.isApplication())
        return axFail(AXError::actionUnsupported);
    const xcb_window_t window = windowOf(element);
    bool sent = false;
    if (partOf(element) == Part::closeButton && action == QLatin1String(ax::press))
        sent = m_windows.close(window);
    else if (partOf(element) == Part::window && action == QLatin1String(ax::raise))
        sent = m_windows.activate(window);
    else
        return axFail(AXError::actionUnsupported);
    if (!sent)
        return axFail(AXError::invalidElement);
    m_windows.sync();
    return {};
}

AXResult<quint32> X11WindowAccessibility::windowNumber(const AXElement& element)
{
    if (!handles(element))
        return m_fallback->windowNumber(element);
    if (element.isApplication() || partOf(element) != Part::window)
        return axFail(AXError::illegalArgument);
    // The number is the X window id, taken from the element without asking the server.
    return quint32(windowOf(element));
}

AXStatus X11WindowAccessibility::setMessagingTimeout(const AXElement& element, double seconds)
{
    // The X server answers for the windows, never the program behind them,
    // so only a server held up by another client waits that long.
    if (!std::isfinite(seconds) || seconds < 0)
        return axFail(AXError::illegalArgument);
    {
        // Any thread that reads a deadline takes the same lock, so the table and the default are
        // seen in step.
        QMutexLocker lock(&m_timeoutsMutex);
        // Zero clears a setting instead of asking for no wait: deadlineFor() then falls through to
        // the next time-out in its order.
        if (element.isSystemWide())
            m_defaultTimeout = seconds;
        else if (seconds == 0)
            m_timeouts.remove(element);
        else if (m_timeouts.size() < maxTimeouts || m_timeouts.contains(element))
            m_timeouts.insert(element, seconds);
    }
    // The fallback is told in every valid case, since it may answer for this element now or later.
    // Its result is what the caller gets.
    return m_fallback->setMessagingTimeout(element, seconds);
}

AXResult<std::unique_ptr<AXObserver>> X11WindowAccessibility::createObserver(int pid)
{
    std::unique_ptr<AXObserver> alongside;
    // A process that has windows now is observed here alone; the fallback's observer is made only
    // for one without any.
    if (!m_windows.hasClientsOf(pid)) {
        AXResult<std::unique_ptr<AXObserver>> fallback = m_fallback->createObserver(pid);
        // A program started a moment ago has no window yet; its windows are
        // the window manager's business once they come, so a process of
        // this machine is heard here from its first window on.
        if (!processRuns(pid))
            return fallback;
        // For a running process a refusal by the fallback is no error: the observer is made
        // without a companion.
        if (fallback)
            alongside = std::move(*fallback);
    }
    auto observer = std::make_unique<X11WindowObserver>(m_windows, pid, std::move(alongside));
    // The observer may have been made on another thread. Qt runs queued slots on the thread the
    // receiver lives on, so after the move the slots run on the main thread, as m_known needs.
    if (auto* app = QCoreApplication::instance(); app && observer->thread() != app->thread())
        observer->moveToThread(app->thread());
    return std::unique_ptr<AXObserver>(std::move(observer));
}

bool X11WindowAccessibility::processRuns(int pid)
{
    // Signal 0 delivers nothing and only checks that the process exists; EPERM means it does but
    // belongs to another user. Zero and negative values are shut out because kill() takes them as
    // process groups.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace morvick
