#include "platform/linux/EdsCalendarStore.h"
#include "platform/linux/ModuleEntries.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QHash>
#include <QMutexLocker>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimeZone>

// GLib's headers name struct members "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libecal/libecal.h>

#include <atomic>
#include <type_traits>
#include <thread>
#pragma pop_macro("signals")

namespace morvick {

namespace {

constexpr guint32 connectTimeoutSeconds = 10;
const QChar identifierSeparator(0x1f); // never in a source UID

Error edsError(GError* error)
{
    Error result{QStringLiteral("Morvick.EvolutionDataServer"), error ? int(error->code) : 1,
        error && error->message ? QString::fromUtf8(error->message) : QStringLiteral("The calendar server failed.")};
    if (error)
        g_error_free(error);
    return result;
}

const char* extensionOf(CalendarEntity entity)
{
    return entity == CalendarEntity::event ? E_SOURCE_EXTENSION_CALENDAR : E_SOURCE_EXTENSION_TASK_LIST;
}

ECalClientSourceType clientTypeOf(CalendarEntity entity)
{
    return entity == CalendarEntity::event ? E_CAL_CLIENT_SOURCE_TYPE_EVENTS : E_CAL_CLIENT_SOURCE_TYPE_TASKS;
}

QString text(const gchar* value) { return value ? QString::fromUtf8(value) : QString(); }
// An attendee's or identity's address as compared: lower case, no scheme.
QString comparableAddress(const QString& address)
{
    QString plain = address.trimmed();
    if (plain.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        plain = plain.mid(7);
    return plain.toLower();
}

std::optional<QString> optionalText(const gchar* value)
{
    return value ? std::optional(QString::fromUtf8(value)) : std::nullopt;
}

// An iCalendar time as an instant: a date alone is local midnight; a floating time is local wall time.
QDateTime instantOf(ICalTime* time)
{
    if (!time || i_cal_time_is_null_time(time))
        return {};
    const QDate date(i_cal_time_get_year(time), i_cal_time_get_month(time), i_cal_time_get_day(time));
    if (i_cal_time_is_date(time))
        return QDateTime(date, QTime(0, 0));
    ICalTimezone* zone = i_cal_time_get_timezone(time);
    if (!zone && !i_cal_time_is_utc(time))
        return QDateTime(date, QTime(i_cal_time_get_hour(time), i_cal_time_get_minute(time), i_cal_time_get_second(time)));
    return QDateTime::fromSecsSinceEpoch(qint64(i_cal_time_as_timet_with_zone(time, zone)));
}

ICalTime* timeOf(const QDateTime& instant, bool date)
{
    if (date) {
        const QDate day = instant.toLocalTime().date();
        ICalTime* time = i_cal_time_new_null_time();
        i_cal_time_set_date(time, day.year(), day.month(), day.day());
        i_cal_time_set_is_date(time, TRUE);
        return time;
    }
    return i_cal_time_new_from_timet_with_zone(time_t(instant.toSecsSinceEpoch()), FALSE,
        i_cal_timezone_get_utc_timezone());
}

std::optional<QColor> colourOf(ESource* source, CalendarEntity entity)
{
    auto* selectable = E_SOURCE_SELECTABLE(e_source_get_extension(source, extensionOf(entity)));
    const gchar* colour = selectable ? e_source_selectable_get_color(selectable) : nullptr;
    if (!colour || !*colour)
        return std::nullopt;
    const QColor parsed(QString::fromUtf8(colour));
    return parsed.isValid() ? std::optional(parsed) : std::nullopt;
}

} // namespace

struct EdsCalendarStore::Impl {
    ESourceRegistry* registry = nullptr;
    mutable QMutex mutex;
    mutable QHash<QString, ECalClient*> clients; // source UID → client
    QHash<QString, ECalClientView*> views; // source UID → its live view, under mutex
    QList<gulong> registryHandlers;
    // Connecting to a calendar or task list can take the data server seconds
    // (it starts backends on demand): each is done on a thread of its own, so
    // that neither start-up nor a source added later waits for it.
    QMutex watchersMutex;
    std::vector<std::thread> watchers;
    std::atomic_bool stopping = false;
    // Cancelled as the store goes, so that no watcher keeps it waiting.
    GCancellable* stop = g_cancellable_new();
    // The thread that made the registry: the server's news of it, and of the
    // clients' connections, arrive through this thread's event loop.
    QThread* home = QThread::currentThread();
    GCallback changedCallback = nullptr;

    ~Impl()
    {
        stopping = true;
        g_cancellable_cancel(stop);
        {
            QMutexLocker lock(&watchersMutex);
            for (std::thread& watcher : watchers)
                if (watcher.joinable())
                    watcher.join();
        }
        for (ECalClientView* view : std::as_const(views))
            dropView(view);
        for (ECalClient* client : std::as_const(clients))
            g_object_unref(client);
        if (registry) {
            for (gulong handler : std::as_const(registryHandlers))
                g_signal_handler_disconnect(registry, handler);
            g_object_unref(registry);
        }
        g_object_unref(stop);
    }

    QList<ESource*> sources(CalendarEntity entity) const
    {
        QList<ESource*> result;
        GList* list = e_source_registry_list_enabled(registry, extensionOf(entity));
        for (GList* item = list; item; item = item->next)
            result.append(E_SOURCE(g_object_ref(item->data)));
        g_list_free_full(list, g_object_unref);
        return result;
    }

