#pragma once

#include "platform/ScriptHost.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace morvick {

class SimFaults;

// The application a script addresses: `application id "…"` or
// `application "Name"`.
struct ScriptTarget {
    QString bundleIdentifier; // set when addressed by id
    QString name;             // set when addressed by name
    bool isEmpty() const { return bundleIdentifier.isEmpty() && name.isEmpty(); }
    // How the script wrote it, for error messages.
    QString reference() const;
    bool operator==(const ScriptTarget&) const = default;
};

// The scriptable side of the simulated applications, and the user's automation
// consent for each. Tests say what each application answers: exact texts, a
// responder that sees the whole source, or a standing error. Thread-safe;
// responders run outside the lock.
class SimScriptWorld {
public:
    using Responder = std::function<Result<ScriptDescriptor>(const QString& source)>;

    struct ApplicationState {
        QString bundleIdentifier;
        QString name;
        bool running = true;
    };
    // Finds an application the world was not told about (the desktop's
    // installed and running applications): by bundle identifier when given,
    // else by name.
    using Lookup = std::function<std::optional<ApplicationState>(const QString& bundleIdentifier,
                                                                 const QString& name)>;

    enum class Consent { allowed, denied, notDetermined };

    explicit SimScriptWorld(SimFaults& faults);
    ~SimScriptWorld();
    SimScriptWorld(const SimScriptWorld&) = delete;
    SimScriptWorld& operator=(const SimScriptWorld&) = delete;

    SimFaults& faults() { return m_faults; }

    // --- Applications ---
    void addApplication(const QString& bundleIdentifier, const QString& name, bool running = true);
    void setRunning(const QString& bundleIdentifier, bool running);
    void removeApplication(const QString& bundleIdentifier);
    void setLookup(Lookup lookup);

    // --- What they answer (the first that applies: a standing error, an exact
    // text, the responder) ---
    void respond(const QString& bundleIdentifier, Responder responder);
    void answer(const QString& bundleIdentifier, const QString& source, Result<ScriptDescriptor> result);
    void fail(const QString& bundleIdentifier, std::optional<int> number, std::optional<QString> message);
    void clearFailure(const QString& bundleIdentifier);
    // For scripts that address no application.
    void setDefaultResponder(Responder responder);

    // --- Consent ---
    void setDefaultConsent(Consent consent);
    void setConsent(const QString& bundleIdentifier, Consent consent);
    Consent consent(const QString& bundleIdentifier) const;
    // What the user answers when prompted: allowed (0), denied (-1743) or
    // cancelled (-128). Allowed unless told otherwise.
    void setPromptAnswer(const QString& bundleIdentifier, int status);
    // Bundle identifiers for which the consent prompt was shown, in order.
    QStringList prompts() const;
    // The consent query of the system (see AutomationConsent::status).
    int consentStatus(const QString& bundleIdentifier, bool askUserIfNeeded);

    // --- What was sent ---
    struct Execution {
        QString source;
        ScriptTarget target;
    };
    QList<Execution> executions() const;
    QStringList sources() const;
    QString lastSource() const;
    int executionCount() const;
    int compileCount() const;
    QStringList compiledSources() const;
    void clearRecords();

    // --- For the simulated facility ---
    void noteCompile(const QString& source);
    Result<ScriptDescriptor> run(const QString& source, const ScriptTarget& target);

private:
    struct Application {
        ApplicationState state;
        bool known = false; // added by a test (else only answers are registered)
        Responder responder;
        QHash<QString, Result<ScriptDescriptor>> answers;
        std::optional<Error> failure;
        std::optional<Consent> consent;
        int promptAnswer = 0;
    };
    Application& entry(const QString& bundleIdentifier);
    // Resolves the target to its state; nothing when no such application exists.
    std::optional<ApplicationState> resolve(const ScriptTarget& target) const;
    int consentStatusLocked(const QString& bundleIdentifier, bool askUserIfNeeded);
    // What a script answers by its own guard when its application is not
    // running ("if application id … is not running then return …/error …").
    static std::optional<Result<ScriptDescriptor>> notRunningGuard(const QString& source);

    SimFaults& m_faults;
    mutable QMutex m_mutex;
    QHash<QString, Application> m_applications;
    Lookup m_lookup;
    Responder m_defaultResponder;
    Consent m_defaultConsent = Consent::allowed;
    QStringList m_prompts;
    QList<Execution> m_executions;
    QStringList m_compiled;
};

} // namespace morvick
