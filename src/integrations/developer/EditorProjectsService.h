#pragma once

#include "foundation/Error.h"
#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "foundation/SerialWorker.h"
#include "integrations/developer/EditorProjects.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>

namespace morvick {

class DesktopActivityGate;
class Workspace;
struct RunningApplicationInfo;

// The recent projects of the code editors the dock shows with the projects
// widget: scanned off the main thread, kept fresh after the editor is left or
// quits, and opened in their editor.
class EditorProjectsService : public Observable {
    Q_OBJECT
public:
    struct Dependencies {
        QString home;
        // Where this desktop keeps the editors' settings ($XDG_CONFIG_HOME).
        QString configuration;
        Workspace& workspace;
        Scheduler& scheduler;
        const DesktopActivityGate& gate;
        // Reads one editor's projects off the main thread; findProjects
        // unless a test puts its own in.
        std::function<QList<EditorProject>(const QString& folder, bool conversations, const QString& home,
                                           const QString& configuration)>
            scan = {};
    };

    static constexpr double loadThrottle = 5.0;
    static constexpr double reloadAfterChange = 1.0;
    static constexpr double reloadAfterOpen = 2.0;

    explicit EditorProjectsService(Dependencies deps, QObject* parent = nullptr);
    ~EditorProjectsService() override;

    // Application id → folder of every editor this service reads.
    static const QMap<QString, QString>& knownEditors() { return EditorProjectSources::editorFolders(); }

    const QString& home() const { return m_deps.home; }
    // Follows exactly these editors (unsupported ids are ignored): each new
    // one is scanned; leaving ones keep their lists.
    void retainEditors(const QSet<QString>& bundleIdentifiers);
    const QSet<QString>& retained() const { return m_retained; }

    // Scans an editor unless one runs, or (without `force`) one ended less
    // than five seconds ago. `done` runs when this call's scan was applied
    // or at once when none starts.
    void load(const QString& bundleIdentifier, bool force, std::function<void()> done = {});
    // Opens the project with the editor's application and brings it forward;
    // the editor is scanned again two seconds later.
    void open(const QUrl& project, const QString& applicationPath, const QString& bundleIdentifier,
              std::function<void(std::optional<Error>)> done);

    const QHash<QString, QList<EditorProject>>& projects() const { return m_projects; }
    QList<EditorProject> projects(const QString& bundleIdentifier) const { return m_projects.value(bundleIdentifier); }
    const QSet<QString>& loading() const { return m_loading; }
    bool isObserving() const { return m_observing; }
    bool hasScheduledReload(const QString& bundleIdentifier) const;

private:
    void startObserving();
    void stopObserving();
    void applicationDidChange(const RunningApplicationInfo& application);
    void scheduleReload(const QString& bundleIdentifier, double delay);

    Dependencies m_deps;
    SerialWorker& scanner(const QString& bundleIdentifier);

    // One worker per editor: a slow editor (a locked database) never holds
    // up another's list, and each editor's scans stay in order.
    std::map<QString, std::unique_ptr<SerialWorker>> m_scanners;
    QHash<QString, QList<EditorProject>> m_projects;
    QSet<QString> m_loading;
    QSet<QString> m_retained;
    QHash<QString, QDateTime> m_loadedAt;
    QHash<QString, TaskHandle> m_scheduled;
    QList<QMetaObject::Connection> m_observers;
    bool m_observing = false;
};

} // namespace morvick
