#pragma once

#include "platform/Accessibility.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace morvick {

class Clock;
class DesktopActivityGate;

// One reading of the system Dock's badges.
struct DockBadgeReading {
    QHash<QString, QString> labels; // bundle path → label that counts
    QSet<QString> paths;            // bundle paths of every application item seen
    bool complete = false;          // covers the whole Dock
    bool operator==(const DockBadgeReading&) const = default;
};

// Reads badge labels from the system Dock's accessibility tree and remembers
// where its items are, so most reads touch only the labels. Used on one worker
// at a time (the badge service's).
class DockBadgeReader {
public:
    static constexpr double applicationTimeout = 0.025;
    static constexpr double listTimeout = 0.05;
    static constexpr double walkSeconds = 0.2;
    static constexpr int walkBudget = 180;
    static constexpr int walkDepth = 3;
    static constexpr int labelLength = 12;

    DockBadgeReader(Accessibility& accessibility, const Clock& clock, const DesktopActivityGate& gate);

    std::optional<DockBadgeReading> readBadges(int dockPid);

    // The bundle path of an application URL: standardized, links resolved;
    // empty unless it is a file URL with the extension "app".
    static QString bundlePath(const QUrl& url);
    // The label as shown, or none when it does not count (empty or "0").
    static std::optional<QString> countingLabel(const QString& label);

    int cachedPID() const { return m_cachedPID; }

private:
    std::optional<QString> readLabel(const AXElement& item);
    std::optional<DockBadgeReading> cachedRead();
    DockBadgeReading fullRead(int dockPid);
    void clearCache();

    Accessibility& m_ax;
    const Clock& m_clock;
    const DesktopActivityGate& m_gate;
    int m_cachedPID = 0;
    std::optional<AXElement> m_cachedList;
    QList<AXElement> m_cachedItems;
    QList<std::optional<QString>> m_cachedPaths;
};

} // namespace morvick
