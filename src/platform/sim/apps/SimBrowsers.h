#pragma once

#include "foundation/Error.h"
#include "platform/ScriptHost.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

namespace morvick {

class SimDesktop;
class SimScriptWorld;

// The simulated browsers' tabs as their scripting sees them: windows of
// tabs, each with the page's media, answering the listing, select, close,
// new-tab and page-media scripts the dock sends. A browser that is not
// running lists nothing and refuses the rest, except a new tab, which
// launches it.
class SimBrowsers {
public:
    struct Tab {
        QString title;
        QString url;
        qint64 id = 0; // Safari and Arc report none
        int mediaCount = 0;
        bool playing = false;
        bool muted = false;
    };
    struct Window {
        qint64 id = 0;
        QList<Tab> tabs;
        int activeIndex = 1;
    };

    SimBrowsers(SimDesktop& desktop, SimScriptWorld& scripts);

    // Registers the browsers' responders (after the other applications').
    void install();
    // A browser's windows, front first; tests change them under the lock.
    QList<Window>& windows(const QString& bundleIdentifier) { return m_windows[bundleIdentifier]; }
    // The tab the last select brought forward ("" before any).
    QString selected(const QString& bundleIdentifier) const;

    static const QStringList& browserIdentifiers();

private:
    Result<ScriptDescriptor> answer(const QString& bundleIdentifier, const QString& source);

    SimDesktop& m_desktop;
    SimScriptWorld& m_scripts;
    mutable QMutex m_lock;
    QHash<QString, QList<Window>> m_windows;
    QHash<QString, QString> m_selected;
};

} // namespace morvick