    static void dropView(ECalClientView* view)
    {
        e_cal_client_view_stop(view, nullptr);
        g_signal_handlers_disconnect_matched(view, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, nullptr);
        g_object_unref(view);
    }

    // What a source holds: events, tasks, or neither (an address book, a mail account).
    static std::optional<CalendarEntity> entityOf(ESource* source)
    {
        if (e_source_has_extension(source, E_SOURCE_EXTENSION_CALENDAR))
            return CalendarEntity::event;
        if (e_source_has_extension(source, E_SOURCE_EXTENSION_TASK_LIST))
            return CalendarEntity::reminder;
        return std::nullopt;
    }

    // Follows the objects of `source` through a live view, once per source.
    void watch(ESource* source, CalendarEntity entity, GCallback changedCallback, EdsCalendarStore* store)
    {
        const QString uid = text(e_source_get_uid(source));
        {
            QMutexLocker lock(&mutex);
            if (views.contains(uid))
                return;
        }
        ECalClient* connected = client(source, entity, nullptr);
        ECalClientView* view = nullptr;
        if (stopping || !connected || !e_cal_client_get_view_sync(connected, "#t", &view, stop, nullptr) || !view)
            return;
        QMutexLocker lock(&mutex);
        if (stopping || views.contains(uid) || !e_source_get_enabled(source)) {
            g_object_unref(view); // raced with another watcher, with a removal or with the end
            return;
        }
        for (const char* signal : {"objects-added", "objects-modified", "objects-removed"})
            g_signal_connect(view, signal, changedCallback, store);
        e_cal_client_view_start(view, nullptr);
        views.insert(uid, view);
    }

    // Watches the given sources on a thread of their own; takes their references.
    void watchInBackground(QList<ESource*> list, GCallback changedCallback, EdsCalendarStore* store, bool announce)
    {
        QMutexLocker lock(&watchersMutex);
        if (stopping) {
            release(list);
            return;
        }
        watchers.emplace_back([this, list = std::move(list), changedCallback, store, announce] {
            for (ESource* source : list)
                if (!stopping)
                    if (const std::optional<CalendarEntity> entity = entityOf(source))
                        watch(source, *entity, changedCallback, store);
            release(list);
            // What was read before the sources answered is read again.
            if (announce && !stopping)
                store->announce();
        });
    }

    // A removed or disabled source's view goes; its client stays until the
    // end, as a reader may still hold it.
    void unwatch(ESource* source)
    {
        const QString uid = text(e_source_get_uid(source));
        QMutexLocker lock(&mutex);
        if (ECalClientView* view = views.take(uid))
            dropView(view);
    }

    QStringList watchedSources() const
    {
        QMutexLocker lock(&mutex);
        return views.keys();
    }

    static void release(const QList<ESource*>& list)
    {
        for (ESource* source : list)
            g_object_unref(source);
    }

    // The connected client of a source, made once and kept.
    ECalClient* client(ESource* source, CalendarEntity entity, GError** error) const
    {
        const QString uid = text(e_source_get_uid(source));
        {
            QMutexLocker lock(&mutex);
            if (ECalClient* known = clients.value(uid))
                return known;
        }
        // A new client waits for its backend to report itself connected, news
        // that only the home thread's event loop brings: there the wait could
        // only run out, leaving the client as it is opened at once (offline
        // until the backend connects).
        const guint32 wait = QThread::currentThread() == home ? guint32(-1) : connectTimeoutSeconds;
        EClient* made = e_cal_client_connect_sync(source, clientTypeOf(entity), wait, stop, error);
        if (!made)
            return nullptr;
        QMutexLocker lock(&mutex);
        if (ECalClient* raced = clients.value(uid)) {
            g_object_unref(made);
            return raced;
        }
        clients.insert(uid, E_CAL_CLIENT(made));
        return E_CAL_CLIENT(made);
    }

    ESource* source(const QString& uid) const
    {
        return e_source_registry_ref_source(registry, uid.toUtf8().constData());
    }

    // The connected client of the source named `uid`, or why there is none.
    Result<ECalClient*> clientNamed(const QString& uid, CalendarEntity entity) const
    {
        ESource* named = source(uid);
        if (!named)
            return fail(QStringLiteral("Morvick.EvolutionDataServer"), 2,
                QStringLiteral("The calendar or list no longer exists."));
        GError* error = nullptr;
        ECalClient* connected = client(named, entity, &error);
        g_object_unref(named);
        if (!connected)
            return fail(edsError(error));
        return connected;
    }

    // The addresses of the user's mail identities and their aliases.
    QSet<QString> identityAddresses() const
    {
        QSet<QString> addresses;
        GList* list = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_MAIL_IDENTITY);
        for (GList* item = list; item; item = item->next) {
            auto* identity = static_cast<ESourceMailIdentity*>(
                e_source_get_extension(E_SOURCE(item->data), E_SOURCE_EXTENSION_MAIL_IDENTITY));
            if (const gchar* address = e_source_mail_identity_get_address(identity); address && *address)
                addresses.insert(comparableAddress(text(address)));
            if (GHashTable* aliases = e_source_mail_identity_get_aliases_as_hash_table(identity)) {
                GHashTableIter iter;
                gpointer key = nullptr, value = nullptr;
                g_hash_table_iter_init(&iter, aliases);
                while (g_hash_table_iter_next(&iter, &key, &value)) {
                    // Address to name; either side may hold the address.
                    for (gpointer side : {key, value})
                        if (const QString alias = text(static_cast<const gchar*>(side)); alias.contains(QLatin1Char('@')))
                            addresses.insert(comparableAddress(alias));
                }
                g_hash_table_destroy(aliases);
            }
        }
        g_list_free_full(list, g_object_unref);
        return addresses;
    }

