#pragma once

#include "foundation/Observable.h"

namespace morvick {

// Reminders for the reminders widget. Nothing yet: reading and completing
// reminders comes with the calendar issue.
class RemindersService : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;
};

} // namespace morvick
