/*
 * Checks that the calendar server's settings and bus service are there before the calendar
 * module's entry is looked up and called. The order matters, as the checks keep the process from
 * reaching code that would abort it.
 */
#include "platform/linux/CalendarServer.h"

#include "platform/CalendarStore.h"
#include "platform/PlatformModule.h"
#include "platform/linux/ModuleEntries.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>

// GLib's headers name struct members "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace morvick {

bool calendarServerAvailable(GSettingsSchemaSource* schemas)
{
    return calendarServerAvailable(QDBusConnection::sessionBus(), schemas);
}

bool calendarServerAvailable(const QDBusConnection& connection, GSettingsSchemaSource* schemas)
{
    // The registry and the calendar client open these settings and abort
    // when one is missing (XDG_DATA_DIRS without the system's data folder).
    GSettingsSchemaSource* source = schemas ? schemas : g_settings_schema_source_get_default();
    // TRUE searches the parent sources too. With no source at all the lookup is skipped and the
    // answer is false.
    for (const char* id : {"org.gnome.evolution-data-server", "org.gnome.evolution-data-server.calendar"}) {
        GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, id, TRUE) : nullptr;
        if (!schema)
            return false;
        // The lookup hands over a reference, and only the schema's presence matters here.
        g_settings_schema_unref(schema);
    }
    QDBusConnectionInterface* bus = connection.interface();
    if (!bus)
        return false;
    const QString name = QStringLiteral("org.gnome.evolution.dataserver.Sources5");
    if (bus->isServiceRegistered(name))
        return true;
    // A service that is not running still counts if the bus can start it on demand; a failed call
    // counts as unavailable.
    const QDBusReply<QStringList> activatable = bus->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(name);
}

std::unique_ptr<CalendarStore> connectCalendarServer()
{
    if (!calendarServerAvailable())
        return nullptr;
    // Without an entry the result is null, as when the server is unavailable; otherwise the caller
    // owns the store.
    auto* connect = PlatformModule::entry<modules::ConnectCalendarStore>(
        QString::fromLatin1(modules::calendar), modules::connectCalendarStore);
    return std::unique_ptr<CalendarStore>(connect ? connect() : nullptr);
}

} // namespace morvick
