/*
 * Keeps the reminder list and its status for the views and sends store work to the reader's
 * worker. The first user triggers a load, and store changes trigger delayed reloads while users
 * remain. Each reload carries a rising tag, so results that arrive out of order cannot bring back
 * an older list. Completing and creating run through callbacks that check a guarded pointer to the
 * service before touching it. Access requests are handed to a shared helper, which reports back
 * through lambdas and ends in a reload.
 */
#include "integrations/calendar/RemindersService.h"
#include "foundation/DesktopWords.h"

#include "integrations/calendar/CalendarAccessRequest.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>
#include <QPointer>

namespace morvick {

// The reader takes the store from `m_deps`, as `dependencies` has been moved from by then. The
// status is read here so that creating and asking for access can branch on it before any load.
RemindersService::RemindersService(Dependencies dependencies, QObject* parent)
    : Observable(parent)
    , m_deps(std::move(dependencies))
    , m_reader(std::make_unique<RemindersReader>(m_deps.store))
    , m_status(m_deps.store.authorization(CalendarEntity::reminder))
{
    connect(&m_deps.store, &CalendarStore::changed, this, &RemindersService::storeChanged);
}

// Queued work uses the reader and the store, so it has to finish before the members are destroyed.
RemindersService::~RemindersService() { m_reader->worker().waitForIdle(); }

void RemindersService::beginUsing()
{
    // Only the step from 0 to 1 loads; further users share the list already held.
    if (m_users++ == 0)
        reload();
}

void RemindersService::endUsing()
{
    // Without the floor, one surplus call would leave -1, and the next `beginUsing` would skip its
    // load.
    m_users = std::max(m_users - 1, 0);
    if (m_users == 0)
        m_pending.cancel();
}

void RemindersService::storeChanged()
{
    // Followed only while a view uses the service.
    if (m_users == 0)
        return;
    // Each change puts a fresh delay in place of the waiting one: changes at 0, 0.1 and 0.2 s lead
    // to one reload at about 0.5 s.
    m_pending.replace(m_deps.scheduler.after(this, burstDelay, [this] { reload(); }));
}

void RemindersService::reload(std::function<void()> done)
{
    // Nothing is loaded while suspended, but `done` still runs so that a waiting caller is not
    // left hanging.
    if (m_deps.gate.suspended()) {
        if (done)
            done();
        return;
    }
    const CalendarAuthorization status = m_deps.store.authorization(CalendarEntity::reminder);
    // A reload without access publishes at once and can overtake a read still on the worker. If
    // tag 2 is applied first, tag 1 fails the test below and its list is dropped, though its
    // `done` still runs.
    const quint64 tag = ++m_reloadTag;
    QPointer<RemindersService> self(this);
    auto publish = [self, tag, status, done](QList<ReminderSummary> items) {
        if (!self)
            return;
        // Overlapping reloads: an older result never replaces a newer one.
        if (tag > self->m_appliedTag) {
            self->m_appliedTag = tag;
            self->set(self->m_status, status);
            self->set(self->m_items, std::move(items));
            self->set(self->m_loaded, true);
        }
        if (done)
            done();
    };
    // Without full access an empty list is published, which clears items loaded earlier and still
    // counts as loaded.
    if (status == CalendarAuthorization::fullAccess)
        m_reader->open(this, std::move(publish));
    else
        publish({});
}

void RemindersService::complete(const ReminderSummary& item)
{
    // A second call for the same reminder is ignored until the first has failed or its pause is
    // over.
    if (m_finishing.contains(item.id))
        return;
    m_finishing.insert(item.id);
    // The set is changed in place rather than through `set`, so observers have to be told by hand.
    notifyChanged();
    QPointer<RemindersService> self(this);
    const QString id = item.id;
    m_reader->completeReminder(this, id, true, [self, id](Status status) {
        if (!self)
            return;
        if (!status) {
            self->set(self->m_errorMessage, std::optional(status.error().message));
            // Taking the id out again lets the user retry.
            self->m_finishing.remove(id);
            self->notifyChanged();
            return;
        }
        // The id stays in `m_finishing` during the pause, so views can show the item as done
        // before it goes. If a reload has removed it by then, `removeIf` finds nothing.
        self->m_deps.scheduler.after(self, completionPause, [self, id] {
            if (!self)
                return;
            self->m_items.removeIf([&id](const ReminderSummary& reminder) { return reminder.id == id; });
            self->m_finishing.remove(id);
            self->notifyChanged();
        });
    });
}

void RemindersService::createReminder(const QString& title, QObject* owner, std::function<void(Status)> done)
{
    const QString trimmed = title.trimmed();
    QPointer<QObject> caller(owner);
    // The result is dropped once the caller's object is gone.
    auto finish = [caller, done](Status status) {
        if (caller && done)
            done(std::move(status));
    };
    // A blank title creates nothing and reports success.
    if (trimmed.isEmpty()) {
        finish({});
        return;
    }
    QPointer<RemindersService> self(this);
    auto create = [self, trimmed, finish] {
        if (!self)
            return;
        // Read again because access may have been granted just before this runs.
        self->set(self->m_status, self->m_deps.store.authorization(CalendarEntity::reminder));
        self->m_reader->createReminder(self, trimmed, [self, finish](Status status) {
            if (!self)
                return;
            if (!status) {
                finish(std::move(status));
                return;
            }
            // Success is reported after the reload, so unless loading is suspended the caller
            // finds the list already refreshed.
            self->reload([finish] { finish({}); });
        });
    };
    // Only an undecided status leads to a question. After a refusal the reader's own check returns
    // the access error.
    if (m_status != CalendarAuthorization::notDetermined) {
        create();
        return;
    }
    if (m_deps.activateProgram)
        m_deps.activateProgram();
    m_reader->requestFullAccess(this, [create, finish](Result<bool> answer) {
        if (!answer)
            finish(std::unexpected(answer.error()));
        else if (!*answer)
            finish(std::unexpected(RemindersReader::accessError()));
        else
            create();
    });
}

void RemindersService::requestAccess()
{
    // Without a calendar service there is nobody to ask.
    if (m_requesting || m_deps.gate.suspended() || m_status == CalendarAuthorization::unavailable)
        return;
    QPointer<RemindersService> self(this);
    CalendarAccessRequest request{this, m_deps.workspace, QString::fromLatin1(privacyPage),
        QCoreApplication::translate("Reminders", "Reminders access is restricted on this Mac.", "Reminders"),
        m_deps.activateProgram, [self](bool requesting) { self->set(self->m_requesting, requesting); },
        [self](std::optional<QString> message) { self->set(self->m_errorMessage, std::move(message)); },
        [self](QObject* owner, auto done) { self->m_reader->requestFullAccess(owner, std::move(done)); },
        [self](bool granted, std::function<void()> finish) {
            // A grant clears an older message. `finish` travels with the reload, so the request
            // ends only after the new status and list are in.
            self->set(self->m_errorMessage,
                granted ? std::nullopt : std::optional(RemindersReader::accessError().message));
            self->reload(std::move(finish));
        }};
    // Write-only access cannot see reminders: like a refusal, it is changed in the settings.
    const bool settings = m_status == CalendarAuthorization::denied || m_status == CalendarAuthorization::writeOnly;
    request.run(settings                                           ? CalendarAccessRequest::Route::privacySettings
            : m_status == CalendarAuthorization::restricted ? CalendarAccessRequest::Route::restricted
                                                            : CalendarAccessRequest::Route::ask);
}

QString RemindersService::accessActionTitle() const
{
    // A running request takes precedence over the status. The statuses tested next must match
    // those that `requestAccess` sends to the settings, or the button would promise something
    // else.
    if (m_requesting)
        return QCoreApplication::translate("Reminders", "Connecting…");
    // Write-only access cannot be widened by asking again: the button opens System Settings, and says so.
    if (m_status == CalendarAuthorization::denied || m_status == CalendarAuthorization::writeOnly)
        return desktopWords() == DesktopWords::thisDesktop ? QCoreApplication::translate("Reminders", "Open Settings")
                                                           : QCoreApplication::translate("Reminders", "Open System Settings");
    return QCoreApplication::translate("Reminders", "Allow access to Reminders");
}

} // namespace morvick
