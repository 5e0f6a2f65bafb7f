#pragma once

#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "foundation/SerialWorker.h"
#include "integrations/developer/TerminalActivity.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

namespace morvick {

class DesktopActivityGate;
class ProcessTable;
class WindowList;
class Workspace;

// Follows the windows and commands of terminal applications: reads the
// followed ones on a schedule while there are any and publishes one activity
// per followed application for the terminal tile and card.
class TerminalActivityService : public Observable {
    Q_OBJECT
public:
    struct Dependencies {
        Workspace& workspace;
        Scheduler& scheduler;
        const DesktopActivityGate& gate;
        const ProcessTable* processTable = nullptr; // none: no processes to read
        const WindowList* windowList = nullptr;     // none: no windows to count
    };

    static constexpr double pause = 5.0;
    static constexpr double frontmostPause = 3.0; // while a followed terminal is in front
    static constexpr double pauseTolerance = 0.75;

    explicit TerminalActivityService(Dependencies deps, QObject* parent = nullptr);
    ~TerminalActivityService() override;

    // Follows exactly these terminals; an empty set (or a suspended desktop)
    // stops following. A new set while polling is read at the next cycle.
    void track(const QSet<QString>& bundleIdentifiers);
    // Stops polling and forgets the followed set; a read in flight is dropped.
    void stop();
    // One read of the followed terminals, applied when it is still wanted;
    // `done` runs once it was applied or dropped.
    void refresh(std::function<void()> done = {});

    const QHash<QString, TerminalActivity>& activities() const { return m_activities; }
    // What a tile shows for an application: its entry, else whether it runs.
    TerminalActivity activity(const QString& bundleIdentifier, bool running) const;
    const QSet<QString>& ids() const { return m_ids; }
    quint64 revision() const { return m_revision; }
    bool isPolling() const { return m_polling; }

private:
    void cycle(quint64 poll);
    double nextPause() const;

    Dependencies m_deps;
    SerialWorker m_reader;
    QHash<QString, TerminalActivity> m_activities;
    QSet<QString> m_ids;
    quint64 m_revision = 0;
    bool m_polling = false;
    // Tags the polling loop, so a cycle of a stopped one ends.
    quint64 m_poll = 0;
    ScopedTask m_sleep;
};

} // namespace morvick
