#pragma once

#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "integrations/calendar/RemindersReader.h"

#include <QList>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class DesktopActivityGate;
class Workspace;

// The observable front of reminders on the main thread: the open reminders in
// display order, the access status, whether a first load finished, a running
// access request, the reminders being completed and the last error. It loads
// and follows the store only while some view uses it.
class RemindersService : public Observable {
    Q_OBJECT
public:
    static constexpr double burstDelay = 0.3;
    static constexpr double completionPause = 0.7;
    static constexpr const char* privacyPage
        = "x-apple.systempreferences:com.apple.preference.security?Privacy_Reminders";

    struct Dependencies {
        const DesktopActivityGate& gate;
        CalendarStore& store;
        Scheduler& scheduler;
        Workspace* workspace = nullptr; // the privacy page
        std::function<void()> activateProgram = {};
    };

    explicit RemindersService(Dependencies dependencies, QObject* parent = nullptr);
    ~RemindersService() override;

    const QList<ReminderSummary>& items() const { return m_items; }
    bool loaded() const { return m_loaded; }
    bool requesting() const { return m_requesting; }
    const QSet<QString>& finishing() const { return m_finishing; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(std::optional<QString> message) { set(m_errorMessage, std::move(message)); }
    CalendarAuthorization status() const { return m_status; }
    bool hasFullAccess() const { return m_status == CalendarAuthorization::fullAccess; }
    int users() const { return m_users; }

    void beginUsing();
    void endUsing();
    // Marks it done in the store; it leaves `items` 0.7 s after the save.
    void complete(const ReminderSummary& item);
    // Trims the title; asks for access first when never asked. `done` gets
    // the failure, if any, on the main thread while `owner` lives.
    void createReminder(const QString& title, QObject* owner, std::function<void(Status)> done);
    void requestAccess();
    QString accessActionTitle() const;

    void reload(std::function<void()> done = {});
    RemindersReader& reader() { return *m_reader; }

private:
    void storeChanged();

    Dependencies m_deps;
    std::unique_ptr<RemindersReader> m_reader;
    QList<ReminderSummary> m_items;
    bool m_loaded = false;
    bool m_requesting = false;
    QSet<QString> m_finishing;
    std::optional<QString> m_errorMessage;
    CalendarAuthorization m_status;
    int m_users = 0;
    ScopedTask m_pending;
    quint64 m_reloadTag = 0;
    quint64 m_appliedTag = 0;
};

} // namespace morvick