    StoreCalendar calendarOf(ESource* source, CalendarEntity entity) const
    {
        StoreCalendar calendar;
        calendar.id = text(e_source_get_uid(source));
        calendar.title = text(e_source_get_display_name(source));
        calendar.color = colourOf(source, entity);
        ECalClient* connected = client(source, entity, nullptr);
        calendar.writable = connected && !e_client_is_readonly(E_CLIENT(connected));
        return calendar;
    }
};

std::unique_ptr<EdsCalendarStore> EdsCalendarStore::connect(QObject* parent)
{
    GError* error = nullptr;
    ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
    if (!registry) {
        if (error)
            g_error_free(error);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->registry = registry;
    return std::unique_ptr<EdsCalendarStore>(new EdsCalendarStore(std::move(impl), parent));
}

EdsCalendarStore::EdsCalendarStore(std::unique_ptr<Impl> impl, QObject* parent)
    : CalendarStore(parent)
    , d(std::move(impl))
{
    // Every change the server reports, of sources or of their objects, is one store change.
    auto* self = this;
    const auto changedCallback = G_CALLBACK(+[](gpointer, gpointer, gpointer store) {
        static_cast<EdsCalendarStore*>(store)->announce();
    });
    d->registryHandlers.append(g_signal_connect(d->registry, "source-changed", changedCallback, self));
    // A calendar or task list that comes (or comes back) gets its view; one that goes loses it.
    const auto addedCallback = G_CALLBACK(+[](ESourceRegistry*, ESource* source, gpointer store) {
        auto* eds = static_cast<EdsCalendarStore*>(store);
        if (Impl::entityOf(source))
            eds->d->watchInBackground({E_SOURCE(g_object_ref(source))}, eds->d->changedCallback, eds, false);
        eds->announce();
    });
    const auto removedCallback = G_CALLBACK(+[](ESourceRegistry*, ESource* source, gpointer store) {
        auto* eds = static_cast<EdsCalendarStore*>(store);
        eds->d->unwatch(source);
        eds->announce();
    });
    d->changedCallback = changedCallback;
    for (const char* signal : {"source-added", "source-enabled"})
        d->registryHandlers.append(g_signal_connect(d->registry, signal, addedCallback, self));
    for (const char* signal : {"source-removed", "source-disabled"})
        d->registryHandlers.append(g_signal_connect(d->registry, signal, removedCallback, self));
    QList<ESource*> all = d->sources(CalendarEntity::event) + d->sources(CalendarEntity::reminder);
    d->watchInBackground(std::move(all), changedCallback, self, true);
}

EdsCalendarStore::~EdsCalendarStore() = default;

void EdsCalendarStore::announce()
{
    QPointer<EdsCalendarStore> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self)
            emit self->changed();
    }, Qt::QueuedConnection);
}

QStringList EdsCalendarStore::watchedSources() const { return d->watchedSources(); }

QString EdsCalendarStore::itemIdentifier(const QString& sourceUID, const QString& objectUID)
{
    return sourceUID + identifierSeparator + objectUID;
}

namespace {

std::pair<QString, QString> splitIdentifier(const QString& identifier)
{
    const qsizetype at = identifier.indexOf(identifierSeparator);
    if (at < 0)
        return {};
    return {identifier.left(at), identifier.mid(at + 1)};
}

} // namespace

CalendarAuthorization EdsCalendarStore::authorization(CalendarEntity) const
{
    return CalendarAuthorization::fullAccess;
}

Result<bool> EdsCalendarStore::requestFullAccess(CalendarEntity) { return true; }

QList<StoreCalendar> EdsCalendarStore::calendars(CalendarEntity entity) const
{
    QList<StoreCalendar> result;
    const QList<ESource*> sources = d->sources(entity);
    for (ESource* source : sources)
        result.append(d->calendarOf(source, entity));
    Impl::release(sources);
    return result;
}

std::optional<QString> EdsCalendarStore::defaultCalendarID(CalendarEntity entity) const
{
    ESource* source = entity == CalendarEntity::event ? e_source_registry_ref_default_calendar(d->registry)
                                                      : e_source_registry_ref_default_task_list(d->registry);
    if (!source)
        return std::nullopt;
    const QString uid = text(e_source_get_uid(source));
    g_object_unref(source);
    return uid;
}

