/*
 * Mirrors the login item's status and last failure, acting on the system only when the wanted
 * state differs from the stored one.
 */
#include "system/shell/LoginItemService.h"

namespace morvick {

LoginItemService::LoginItemService(LoginItem& item, QObject* parent)
    : Observable(parent), m_item(item), m_status(item.status())
{
}

void LoginItemService::setEnabled(bool enabled)
{
    set(m_error, std::optional<QString>());
    // An item awaiting approval is already registered: enabling does not register it again, and
    // disabling withdraws it.
    const bool registered = m_status == LoginItem::Status::Enabled || m_status == LoginItem::Status::RequiresApproval;
    Status result;
    if (enabled && !registered)
        result = m_item.registerItem();
    else if (!enabled && registered)
        result = m_item.unregisterItem();
    if (!result)
        set(m_error, std::optional<QString>(result.error().message));
    refreshStatus();
}

void LoginItemService::refreshStatus() { set(m_status, m_item.status()); }

} // namespace morvick
