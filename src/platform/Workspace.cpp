#include "platform/Workspace.h"

namespace morvick {

Workspace::~Workspace() = default;

QList<RunningApplicationInfo> Workspace::runningApplications(const QString& bundleIdentifier) const
{
    QList<RunningApplicationInfo> matching;
    for (const RunningApplicationInfo& application : runningApplications()) {
        if (!application.isTerminated && application.bundleIdentifier == bundleIdentifier)
            matching.append(application);
    }
    return matching;
}

} // namespace morvick
