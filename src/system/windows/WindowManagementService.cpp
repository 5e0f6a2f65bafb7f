/*
 * Turns a dock application into the accessibility elements of its standard windows and acts on
 * them. An application is first matched to its running processes, then each process is asked for
 * its windows, and the resulting elements go to the menu entries, the bulk actions or the preview
 * match. Elements carry their own process id, so an action reaches the right instance without
 * looking the application up again. Failed window actions end in fail(), which sets the one shared
 * error message; activating a process reports nothing. The menu, preview and restore-minimized
 * paths check for accessibility trust before they read windows.
 */
#include "system/windows/WindowManagementService.h"

#include "model/DockApplication.h"
#include "platform/Files.h"
#include "platform/Screens.h"
#include "platform/Workspace.h"
#include "system/windows/WindowPreviewService.h"

#include <QCoreApplication>
#include <QPointer>
#include <limits>

namespace morvick {

namespace {

const QString actionsStandardWindow = QStringLiteral("AXStandardWindow");
const QString actionsCloseButton = QStringLiteral("AXCloseButton");

} // namespace

WindowManagementService::WindowManagementService(Workspace& workspace, Accessibility& accessibility,
                                                 QObject* parent)
    : Observable(parent), m_workspace(workspace), m_accessibility(accessibility)
{
}

// The screens are borrowed, not owned, so they must stay alive while set here. An empty pointer
// function is allowed: gathering then goes to the main screen.
void WindowManagementService::setPlacement(const Screens* screens, std::function<std::optional<Point>()> pointer)
{
    m_screens = screens;
    m_pointer = std::move(pointer);
}

QString WindowManagementService::failureMessage()
{
    return QCoreApplication::translate("WindowManagementService", "The app could not perform this window action.");
}

QList<RunningApplicationInfo>
WindowManagementService::runningApplications(const DockApplication& application) const
{
    // Stays empty for a URL that is not a local file, which switches path matching off below. Both
    // paths go through Files::resolved so that they are compared in the same form.
    const QString path = application.url.isLocalFile() ? Files::resolved(application.url.toLocalFile()) : QString();
    QList<RunningApplicationInfo> instances;
    for (const RunningApplicationInfo& candidate : m_workspace.runningApplications()) {
        if (candidate.isTerminated)
            continue;
        // An empty identifier must not count as a match: otherwise an application without one
        // would claim every process that also lacks one.
        const bool sameIdentifier = application.bundleIdentifier && !application.bundleIdentifier->isEmpty()
                                    && candidate.bundleIdentifier == *application.bundleIdentifier;
        const bool samePath = !path.isEmpty() && !candidate.bundlePath.isEmpty()
                              && Files::resolved(candidate.bundlePath) == path;
        // Either match is enough, and a process that matches both ways is still added once.
        if (sameIdentifier || samePath)
            instances << candidate;
    }
    return instances;
}

std::optional<RunningApplicationInfo>
WindowManagementService::runningApplication(const DockApplication& application) const
{
    const QList<RunningApplicationInfo> instances = runningApplications(application);
    return instances.isEmpty() ? std::nullopt : std::optional(instances.first());
}

QList<AXElement> WindowManagementService::applicationWindows(const DockApplication& application)
{
    QList<AXElement> windows;
    for (const RunningApplicationInfo& instance : runningApplications(application))
        windows += standardWindows(instance.pid);
    return windows;
}

QList<AXElement> WindowManagementService::standardWindows(int pid)
{
    const AXElement root = m_accessibility.applicationElement(pid);
    (void)m_accessibility.setMessagingTimeout(root, applicationTimeout);
    QList<AXElement> windows;
    for (const AXElement& window : m_accessibility.elements(root, QString::fromLatin1(ax::windows))) {
        // Window elements get the same short time-out as their application:
        // a hung program must not hold the menu up for the default seconds.
        (void)m_accessibility.setMessagingTimeout(window, applicationTimeout);
        // A subrole that cannot be read fails this test too, so a window that does not answer in
        // time is left out of the list.
        if (m_accessibility.text(window, QString::fromLatin1(ax::subrole)) == actionsStandardWindow)
            windows << window;
    }
    return windows;
}

bool WindowManagementService::flag(const AXElement& element, const char* attribute)
{
    // An attribute that is missing or cannot be read counts as false. Callers therefore treat a
    // window with an unknown minimized state as not minimized and go straight on to raising or
    // moving it.
    return m_accessibility.flag(element, QString::fromLatin1(attribute)) == true;
}

std::optional<Rect> WindowManagementService::axWindowFrame(Accessibility& accessibility, const AXElement& element)
{
    const AXResult<AXValue> position = accessibility.copyAttributeValue(element, QString::fromLatin1(ax::position));
    const AXResult<AXValue> size = accessibility.copyAttributeValue(element, QString::fromLatin1(ax::size));
    // Both halves must be present and of the expected type; a frame with half its values made up
    // could match the wrong preview in focus(). A zero size is passed on as it is.
    if (!position || !size || !position->point() || !size->size())
        return std::nullopt;
    return Rect{position->point()->x(), position->point()->y(), size->size()->width(), size->size()->height()};
}

// Both results are dropped, so a process that cannot be activated leaves the error message alone.
void WindowManagementService::bringForward(int pid, bool)
{
    // Yielding activation is how the other desktop lets a background program
    // hand the focus over; here activating is already enough.
    (void)m_workspace.unhide(pid);
    (void)m_workspace.activate(pid);
}

// Takes the window out of the minimized state first, then activates its process, then raises the
// window among its siblings. If the first step fails it stops there, so the application is not
// brought forward without the window the user asked for.
bool WindowManagementService::restoreWindow(const AXElement& window, int pid)
{
    if (flag(window, ax::minimized)
        && !m_accessibility.setAttributeValue(window, QString::fromLatin1(ax::minimized), AXValue(false))) {
        fail();
        return false;
    }
    bringForward(pid, true);
    if (m_accessibility.performAction(window, QString::fromLatin1(ax::raise)))
        return true;
    fail();
    return false;
}

bool WindowManagementService::restoreMinimizedWindow(const DockApplication& application)
{
    // Passing false asks for the trust state without prompting; requestAccessibility() is the call
    // that passes true.
    if (!m_accessibility.isProcessTrusted(false))
        return false;
    for (const AXElement& window : applicationWindows(application)) {
        if (flag(window, ax::minimized))
            return restoreWindow(window, window.pid());
    }
    return false;
}

void WindowManagementService::minimizeAll(const QList<AXElement>& windows)
{
    bool failed = false;
    // The compound assignment does not short-circuit, so the remaining windows are still minimized
    // after one has failed. The message is set once at the end, however many failed.
    for (const AXElement& window : windows)
        failed |= !m_accessibility.setAttributeValue(window, QString::fromLatin1(ax::minimized), AXValue(true));
    if (failed)
        fail();
}

// Unlike restoreWindow(), a failure skips just that window and the loop goes on. Windows that are
// not minimized are raised as well, and each one's own process is activated, since the list may
// span several instances.
void WindowManagementService::restoreAll(const QList<AXElement>& windows)
{
    for (const AXElement& window : windows) {
        if (flag(window, ax::minimized)
            && !m_accessibility.setAttributeValue(window, QString::fromLatin1(ax::minimized), AXValue(false))) {
            fail();
            continue;
        }
        bringForward(window.pid(), true);
        if (!m_accessibility.performAction(window, QString::fromLatin1(ax::raise)))
            fail();
    }
}

// Presses the window's own close button, so the application handles it like a click and can still
// ask about unsaved work. A window without such a button counts as a failure.
void WindowManagementService::closeAll(const QList<AXElement>& windows)
{
    bool failed = false;
    for (const AXElement& window : windows) {
        const std::optional<AXElement> button = m_accessibility.element(window, actionsCloseButton);
        failed |= !button || !m_accessibility.performAction(*button, QString::fromLatin1(ax::press));
    }
    if (failed)
        fail();
}

// Steps diagonally from the area's top-left corner and starts over after five windows: indexes 0
// to 4 give offsets 24, 48, 72, 96 and 120, and index 5 gives 24 again. Screen coordinates grow
// upwards here and window-server ones downwards, so y is measured from the primary screen's top.
// With primaryTop 1080 and an area from x 0 whose maxY is 1055, index 1 lands at x 48, y 1080 -
// 1055 + 48 = 73.
Point WindowManagementService::cascadeOrigin(const Rect& visibleArea, double primaryTop, int index)
{
    const double offset = cascadeStep + cascadeStep * (index % cascadeLength);
    return Point{visibleArea.minX() + offset, primaryTop - visibleArea.maxY() + offset};
}

void WindowManagementService::bringAllWindowsHere(const QList<AXElement>& windows)
{
    if (!m_screens)
        return;
    const QList<ScreenInfo> screens = m_screens->screens();
    std::optional<ScreenInfo> target;
    // The screen under the pointer wins, then the main screen; with neither, nothing is moved.
    if (const std::optional<Point> pointer = m_pointer ? m_pointer() : std::nullopt) {
        for (const ScreenInfo& screen : screens) {
            if (Rect::fromQRectF(screen.frame).contains(*pointer)) {
                target = screen;
                break;
            }
        }
    }
    if (!target)
        target = m_screens->mainScreen();
    if (!target)
        return;
    const Rect area = Rect::fromQRectF(target->visibleFrame);
    // With y growing upwards, the rectangle's bottom(), its y plus height, is the upper edge of
    // the first screen. That edge is the zero line of the window-server coordinates.
    const double top = screens.isEmpty() ? area.maxY() : screens.first().frame.bottom();
    for (int i = 0; i < windows.size(); ++i) {
        const AXElement& window = windows[i];
        // Taken out of the minimized state before it is moved. A failure here is not reported, and
        // the move is still tried.
        if (flag(window, ax::minimized))
            (void)m_accessibility.setAttributeValue(window, QString::fromLatin1(ax::minimized), AXValue(false));
        const Point origin = cascadeOrigin(area, top, i);
        if (!m_accessibility.setAttributeValue(window, QString::fromLatin1(ax::position), QPointF(origin.x, origin.y)))
            fail();
    }
    // Gathers each process id once, so an application with ten windows is activated once, after
    // all the windows have been placed.
    QList<int> processes;
    for (const AXElement& window : windows)
        if (!processes.contains(window.pid()))
            processes << window.pid();
    for (const int pid : std::as_const(processes))
        bringForward(pid, false);
}

// Tries the closest frame, then an equal title, then settles for activating the first running
// instance. Nothing happens when the application is not running.
void WindowManagementService::focus(const WindowPreview& preview, const DockApplication& application)
{
    const std::optional<RunningApplicationInfo> instance = runningApplication(application);
    if (!instance)
        return;
    const int pid = instance->pid;
    if (!m_accessibility.isProcessTrusted(false)) {
        bringForward(pid, false);
        return;
    }
    // The preview may show a window of any instance of the application.
    const QList<AXElement> windows = applicationWindows(application);
    if (windows.isEmpty()) {
        bringForward(pid, false);
        return;
    }
    const Rect wanted = Rect::fromQRectF(preview.frame);
    // The distance is the sum of the differences in x, y, width and height. A window off by 5 in
    // x, 5 in y and 10 in width scores 20 and can match; a total of exactly 24 cannot.
    double best = std::numeric_limits<double>::infinity();
    std::optional<AXElement> closest;
    for (const AXElement& window : windows) {
        const std::optional<Rect> frame = axWindowFrame(m_accessibility, window);
        const double distance = frame ? std::abs(frame->minY() - wanted.minY()) + std::abs(frame->minX() - wanted.minX())
                                            + std::abs(frame->width - wanted.width)
                                            + std::abs(frame->height - wanted.height)
                                      : std::numeric_limits<double>::infinity();
        // The comparison is strict, so a window with an unreadable frame, at infinity, is not
        // chosen, and of two equally close windows the first listed stays.
        if (distance < best) {
            best = distance;
            closest = window;
        }
    }
    if (closest && best < previewMatchDistance) {
        (void)restoreWindow(*closest, closest->pid());
        return;
    }
    // An untitled preview skips this step, as it would otherwise pick the first window whose title
    // is empty too.
    if (!preview.title.isEmpty()) {
        for (const AXElement& window : windows) {
            if (m_accessibility.text(window, QString::fromLatin1(ax::title)) == preview.title) {
                (void)restoreWindow(window, window.pid());
                return;
            }
        }
    }
    bringForward(pid, false);
}

void WindowManagementService::requestAccessibility()
{
    // The prompt is all this desktop has; there is no settings page to open.
    (void)m_accessibility.isProcessTrusted(true);
}

// Builds the entries from the windows as they are now; the actions keep those elements and run
// later. An application that is not running, or has no standard windows, gets no section at all,
// not even a divider.
QList<DockMenuEntry> WindowManagementService::menuEntries(const DockApplication& application)
{
    if (!application.isRunning)
        return {};
    // The menu can outlive the service, so each action holds a guarded pointer and does nothing
    // once the service is gone.
    QPointer<WindowManagementService> self(this);
    if (!m_accessibility.isProcessTrusted(false)) {
        return {DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Allow Window Controls"),
                                    [self] {
                                        if (self)
                                            self->requestAccessibility();
                                    }),
                DockMenuEntry::divider()};
    }
    const QList<AXElement> windows = applicationWindows(application);
    if (windows.isEmpty())
        return {};
    QList<DockMenuEntry> list;
    // Caps the titles to read and the rows to show at 30. The bulk actions below hold the full
    // list and also reach windows past the cap.
    for (const AXElement& window : windows.mid(0, menuWindowLimit)) {
        QString title = m_accessibility.text(window, QString::fromLatin1(ax::title)).value_or(QString());
        if (title.isEmpty())
            title = application.name;
        // A minimized window called Notes reads "Notes — Minimized" in English; an untitled one
        // shows the application's name in front.
        if (flag(window, ax::minimized))
            title += QStringLiteral(" — ") + QCoreApplication::translate("DockMenu", "Minimized");
        list.append(DockMenuEntry::item(
            title,
            [self, window] {
                if (self)
                    (void)self->restoreWindow(window, window.pid());
            },
            flag(window, "AXMain")));
    }
    // Makes a menu action from a member function. Elements and pointer are captured by value,
    // because the action runs after this method has returned.
    const auto onEvery = [self, windows](void (WindowManagementService::*act)(const QList<AXElement>&)) {
        return [self, windows, act] {
            if (self)
                ((*self).*act)(windows);
        };
    };
    return {
        DockMenuEntry::submenu(QT_TRANSLATE_NOOP("DockMenu", "Windows"), list),
        DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Minimize All Windows"),
                            onEvery(&WindowManagementService::minimizeAll)),
        DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Restore All Windows"),
                            onEvery(&WindowManagementService::restoreAll)),
        DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Close All Windows"),
                            onEvery(&WindowManagementService::closeAll)),
        DockMenuEntry::item(QT_TRANSLATE_NOOP("DockMenu", "Bring All Windows Here"),
                            onEvery(&WindowManagementService::bringAllWindowsHere)),
        DockMenuEntry::divider(),
    };
}

} // namespace morvick
