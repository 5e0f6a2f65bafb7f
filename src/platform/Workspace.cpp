/*
 * Picks the running instances of one bundle identifier out of the full application list, and tells
 * which process ids a signal may go to.
 */
#include "platform/Workspace.h"

#include <QCoreApplication>

namespace morvick {

Workspace::~Workspace() = default;

QList<RunningApplicationInfo> Workspace::runningApplications(const QString& bundleIdentifier) const
{
    QList<RunningApplicationInfo> matching;
    for (const RunningApplicationInfo& application : runningApplications()) {
        // Entries already marked as terminated are left out.
        if (!application.isTerminated && application.bundleIdentifier == bundleIdentifier)
            matching.append(application);
    }
    return matching;
}

bool Workspace::mayBeSignalled(int pid)
{
    return pid > 0 && pid != QCoreApplication::applicationPid();
}

} // namespace morvick