namespace {

struct InstanceCollection {
    StoreCalendar calendar;
    QDateTime from;
    QDateTime to;
    QList<StoreEvent>* out;
    const QSet<QString>* selfAddresses; // lower case, without "mailto:"
};

std::optional<StoreParticipation> participationOf(ICalParameterPartstat status)
{
    switch (status) {
    case I_CAL_PARTSTAT_NEEDSACTION: return StoreParticipation::pending;
    case I_CAL_PARTSTAT_ACCEPTED: return StoreParticipation::accepted;
    case I_CAL_PARTSTAT_DECLINED: return StoreParticipation::declined;
    case I_CAL_PARTSTAT_TENTATIVE: return StoreParticipation::tentative;
    default: return StoreParticipation::unknown;
    }
}

// How the first attendee that is the user answered; none when no attendee is.
std::optional<StoreParticipation> selfParticipationIn(ICalComponent* component, const QSet<QString>& selfAddresses)
{
    if (selfAddresses.isEmpty())
        return std::nullopt;
    std::optional<StoreParticipation> found;
    ICalProperty* attendee = i_cal_component_get_first_property(component, I_CAL_ATTENDEE_PROPERTY);
    while (attendee) {
        if (!found && selfAddresses.contains(comparableAddress(text(i_cal_property_get_attendee(attendee))))) {
            ICalParameter* status = i_cal_property_get_first_parameter(attendee, I_CAL_PARTSTAT_PARAMETER);
            // Without a status an attendee has not answered yet.
            found = status ? participationOf(i_cal_parameter_get_partstat(status)) : StoreParticipation::pending;
            if (status)
                g_object_unref(status);
        }
        g_object_unref(attendee);
        attendee = found ? nullptr : i_cal_component_get_next_property(component, I_CAL_ATTENDEE_PROPERTY);
    }
    return found;
}

gboolean collectInstance(ICalComponent* component, ICalTime* start, ICalTime* end, gpointer data, GCancellable*,
    GError**)
{
    auto* collection = static_cast<InstanceCollection*>(data);
    StoreEvent event;
    event.start = instantOf(start);
    event.end = instantOf(end);
    if (!event.start.isValid())
        return TRUE;
    if (!event.end.isValid())
        event.end = event.start;
    if (!(event.start < collection->to && event.end > collection->from))
        return TRUE;
    event.identifier = EdsCalendarStore::itemIdentifier(collection->calendar.id, text(i_cal_component_get_uid(component)));
    event.title = optionalText(i_cal_component_get_summary(component));
    event.allDay = i_cal_time_is_date(start);
    event.calendar = collection->calendar;
    event.notes = optionalText(i_cal_component_get_description(component));
    event.location = optionalText(i_cal_component_get_location(component));
    if (ICalProperty* url = i_cal_component_get_first_property(component, I_CAL_URL_PROPERTY)) {
        const QUrl parsed(text(i_cal_property_get_url(url)));
        if (parsed.isValid() && !parsed.isEmpty())
            event.url = parsed;
        g_object_unref(url);
    }
    event.recurring = e_cal_util_component_has_recurrences(component) || e_cal_util_component_is_instance(component);
    // A changed occurrence is stored apart and keeps the start it had in its
    // series as its name; any other occurrence is named by its start.
    if (!e_cal_util_component_has_recurrences(component) && e_cal_util_component_is_instance(component)) {
        gchar* rid = e_cal_util_component_get_recurid_as_string(component);
        event.occurrenceID = text(rid);
        g_free(rid);
    }
    event.selfParticipation = selfParticipationIn(component, *collection->selfAddresses);
    collection->out->append(event);
    return TRUE;
}

bool isSeries(ICalComponent* component)
{
    return e_cal_util_component_has_recurrences(component) && !e_cal_util_component_is_instance(component);
}

// The occurrences of a calendar's events between `from` and `to`. The server's
// search by time misses an occurrence changed while it runs (it finds it again
// only after a restart), so every series found is expanded with all of its
// changed occurrences, which the server gives by the series' UID.
void collectOccurrences(ECalClient* client, const QDateTime& from, const QDateTime& to, InstanceCollection& collection)
{
    const time_t start = time_t(from.toSecsSinceEpoch());
    const time_t end = time_t(to.toSecsSinceEpoch());
    gchar* startText = isodate_from_time_t(start);
    gchar* endText = isodate_from_time_t(end);
    const QByteArray query = QByteArray("(occur-in-time-range? (make-time \"") + startText + "\") (make-time \""
        + endText + "\"))";
    g_free(startText);
    g_free(endText);
    GSList* components = nullptr;
    if (!e_cal_client_get_object_list_sync(client, query.constData(), &components, nullptr, nullptr))
        return;
    QSet<QByteArray> series;
    for (GSList* item = components; item; item = item->next) {
        auto* component = static_cast<ICalComponent*>(item->data);
        if (!isSeries(component))
            continue;
        series.insert(QByteArray(i_cal_component_get_uid(component)));
        e_cal_client_generate_instances_for_object_sync(
            client, component, start, end, nullptr, &collectInstance, &collection);
    }
    ICalTimezone* defaultZone = e_cal_client_get_default_timezone(client);
    ICalTime* rangeStart = i_cal_time_new_from_timet_with_zone(start, FALSE, i_cal_timezone_get_utc_timezone());
    ICalTime* rangeEnd = i_cal_time_new_from_timet_with_zone(end, FALSE, i_cal_timezone_get_utc_timezone());
    for (GSList* item = components; item; item = item->next) {
        auto* component = static_cast<ICalComponent*>(item->data);
        // A changed occurrence of a series expanded above came with it.
        if (isSeries(component) || series.contains(QByteArray(i_cal_component_get_uid(component))))
            continue;
        e_cal_recur_generate_instances_sync(component, rangeStart, rangeEnd, &collectInstance, &collection,
            e_cal_client_tzlookup_cb, client, defaultZone ? defaultZone : i_cal_timezone_get_utc_timezone(), nullptr,
            nullptr);
    }
    g_object_unref(rangeStart);
    g_object_unref(rangeEnd);
    e_util_free_nullable_object_slist(components);
}

} // namespace

