#pragma once

#include "foundation/Error.h"

#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace morvick {

class Workspace;

// The road of an access button shared by the calendar and reminders services:
// where access was refused the privacy page opens, where it is restricted the
// service says so, otherwise the program comes to the front and the system
// asks the user. The caller checks first that no request runs and that the
// desktop is active.
struct CalendarAccessRequest {
    enum class Route { privacySettings, restricted, ask };

    QObject* owner = nullptr;     // answers arrive while it lives
    Workspace* workspace = nullptr; // opens the privacy page
    QString privacyPage;
    QString restrictedMessage;
    std::function<void()> activateProgram;
    std::function<void(bool)> setRequesting;
    std::function<void(std::optional<QString>)> setErrorMessage;
    // Asks the store for full access.
    std::function<void(QObject* owner, std::function<void(Result<bool>)> done)> ask;
    // The user answered: the service takes the answer in, then runs `finish`
    // once it has reloaded, which ends the request.
    std::function<void(bool granted, std::function<void()> finish)> answered;

    void run(Route route) const;
};

} // namespace morvick
