/*
 * Holds the simulated applications that scripts address, each with its state, consent, failure and
 * stored answers, and records compiles, runs and prompts. run() notes the script, finds its
 * application, checks that it is running and that consent allows it, then answers from the
 * failure, a stored answer or the responder, in that order. One mutex guards this state. entry(),
 * resolve() and consentStatusLocked() do not take it themselves, so their callers must hold it.
 */
#include "platform/sim/SimScriptWorld.h"

#include "platform/AutomationConsent.h"

#include <QMutexLocker>

namespace morvick {

// The identifier is preferred and the name used only when it is empty. run() puts this text into
// its "Can't get" message.
QString ScriptTarget::reference() const
{
    if (!bundleIdentifier.isEmpty())
        return QStringLiteral("application id ") + ScriptHost::stringLiteral(bundleIdentifier);
    return QStringLiteral("application ") + ScriptHost::stringLiteral(name);
}

SimScriptWorld::SimScriptWorld(SimFaults& faults) : m_faults(faults) {}

SimScriptWorld::~SimScriptWorld() = default;

// Finds the record or makes one named after its identifier. A new record is not marked as known
// here; callers that declare an application do so themselves, and resolve() depends on the
// difference. The reference points into m_applications, so use it at once, under the lock.
SimScriptWorld::Application& SimScriptWorld::entry(const QString& bundleIdentifier)
{
    auto it = m_applications.find(bundleIdentifier);
    if (it == m_applications.end()) {
        Application application;
        application.state.bundleIdentifier = bundleIdentifier;
        application.state.name = bundleIdentifier;
        it = m_applications.insert(bundleIdentifier, application);
    }
    return *it;
}

void SimScriptWorld::addApplication(const QString& bundleIdentifier, const QString& name, bool running)
{
    QMutexLocker lock(&m_mutex);
    Application& application = entry(bundleIdentifier);
    // Only the state is replaced; answers, consent and a failure set earlier stay in force.
    application.state = {bundleIdentifier, name, running};
    application.known = true;
}

void SimScriptWorld::setRunning(const QString& bundleIdentifier, bool running)
{
    QMutexLocker lock(&m_mutex);
    Application& application = entry(bundleIdentifier);
    application.state.running = running;
    // Being known makes this state win over the lookup in resolve().
    application.known = true;
}

void SimScriptWorld::removeApplication(const QString& bundleIdentifier)
{
    QMutexLocker lock(&m_mutex);
    // Consent, answers and failure go with the record, yet a lookup can still find the application
    // afterwards.
    m_applications.remove(bundleIdentifier);
}

void SimScriptWorld::setLookup(Lookup lookup)
{
    QMutexLocker lock(&m_mutex);
    // resolve() calls the lookup with the mutex held, so a slow one holds up other threads that
    // use the world.
    m_lookup = std::move(lookup);
}

void SimScriptWorld::respond(const QString& bundleIdentifier, Responder responder)
{
    QMutexLocker lock(&m_mutex);
    entry(bundleIdentifier).responder = std::move(responder);
}

void SimScriptWorld::answer(const QString& bundleIdentifier, const QString& source, Result<ScriptDescriptor> result)
{
    QMutexLocker lock(&m_mutex);
    // Matched later by the exact source text, so one extra space misses. A second answer for the
    // same source replaces the first.
    entry(bundleIdentifier).answers.insert(source, std::move(result));
}

// Inside this class the name fail means this method, which is why error results are made with
// morvick::fail(). The failure stands until it is cleared or the application removed, and outranks
// answers and the responder.
void SimScriptWorld::fail(const QString& bundleIdentifier, std::optional<int> number, std::optional<QString> message)
{
    QMutexLocker lock(&m_mutex);
    entry(bundleIdentifier).failure = ScriptHost::scriptError(number, std::move(message));
}

void SimScriptWorld::clearFailure(const QString& bundleIdentifier)
{
    QMutexLocker lock(&m_mutex);
    // Searches without entry(), because a record made just to clear it would let resolve() find an
    // application nobody set up.
    if (auto it = m_applications.find(bundleIdentifier); it != m_applications.end())
        it->failure.reset();
}

void SimScriptWorld::setDefaultResponder(Responder responder)
{
    QMutexLocker lock(&m_mutex);
    m_defaultResponder = std::move(responder);
}

void SimScriptWorld::setDefaultConsent(Consent consent)
{
    QMutexLocker lock(&m_mutex);
    m_defaultConsent = consent;
}

void SimScriptWorld::setConsent(const QString& bundleIdentifier, Consent consent)
{
    QMutexLocker lock(&m_mutex);
    entry(bundleIdentifier).consent = consent;
}

SimScriptWorld::Consent SimScriptWorld::consent(const QString& bundleIdentifier) const
{
    QMutexLocker lock(&m_mutex);
    auto it = m_applications.constFind(bundleIdentifier);
    // An application with no choice of its own follows the default, including later changes to it.
    if (it == m_applications.constEnd() || !it->consent)
        return m_defaultConsent;
    return *it->consent;
}

void SimScriptWorld::setPromptAnswer(const QString& bundleIdentifier, int status)
{
    QMutexLocker lock(&m_mutex);
    entry(bundleIdentifier).promptAnswer = status;
}

QStringList SimScriptWorld::prompts() const
{
    QMutexLocker lock(&m_mutex);
    return m_prompts;
}

int SimScriptWorld::consentStatus(const QString& bundleIdentifier, bool askUserIfNeeded)
{
    QMutexLocker lock(&m_mutex);
    return consentStatusLocked(bundleIdentifier, askUserIfNeeded);
}

int SimScriptWorld::consentStatusLocked(const QString& bundleIdentifier, bool askUserIfNeeded)
{
    const auto state = resolve(ScriptTarget{bundleIdentifier, {}});
    // Checked before consent, so an application that is not running never causes a prompt.
    if (!state || !state->running)
        return AutomationConsent::applicationNotRunning;
    auto it = m_applications.find(bundleIdentifier);
    const Consent consent = (it != m_applications.end() && it->consent) ? *it->consent : m_defaultConsent;
    switch (consent) {
    case Consent::allowed: return AutomationConsent::allowed;
    case Consent::denied: return AutomationConsent::denied;
    case Consent::notDetermined: break;
    }
    // Without leave to ask, the status is reported and neither the prompts nor the stored consent
    // change.
    if (!askUserIfNeeded)
        return AutomationConsent::wouldRequireConsent;
    m_prompts.append(bundleIdentifier);
    // An application found only through the lookup gets its record here, so that the user's
    // decision can be remembered.
    Application& application = entry(bundleIdentifier);
    // A cancelled prompt decides nothing: the next request asks again.
    if (application.promptAnswer == AutomationConsent::allowed)
        application.consent = Consent::allowed;
    else if (application.promptAnswer == AutomationConsent::denied)
        application.consent = Consent::denied;
    // If this is denied, for example, the next request is answered from the stored consent and no
    // second prompt is recorded.
    return application.promptAnswer;
}

QList<SimScriptWorld::Execution> SimScriptWorld::executions() const
{
    QMutexLocker lock(&m_mutex);
    return m_executions;
}

QStringList SimScriptWorld::sources() const
{
    QMutexLocker lock(&m_mutex);
    QStringList all;
    for (const Execution& execution : m_executions)
        all << execution.source;
    return all;
}

QString SimScriptWorld::lastSource() const
{
    QMutexLocker lock(&m_mutex);
    return m_executions.isEmpty() ? QString() : m_executions.last().source;
}

int SimScriptWorld::executionCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_executions.size());
}

