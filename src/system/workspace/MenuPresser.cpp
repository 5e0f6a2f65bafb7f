/*
 * Walks an application's menu tree through Accessibility under three limits: depth, number of
 * elements and time. Pressing runs one fresh search and then acts on the item found. Asking for an
 * item's state first tries the items remembered for that process, then falls back to a search that
 * is throttled per process and action. Both kinds of memory sit in one process-wide cache whose
 * lock is held just for map access, not during Accessibility calls, so a slow application doesn't
 * block other threads at the lock.
 */
#include "system/workspace/MenuPresser.h"

#include "foundation/Clock.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QHash>
#include <mutex>

namespace morvick {

namespace {

const QString actionErrorDomain = QStringLiteral("Morvick.AppActions");

// Failures of the application-action domain; `message` is marked with
// QT_TRANSLATE_NOOP in the context "App action error".
Error menuActionError(const char* message)
{
    // Each failure carries code 1, so callers can tell them apart by message alone. The text is
    // looked up when the error is built, in the language active then.
    return Error { actionErrorDomain, 1, QCoreApplication::translate("App action error", message) };
}

// One lock guards both maps. Found items are keyed by pid; search times by pid and action joined
// with a colon, so two actions in one application are throttled separately.
struct MenuCache {
    std::mutex lock;
    QHash<int, QList<AXElement>> menuItemCache;
    QHash<QString, double> menuSearchTimes;
};

// A function-local static is built once, on first use, even when several threads arrive together.
MenuCache& cache()
{
    static MenuCache instance;
    return instance;
}

const QSet<QString>& windowMenuTitles()
{
    static const QSet<QString> titles {QStringLiteral("Window"), QStringLiteral("Janela"),
                                       QStringLiteral("Fen\u00eatre"), QStringLiteral("Ventana")};
    return titles;
}

} // namespace

// An empty result means either that nothing matched or that a limit was reached; callers can't
// tell which. Depth starts at 0, so with a maximum of 7 an element at depth 7 is still examined,
// but its children, at depth 8, are refused.
std::optional<AXElement> MenuPresser::findMenuItem(Accessibility& accessibility, const Clock& clock,
                                                   const AXElement& element, const QSet<QString>& titles, int depth,
                                                   int& budget, double deadline)
{
    // Tested before anything is read, so a refused element costs no call to the other application.
    // Once the budget or the time is spent, the remaining siblings are refused here too and the
    // recursion unwinds quickly.
    if (depth > maximumDepth || budget <= 0 || deadline <= clock.uptimeSeconds())
        return std::nullopt;
    // Every examined element costs one, including menus and other containers that can't match.
    --budget;
    const auto title = accessibility.text(element, QString::fromLatin1(ax::title));
    const auto role = accessibility.text(element, QString::fromLatin1(ax::role));
    // The role is checked as well as the title because a menu may bear the same title as an item;
    // such a menu is searched, not returned.
    if (role == QLatin1String("AXMenuItem") && title && titles.contains(*title))
        return element;
    const auto children = accessibility.copyAttributeValue(element, QString::fromLatin1(ax::children));
    if (!children)
        return std::nullopt;
    const auto list = children->elements();
    if (!list)
        return std::nullopt;
    for (const AXElement& child : *list) {
        if (auto found = findMenuItem(accessibility, clock, child, titles, depth + 1, budget, deadline))
            return found;
    }
    return std::nullopt;
}

Status MenuPresser::press(Accessibility& accessibility, const Clock& clock, int pid, const QSet<QString>& titles,
                          bool windowMenu)
{
    const AXElement application = accessibility.applicationElement(pid);
    // Set before the first read, so that an unresponsive application can't hold up the menu bar
    // request for longer than this.
    accessibility.setMessagingTimeout(application, pressTimeout);
    const auto menuBar = accessibility.element(application, QString::fromLatin1(ax::menuBar));
    if (!menuBar)
        return fail(menuActionError(QT_TRANSLATE_NOOP("App action error", "The app menu is unavailable.")));

    // Without a matching Window menu, the start stays at the menu bar and the whole tree is
    // searched.
    AXElement start = *menuBar;
    if (windowMenu) {
        for (const AXElement& menu : accessibility.elements(*menuBar, QString::fromLatin1(ax::children))) {
            if (windowMenuTitles().contains(accessibility.text(menu, QString::fromLatin1(ax::title)).value_or(QString()))) {
                start = menu;
                break;
            }
        }
    }

    int budget = pressBudget;
    // The 0.2 seconds count from here, so time spent finding the menu bar isn't deducted. The
    // clock is checked between elements; a read already under way isn't cut short.
    const auto item = findMenuItem(accessibility, clock, start, titles, 0, budget, clock.uptimeSeconds() + searchSeconds);
    if (!item)
        return fail(menuActionError(
            QT_TRANSLATE_NOOP("App action error", "This action is unavailable in the current app window.")));
    // Only a readable "disabled" stops us; an unreadable state is tried.
    const auto enabled = accessibility.copyAttributeValue(*item, QString::fromLatin1(ax::enabled));
    if (enabled && enabled->flag() == false)
        return fail(menuActionError(
            QT_TRANSLATE_NOOP("App action error", "This action is disabled in the current app window.")));
    if (!accessibility.performAction(*item, QString::fromLatin1(ax::press)))
        return fail(
            menuActionError(QT_TRANSLATE_NOOP("App action error", "The app could not perform this action.")));
    return {};
}

std::optional<bool> MenuPresser::enabledState(Accessibility& accessibility, const AXElement& element)
{
    return accessibility.flag(element, QString::fromLatin1(ax::enabled));
}

// Takes the cache lock itself, and std::mutex isn't recursive, so callers must have released it.
// The given list replaces the old one for that process.
void MenuPresser::storeMenuItems(const QList<AXElement>& elements, int pid)
{
    auto& c = cache();
    std::lock_guard guard(c.lock);
    // Emptied wholesale when a new process would pass the limit.
    if (!c.menuItemCache.contains(pid) && c.menuItemCache.size() >= cachedProcessLimit)
        c.menuItemCache.clear();
    // The end of the list is kept, where the newest find is appended: nine elements with a limit
    // of eight become mid(1), which drops the oldest.
    c.menuItemCache.insert(pid, elements.size() > cachedItemsPerProcess ? elements.mid(elements.size() - cachedItemsPerProcess)
                                                                        : elements);
}

std::optional<bool> MenuPresser::menuItemState(Accessibility& accessibility, const Workspace& workspace,
                                               const Clock& clock, const QString& actionRawValue,
                                               const QSet<QString>& titles, const QString& bundleIdentifier)
{
    if (!accessibility.isProcessTrusted(false))
        return std::nullopt;
    const auto running = workspace.runningApplications(bundleIdentifier);
    if (running.isEmpty())
        return std::nullopt;
    // With several instances running, just the first one listed is asked.
    const int pid = running.first().pid;

    QList<AXElement> cached;
    {
        auto& c = cache();
        std::lock_guard guard(c.lock);
        // Copied so that the slow title reads below run without the lock. An unknown pid gives an
        // empty list, and the loop is skipped.
        cached = c.menuItemCache.value(pid);
    }
    // Try the items found before; those that stopped answering are dropped.
    QList<AXElement> answering;
    for (const AXElement& element : cached) {
        // Titles are read afresh because an item can be renamed after it was cached. One that
        // answers with another title stays in the list but doesn't match.
        const auto title = accessibility.copyAttributeValue(element, QString::fromLatin1(ax::title));
        if (!title)
            continue;
        answering.append(element);
        if (const auto text = title->text(); text && titles.contains(*text)) {
            if (answering.size() != cached.size())
                storeMenuItems(answering, pid);
            return enabledState(accessibility, element);
        }
    }
    if (answering.size() != cached.size())
        storeMenuItems(answering, pid);

    const QString key = QString::number(pid) + QLatin1Char(':') + actionRawValue;
    const double now = clock.uptimeSeconds();
    {
        auto& c = cache();
        std::lock_guard guard(c.lock);
        const auto last = c.menuSearchTimes.constFind(key);
        // Limits how often a full menu walk can happen. After a search at uptime 100, a query at
        // 129 that the cache can't answer returns unknown, while one at 130 searches again.
        if (last != c.menuSearchTimes.constEnd() && now - *last < stateSearchInterval)
            return std::nullopt;
    }

    const AXElement application = accessibility.applicationElement(pid);
    accessibility.setMessagingTimeout(application, stateTimeout);
    const auto menuBar = accessibility.element(application, QString::fromLatin1(ax::menuBar));
    if (!menuBar)
        return std::nullopt;
    int budget = stateBudget;
    const auto item = findMenuItem(accessibility, clock, *menuBar, titles, 0, budget, clock.uptimeSeconds() + searchSeconds);
    {
        auto& c = cache();
        std::lock_guard guard(c.lock);
        if (!c.menuSearchTimes.contains(key) && c.menuSearchTimes.size() >= searchTimeKeyLimit)
            c.menuSearchTimes.clear();
        // Recorded for failed searches too; otherwise an item that doesn't exist would cause a
        // full walk on every query. A missing menu bar returns earlier and leaves no record, so
        // the next query tries again.
        c.menuSearchTimes.insert(key, now);
    }
    if (!item)
        return std::nullopt;
    accessibility.setMessagingTimeout(*item, stateTimeout);
    // The new item goes last, so trimming to the limit can't remove it.
    storeMenuItems(answering + QList<AXElement> {*item}, pid);
    return enabledState(accessibility, *item);
}

QList<AXElement> MenuPresser::cachedMenuItems(int pid)
{
    auto& c = cache();
    std::lock_guard guard(c.lock);
    return c.menuItemCache.value(pid);
}

int MenuPresser::searchTimeCount()
{
    auto& c = cache();
    std::lock_guard guard(c.lock);
    return int(c.menuSearchTimes.size());
}

void MenuPresser::resetCaches()
{
    auto& c = cache();
    std::lock_guard guard(c.lock);
    c.menuItemCache.clear();
    c.menuSearchTimes.clear();
}

} // namespace morvick