QList<StoreEvent> EdsCalendarStore::events(
    const QDateTime& start, const QDateTime& end, const std::optional<QSet<QString>>& calendarIDs) const
{
    QList<StoreEvent> result;
    const QSet<QString> identities = d->identityAddresses();
    const QList<ESource*> sources = d->sources(CalendarEntity::event);
    for (ESource* source : sources) {
        const QString uid = text(e_source_get_uid(source));
        if (calendarIDs && !calendarIDs->contains(uid))
            continue;
        ECalClient* client = d->client(source, CalendarEntity::event, nullptr);
        if (!client)
            continue;
        // The user is any of their mail identities, or the calendar's own account.
        QSet<QString> self = identities;
        gchar* own = nullptr;
        if (e_client_get_backend_property_sync(
                E_CLIENT(client), E_CAL_BACKEND_PROPERTY_CAL_EMAIL_ADDRESS, &own, nullptr, nullptr)
            && own && *own)
            self.insert(comparableAddress(text(own)));
        g_free(own);
        InstanceCollection collection{d->calendarOf(source, CalendarEntity::event), start, end, &result, &self};
        collectOccurrences(client, start, end, collection);
    }
    Impl::release(sources);
    return result;
}

namespace {

// Sets a text property, or removes it when the text is empty: an empty
// property is one the server refuses to parse back.
void setOptionalText(ICalComponent* component, ICalPropertyKind kind, const QString& value,
                     ICalProperty* (*make)(const gchar*))
{
    while (ICalProperty* property = i_cal_component_get_first_property(component, kind)) {
        i_cal_component_remove_property(component, property);
        g_object_unref(property);
    }
    if (!value.isEmpty())
        i_cal_component_take_property(component, make(value.toUtf8().constData()));
}

void writeEvent(ICalComponent* component, const StoreEventWrite& write)
{
    i_cal_component_set_summary(component, write.title.toUtf8().constData());
    ICalTime* start = timeOf(write.start, write.allDay);
    ICalTime* end = timeOf(write.end, write.allDay);
    i_cal_component_set_dtstart(component, start);
    i_cal_component_set_dtend(component, end);
    g_object_unref(start);
    g_object_unref(end);
    // Plain text in, plain text out: the server stores what was typed.
    setOptionalText(component, I_CAL_LOCATION_PROPERTY, write.location, &i_cal_property_new_location);
    setOptionalText(component, I_CAL_DESCRIPTION_PROPERTY, write.notes, &i_cal_property_new_description);
    while (ICalProperty* url = i_cal_component_get_first_property(component, I_CAL_URL_PROPERTY)) {
        i_cal_component_remove_property(component, url);
        g_object_unref(url);
    }
    if (write.url)
        i_cal_component_take_property(component, i_cal_property_new_url(write.url->toString().toUtf8().constData()));
}

struct OccurrenceSearch {
    QDateTime start;
    ICalComponent* found = nullptr;
};

gboolean findOccurrence(ICalComponent* component, ICalTime* start, ICalTime*, gpointer data, GCancellable*, GError**)
{
    auto* search = static_cast<OccurrenceSearch*>(data);
    if (instantOf(start) == search->start)
        search->found = i_cal_component_clone(component);
    return !search->found;
}

// The occurrence of `master` that starts at `start`, as the server expands
// the series (changed occurrences included), with the RECURRENCE-ID the
// server names it by: its original start in the series' own time zone.
ICalComponent* expandedOccurrence(ECalClient* client, ICalComponent* master, const QDateTime& start)
{
    OccurrenceSearch search{start};
    // A day either side: an all-day occurrence starts at local midnight, which
    // the server places in its own default zone.
    const time_t at = time_t(start.toSecsSinceEpoch());
    constexpr time_t margin = 2 * 24 * 3600;
    e_cal_client_generate_instances_for_object_sync(
        client, master, at - margin, at + margin, nullptr, &findOccurrence, &search);
    return search.found;
}

// The occurrence of a repeating `master` as its own component: a changed
// occurrence as stored (with its own attendees and alarms), any other made
// from the series. None when the series has no such occurrence.
ICalComponent* occurrenceComponent(ECalClient* client, ICalComponent* master, const StoreOccurrence& occurrence)
{
    if (!occurrence.occurrenceID.isEmpty()) {
        ICalComponent* stored = nullptr;
        if (e_cal_client_get_object_sync(client, i_cal_component_get_uid(master),
                occurrence.occurrenceID.toUtf8().constData(), &stored, nullptr, nullptr)
            && stored) {
            // A server may answer with the series itself when the occurrence was never changed.
            if (e_cal_util_component_is_instance(stored))
                return stored;
            g_object_unref(stored);
        }
    }
    return expandedOccurrence(client, master, occurrence.start);
}

// Whether the series `uid` has an occurrence starting at `start`: a server
// that answers a change of one occurrence as done has not always made it.
bool occurrenceReadsBackAt(ECalClient* client, const QString& uid, const QDateTime& start)
{
    ICalComponent* master = nullptr;
    if (!e_cal_client_get_object_sync(client, uid.toUtf8().constData(), nullptr, &master, nullptr, nullptr))
        return false;
    ICalComponent* found = expandedOccurrence(client, master, start);
    g_object_unref(master);
    if (found)
        g_object_unref(found);
    return found != nullptr;
}

QByteArray recurrenceIDOf(ICalComponent* occurrence)
{
    gchar* rid = e_cal_util_component_get_recurid_as_string(occurrence);
    const QByteArray result(rid ? rid : "");
    g_free(rid);
    return result;
}

// Whether the edit or removal reaches occurrences of a series rather than a whole event.
bool namesOccurrence(ICalComponent* master, const StoreOccurrence& occurrence)
{
    return !occurrence.occurrenceID.isEmpty() || e_cal_util_component_has_recurrences(master);
}

Status occurrenceGone()
{
    return fail(QStringLiteral("Morvick.EvolutionDataServer"), 3, QStringLiteral("The occurrence no longer exists."));
}

void removeProperties(ICalComponent* component, ICalPropertyKind kind)
{
    while (ICalProperty* property = i_cal_component_get_first_property(component, kind)) {
        i_cal_component_remove_property(component, property);
        g_object_unref(property);
    }
}

// What makes a component repeat: a changed occurrence stands for itself alone.
void removeRecurrence(ICalComponent* component)
{
    for (ICalPropertyKind kind :
        {I_CAL_RRULE_PROPERTY, I_CAL_RDATE_PROPERTY, I_CAL_EXRULE_PROPERTY, I_CAL_EXDATE_PROPERTY})
        removeProperties(component, kind);
}

// The series `master` from the occurrence `occurrence` on, named by that
// occurrence's RECURRENCE-ID, as a change of this and the future events is sent.
ICalComponent* seriesFrom(ICalComponent* master, ICalComponent* occurrence)
{
    ICalComponent* series = i_cal_component_clone(master);
    removeProperties(series, I_CAL_RECURRENCEID_PROPERTY);
    if (ICalProperty* rid = i_cal_component_get_first_property(occurrence, I_CAL_RECURRENCEID_PROPERTY)) {
        i_cal_component_take_property(series, i_cal_property_clone(rid));
        g_object_unref(rid);
    }
    return series;
}

void giveNewUID(ICalComponent* component)
{
    gchar* uid = e_util_generate_uid();
    i_cal_component_set_uid(component, uid);
    g_free(uid);
}

// A series cut at `split` and continued elsewhere repeats only as many more
// times as it had left: a count of its rule loses the occurrences before the cut.
void keepRemainingCount(ICalComponent* series, const QDateTime& split)
{
    ICalProperty* property = i_cal_component_get_first_property(series, I_CAL_RRULE_PROPERTY);
    if (!property)
        return;
    ICalRecurrence* rule = i_cal_property_get_rrule(property);
    ICalTime* start = i_cal_component_get_dtstart(series);
    const gint count = rule ? i_cal_recurrence_get_count(rule) : 0;
    if (count > 0 && start) {
        int before = 0;
        ICalRecurIterator* iterator = i_cal_recur_iterator_new(rule, start);
        while (iterator && before < count) {
            ICalTime* next = i_cal_recur_iterator_next(iterator);
            const bool earlier = next && !i_cal_time_is_null_time(next) && instantOf(next) < split;
            if (next)
                g_object_unref(next);
            if (!earlier)
                break;
            ++before;
        }
        if (iterator)
            g_object_unref(iterator);
        i_cal_recurrence_set_count(rule, std::max(1, count - before));
        i_cal_property_set_rrule(property, rule);
    }
    if (start)
        g_object_unref(start);
    if (rule)
        g_object_unref(rule);
    g_object_unref(property);
}

// What an edited occurrence becomes in another calendar: a copy of its event
// with every property kept (attendees, alarms, recurrence...), the edited
// fields written over. One occurrence leaves its series as an event of its
// own; the future events of a series become a series of their own; an event
// that does not repeat keeps its UID, which invitations are matched by.
// None when the occurrence no longer exists.
ICalComponent* movedCopy(ECalClient* client, ICalComponent* master, const StoreOccurrence& occurrence,
    const StoreEventWrite& write, CalendarSpan span)
{
    ICalComponent* copy = nullptr;
    if (!e_cal_util_component_has_recurrences(master)) {
        copy = i_cal_component_clone(master);
    } else if (span == CalendarSpan::futureEvents) {
        copy = i_cal_component_clone(master);
        removeProperties(copy, I_CAL_RECURRENCEID_PROPERTY);
        keepRemainingCount(copy, occurrence.start);
        giveNewUID(copy);
    } else {
        copy = occurrenceComponent(client, master, occurrence);
        if (!copy)
            return nullptr;
        removeRecurrence(copy);
        removeProperties(copy, I_CAL_RECURRENCEID_PROPERTY);
        giveNewUID(copy);
    }
    writeEvent(copy, write);
    return copy;
}

} // namespace

