#pragma once

#include <QString>

namespace morvick {

// Whether this program may send script commands to another application, and
// asking the user for that consent. Blocking while a prompt shows: call it from
// a worker.
class AutomationConsent {
public:
    // The answers, as the system gives them.
    enum Status : int {
        allowed = 0,
        userCanceled = -128,         // also what callers answer while the desktop is inactive
        applicationNotRunning = -600,
        denied = -1743,              // the user (or a policy) refused
        wouldRequireConsent = -1744, // never asked, and the caller did not let us ask
    };

    virtual ~AutomationConsent() = default;

    // With `askUserIfNeeded`, a never-asked application makes the system show
    // its consent prompt and answers what the user chose.
    virtual int status(const QString& bundleIdentifier, bool askUserIfNeeded) = 0;
};

} // namespace morvick
