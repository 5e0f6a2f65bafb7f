#pragma once

#include "foundation/Observable.h"
#include "platform/UserDefaults.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

class QProcess;

namespace morvick {

class Scheduler;

// One shortcut of the Shortcuts application.
struct AppShortcut {
    QString id; // the tool's identifier (a UUID), or the name for the focus shortcut
    QString name;
    bool operator==(const AppShortcut&) const = default;
};

// Lists, pins and runs the user's shortcuts through the Shortcuts command-line
// tool, one child process a listing or run. Main thread; only the child
// processes run elsewhere. Every process has a time limit, and only the first
// mebibyte of its output is kept.
class ShortcutsAppService : public Observable {
    Q_OBJECT
public:
    static constexpr const char* pinnedKey = "Shortcuts.pinned";
    static constexpr int maximumPinned = 2;
    static constexpr int maximumListed = 500;
    static constexpr qint64 outputLimit = 1024 * 1024;
    static constexpr qint64 errorLimit = 4096;
    static constexpr double listingFreshness = 20;
    static constexpr double succeededShownFor = 2;
    static constexpr double failedShownFor = 8;
    // A listing or run that takes longer is ended and reported.
    static constexpr int listingTimeLimitMs = 30'000;
    static constexpr int runTimeLimitMs = 10 * 60'000;

    struct RunState {
        enum class Kind { running, succeeded, failed };
        Kind kind = Kind::running;
        QString message; // for failed
        bool operator==(const RunState&) const = default;
    };

    ShortcutsAppService(UserDefaults& defaults, QString toolPath, Scheduler& scheduler, QObject* parent = nullptr);
    ~ShortcutsAppService() override;

    const QString& toolPath() const { return m_toolPath; }
    const QList<AppShortcut>& shortcuts() const { return m_shortcuts; }
    const QList<AppShortcut>& pinned() const { return m_pinned; }
    const QHash<QString, RunState>& runs() const { return m_runs; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString>& loadError() const { return m_loadError; }
    QStringList shortcutNames() const;

    void refresh(bool force);
    void run(const AppShortcut& shortcut);
    // Runs the shortcut of this name: by its identifier when the listing knows
    // it, so that a name is never read as an option of the tool.
    void runNamed(const QString& name);
    void stop(const AppShortcut& shortcut);
    bool isPinned(const QString& id) const;
    void togglePin(const AppShortcut& shortcut);

    // For tests: shorter limits than a real tool needs.
    void setTimeLimits(int listingMs, int runMs)
    {
        m_listingLimitMs = listingMs;
        m_runLimitMs = runMs;
    }

    static QList<AppShortcut> parseListing(const QString& output);
    static QString failureMessage(const QString& errorOutput);

private:
    struct Output;
    void start(const QStringList& arguments, int timeLimitMs, const QString& key,
               std::function<void(const Output&)> done);
    void startRun(const QString& key, const QString& argument);
    void setPinned(QList<AppShortcut> pinned);
    void finish(const QString& key, RunState state);

    UserDefaults& m_defaults;
    QString m_toolPath;
    Scheduler& m_scheduler;
    QList<AppShortcut> m_shortcuts;
    QList<AppShortcut> m_pinned;
    QHash<QString, RunState> m_runs;
    bool m_loading = false;
    std::optional<QString> m_loadError;
    std::optional<double> m_listedAt;
    QHash<QString, QPointer<QProcess>> m_processes;
    QHash<QString, quint64> m_clearing; // the clearing each finished run waits for
    quint64 m_clearSerial = 0;
    int m_listingLimitMs = listingTimeLimitMs;
    int m_runLimitMs = runTimeLimitMs;
};

} // namespace morvick
