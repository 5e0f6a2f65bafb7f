#pragma once

#include "foundation/Error.h"
#include "updates/MorvickUpdateModel.h"
#include "updates/engine/MorvickUpdater.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class DesktopActivityGate;
class ProgramInstallation;
class Scheduler;
class UserDefaults;

// The update panel as the service drives it; it shows the service's model.
class UpdatePanel {
public:
    virtual ~UpdatePanel();
    // Brings the panel forward; `activate` also makes it the active window.
    virtual void present(bool activate) = 0;
    virtual void orderOut() = 0;
    virtual bool isVisible() const = 0;
    // The user asked the panel to close (title-bar button, Escape).
    std::function<void()> closeRequested;
};

// Checks for new versions on a schedule and on demand, and is the updater's
// face: it turns the updater's messages into the panel's model and the
// user's buttons into the updater's answers. Nothing is checked, installed or
// dismissed while the desktop is inactive. Main thread.
class MorvickUpdateService final : public QObject, private UpdateUserDriver, private UpdaterDelegate {
    Q_OBJECT
public:
    static constexpr const char* errorDomain = "MorvickUpdates";
    static constexpr const char* automaticChecksKey = MorvickUpdater::automaticChecksKey;

    struct Configuration {
        QString feedURL;
        QString publicKey; // Base64 of a 32-byte Ed25519 key
        // Tests only: a feed on loopback over plain http.
        bool allowLoopbackHttp = false;
    };
    using PanelFactory = std::function<std::unique_ptr<UpdatePanel>(MorvickUpdateModel&)>;
    struct Dependencies {
        UserDefaults& defaults;
        const DesktopActivityGate& gate;
        Configuration configuration;
        PanelFactory makePanel;
        ProgramInstallation& installation;
        Scheduler& scheduler;
        // The running version ("1.2.0"); empty when unknown.
        QString runningVersion;
        std::function<void(const QUrl&)> openURL;
        // Ends the program in order, for a restart into the update.
        std::function<void()> terminate;
        QStringList relaunchArguments;
        MorvickUpdater::Limits limits = {};
    };

    explicit MorvickUpdateService(Dependencies dependencies, QObject* parent = nullptr);
    ~MorvickUpdateService() override;

    // An https address with a host and no user or password (plain http to
    // loopback when the test switch allows it), and a key that is Base64 (no
    // whitespace) of exactly 32 bytes.
    static Status validateConfiguration(const Configuration& configuration);
    static Error configurationError();

    void start();
    void checkInBackground();
    void checkForUpdates();
    void setDesktopInactive(bool inactive);
    void showPanel();
    void presentError(const Error& error, UpdateHandle acknowledgement);

    bool automaticChecksEnabled() const;
    void setAutomaticChecksEnabled(bool enabled);

    MorvickUpdateModel& model() { return m_model; }
    MorvickUpdater* updater() const { return m_updater.get(); }
    bool started() const { return m_started; }
    bool wantsPresentation() const { return m_wantsPresentation; }
    bool foreground() const { return m_foreground; }
    const std::optional<Error>& startupError() const { return m_startupError; }
    UpdatePanel* panel() const { return m_panel.get(); }
    int backgroundCheckCount() const { return m_backgroundChecks; }
    // The user driver, for tests that play the updater's part.
    UpdateUserDriver& userDriver() { return *this; }
    UpdaterDelegate& updaterDelegate() { return *this; }

private:
    enum class Pending { Cancellation, Acknowledgement };

    // UpdateUserDriver
    void showUserInitiatedCheck(UpdateHandle cancel) override;
    void showUpdateFound(const UpdateItem& item, UpdateState state, UpdateReply reply) override;
    void showReleaseNotes(const QByteArray& data) override;
    void showReleaseNotesFailed(const Error& error) override;
    void showUpdateNotFound(const Error& error, const QString& recoverySuggestion,
                            UpdateHandle acknowledgement) override;
    void showUpdaterError(const Error& error, UpdateHandle acknowledgement) override;
    void showDownloadStarted(UpdateHandle cancel) override;
    void showDownloadExpectedLength(quint64 bytes) override;
    void showDownloadReceived(quint64 bytes) override;
    void showExtractionStarted() override;
    void showExtractionProgress(double fraction) override;
    void showReadyToInstall(UpdateReply reply) override;
    void showInstalling(bool applicationTerminated, UpdateHandle retryTerminate) override;
    void showInstalledAndRelaunched(bool relaunched, UpdateHandle acknowledgement) override;
    void dismissInstallation() override;
    void showUpdateInFocus() override;
    // UpdaterDelegate
    Status mayPerformUpdateCheck(bool userInitiated) override;

    void storeChoice(UpdateReply reply);
    void sendChoice(UpdateChoice choice);
    void finishPending(Pending which);
    void hidePanel();
    void showWorking(MorvickUpdateModel::Phase phase);
    void setNotesFrom(const QString& text);

    Dependencies m_deps;
    MorvickUpdateModel m_model;
    std::unique_ptr<MorvickUpdater> m_updater;
    std::unique_ptr<UpdatePanel> m_panel;
    bool m_wantsPresentation = false;
    bool m_foreground = false;
    UpdateReply m_choice;
    UpdateHandle m_acknowledgement;
    UpdateHandle m_cancellation;
    std::optional<Error> m_startupError;
    bool m_started = false;
    int m_backgroundChecks = 0;
};

} // namespace morvick
