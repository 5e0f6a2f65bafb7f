/*
 * Exercises the calendar store against the real evolution-data-server, run on a private D-Bus
 * session bus with its files in a temporary home. A test starts the bus, seeds calendar or
 * identity files if it needs them, and only then connects a store, so that the server finds the
 * files on start-up. Tests change data through the store, or through the server's own D-Bus
 * interfaces when they play another application, and read it back as events and reminders. Most
 * listings are flattened to sorted text, so that one comparison covers titles, times and markers
 * together. Where the bus or the server is not installed, the tests are skipped.
 */
#include "platform/linux/EdsCalendarStore.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QRegularExpression>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>

namespace morvick {
namespace {

// A private session bus whose activatable services include the data server's
// own registry and calendar factory, with every file of theirs in a
// temporary home.
class EdsSessionBus {
public:
    // Prepares the environment first and launches the daemon second: a child process takes its
    // environment at launch, and the services the daemon activates get theirs through it. False
    // means the bus cannot be used, and callers skip their test.
    bool start()
    {
        if (!m_home.isValid() || QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()
            || !QFile::exists(QStringLiteral("/usr/libexec/evolution-source-registry"))
            || !QFile::exists(QStringLiteral("/usr/libexec/evolution-calendar-factory")))
            return false;
        // Each folder is named after its variable, which is what lets folder() find it again by
        // that name.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString folder = m_home.filePath(QString::fromLatin1(name));
            QDir().mkpath(folder);
            qputenv(name, folder.toUtf8());
        }
        // The memory backend keeps settings inside the process, so the user's stored desktop
        // settings are neither read nor changed.
        qputenv("GSETTINGS_BACKEND", "memory");
        // Without forking, the daemon stays the direct child of m_bus, so terminate() in the
        // destructor reaches it. The address goes to descriptor 1, standard output, which is the
        // channel read below.
        m_bus.start(QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        // A started process is not yet a usable bus. The printed address is the sign that there is
        // something to connect to, hence the second wait.
        if (!m_bus.waitForStarted(60000) || !m_bus.waitForReadyRead(60000))
            return false;
        // The line ends in a newline, which would otherwise become part of the address.
        const QByteArray address = m_bus.readLine().trimmed();
        if (address.isEmpty())
            return false;
        // EdsCalendarStore::connect() takes no bus argument, so the environment has to lead it to
        // this one. It must be set before a test connects its store.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        m_connection = QDBusConnection::connectToBus(QString::fromUtf8(address), connectionName());
        return m_connection.isConnected();
    }
    // A connection of the test's own to this bus. Qt's session bus connection
    // is made once per process and would still name the bus of whichever test
    // used it first, long gone once that test ended.
    QDBusConnection connection() const { return m_connection; }
    // A folder of the temporary home by its variable's name ("XDG_DATA_HOME").
    QString folder(const char* name) const { return m_home.filePath(QString::fromLatin1(name)); }
    // Takes things down in reverse: the connection first, then the daemon behind it. Tests declare
    // the bus before their store, so the store is destroyed while the bus still runs.
    ~EdsSessionBus()
    {
        // QtDBus closes a named connection only once no QDBusConnection object refers to it, so
        // the member lets go of it before the disconnect below.
        m_connection = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(connectionName());
        m_bus.terminate();
        m_bus.waitForFinished(5000);
    }

private:
    // Qt keeps connections in a process-wide table by name. The path of the temporary home differs
    // for each bus alive, so a new bus does not pick up an earlier one's connection.
    QString connectionName() const { return QStringLiteral("morvick-eds-test-") + m_home.path(); }

    // Declared first and therefore destroyed last: a daemon that outlives the five-second wait is
    // killed by QProcess's destructor before its home is deleted.
    QTemporaryDir m_home;
    QProcess m_bus;
    // QDBusConnection has no default constructor; an empty name gives an unconnected object until
    // start() replaces it.
    QDBusConnection m_connection{QString()};
};

// Takes one event through creation, edit, emptying and removal, then one task through creation and
// completion. The steps build on each other, so a failed save stops the test with ASSERT instead
// of letting later checks run on wrong data.
TEST(EdsCalendarStore, ReadsAndWritesTheServersCalendarsAndTasks)
{
    EdsSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "dbus-daemon or evolution-data-server is not installed";
    ASSERT_TRUE(EdsCalendarStore::isAvailable(bus.connection()));
    std::unique_ptr<EdsCalendarStore> store = EdsCalendarStore::connect();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->authorization(CalendarEntity::event), CalendarAuthorization::fullAccess);

    const QList<StoreCalendar> calendars = store->calendars(CalendarEntity::event);
    ASSERT_FALSE(calendars.isEmpty());
    const std::optional<QString> calendarID = store->defaultCalendarID(CalendarEntity::event);
    ASSERT_TRUE(calendarID);
    // The default calendar must be among those listed, and writable, because the writes below go
    // into it.
    const auto personal = std::find_if(calendars.begin(), calendars.end(),
        [&](const StoreCalendar& calendar) { return calendar.id == *calendarID; });
    ASSERT_NE(personal, calendars.end());
    EXPECT_TRUE(personal->writable) << personal->title.toStdString();

