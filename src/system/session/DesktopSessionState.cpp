#include "system/session/DesktopSessionState.h"

#include "platform/SessionState.h"

#include <QMetaType>
#include <algorithm>

namespace morvick {

namespace {

// Only a real Boolean counts; a number or text in these keys is not trusted.
bool boolEntry(const QVariantMap& dictionary, const char* key)
{
    const QVariant value = dictionary.value(QString::fromLatin1(key));
    return value.metaType().id() == QMetaType::Bool && value.toBool();
}

} // namespace

DesktopSessionState DesktopSessionState::current(const SessionState& session)
{
    DesktopSessionState state;
    const std::optional<QVariantMap> dictionary = session.currentDictionary();
    state.locked = dictionary && boolEntry(*dictionary, SessionState::screenIsLockedKey);
    state.sessionActive = dictionary && boolEntry(*dictionary, SessionState::onConsoleKey)
        && boolEntry(*dictionary, SessionState::loginDoneKey);

    const std::optional<QList<bool>> asleep = session.onlineDisplaysAsleep();
    // No readable display, or none at all, means nobody sees anything.
    state.displaysSleeping = !asleep || asleep->isEmpty()
        || std::all_of(asleep->begin(), asleep->end(), [](bool sleeping) { return sleeping; });
    state.systemSleeping = false;
    state.screenSaver = false;
    return state;
}

} // namespace morvick
