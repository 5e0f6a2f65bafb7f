#include "integrations/meetings/MeetingLink.h"

#include "platform/Workspace.h"

namespace morvick {

bool MeetingLink::open(const MeetingLink& link, Workspace& workspace)
{
    if (!link.url.isValid() || link.url.scheme().isEmpty())
        return false;
    workspace.openURLs({link.url}, QString(), OpenConfiguration{}, &workspace, [](const auto&) {});
    return true;
}

} // namespace morvick