    // A spy counts only what is emitted after it is attached, so it has to exist before the save.
    QSignalSpy changed(store.get(), &CalendarStore::changed);
    const QDateTime start = QDateTime(QDate(2026, 6, 3), QTime(10, 0));
    StoreEventWrite write;
    write.calendarID = *calendarID;
    write.title = QStringLiteral("<b>Review</b> & plan");
    write.start = start;
    write.end = start.addSecs(3600);
    write.location = QStringLiteral("Room 4");
    write.notes = QStringLiteral("https://zoom.us/j/42");
    write.url = QUrl(QStringLiteral("https://example.com/agenda"));
    // No occurrence is given, which makes this a new event; the later saves pass one and edit it.
    ASSERT_TRUE(store->saveEvent(std::nullopt, write, CalendarSpan::thisEvent));
    EXPECT_TRUE(test::waitUntil([&] { return changed.count() > 0; }, 60000)) << "the server's view reports the new event";

    QList<StoreEvent> events = store->events(start.addDays(-1), start.addDays(1), std::nullopt);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].title, "<b>Review</b> & plan") << "event text is kept as plain text";
    EXPECT_EQ(events[0].start, start);
    EXPECT_EQ(events[0].end, start.addSecs(3600));
    EXPECT_EQ(events[0].location, "Room 4");
    EXPECT_EQ(events[0].url, QUrl(QStringLiteral("https://example.com/agenda")));
    EXPECT_FALSE(events[0].recurring);
    // A missing filter above found the event in this same window. An empty set is a different
    // request: it selects no calendar and so yields nothing.
    EXPECT_TRUE(store->events(start.addDays(-1), start.addDays(1), QSet<QString>{}).isEmpty());

    write.title = QStringLiteral("Review moved");
    // The hour-long event moves by half an hour, from 10:00-11:00 to 10:30-11:30 local time.
    write.start = start.addSecs(1800);
    write.end = start.addSecs(5400);
    // An occurrence is named by its identifier together with its start. That is why the events are
    // read again after a save: the next call must pass 10:30, not the old 10:00.
    ASSERT_TRUE(store->saveEvent(StoreOccurrence{events[0].identifier, events[0].start}, write, CalendarSpan::thisEvent));
    events = store->events(start.addDays(-1), start.addDays(1), std::nullopt);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].title, "Review moved");
    EXPECT_EQ(events[0].start, start.addSecs(1800));

    // Notes and place emptied: the event keeps neither, not even empty.
    write.notes.clear();
    write.location.clear();
    ASSERT_TRUE(store->saveEvent(StoreOccurrence{events[0].identifier, events[0].start}, write, CalendarSpan::thisEvent));
    events = store->events(start.addDays(-1), start.addDays(1), std::nullopt);
    ASSERT_EQ(events.size(), 1);
    // The streamed text is evaluated only if the expectation fails, which is when notes holds a
    // value, so the dereference does not touch an empty optional.
    EXPECT_FALSE(events[0].notes) << events[0].notes->toStdString();
    EXPECT_FALSE(events[0].location);

    ASSERT_TRUE(store->removeEvent({events[0].identifier, events[0].start}, CalendarSpan::thisEvent));
    EXPECT_TRUE(store->events(start.addDays(-1), start.addDays(1), std::nullopt).isEmpty());

    // Tasks are the reminders.
    const std::optional<QString> listID = store->defaultCalendarID(CalendarEntity::reminder);
    ASSERT_TRUE(listID);
    ASSERT_TRUE(store->createReminder(QStringLiteral("Buy milk"), *listID));
    QList<StoreReminder> reminders = store->incompleteReminders();
    ASSERT_EQ(reminders.size(), 1);
    EXPECT_EQ(reminders[0].title, "Buy milk");
    EXPECT_TRUE(store->hasReminder(reminders[0].id));
    // The identifier is put together by the store's own helper, so it has the usual form and
    // differs only in naming an item that does not exist.
    EXPECT_FALSE(store->hasReminder(EdsCalendarStore::itemIdentifier(*calendarID, QStringLiteral("nothing"))));
    ASSERT_TRUE(store->setReminderCompleted(reminders[0].id, true));
    EXPECT_TRUE(store->incompleteReminders().isEmpty());
}

// Creates missing parent folders, since the temporary home starts with only its three top folders.
// A failed open or a short write gives false. The file is closed on return, so a server started
// afterwards can read it whole.
bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Builds one event on 3 June 2026, 08:00-09:00 UTC, organised by somebody other than the user.
// `attendees` is pasted in directly before END:VEVENT, so it must be empty or consist of whole
// lines that each end in CRLF.
QByteArray invitation(const char* uid, const char* title, const char* attendees)
{
    // Starting from a QByteArray makes every plus a concatenation; two plain character pointers
    // could not be added.
    return QByteArray("BEGIN:VEVENT\r\nUID:") + uid + "\r\nDTSTAMP:20260601T000000Z\r\n"
        + "DTSTART:20260603T080000Z\r\nDTEND:20260603T090000Z\r\nSUMMARY:" + title + "\r\n"
        + "ORGANIZER:mailto:boss@example.com\r\n" + attendees + "END:VEVENT\r\n";
}