// An occurrence saved into another calendar: the copy is made there first and
// the original removed only once the copy exists, so a failure on either side
// leaves the event where it was.
Status EdsCalendarStore::moveEvent(const StoreOccurrence& occurrence, const StoreEventWrite& write, CalendarSpan span)
{
    const auto [sourceUID, uid] = splitIdentifier(occurrence.identifier);
    const Result<ECalClient*> origin = d->clientNamed(sourceUID, CalendarEntity::event);
    if (!origin)
        return fail(origin.error());
    const Result<ECalClient*> target = d->clientNamed(write.calendarID, CalendarEntity::event);
    if (!target)
        return fail(target.error());
    GError* error = nullptr;
    ICalComponent* master = nullptr;
    if (!e_cal_client_get_object_sync(*origin, uid.toUtf8().constData(), nullptr, &master, nullptr, &error))
        return fail(edsError(error));
    ICalComponent* copy = movedCopy(*origin, master, occurrence, write, span);
    g_object_unref(master);
    if (!copy)
        return occurrenceGone();
    gchar* made = nullptr;
    const gboolean created
        = e_cal_client_create_object_sync(*target, copy, E_CAL_OPERATION_FLAG_NONE, &made, nullptr, &error);
    g_object_unref(copy);
    if (!created)
        return fail(edsError(error));
    const QString madeUID = text(made);
    g_free(made);
    Status removed = removeEvent(occurrence, span);
    if (!removed) {
        // The original stays: its copy goes again rather than the event being there twice.
        e_cal_client_remove_object_sync(*target, madeUID.toUtf8().constData(), nullptr, E_CAL_OBJ_MOD_ALL,
            E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr);
        return removed;
    }
    return {};
}

