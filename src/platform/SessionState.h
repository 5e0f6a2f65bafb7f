#pragma once

#include <QList>
#include <QVariantMap>
#include <optional>

namespace morvick {

// The login session as the window server reports it.
class SessionState {
public:
    static constexpr const char* screenIsLockedKey = "CGSSessionScreenIsLocked";
    static constexpr const char* onConsoleKey = "kCGSSessionOnConsoleKey";
    static constexpr const char* loginDoneKey = "kCGSessionLoginDoneKey";

    virtual ~SessionState() = default;
    // The current session dictionary; none when there is no session.
    virtual std::optional<QVariantMap> currentDictionary() const = 0;
    // For each online display whether it sleeps; none when the list cannot be read.
    virtual std::optional<QList<bool>> onlineDisplaysAsleep() const = 0;
};

} // namespace morvick