TEST(EdsCalendarStore, KnowsWhichInvitationsTheUserDeclined)
{
    EdsSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "dbus-daemon or evolution-data-server is not installed";
    // The user: a mail identity with an alias; the data server reads both files when it starts.
    ASSERT_TRUE(writeFile(bus.folder("XDG_CONFIG_HOME") + QStringLiteral("/evolution/sources/me.source"),
        "[Data Source]\nDisplayName=Me\nEnabled=true\nParent=\n\n"
        "[Mail Identity]\nAddress=me@example.com\nAliases=Other Me <other@example.com>\nName=Me\n"));
    // The cases differ in whose answer counts: the user's address in other letter case, the alias
    // behind an upper-case MAILTO, another person's refusal beside the user's acceptance, an
    // attendee line without PARTSTAT, and no attendee at all.
    ASSERT_TRUE(writeFile(bus.folder("XDG_DATA_HOME") + QStringLiteral("/evolution/calendar/system/calendar.ics"),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Morvick tests//EN\r\n"
            + invitation("declined", "Declined",
                "ATTENDEE;PARTSTAT=ACCEPTED:mailto:boss@example.com\r\n"
                "ATTENDEE;PARTSTAT=DECLINED:mailto:Me@Example.COM\r\n")
            + invitation("alias", "Declined as alias", "ATTENDEE;PARTSTAT=DECLINED:MAILTO:other@example.com\r\n")
            + invitation("others", "Someone else declined",
                "ATTENDEE;PARTSTAT=DECLINED:mailto:boss@example.com\r\n"
                "ATTENDEE;PARTSTAT=ACCEPTED:mailto:me@example.com\r\n")
            + invitation("pending", "Not answered", "ATTENDEE;RSVP=TRUE:mailto:me@example.com\r\n")
            + invitation("own", "No attendees", "") + "END:VCALENDAR\r\n"));
    // Nothing before this line talks to the data server, so both files are in place when it is
    // first needed.
    std::unique_ptr<EdsCalendarStore> store = EdsCalendarStore::connect();
    ASSERT_TRUE(store);
    const QDateTime day(QDate(2026, 6, 3), QTime(0, 0), QTimeZone::utc());
    // Keyed by title, which works because the five titles differ. Two events with one title would
    // collapse into a single entry.
    QHash<QString, std::optional<StoreParticipation>> answers;
    for (const StoreEvent& event : store->events(day, day.addDays(1), std::nullopt))
        answers.insert(event.title.value_or(QString()), event.selfParticipation);
    // No answer yet and not being invited are separate results: an attendee without PARTSTAT is
    // pending, an event without attendees has no participation at all.
    const std::pair<const char*, std::optional<StoreParticipation>> expected[] = {
        {"Declined", StoreParticipation::declined},
        {"Declined as alias", StoreParticipation::declined},
        {"Someone else declined", StoreParticipation::accepted},
        {"Not answered", StoreParticipation::pending},
        {"No attendees", std::nullopt},
    };
    // Comparing the counts also catches an extra event, which looking up the expected titles alone
    // would miss.
    ASSERT_EQ(answers.size(), qsizetype(std::size(expected)));
    for (const auto& [title, participation] : expected) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(answers.contains(QString::fromLatin1(title)));
        EXPECT_EQ(answers.value(QString::fromLatin1(title)), participation);
    }
}

// The registry's own D-Bus interface, as a calendar application uses it to
// add and remove calendars while the dock runs.
const QString sourcesService = QStringLiteral("org.gnome.evolution.dataserver.Sources5");
// This is the manager's own object, and also the path under which removeSource() looks for the
// individual sources.
const QString sourceManagerPath = QStringLiteral("/org/gnome/evolution/dataserver/SourceManager");

