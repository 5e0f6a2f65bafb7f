/*
 * Describes this program by looking up the desktop's own process ID on each call, so attaching it
 * takes effect at once. No state is kept here besides the desktop reference. Badges are filed
 * under the bundle identifier, which both badge methods look up first.
 */
#include "platform/sim/SimOwnApplication.h"

#include "platform/sim/SimDesktop.h"

namespace morvick {

SimOwnApplication::SimOwnApplication(SimDesktop& desktop)
    : m_desktop(desktop)
{
}

QString SimOwnApplication::bundleIdentifier() const
{
    const SimRunningApplication* own = m_desktop.application(m_desktop.ownProcessID());
    return own ? own->info.bundleIdentifier : QString();
}

ActivationPolicy SimOwnApplication::activationPolicy() const
{
    const SimRunningApplication* own = m_desktop.application(m_desktop.ownProcessID());
    return own ? own->info.activationPolicy : ActivationPolicy::Accessory;
}

Status SimOwnApplication::setActivationPolicy(ActivationPolicy policy)
{
    // An unattached program gets an error here, whereas the badge setter returns nothing and so
    // ignores the call silently.
    if (!m_desktop.application(m_desktop.ownProcessID()))
        return fail(QString::fromLatin1(errorDomain), 1,
            QStringLiteral("This program is not part of the simulated desktop."));
    m_desktop.setActivationPolicy(m_desktop.ownProcessID(), policy);
    return {};
}

QString SimOwnApplication::dockTileBadgeLabel() const
{
    const QString identifier = bundleIdentifier();
    return identifier.isEmpty() ? QString() : m_desktop.dockTileBadges().value(identifier);
}

void SimOwnApplication::setDockTileBadgeLabel(const QString& label)
{
    // Without an identifier there is no key to file the badge under, so the label is dropped.
    if (const QString identifier = bundleIdentifier(); !identifier.isEmpty())
        m_desktop.setDockTileBadge(identifier, label);
}

QString SimOwnApplication::bundlePath() const
{
    const SimRunningApplication* own = m_desktop.application(m_desktop.ownProcessID());
    return own ? own->info.bundlePath : QString();
}

} // namespace morvick
