#pragma once

#include <QDBusConnection>
#include <memory>

struct _GSettingsSchemaSource;

namespace morvick {

class CalendarStore;

// Whether the session bus offers the desktop's calendar server (Evolution
// Data Server) and the settings schemas its client libraries read are
// installed (`schemas`, else the session's): without them those libraries
// abort the process. Asked without loading them.
bool calendarServerAvailable(_GSettingsSchemaSource* schemas = nullptr);
// The same, asking `bus` in place of the session's.
bool calendarServerAvailable(const QDBusConnection& bus, _GSettingsSchemaSource* schemas = nullptr);

// The desktop's calendars through the calendar module, opened now; none when
// no server runs, its registry does not answer or the module cannot be opened.
std::unique_ptr<CalendarStore> connectCalendarServer();

} // namespace morvick
