#pragma once

#include "foundation/Error.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

class DesktopActivityGate;
class UserDefaults;

// The update panel as the service drives it.
class UpdatePanel {
public:
    virtual ~UpdatePanel();
    // Shows `message`; `activate` brings the program forward and makes the
    // panel key, otherwise it is only ordered to the front.
    virtual void present(const QString& message, bool activate) = 0;
    virtual void orderOut() = 0;
    virtual bool isVisible() const = 0;
    // The user's "Done".
    std::function<void()> done;
};

// Checks for new versions on a schedule and on demand. This build carries no
// update component: the configuration (feed address and signing key) is
// validated, a start always ends with the configuration error, a user's check
// shows that error in the update panel and scheduled checks pass over it.
// Every check is refused while the desktop is inactive. Main thread.
class MorvickUpdateService final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* errorDomain = "MorvickUpdates";
    static constexpr const char* automaticChecksKey = "updates.automaticChecks";

    struct Configuration {
        QString feedURL;
        QString publicKey; // Base64 of a 32-byte key
    };
    using PanelFactory = std::function<std::unique_ptr<UpdatePanel>()>;

    MorvickUpdateService(UserDefaults& defaults, const DesktopActivityGate& gate, Configuration configuration,
                         PanelFactory makePanel, QObject* parent = nullptr);
    ~MorvickUpdateService() override;

    // An https address with a host and no user or password, and a key that is
    // Base64 (no whitespace) of exactly 32 bytes.
    static Status validateConfiguration(const Configuration& configuration);
    static Error configurationError();

    void start();
    void checkInBackground();
    void checkForUpdates();
    void setDesktopInactive(bool inactive);
    void showPanel();

    bool automaticChecksEnabled() const;
    void setAutomaticChecksEnabled(bool enabled);

    bool started() const { return m_started; }
    bool wantsPresentation() const { return m_wantsPresentation; }
    bool foreground() const { return m_foreground; }
    const std::optional<Error>& startupError() const { return m_startupError; }
    UpdatePanel* panel() const { return m_panel.get(); }
    int backgroundCheckCount() const { return m_backgroundChecks; }

private:
    void hidePanel();

    UserDefaults& m_defaults;
    const DesktopActivityGate& m_gate;
    Configuration m_configuration;
    PanelFactory m_makePanel;
    std::unique_ptr<UpdatePanel> m_panel;
    QString m_message;
    bool m_started = false;
    bool m_wantsPresentation = false;
    bool m_foreground = false;
    std::optional<Error> m_startupError;
    int m_backgroundChecks = 0;
};

} // namespace morvick
