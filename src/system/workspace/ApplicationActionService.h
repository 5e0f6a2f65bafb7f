#pragma once

#include "foundation/Error.h"
#include "foundation/Observable.h"
#include "platform/Accessibility.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class AutomationConsent;
class AutomationService;
class Clock;
class DesktopActivityGate;
class KeyEvents;
class Scheduler;
class ScriptHost;
class Workspace;
struct DockApplication;

// One-click actions inside other applications (Xcode, the ChatGPT app,
// browsers), by an Xcode script, a keyboard shortcut or the application's own
// menu item. Keeps per application whether an action runs and how the last
// one ended; tiles and cards read that. Main thread.
class ApplicationActionService : public Observable {
    Q_OBJECT
public:
    enum class Action { build, archive, organizer, run, pause, resume, stop, test, newChat, reopenTab, privateWindow };

    static constexpr const char* errorDomain = "Morvick.AppActions";
    static constexpr const char* xcodeBundleIdentifier = "com.apple.dt.Xcode";
    static constexpr int activationPauses = 50;
    static constexpr double activationPauseSeconds = 0.02;
    static constexpr int archivesAttempts = 12;
    static constexpr double archivesPauseSeconds = 0.08;
    static constexpr int archivesWalkBudget = 500;

    static const QList<Action>& allActions();
    static QString rawValue(Action action);
    static std::optional<Action> actionFromRawValue(QStringView rawValue);
    // The English title (the translation key, context "Action") and its
    // translation in the current interface language.
    static QString title(Action action);
    static QString localizedTitle(Action action);
    static QString symbolName(Action action);
    static const QStringList& menuTitles(Action action);

    struct XcodeTarget {
        std::optional<QString> workspace;
        bool several = false;
    };

    struct Dependencies {
        Workspace& workspace;
        Accessibility& accessibility;
        KeyEvents& keyEvents;
        ScriptHost& scriptHost;
        AutomationConsent& consent;
        const DesktopActivityGate& gate;
        Scheduler& scheduler;
    };

    explicit ApplicationActionService(Dependencies dependencies, QObject* parent = nullptr);
    ~ApplicationActionService() override;

    // Observed state, keyed by the dock application's `id`.
    const QSet<QString>& busy() const { return m_busy; }
    const QHash<QString, QString>& messages() const { return m_messages; }
    const QHash<QString, QString>& errors() const { return m_errors; }
    const QSet<QString>& accessibilityRequired() const { return m_accessibilityRequired; }
    const QSet<QString>& automationRequired() const { return m_automationRequired; }
    // Views may clear what they have shown.
    void setErrors(QHash<QString, QString> errors) { set(m_errors, std::move(errors)); }
    void setAccessibilityRequired(QSet<QString> ids) { set(m_accessibilityRequired, std::move(ids)); }
    void setAutomationRequired(QSet<QString> ids) { set(m_automationRequired, std::move(ids)); }

    // Called when an action starts (the store gives up key focus then).
    std::function<void()> willPerformAction;
    // The Xcode workspace to act on and whether several are open.
    std::function<XcodeTarget()> xcodeTarget = [] { return XcodeTarget {}; };

    AutomationService& automation() { return *m_automation; }

    // Starts the action and returns; the outcome shows in the observed state.
    // Dropped while the desktop is inactive or while this application's
    // previous action still runs.
    void perform(Action action, const DockApplication& application);

    // Whether the action's menu item is enabled in the running application with
    // this bundle identifier; none when unknown. Any thread.
    // Which of a launcher's actions opens a private window, if any.
    static std::optional<QString> privateWindowAction(const QStringList& actions);
    static std::optional<bool> menuItemState(Accessibility& accessibility, const Workspace& workspace,
                                             const Clock& clock, Action action, const QString& bundleIdentifier);

private:
    struct Run;
    void runXcodeRequest(std::shared_ptr<Run> run);
    void openApplication(std::shared_ptr<Run> run);
    void waitUntilActive(std::shared_ptr<Run> run, int pauses);
    void performInFront(std::shared_ptr<Run> run);
    bool postShortcut(const std::shared_ptr<Run>& run);
    void selectOrganizerArchives(std::shared_ptr<Run> run, int attempt);
    bool walkOrganizerWindow(const AXElement& window);
    void succeed(const std::shared_ptr<Run>& run, const QString& message);
    void recordFailure(const std::shared_ptr<Run>& run, const Error& error);
    void finish(const std::shared_ptr<Run>& run);

    Dependencies m_deps;
    std::unique_ptr<AutomationService> m_automation;
    QSet<QString> m_busy;
    QHash<QString, QString> m_messages;
    QHash<QString, QString> m_errors;
    QSet<QString> m_accessibilityRequired;
    QSet<QString> m_automationRequired;
};

} // namespace morvick