Status EdsCalendarStore::saveEvent(
    const std::optional<StoreOccurrence>& occurrence, const StoreEventWrite& write, CalendarSpan span)
{
    const Result<ECalClient*> target = d->clientNamed(write.calendarID, CalendarEntity::event);
    if (!target)
        return fail(target.error());
    ECalClient* client = *target;
    GError* error = nullptr;

    if (occurrence) {
        const auto [sourceUID, uid] = splitIdentifier(occurrence->identifier);
        // Another calendar: the occurrence moves there.
        if (sourceUID != write.calendarID)
            return moveEvent(*occurrence, write, span);
        ICalComponent* master = nullptr;
        if (!e_cal_client_get_object_sync(client, uid.toUtf8().constData(), nullptr, &master, nullptr, &error))
            return fail(edsError(error));
        ICalComponent* edited = master;
        ECalObjModType mod = E_CAL_OBJ_MOD_ALL;
        if (namesOccurrence(master, *occurrence)) {
            ICalComponent* found = occurrenceComponent(client, master, *occurrence);
            if (!found) {
                g_object_unref(master);
                return occurrenceGone();
            }
            if (span == CalendarSpan::futureEvents) {
                edited = seriesFrom(master, found);
                g_object_unref(found);
                mod = E_CAL_OBJ_MOD_THIS_AND_FUTURE;
            } else {
                // A changed occurrence carries no rules: with its series' rules it would be a series itself.
                edited = found;
                removeRecurrence(edited);
                mod = E_CAL_OBJ_MOD_THIS;
            }
            g_object_unref(master);
        }
        writeEvent(edited, write);
        const gboolean ok
            = e_cal_client_modify_object_sync(client, edited, mod, E_CAL_OPERATION_FLAG_NONE, nullptr, &error);
        g_object_unref(edited);
        if (!ok)
            return fail(edsError(error));
        announce();
        if (mod == E_CAL_OBJ_MOD_THIS && !occurrenceReadsBackAt(client, uid, write.start))
            return fail(QStringLiteral("Morvick.EvolutionDataServer"), 4,
                QCoreApplication::translate("Calendar", "The calendar server did not take the change.", "Calendar"));
        return {};
    }
    ICalComponent* component = i_cal_component_new_vevent();
    writeEvent(component, write);
    gchar* made = nullptr;
    const gboolean ok
        = e_cal_client_create_object_sync(client, component, E_CAL_OPERATION_FLAG_NONE, &made, nullptr, &error);
    g_free(made);
    g_object_unref(component);
    if (!ok)
        return fail(edsError(error));
    announce();
    return {};
}

Status EdsCalendarStore::removeEvent(const StoreOccurrence& occurrence, CalendarSpan span)
{
    const auto [sourceUID, uid] = splitIdentifier(occurrence.identifier);
    const Result<ECalClient*> target = d->clientNamed(sourceUID, CalendarEntity::event);
    if (!target)
        return fail(target.error());
    ECalClient* client = *target;
    GError* error = nullptr;
    ICalComponent* master = nullptr;
    if (!e_cal_client_get_object_sync(client, uid.toUtf8().constData(), nullptr, &master, nullptr, &error))
        return fail(edsError(error));
    const bool repeats = namesOccurrence(master, occurrence);
    // The server takes the removal of an occurrence the series does not have
    // as done: that must not pass for a removed event.
    QByteArray rid;
    if (repeats) {
        ICalComponent* existing = occurrenceComponent(client, master, occurrence);
        if (existing) {
            rid = recurrenceIDOf(existing);
            g_object_unref(existing);
        }
    }
    g_object_unref(master);
    if (repeats && rid.isEmpty())
        return occurrenceGone();
    const ECalObjModType mod = !repeats ? E_CAL_OBJ_MOD_ALL
        : span == CalendarSpan::futureEvents ? E_CAL_OBJ_MOD_THIS_AND_FUTURE
                                             : E_CAL_OBJ_MOD_THIS;
    if (!e_cal_client_remove_object_sync(client, uid.toUtf8().constData(), repeats ? rid.constData() : nullptr, mod,
            E_CAL_OPERATION_FLAG_NONE, nullptr, &error))
        return fail(edsError(error));
    announce();
    return {};
}

