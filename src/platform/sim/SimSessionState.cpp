/*
 * Answers session queries from the desktop's current settings, read afresh at each call. No value
 * means that the query itself failed, which callers can tell from an empty list of displays.
 */
#include "platform/sim/SimSessionState.h"

#include "platform/sim/SimDesktop.h"

namespace morvick {

std::optional<QVariantMap> SimSessionState::currentDictionary() const
{
    const SimSession& session = m_desktop.session();
    if (!session.hasSession || m_desktop.faults().take(QStringLiteral("session.copyDictionary")))
        return std::nullopt;
    QVariantMap dictionary;
    dictionary.insert(QString::fromLatin1(onConsoleKey), session.onConsole);
    dictionary.insert(QString::fromLatin1(loginDoneKey), session.loginDone);
    // The window server only lists the lock while it is in force.
    if (session.screenLocked)
        dictionary.insert(QString::fromLatin1(screenIsLockedKey), true);
    return dictionary;
}

std::optional<QList<bool>> SimSessionState::onlineDisplaysAsleep() const
{
    const SimSession& session = m_desktop.session();
    if (session.displayListFails || m_desktop.faults().take(QStringLiteral("session.onlineDisplays")))
        return std::nullopt;
    // Gives every screen the same state: two screens with displays sleeping yield {true, true}.
    return QList<bool>(m_desktop.screens().size(), session.displaysSleeping);
}

} // namespace morvick
