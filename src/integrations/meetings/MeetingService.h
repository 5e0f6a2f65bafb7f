#pragma once

#include "foundation/Observable.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace morvick {

// Live calls of meeting applications. For now it keeps which applications it
// follows; the audio listeners come with the meetings issue.
class MeetingService : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    static const QStringList& supportedApplications()
    {
        static const QStringList ids = {QStringLiteral("us.zoom.xos"), QStringLiteral("com.microsoft.teams2"),
                                        QStringLiteral("com.microsoft.teams")};
        return ids;
    }

    // Keeps the supported ones; an unchanged set does nothing.
    void setMonitoredApplications(const QSet<QString>& bundleIdentifiers)
    {
        QSet<QString> kept;
        for (const QString& id : bundleIdentifiers)
            if (supportedApplications().contains(id))
                kept.insert(id);
        set(m_monitored, kept);
    }
    const QSet<QString>& monitored() const { return m_monitored; }

private:
    QSet<QString> m_monitored;
};

} // namespace morvick