int SimScriptWorld::compileCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_compiled.size());
}

QStringList SimScriptWorld::compiledSources() const
{
    QMutexLocker lock(&m_mutex);
    return m_compiled;
}

void SimScriptWorld::clearRecords()
{
    // Only the records go; applications, their answers and their consent stay.
    QMutexLocker lock(&m_mutex);
    m_executions.clear();
    m_compiled.clear();
    m_prompts.clear();
}

void SimScriptWorld::noteCompile(const QString& source)
{
    QMutexLocker lock(&m_mutex);
    m_compiled.append(source);
}

// Recognises a few exact forms of the first line and gives what the script would return. Anything
// else answers nothing, and run() then reports that the application isn't running.
std::optional<Result<ScriptDescriptor>> SimScriptWorld::notRunningGuard(const QString& source)
{
    // The first line: if application id "…" is not running then <what>.
    static const QString marker = QStringLiteral("\" is not running then ");
    const QString firstLine = source.section(QLatin1Char('\n'), 0, 0);
    if (!firstLine.startsWith(QLatin1String("if application id ")))
        return std::nullopt;
    const qsizetype at = firstLine.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    const QString what = firstLine.mid(at + marker.size());
    if (what == QLatin1String("return {}"))
        return ScriptDescriptor::list({});
    if (what == QLatin1String("return missing value"))
        return ScriptDescriptor::missingValue();
    if (what == QLatin1String("return {\"\", \"\", \"\", \"\", false}"))
        return ScriptDescriptor::list({ScriptDescriptor::text({}), ScriptDescriptor::text({}), ScriptDescriptor::text({}),
                                       ScriptDescriptor::text({}), ScriptDescriptor::boolean(false)});
    if (what.startsWith(QLatin1String("error \"")) && what.endsWith(QLatin1Char('"'))) {
        // Cuts the seven leading characters and the closing quote: error "No" has 10 characters,
        // so mid(7, 2) leaves No.
        QString message = what.mid(7, what.size() - 8);
        message.replace(QLatin1String("\\\""), QLatin1String("\"")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
        return Result<ScriptDescriptor>(morvick::fail(ScriptHost::scriptError(-2700, message)));
    }
    return std::nullopt;
}

std::optional<SimScriptWorld::ApplicationState> SimScriptWorld::resolve(const ScriptTarget& target) const
{
    if (!target.bundleIdentifier.isEmpty()) {
        auto it = m_applications.constFind(target.bundleIdentifier);
        // A record that is not known gives way to the lookup and is used only if that finds
        // nothing.
        if (it != m_applications.constEnd() && it->known)
            return it->state;
        if (m_lookup)
            if (auto found = m_lookup(target.bundleIdentifier, {}))
                return found;
        // An application that tests only taught answers is there and running.
        if (it != m_applications.constEnd())
            return it->state;
        return std::nullopt;
    }
    // Names match in any case. Records that are not known are skipped, since their name may be
    // just a copy of the identifier.
    for (const Application& application : m_applications)
        if (application.known && application.state.name.compare(target.name, Qt::CaseInsensitive) == 0)
            return application.state;
    if (m_lookup)
        return m_lookup({}, target.name);
    return std::nullopt;
}

Result<ScriptDescriptor> SimScriptWorld::run(const QString& source, const ScriptTarget& target)
{
    // Chosen under the lock but called after its release, so a responder can use the world without
    // meeting a lock held by its own caller.
    Responder responder;
    {
        QMutexLocker lock(&m_mutex);
        // Recorded before any check, so refused and failed runs count as executions too.
        m_executions.append({source, target});
        if (target.isEmpty()) {
            responder = m_defaultResponder;
        } else {
            const auto state = resolve(target);
            if (!state)
                return morvick::fail(ScriptHost::scriptError(ScriptHost::objectNotFound,
                                                    QStringLiteral("Can't get %1.").arg(target.reference())));
            if (!state->running) {
                // A script that looks first answers what its guard says.
                if (auto guarded = notRunningGuard(source))
                    return *guarded;
                return morvick::fail(ScriptHost::scriptError(ScriptHost::applicationNotRunning,
                                                    QStringLiteral("Application isn't running.")));
            }
            // The identifier comes from the resolved state, so scripts that address the
            // application by name share consent and answers with those that use its id. Asking is
            // permitted here, so a run can add a prompt.
            const int consent = consentStatusLocked(state->bundleIdentifier, true);
            if (consent == AutomationConsent::denied)
                return morvick::fail(ScriptHost::scriptError(
                    ScriptHost::eventNotPermitted,
                    QStringLiteral("Not authorized to send Apple events to %1.").arg(state->name)));
            if (consent == AutomationConsent::userCanceled)
                return morvick::fail(ScriptHost::scriptError(ScriptHost::userCanceled, QStringLiteral("User canceled.")));
            // Searched only now, as the consent check may have inserted a record and an earlier
            // iterator could be stale.
            auto it = m_applications.constFind(state->bundleIdentifier);
            if (it != m_applications.constEnd()) {
                if (it->failure)
                    return morvick::fail(*it->failure);
                if (auto answer = it->answers.constFind(source); answer != it->answers.constEnd())
                    return *answer;
                responder = it->responder;
            }
            // The default responder serves only scripts without a target, so an application with
            // no responder of its own ends here.
            if (!responder)
                return morvick::fail(ScriptHost::scriptError(
                    -1708, QStringLiteral("%1 doesn't understand this script.").arg(state->name)));
        }
    }
    // Reached only by a script that addresses no application while no default responder is set; it
    // succeeds with a default-made descriptor.
    if (!responder)
        return ScriptDescriptor();
    return responder(source);
}

} // namespace morvick
