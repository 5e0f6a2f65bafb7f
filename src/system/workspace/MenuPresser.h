#pragma once

#include "foundation/Error.h"
#include "platform/Accessibility.h"

#include <QSet>
#include <QString>
#include <optional>

namespace morvick {

class Clock;
class Workspace;

// Finds a named item in another application's menu bar through Accessibility,
// and presses it or reports whether it is enabled. Titles are compared
// exactly: the lists hold every language's form.
class MenuPresser {
public:
    static constexpr int maximumDepth = 7;
    static constexpr int pressBudget = 600;
    static constexpr int stateBudget = 300;
    static constexpr double searchSeconds = 0.2;
    static constexpr double pressTimeout = 1.0;
    static constexpr double stateTimeout = 0.03;
    static constexpr double stateSearchInterval = 30.0;
    static constexpr int cachedItemsPerProcess = 8;
    static constexpr int cachedProcessLimit = 16;
    static constexpr int searchTimeKeyLimit = 64;

    // Depth-first, children in order; the budget is shared by the whole search
    // and decreased in place. The first "AXMenuItem" whose title is in `titles`.
    static std::optional<AXElement> findMenuItem(Accessibility& accessibility, const Clock& clock,
                                                 const AXElement& element, const QSet<QString>& titles, int depth,
                                                 int& budget, double deadline);

    // Presses the item of an application that is already in front. `windowMenu`
    // starts the search in the Window menu (in any of its languages) when there
    // is one. Failures are messages of the application-action domain.
    static Status press(Accessibility& accessibility, const Clock& clock, int pid, const QSet<QString>& titles,
                        bool windowMenu);

    // Enabled (true), disabled (false) or unknown. Safe on any thread: a
    // process-wide cache of found items and of search times, behind one lock,
    // keeps repeated queries cheap.
    static std::optional<bool> menuItemState(Accessibility& accessibility, const Workspace& workspace,
                                             const Clock& clock, const QString& actionRawValue,
                                             const QSet<QString>& titles, const QString& bundleIdentifier);

    static void storeMenuItems(const QList<AXElement>& elements, int pid);
    static std::optional<bool> enabledState(Accessibility& accessibility, const AXElement& element);

    // For tests: what the process-wide cache holds, and emptying it.
    static QList<AXElement> cachedMenuItems(int pid);
    static int searchTimeCount();
    static void resetCaches();
};

} // namespace morvick
