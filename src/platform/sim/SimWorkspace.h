#pragma once

#include "platform/Workspace.h"

namespace morvick {

class Scheduler;
class SimDesktop;

// The workspace over the simulated desktop. Answers go through the scheduler so
// tests decide when they arrive; faults are armed on "workspace.launch",
// "workspace.open", "workspace.activate", "workspace.hide", "workspace.unhide",
// "workspace.hideOthers", "workspace.terminate", "workspace.forceTerminate",
// "workspace.kill" and "workspace.reveal". On the commands that answer at once,
// Timeout means "accepted but nothing happens" and Late means "accepted, takes
// effect after the delay".
class SimWorkspace final : public Workspace {
    Q_OBJECT
public:
    SimWorkspace(SimDesktop& desktop, Scheduler& scheduler, QObject* parent = nullptr);

    QList<RunningApplicationInfo> runningApplications() const override;
    using Workspace::runningApplications;
    std::optional<RunningApplicationInfo> runningApplication(int pid) const override;
    std::optional<RunningApplicationInfo> frontmostApplication() const override;
    std::optional<QString> urlForApplication(const QString& bundleIdentifier) const override;
    std::optional<QString> defaultApplicationForType(const QString& contentType) const override;
    std::optional<QString> defaultApplicationForURL(const QUrl& url) const override;

    void openApplication(const QString& applicationPath, const OpenConfiguration& configuration,
                         QObject* context, OpenCompletion completion) override;
    void openURLs(const QList<QUrl>& urls, const QString& applicationPath,
                  const OpenConfiguration& configuration, QObject* context,
                  OpenCompletion completion) override;

    Status activate(int pid) override;
    Status hide(int pid) override;
    Status unhide(int pid) override;
    Status hideOtherApplications(int pid) override;
    Status terminate(int pid) override;
    Status forceTerminate(int pid) override;
    Status killProcess(int pid) override;
    Status activateFileViewerSelecting(const QStringList& paths) override;
    QSet<QString> applicationsAskingForAttention() const override { return m_attention; }
    QHash<QString, QString> applicationBadges() const override { return m_badges; }
    // Simulated applications that ask for the user's attention, by resolved
    // bundle path.
    void setAskingForAttention(QSet<QString> paths);
    // The labels simulated applications ask their tiles to carry, by resolved bundle path.
    void setApplicationBadges(QHash<QString, QString> labels);

private:
    // A command that sends the process a signal: refused for ids no signal may reach.
    Status sendSignal(const QString& operation, int pid, ErrorCode refusal, const QString& refusalMessage,
        std::function<void()> effect);
    // Runs a synchronous command under the fault armed for it.
    Status command(const QString& operation, int pid, ErrorCode refusal, const QString& refusalMessage,
                   std::function<void()> effect);
    // Opens (or brings forward) an installed application; the answer to a launch.
    Result<RunningApplicationInfo> open(const QString& applicationPath, const OpenConfiguration& configuration);
    void answer(const QString& operation, QObject* context, OpenCompletion completion,
                std::function<Result<RunningApplicationInfo>()> work);

    SimDesktop& m_desktop;
    Scheduler& m_scheduler;
    QSet<QString> m_attention;
    QHash<QString, QString> m_badges;
};

} // namespace morvick