// Sends the registry a map from the new source's identifier to its key-file text. The map type
// must have been registered with qDBusRegisterMetaType() before the call. True means the registry
// accepted the source; a store learns of it later, so callers wait for it to appear.
bool createLocalCalendar(const QDBusConnection& bus, const QString& uid, const QString& name)
{
    QDBusInterface manager(sourcesService, sourceManagerPath,
        QStringLiteral("org.gnome.evolution.dataserver.SourceManager"), bus);
    manager.setTimeout(60000);
    const QString data = QStringLiteral("[Data Source]\nDisplayName=%1\nEnabled=true\nParent=local-stub\n\n"
                                        "[Calendar]\nBackendName=local\n")
                             .arg(name);
    QMap<QString, QString> sources{{uid, data}};
    const QDBusMessage reply = manager.call(QStringLiteral("CreateSources"), QVariant::fromValue(sources));
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Goes through the manager's child objects, because a source's object path is not known from its
// identifier: each child's UID property is compared until one matches. False covers a failed
// introspection, an unknown identifier and a refused removal.
bool removeSource(const QDBusConnection& bus, const QString& uid)
{
    QDBusInterface introspectable(sourcesService, sourceManagerPath,
        QStringLiteral("org.freedesktop.DBus.Introspectable"), bus);
    const QDBusReply<QString> xml = introspectable.call(QStringLiteral("Introspect"));
    if (!xml.isValid())
        return false;
    static const QRegularExpression node(QStringLiteral("<node name=\"([^\"]+)\""));
    // Introspection gives child names relative to the manager, so a child called "a" is reached at
    // the manager's path followed by "/a".
    for (auto match = node.globalMatch(xml.value()); match.hasNext();) {
        const QString path = sourceManagerPath + QLatin1Char('/') + match.next().captured(1);
        QDBusInterface source(sourcesService, path, QStringLiteral("org.gnome.evolution.dataserver.Source"), bus);
        if (source.property("UID").toString() != uid)
            continue;
        // Removal belongs to an interface of its own on the same object. If the call is answered
        // with an error, the result is false.
        QDBusInterface removable(sourcesService, path,
            QStringLiteral("org.gnome.evolution.dataserver.Source.Removable"), bus);
        removable.setTimeout(60000);
        return removable.call(QStringLiteral("Remove")).type() == QDBusMessage::ReplyMessage;
    }
    return false;
}

// Follows one calendar from its creation to its removal while the store is running. A second store
// stands in for another program, so that the change seen by the first does not come from its own
// save.
TEST(EdsCalendarStore, FollowsCalendarsAddedAndRemovedWhileItRuns)
{
    EdsSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "dbus-daemon or evolution-data-server is not installed";
    // QtDBus can only send a custom map type once it is registered; without this the CreateSources
    // call could not carry its argument.
    qDBusRegisterMetaType<QMap<QString, QString>>();
    std::unique_ptr<EdsCalendarStore> store = EdsCalendarStore::connect();
    ASSERT_TRUE(store);
    const QString uid = QStringLiteral("morvick-test-added-calendar");
    // The sources of start-up are followed first.
    ASSERT_TRUE(test::waitUntil([&] { return !store->watchedSources().isEmpty(); }, 60000));
    EXPECT_FALSE(store->watchedSources().contains(uid));

    // Attached after the start-up sources are being followed, so signals emitted before that are
    // not counted for the new calendar.
    QSignalSpy changed(store.get(), &CalendarStore::changed);
    ASSERT_TRUE(createLocalCalendar(bus.connection(), uid, QStringLiteral("Added later")));
    ASSERT_TRUE(test::waitUntil([&] { return store->watchedSources().contains(uid); }, 60000))
        << "a calendar added after start-up gets its view";
    EXPECT_TRUE(test::waitUntil([&] { return changed.count() > 0; }, 60000));
    const auto added = store->calendars(CalendarEntity::event);
    EXPECT_TRUE(std::any_of(added.begin(), added.end(), [&](const StoreCalendar& c) { return c.id == uid; }));

    // An event written into it by another program is reported through that view.
    std::unique_ptr<EdsCalendarStore> other = EdsCalendarStore::connect();
    ASSERT_TRUE(other);
    ASSERT_TRUE(test::waitUntil([&] { return other->watchedSources().contains(uid); }, 60000));
    // Signals from adding the calendar may still be on their way. Each attempt empties the spy and
    // runs the event loop once, and the wait ends only after a pass that brought nothing, so a
    // later count can be put down to the event.
    ASSERT_TRUE(test::waitUntil([&] {
        changed.clear();
        QCoreApplication::processEvents();
        return changed.isEmpty();
    }, 60000));
    StoreEventWrite write;
    write.calendarID = uid;
    write.title = QStringLiteral("In the new calendar");
    write.start = QDateTime(QDate(2026, 6, 4), QTime(9, 0));
    write.end = write.start.addSecs(1800);
    // Saved through the second store while the spy listens to the first, so the signal has to come
    // by way of the server.
    ASSERT_TRUE(other->saveEvent(std::nullopt, write, CalendarSpan::thisEvent));
    EXPECT_TRUE(test::waitUntil([&] { return changed.count() > 0; }, 60000));

    ASSERT_TRUE(removeSource(bus.connection(), uid));
    EXPECT_TRUE(test::waitUntil([&] { return !store->watchedSources().contains(uid); }, 60000))
        << "a removed calendar's view goes";
}


// An event with an attendee (the user) and an alarm, once or every week.
QByteArray eventWithAlarm(const char* uid, const char* title, const char* rule)
{
    // `rule` is either empty or a whole RRULE line ending in CRLF. With a weekly rule and COUNT=3
    // the event falls on 8, 15 and 22 June at 08:00 UTC. Each event has exactly one alarm, which
    // the move test later counts in the file.
    return QByteArray("BEGIN:VEVENT\r\nUID:") + uid + "\r\nDTSTAMP:20260601T000000Z\r\n"
        + "DTSTART:20260608T080000Z\r\nDTEND:20260608T090000Z\r\nSUMMARY:" + title + "\r\n" + rule
        + "ORGANIZER:mailto:boss@example.com\r\nATTENDEE;PARTSTAT=ACCEPTED:mailto:me@example.com\r\n"
        + "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:" + title + "\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\n"
        + "END:VEVENT\r\n";
}

// Tries a refused move first, then three accepted ones: a single event, one occurrence of a
// series, and the rest of a series. Both calendars are compared as a whole, so a lost, doubled or
// wrongly changed event shows up.
TEST(EdsCalendarStore, MovesAnEventToAnotherCalendarWithoutLosingIt)
{
    EdsSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "dbus-daemon or evolution-data-server is not installed";
    qDBusRegisterMetaType<QMap<QString, QString>>();
    ASSERT_TRUE(writeFile(bus.folder("XDG_CONFIG_HOME") + QStringLiteral("/evolution/sources/me.source"),
        "[Data Source]\nDisplayName=Me\nEnabled=true\nParent=\n\n[Mail Identity]\nAddress=me@example.com\nName=Me\n"));
    ASSERT_TRUE(writeFile(bus.folder("XDG_DATA_HOME") + QStringLiteral("/evolution/calendar/system/calendar.ics"),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Morvick tests//EN\r\n"
            + eventWithAlarm("planning", "Planning", "") + eventWithAlarm("standup", "Standup", "RRULE:FREQ=WEEKLY;COUNT=3\r\n")
            + eventWithAlarm("review", "Review", "RRULE:FREQ=WEEKLY;COUNT=3\r\n")
            + "END:VCALENDAR\r\n"));
    std::unique_ptr<EdsCalendarStore> store = EdsCalendarStore::connect();
    ASSERT_TRUE(store);
    const QString work = QStringLiteral("morvick-test-work");
    ASSERT_TRUE(createLocalCalendar(bus.connection(), work, QStringLiteral("Work")));
    // Asks the store afresh on each call, so it can serve as the condition of a wait.
    const auto hasCalendar = [&](const QString& id) {
        const QList<StoreCalendar> calendars = store->calendars(CalendarEntity::event);
        return std::any_of(calendars.begin(), calendars.end(), [&](const StoreCalendar& c) { return c.id == id; });
    };
    ASSERT_TRUE(test::waitUntil([&] { return hasCalendar(work); }, 60000));
    // The personal calendar, whose file was written above.
    const std::optional<QString> personal = store->defaultCalendarID(CalendarEntity::event);
    ASSERT_TRUE(personal);
    // The birthdays calendar is made from the address book: nothing can be written into it.
    const QString birthdays = QStringLiteral("birthdays");
    ASSERT_TRUE(hasCalendar(birthdays));

    const QDateTime from(QDate(2026, 6, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to = from.addDays(30);
    // Writes each event as title, UTC start and marks, such as "Review@2026-06-15T08:00:00Z
    // repeats accepted". Sorting makes the text independent of the order the store returns, and
    // ISO dates keep occurrences of one title in time order.
    const auto eventsIn = [&](const QString& calendarID) {
        QStringList found;
        for (const StoreEvent& event : store->events(from, to, QSet<QString>{calendarID}))
            found.append(event.title.value_or(QString()) + QLatin1Char('@') + event.start.toUTC().toString(Qt::ISODate)
                + (event.recurring ? QStringLiteral(" repeats") : QString())
                + (event.selfParticipation == StoreParticipation::accepted ? QStringLiteral(" accepted") : QString()));
        found.sort();
        return found.join(QLatin1Char('\n'));
    };
    // Looks the occurrence up in the personal calendar at the moment of use, so each save gets a
    // current identifier and start. If nothing matches, the result is an empty occurrence.
    const auto occurrence = [&](const QString& title, const QDate& day) {
        for (const StoreEvent& event : store->events(from, to, QSet<QString>{*personal}))
            if (event.title == title && event.start.toUTC().date() == day)
                return StoreOccurrence{event.identifier, event.start};
        return StoreOccurrence{};
    };
    const QString original = QStringLiteral("Planning@2026-06-08T08:00:00Z accepted\n"
                                            "Review@2026-06-08T08:00:00Z repeats accepted\n"
                                            "Review@2026-06-15T08:00:00Z repeats accepted\n"
                                            "Review@2026-06-22T08:00:00Z repeats accepted\n"
                                            "Standup@2026-06-08T08:00:00Z repeats accepted\n"
                                            "Standup@2026-06-15T08:00:00Z repeats accepted\n"
                                            "Standup@2026-06-22T08:00:00Z repeats accepted");
    ASSERT_EQ(eventsIn(*personal), original);

    StoreEventWrite write;
    write.title = QStringLiteral("Planning moved");
    write.start = QDateTime(QDate(2026, 6, 9), QTime(10, 0), QTimeZone::utc());
    write.end = write.start.addSecs(3600);

    // A calendar that refuses the copy leaves the event where it was.
    write.calendarID = birthdays;
    const Status refused = store->saveEvent(occurrence(QStringLiteral("Planning"), QDate(2026, 6, 8)), write,
        CalendarSpan::thisEvent);
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().message.isEmpty());
    // The whole listing is compared, not only Planning, so the refusal must have left the two
    // series untouched as well.
    EXPECT_EQ(eventsIn(*personal), original);

    // A calendar that takes it gets the edited event with its attendees and alarms.
    write.calendarID = work;
    ASSERT_TRUE(store->saveEvent(occurrence(QStringLiteral("Planning"), QDate(2026, 6, 8)), write,
        CalendarSpan::thisEvent));
    // One occurrence of a series leaves it as an event of its own.
    write.title = QStringLiteral("Standup moved");
    // The occurrence of 15 June goes to 16 June, 09:00-09:15. The series keeps the 8th and the
    // 22nd, and the moved event must no longer be marked as repeating.
    write.start = QDateTime(QDate(2026, 6, 16), QTime(9, 0), QTimeZone::utc());
    write.end = write.start.addSecs(900);
    ASSERT_TRUE(store->saveEvent(occurrence(QStringLiteral("Standup"), QDate(2026, 6, 15)), write,
        CalendarSpan::thisEvent));

    // The future events of a series become a series of their own, as long as what was left.
    write.title = QStringLiteral("Review moved");
    // Two of the three Review dates lie at or after 15 June. They become 15 and 22 June at 14:00
    // in the other calendar, while the 8th stays behind.
    write.start = QDateTime(QDate(2026, 6, 15), QTime(14, 0), QTimeZone::utc());
    write.end = write.start.addSecs(1800);
    ASSERT_TRUE(store->saveEvent(occurrence(QStringLiteral("Review"), QDate(2026, 6, 15)), write,
        CalendarSpan::futureEvents));

    // Review has a single date left here and still reads as repeating.
    EXPECT_EQ(eventsIn(*personal),
        QStringLiteral("Review@2026-06-08T08:00:00Z repeats accepted\n"
                       "Standup@2026-06-08T08:00:00Z repeats accepted\n"
                       "Standup@2026-06-22T08:00:00Z repeats accepted"));
    EXPECT_EQ(eventsIn(work),
        QStringLiteral("Planning moved@2026-06-09T10:00:00Z accepted\n"
                       "Review moved@2026-06-15T14:00:00Z repeats accepted\n"
                       "Review moved@2026-06-22T14:00:00Z repeats accepted\n"
                       "Standup moved@2026-06-16T09:00:00Z accepted"));
    // The data server writes the calendar's file a moment after a change.
    const QString workFile = bus.folder("XDG_DATA_HOME") + QStringLiteral("/evolution/calendar/") + work
        + QStringLiteral("/calendar.ics");
    // The file is opened anew on each attempt until it has caught up. Three alarms are expected
    // for four listed occurrences, because the two Review dates are one repeating event with one
    // alarm.
    EXPECT_TRUE(test::waitUntil([&] {
        QFile file(workFile);
        return file.open(QIODevice::ReadOnly) && file.readAll().count("BEGIN:VALARM") == 3;
    }, 60000)) << "every moved event keeps its alarm";
}

// Adds a contact to the user's address book through the data server's own
// D-Bus interface, as an address book application does.
bool addContact(const QDBusConnection& bus, const QByteArray& vcard)
{
    // Works in two steps: the factory opens the address book and replies where it can be reached,
    // then the contact is created on that object. An error at any step gives false.
    QDBusInterface factory(QStringLiteral("org.gnome.evolution.dataserver.AddressBook10"),
        QStringLiteral("/org/gnome/evolution/dataserver/AddressBookFactory"),
        QStringLiteral("org.gnome.evolution.dataserver.AddressBookFactory"), bus);
    factory.setTimeout(60000);
    const QDBusMessage opened = factory.call(QStringLiteral("OpenAddressBook"), QStringLiteral("system-address-book"));
    if (opened.type() != QDBusMessage::ReplyMessage || opened.arguments().size() < 2)
        return false;
    // The reply names the object path first and the bus name second, while QDBusInterface wants
    // the service first, hence the swapped indexes.
    QDBusInterface book(opened.arguments().at(1).toString(), opened.arguments().at(0).toString(),
        QStringLiteral("org.gnome.evolution.dataserver.AddressBook"), bus);
    book.setTimeout(60000);
    if (book.call(QStringLiteral("Open")).type() != QDBusMessage::ReplyMessage)
        return false;
    // The last argument is written as unsigned because D-Bus calls are typed: a plain 0 would be
    // sent as a signed integer.
    return book.call(QStringLiteral("CreateContacts"), QStringList{QString::fromUtf8(vcard)}, 0u).type()
        == QDBusMessage::ReplyMessage;
}

// The birthdays calendar, which the data server makes from the address book,
// takes no removal: a move out of it is undone, the copy going again, and the
// birthday stays where it was, once.
TEST(EdsCalendarStore, AMoveTheOriginRefusesIsUndone)
{
    EdsSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "dbus-daemon or evolution-data-server is not installed";
    std::unique_ptr<EdsCalendarStore> store = EdsCalendarStore::connect();
    ASSERT_TRUE(store);
    // Born on 10 June 1990, so the yearly birthday falls on 10 June 2026, inside the window
    // searched below.
    ASSERT_TRUE(addContact(bus.connection(), "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:sam\r\nFN:Sam Doe\r\nN:Doe;Sam;;;\r\n"
                           "BDAY:1990-06-10\r\nEND:VCARD\r\n"));
    const QString birthdays = QStringLiteral("birthdays");
    const std::optional<QString> personal = store->defaultCalendarID(CalendarEntity::event);
    ASSERT_TRUE(personal);
    const QDateTime from(QDate(2026, 6, 1), QTime(0, 0), QTimeZone::utc());
    // Takes the date as it stands, without converting to UTC, which could shift a local midnight
    // to the day before.
    const auto eventsIn = [&](const QString& calendarID) {
        QStringList found;
        for (const StoreEvent& event : store->events(from, from.addDays(30), QSet<QString>{calendarID}))
            found.append(event.start.date().toString(Qt::ISODate));
        return found.join(QLatin1Char(' ')).toStdString();
    };
    ASSERT_TRUE(test::waitUntil([&] { return !eventsIn(birthdays).empty(); }, 60000)) << "the birthday shows";
    ASSERT_EQ(eventsIn(birthdays), "2026-06-10");

    // The second pass starts from what the first left behind, so it also relies on the first
    // refusal having changed nothing.
    for (CalendarSpan span : {CalendarSpan::thisEvent, CalendarSpan::futureEvents}) {
        SCOPED_TRACE(span == CalendarSpan::thisEvent ? "this year's" : "this year's and later");
        const QList<StoreEvent> found = store->events(from, from.addDays(30), QSet<QString>{birthdays});
        ASSERT_EQ(found.size(), 1);
        StoreEventWrite write;
        write.calendarID = *personal;
        write.title = found.front().title.value_or(QString());
        // An all-day event runs from midnight to the following midnight: 11 June 00:00 to 12 June
        // 00:00 covers the 11th alone.
        write.start = QDateTime(QDate(2026, 6, 11), QTime(0, 0));
        write.end = write.start.addDays(1);
        write.allDay = true;
        // The target is the user's default calendar, which takes new events, so the failure
        // expected here is the birthdays calendar not releasing the original.
        const Status moved = store->saveEvent(
            StoreOccurrence{found.front().identifier, found.front().start, found.front().occurrenceID}, write, span);
        ASSERT_FALSE(moved) << "the birthdays calendar gives nothing up";
        EXPECT_FALSE(moved.error().message.isEmpty());
        EXPECT_EQ(eventsIn(birthdays), "2026-06-10");
        // The personal calendar held nothing to begin with, so any copy left over from the attempt
        // would appear in this listing.
        EXPECT_EQ(eventsIn(*personal), "") << "the copy went again";
    }
}

TEST(EdsCalendarStore, RemovingAnOccurrenceThatIsGoneSaysSo)
{
    EdsSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "dbus-daemon or evolution-data-server is not installed";
    ASSERT_TRUE(writeFile(bus.folder("XDG_DATA_HOME") + QStringLiteral("/evolution/calendar/system/calendar.ics"),
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Morvick tests//EN\r\n"
            + eventWithAlarm("weekly", "Standup", "RRULE:FREQ=WEEKLY;COUNT=3\r\n") + "END:VCALENDAR\r\n"));
    std::unique_ptr<EdsCalendarStore> store = EdsCalendarStore::connect();
    ASSERT_TRUE(store);
    const QDateTime from(QDate(2026, 6, 1), QTime(0, 0), QTimeZone::utc());
    const auto starts = [&] {
        QStringList found;
        for (const StoreEvent& event : store->events(from, from.addDays(40), std::nullopt))
            found.append(event.start.toUTC().toString(Qt::ISODate));
        found.sort();
        return found.join(QLatin1Char(' ')).toStdString();
    };
    ASSERT_EQ(starts(), "2026-06-08T08:00:00Z 2026-06-15T08:00:00Z 2026-06-22T08:00:00Z");
    // Stays empty if no occurrence falls on 15 June, so the assertion stops the test before the
    // value is used.
    std::optional<StoreOccurrence> second;
    for (const StoreEvent& event : store->events(from, from.addDays(40), std::nullopt))
        if (event.start.toUTC().date() == QDate(2026, 6, 15))
            second = StoreOccurrence{event.identifier, event.start, event.occurrenceID};
    ASSERT_TRUE(second);

    ASSERT_TRUE(store->removeEvent(*second, CalendarSpan::thisEvent));
    EXPECT_EQ(starts(), "2026-06-08T08:00:00Z 2026-06-22T08:00:00Z");
    // Uses the same occurrence a second time on purpose. The series still exists but no longer has
    // a 15 June, and that must come back as an error, with the 8th and 22nd left alone.
    const Status again = store->removeEvent(*second, CalendarSpan::thisEvent);
    EXPECT_FALSE(again) << "nothing was removed";
    EXPECT_FALSE(again.error().message.isEmpty());
    EXPECT_EQ(starts(), "2026-06-08T08:00:00Z 2026-06-22T08:00:00Z");
}

// A daily series of five mornings from 8 June 2026, its start written as `start`.
QByteArray dailySeries(const char* uid, const QByteArray& start, const QByteArray& end)
{
    // `start` and `end` are property lines without a line ending, which is added here. They are
    // passed whole so that a caller can choose the UTC or the time zone form.
    return QByteArray("BEGIN:VEVENT\r\nUID:") + uid + "\r\nDTSTAMP:20260601T000000Z\r\n" + start + "\r\n" + end
        + "\r\nSUMMARY:Daily\r\nRRULE:FREQ=DAILY;COUNT=5\r\nEND:VEVENT\r\n";
}

// The occurrences of one series as "day hh:mm" in UTC, in time order.
std::string occurrencesOf(EdsCalendarStore& store, const QDateTime& from)
{
    // Each entry carries the end as well, as in "08 08:00-08:30". Two-digit days make text order
    // equal time order within the month. No calendar filter is set, so the calendars must hold
    // nothing besides the series.
    QStringList found;
    for (const StoreEvent& event : store.events(from, from.addDays(14), std::nullopt))
        found.append(event.start.toUTC().toString(QStringLiteral("dd hh:mm")) + QLatin1Char('-')
            + event.end.toUTC().toString(QStringLiteral("hh:mm")));
    found.sort();
    return found.join(QLatin1Char(' ')).toStdString();
}

// Finds the occurrence by its day of the month in UTC, which is unambiguous as the window is only
// 14 days long. Callers look it up again after each change, since a moved occurrence has a new
// start.
std::optional<StoreOccurrence> occurrenceOn(EdsCalendarStore& store, const QDateTime& from, int day)
{
    for (const StoreEvent& event : store.events(from, from.addDays(14), std::nullopt))
        if (event.start.toUTC().date().day() == day)
            return StoreOccurrence{event.identifier, event.start, event.occurrenceID};
    return std::nullopt;
}

// Keeps title and length as the series has them, so a save with it changes nothing but the time:
// day 10 and hour 9 give 10 June, 09:00-09:30 UTC.
StoreEventWrite movedTo(const QString& calendarID, int day, int hour)
{
    StoreEventWrite write;
    write.calendarID = calendarID;
    write.title = QStringLiteral("Daily");
    write.start = QDateTime(QDate(2026, 6, day), QTime(hour, 0), QTimeZone::utc());
    write.end = write.start.addSecs(1800);
    return write;
}

TEST(EdsCalendarStore, MovesOneOccurrenceOfASeriesAndLaterTheRest)
{
    // The series' start as a calendar program writes it: in UTC, or in a named zone (08:00 UTC either way).
    const std::pair<const char*, std::pair<QByteArray, QByteArray>> forms[] = {
        {"utc", {"DTSTART:20260608T080000Z", "DTEND:20260608T083000Z"}},
        {"zone", {"DTSTART;TZID=Europe/Berlin:20260608T100000", "DTEND;TZID=Europe/Berlin:20260608T103000"}},
    };
    // Berlin is two hours ahead of UTC in June, so 10:00 there is 08:00 UTC and both forms share
    // the expected texts. Each form gets a new bus, home and store, so the changes of the first do
    // not reach the second.
    for (const auto& [name, start] : forms) {
        SCOPED_TRACE(name);
        EdsSessionBus bus;
        if (!bus.start())
            GTEST_SKIP() << "dbus-daemon or evolution-data-server is not installed";
        ASSERT_TRUE(writeFile(bus.folder("XDG_DATA_HOME") + QStringLiteral("/evolution/calendar/system/calendar.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Morvick tests//EN\r\n"
                + dailySeries("daily", start.first, start.second) + "END:VCALENDAR\r\n"));
        std::unique_ptr<EdsCalendarStore> store = EdsCalendarStore::connect();
        ASSERT_TRUE(store);
        const std::optional<QString> calendarID = store->defaultCalendarID(CalendarEntity::event);
        ASSERT_TRUE(calendarID);
        const QDateTime from(QDate(2026, 6, 1), QTime(0, 0), QTimeZone::utc());
        ASSERT_EQ(occurrencesOf(*store, from), "08 08:00-08:30 09 08:00-08:30 10 08:00-08:30 11 08:00-08:30 12 08:00-08:30");

        // One morning an hour later; the others stay.
        std::optional<StoreOccurrence> tenth = occurrenceOn(*store, from, 10);
        ASSERT_TRUE(tenth);
        {
            const Status moved = store->saveEvent(*tenth, movedTo(*calendarID, 10, 9), CalendarSpan::thisEvent);
            ASSERT_TRUE(moved) << moved.error().message.toStdString();
        }
        EXPECT_EQ(occurrencesOf(*store, from), "08 08:00-08:30 09 08:00-08:30 10 09:00-09:30 11 08:00-08:30 12 08:00-08:30");

        // The moved morning moves again, as it reads now.
        tenth = occurrenceOn(*store, from, 10);
        ASSERT_TRUE(tenth);
        // The occurrence now starts at 09:00, although the series' rule puts that morning at
        // 08:00. The save must find the one already moved; a second entry on the 10th would show
        // in the listing.
        ASSERT_TRUE(store->saveEvent(*tenth, movedTo(*calendarID, 10, 11), CalendarSpan::thisEvent));
        EXPECT_EQ(occurrencesOf(*store, from), "08 08:00-08:30 09 08:00-08:30 10 11:00-11:30 11 08:00-08:30 12 08:00-08:30");

        // This morning and the later ones at noon.
        const std::optional<StoreOccurrence> eleventh = occurrenceOn(*store, from, 11);
        ASSERT_TRUE(eleventh);
        // Splitting at the 11th moves two of the five mornings to 12:00. The 10th lies before the
        // split and has to keep its own 11:00.
        ASSERT_TRUE(store->saveEvent(*eleventh, movedTo(*calendarID, 11, 12), CalendarSpan::futureEvents));
        EXPECT_EQ(occurrencesOf(*store, from), "08 08:00-08:30 09 08:00-08:30 10 11:00-11:30 11 12:00-12:30 12 12:00-12:30");

        // The moved morning goes; the others stay.
        tenth = occurrenceOn(*store, from, 10);
        ASSERT_TRUE(tenth);
        // Removing the moved morning must clear the day altogether: the entry at 11:00 goes, and
        // the 08:00 one from the rule must not come back in its place.
        ASSERT_TRUE(store->removeEvent(*tenth, CalendarSpan::thisEvent));
        EXPECT_EQ(occurrencesOf(*store, from), "08 08:00-08:30 09 08:00-08:30 11 12:00-12:30 12 12:00-12:30");
    }
}

} // namespace
} // namespace morvick