QList<StoreReminder> EdsCalendarStore::incompleteReminders() const
{
    QList<StoreReminder> result;
    const QList<ESource*> sources = d->sources(CalendarEntity::reminder);
    for (ESource* source : sources) {
        ECalClient* client = d->client(source, CalendarEntity::reminder, nullptr);
        GSList* components = nullptr;
        if (!client
            || !e_cal_client_get_object_list_as_comps_sync(client, "(not (is-completed?))", &components, nullptr, nullptr))
            continue;
        const StoreCalendar list = d->calendarOf(source, CalendarEntity::reminder);
        for (GSList* item = components; item; item = item->next) {
            ECalComponent* component = E_CAL_COMPONENT(item->data);
            StoreReminder reminder;
            reminder.id = itemIdentifier(list.id, text(e_cal_component_get_uid(component)));
            if (ECalComponentText* summary = e_cal_component_get_summary(component)) {
                reminder.title = optionalText(e_cal_component_text_get_value(summary));
                e_cal_component_text_free(summary);
            }
            if (ECalComponentDateTime* due = e_cal_component_get_due(component)) {
                ICalTime* value = e_cal_component_datetime_get_value(due);
                const QDateTime when = instantOf(value);
                if (when.isValid()) {
                    reminder.due = when;
                    reminder.dueIsDay = i_cal_time_is_date(value);
                }
                e_cal_component_datetime_free(due);
            }
            if (ICalTime* created = e_cal_component_get_created(component)) {
                const QDateTime when = instantOf(created);
                if (when.isValid())
                    reminder.created = when;
                g_object_unref(created);
            }
            reminder.list = list;
            result.append(reminder);
        }
        e_util_free_nullable_object_slist(components);
    }
    Impl::release(sources);
    return result;
}

Status EdsCalendarStore::createReminder(const QString& title, const QString& listID)
{
    const Result<ECalClient*> target = d->clientNamed(listID, CalendarEntity::reminder);
    if (!target)
        return fail(target.error());
    ECalClient* client = *target;
    GError* error = nullptr;
    ICalComponent* task = i_cal_component_new_vtodo();
    i_cal_component_set_summary(task, title.toUtf8().constData());
    ICalTime* now = i_cal_time_new_current_with_zone(i_cal_timezone_get_utc_timezone());
    i_cal_component_take_property(task, i_cal_property_new_created(now));
    g_object_unref(now);
    gchar* made = nullptr;
    const gboolean ok = e_cal_client_create_object_sync(client, task, E_CAL_OPERATION_FLAG_NONE, &made, nullptr, &error);
    g_free(made);
    g_object_unref(task);
    if (!ok)
        return fail(edsError(error));
    announce();
    return {};
}

bool EdsCalendarStore::hasReminder(const QString& id) const
{
    const auto [sourceUID, uid] = splitIdentifier(id);
    if (sourceUID.isEmpty())
        return false;
    ESource* source = d->source(sourceUID);
    if (!source)
        return false;
    // Only a task list holds reminders: an event's identifier names none.
    const bool taskList = e_source_has_extension(source, E_SOURCE_EXTENSION_TASK_LIST);
    ECalClient* client = taskList ? d->client(source, CalendarEntity::reminder, nullptr) : nullptr;
    g_object_unref(source);
    ICalComponent* component = nullptr;
    if (!client || !e_cal_client_get_object_sync(client, uid.toUtf8().constData(), nullptr, &component, nullptr, nullptr))
        return false;
    const bool task = i_cal_component_isa(component) == I_CAL_VTODO_COMPONENT;
    g_object_unref(component);
    return task;
}

Status EdsCalendarStore::setReminderCompleted(const QString& id, bool completed)
{
    const auto [sourceUID, uid] = splitIdentifier(id);
    const Result<ECalClient*> target = d->clientNamed(sourceUID, CalendarEntity::reminder);
    if (!target)
        return fail(target.error());
    ECalClient* client = *target;
    GError* error = nullptr;
    ICalComponent* icomp = nullptr;
    if (!e_cal_client_get_object_sync(client, uid.toUtf8().constData(), nullptr, &icomp, nullptr, &error))
        return fail(edsError(error));
    ECalComponent* component = e_cal_component_new_from_icalcomponent(icomp);
    if (!component)
        return fail(QStringLiteral("Morvick.EvolutionDataServer"), 3, QStringLiteral("The task cannot be read."));
    if (completed) {
        ICalTime* now = i_cal_time_new_current_with_zone(i_cal_timezone_get_utc_timezone());
        e_cal_component_set_status(component, I_CAL_STATUS_COMPLETED);
        e_cal_component_set_percent_complete(component, 100);
        e_cal_component_set_completed(component, now);
        g_object_unref(now);
    } else {
        e_cal_component_set_status(component, I_CAL_STATUS_NEEDSACTION);
        e_cal_component_set_percent_complete(component, 0);
        e_cal_component_set_completed(component, nullptr);
    }
    const gboolean ok = e_cal_client_modify_object_sync(client, e_cal_component_get_icalcomponent(component),
        E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE, nullptr, &error);
    g_object_unref(component);
    if (!ok)
        return fail(edsError(error));
    announce();
    return {};
}

} // namespace morvick

extern "C" Q_DECL_EXPORT morvick::CalendarStore* morvick_connect_calendar_store()
{
    static_assert(std::is_same_v<decltype(morvick_connect_calendar_store), morvick::modules::ConnectCalendarStore>);
    return morvick::EdsCalendarStore::connect().release();
}
