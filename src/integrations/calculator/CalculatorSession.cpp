/*
 * Holds one expression and its result in two modes: while the Calculator application runs it
 * mirrors that application through the client, otherwise it evaluates locally. Polling and the
 * activity watch trigger reads, while key presses and evaluations are queued as commands and sent
 * one at a time; successful answers of both kinds go through apply. Starting a batch or stopping
 * raises m_revision, and an answer that carries an older number is dropped. m_dirtyNativeDraft
 * marks text edited here while mirroring, which a plain read must not overwrite.
 */
#include "integrations/calculator/CalculatorSession.h"

#include "integrations/calculator/CalculatorExpression.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/NativeAppActivityWatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>

namespace morvick {
namespace {

const QString emDash = QStringLiteral("\u2014");
const QString minusSign = QStringLiteral("\u2212");

QString checkText() { return QCoreApplication::translate("CalculatorSession", "Check the expression"); }

} // namespace

CalculatorSession::CalculatorSession(Dependencies deps, std::unique_ptr<CalculatorClient> client,
                                     bool automaticallyObserve, QObject* parent)
    : Observable(parent)
    , m_deps(deps)
    , m_client(std::move(client))
    , m_automaticallyObserve(automaticallyObserve)
{
    // Sets the mode before the first read, so initializeLocalDraft does not fill in a draft while
    // the application is already running.
    if (m_automaticallyObserve)
        m_isRunning
            = !m_deps.workspace.runningApplications(QString::fromLatin1(calculatorBundleIdentifier)).isEmpty();
    if (m_deps.accessibility)
        m_watcher = std::make_unique<NativeAppActivityWatch>(*m_deps.accessibility, m_deps.scheduler, m_deps.gate);
}

// Raising the revision makes pending answers stale, and the flag asks the client to stop a command
// in progress at its next step.
CalculatorSession::~CalculatorSession()
{
    ++m_revision;
    if (m_cancellation)
        m_cancellation->store(true);
    m_polling.cancel();
}

bool CalculatorSession::inactive() const { return m_deps.gate.suspended(); }

QString CalculatorSession::formatResult(double value, const QLocale& locale)
{
    // Ten fraction digits at most, trailing zeros dropped, grouped as the
    // locale groups.
    QString text = locale.toString(value, 'f', 10);
    const QString decimal = locale.decimalPoint();
    // Zeros go only when there is a fraction, so a whole number keeps its own: 100 is
    // "100.0000000000", then "100.", then "100". The point must go after the zeros.
    if (text.contains(decimal)) {
        while (text.endsWith(locale.zeroDigit()))
            text.chop(locale.zeroDigit().size());
        if (text.endsWith(decimal))
            text.chop(decimal.size());
    }
    return text;
}

// Unlike formatResult, this text must be readable by CalculatorExpression again: a plain point, no
// grouping and no exponent, whatever the locale. 2.5 is printed as "2.5000000000" and trimmed to
// "2.5".
QString CalculatorSession::draftText(double value)
{
    static const QRegularExpression trailingZeros(QStringLiteral("0+$"));
    static const QRegularExpression trailingPoint(QStringLiteral("\\.$"));
    QString text = QString::asprintf("%.10f", value);
    text.remove(trailingZeros);
    text.remove(trailingPoint);
    return text;
}

QString CalculatorSession::resultText() const
{
    if (m_isRunning)
        return m_nativeDisplay.isEmpty() ? emDash : m_nativeDisplay;
    const auto value = CalculatorExpression::evaluate(m_expression);
    return value ? formatResult(*value) : emDash;
}

// Gives the result without grouping, so where the locale groups with commas a mirrored "1,234.5"
// is copied as "1234.5". With no result the dash is copied, as resultText shows it.
QString CalculatorSession::copyText() const
{
    if (m_isRunning) {
        QString text = m_nativeDisplay;
        text.remove(QLocale().groupSeparator());
        return text.isEmpty() ? emDash : text;
    }
    const auto value = CalculatorExpression::evaluate(m_expression);
    return value ? draftText(*value) : emDash;
}

bool CalculatorSession::canEvaluate() const
{
    if (m_isRunning) {
        if (m_error || m_busy)
            return false;
        // A draft only has to be non-empty here, because the application does the evaluating.
        // Without a draft the action is the "=" key, so the window must show that button.
        return m_dirtyNativeDraft ? !m_expression.isEmpty() : m_availableKeys.contains(QStringLiteral("="));
    }
    return CalculatorExpression::evaluate(m_expression).has_value();
}

// Works once: the first call uses up the chance even when the draft is not taken, so a later call
// cannot bring back text the user has cleared.
void CalculatorSession::initializeLocalDraft(const QString& text)
{
    if (m_initializedLocalDraft)
        return;
    m_initializedLocalDraft = true;
    if (!m_isRunning && m_expression.isEmpty())
        set(m_expression, text);
}

// Refuses text that is too long without touching any state. While mirroring, an accepted edit
// becomes a draft that reads leave alone until it is sent or dropped.
bool CalculatorSession::edit(const QString& text)
{
    if (CalculatorExpression::characterCount(text) > maximumLength)
        return false;
    m_commandError.reset();
    if (m_isRunning)
        m_dirtyNativeDraft = true;
    const bool hadError = m_error.has_value();
    m_error.reset();
    // Setting the same text again changes nothing, so an error that was just cleared has to be
    // announced separately.
    if (!set(m_expression, text) && hadError)
        notifyChanged();
    return true;
}

void CalculatorSession::press(const QString& key)
{
    if (inactive())
        return;
    m_commandError.reset();
    setError(std::nullopt);
    // While mirroring, keys go to the application unless a local draft exists; then they edit the
    // draft below. "AC" is the exception: it drops the draft and clears the application too.
    if (m_isRunning && (!m_dirtyNativeDraft || key == u"AC")) {
        if (key == u"AC")
            m_dirtyNativeDraft = false;
        enqueue(CalculatorCommand::key(key));
        return;
    }
    if (key == u"AC") {
        set(m_expression, QString());
    } else if (key == u"\u232B") {
        // Removes a whole user-perceived character. In the branch below, the keypad's typographic
        // minus is stored as "-", and a key pressed at the length limit is ignored.
        if (!m_expression.isEmpty())
            set(m_expression, CalculatorExpression::withoutLastCharacter(m_expression));
    } else if (CalculatorExpression::characterCount(m_expression) < maximumLength) {
        set(m_expression, m_expression + (key == minusSign ? QStringLiteral("-") : key));
    }
}

void CalculatorSession::evaluate()
{
    if (inactive())
        return;
    m_commandError.reset();
    setError(std::nullopt);
    if (m_isRunning) {
        // The draft flag picks the command, so it may only be cleared afterwards. If sending the
        // expression fails, runCommands restores both the text and the flag.
        enqueue(m_dirtyNativeDraft ? CalculatorCommand::expression(m_expression)
                                   : CalculatorCommand::key(QStringLiteral("=")));
        m_dirtyNativeDraft = false;
        return;
    }
    const auto value = CalculatorExpression::evaluate(m_expression);
    if (!value) {
        setError(checkText());
        return;
    }
    set(m_expression, draftText(*value));
}

void CalculatorSession::enqueue(CalculatorCommand command)
{
    // A command added while a batch is running joins that batch and shares its revision and
    // cancellation flag; only the first command of a batch starts the loop.
    m_commands.append(std::move(command));
    if (m_commandRunning)
        return;
    const quint64 snapshot = ++m_revision; // voids a read in flight
    m_commandRunning = true;
    m_cancellation = std::make_shared<std::atomic<bool>>(false);
    set(m_busy, true);
    // Started from the event loop, as a task would be, so a burst of keys
    // pressed in one turn is queued before the first is sent.
    QMetaObject::invokeMethod(this, [this, snapshot] { runCommands(snapshot); }, Qt::QueuedConnection);
}

// Sends one command and calls itself again from the answer, so each key is sent only after the
// previous one has succeeded. The batch ends when the queue is empty, a command fails or the batch
// goes stale.
void CalculatorSession::runCommands(quint64 snapshot)
{
    // Checked before sending and again when the answer arrives, since the session can be stopped
    // or suspended in between.
    const auto stale = [this, snapshot] {
        return m_revision != snapshot || inactive() || !m_cancellation || m_cancellation->load();
    };
    if (m_commands.isEmpty() || stale()) {
        finishCommands(snapshot);
        return;
    }
    const CalculatorCommand command = m_commands.takeFirst();
    m_client->perform(this, command, m_cancellation,
                      [this, snapshot, command, stale](Result<CalculatorReading> reading) {
                          if (stale()) {
                              finishCommands(snapshot);
                              return;
                          }
                          if (reading) {
                              m_dirtyNativeDraft = false;
                              m_commandError.reset();
                              apply(*reading);
                              runCommands(snapshot);
                              return;
                          }
                          if (reading.error().isCancellation()) {
                              finishCommands(snapshot);
                              return;
                          }
                          // Kept apart from m_error so that later successful reads do not wipe the
                          // message; apply falls back to it until the next edit, key press,
                          // evaluation or successful command.
                          m_commandError = reading.error().message;
                          setError(reading.error().message);
                          if (command.kind == CalculatorCommand::Kind::expression) {
                              // The user's input is kept as a local edit.
                              set(m_expression, command.text);
                              m_dirtyNativeDraft = true;
                          }
                          // The remaining keys were meant to follow the one that failed, so they
                          // are dropped rather than sent to an application in another state.
                          m_commands.clear();
                          finishCommands(snapshot);
                      });
}

void CalculatorSession::finishCommands(quint64 snapshot)
{
    // After a stop, or once a newer batch has begun, the flags no longer belong to this batch, and
    // clearing them would end the newer one early.
    if (m_revision != snapshot)
        return;
    m_commandRunning = false;
    set(m_busy, false);
    notifyChanged(); // canEvaluate may change without an observed field
}

// Enabling while the gate is suspended acts as a stop. Enabling twice keeps the existing timer,
// and the first read happens at once rather than after a full interval.
void CalculatorSession::setEnabled(bool on)
{
    if (!on || inactive()) {
        stop();
        return;
    }
    if (!m_automaticallyObserve || m_polling)
        return;
    m_polling = m_deps.scheduler.every(this, pollInterval, [this] { refresh(); }, 0.3);
    refresh();
}

void CalculatorSession::stop()
{
    // Raised first so that answers still on their way fail their revision check. Resetting the
    // flags then lets a later setEnabled or key press start afresh.
    ++m_revision;
    m_polling.cancel();
    m_polling = {};
    if (m_cancellation)
        m_cancellation->store(true);
    m_cancellation.reset();
    m_commandRunning = false;
    m_commands.clear();
    m_reading = false;
    ++m_readSerial; // a read in flight no longer holds the flag
    set(m_busy, false);
    watch(std::nullopt);
}

// Skips when a read is pending or commands are running, since each successful command brings its
// own reading.
void CalculatorSession::refresh()
{
    if (inactive() || m_reading || m_busy)
        return;
    m_reading = true;
    const quint64 snapshot = m_revision;
    const quint64 read = ++m_readSerial;
    m_client->read(this, [this, snapshot, read](CalculatorReading reading) {
        // Two numbers guard the answer. The serial decides whether this read still owns m_reading:
        // after a stop a newer read may hold it. The revision decides whether the content still
        // counts: a batch started meanwhile discards it, though the flag is released.
        if (read == m_readSerial)
            m_reading = false;
        if (m_revision != snapshot || inactive() || m_busy)
            return;
        apply(reading);
    });
}

// Merges a reading into the session and notifies once, however many fields changed. The previous
// mode is remembered first, because starting and ceasing to mirror are handled differently.
void CalculatorSession::apply(const CalculatorReading& reading)
{
    const bool wasMirrored = m_isRunning;
    bool changed = false;
    const auto update = [&changed](auto& field, auto value) {
        if (field != value) {
            field = std::move(value);
            changed = true;
        }
    };
    update(m_isRunning, reading.running);
    update(m_availableKeys, reading.keys);
    update(m_error, reading.error ? reading.error : m_commandError);
    if (reading.running) {
        // A failed read blanks the display, so resultText shows the dash instead of an old result.
        update(m_nativeDisplay, reading.error ? QString() : reading.display);
        m_lastCanonicalExpression = reading.canonicalExpression;
        if (!wasMirrored)
            m_dirtyNativeDraft = false; // the application's state wins when it is first found
        if (!m_dirtyNativeDraft)
            update(m_expression,
                   reading.canonicalExpression.isEmpty() ? reading.expression : reading.canonicalExpression);
    } else if (wasMirrored) {
        // When the application has quit, its last input carries on as the local expression if it
        // evaluates: "12+3" is kept, while "12+" becomes empty.
        update(m_expression, CalculatorExpression::evaluate(m_lastCanonicalExpression) ? m_lastCanonicalExpression
                                                                                      : QString());
        m_dirtyNativeDraft = false;
        update(m_nativeDisplay, QString());
    }
    if (changed)
        notifyChanged();
    // The watch is renewed only when the process changes, for example after the application is
    // relaunched; an unchanged process keeps its watch.
    if (m_automaticallyObserve && reading.pid != m_watchedPID)
        watch(reading.pid);
}

// Moves the activity watch to another process, or ends it when there is none. Without a watcher
// the process is still recorded, so apply does not ask again on every read, and polling alone
// keeps the mirror current.
void CalculatorSession::watch(std::optional<int> pid)
{
    if (!m_watcher) {
        m_watchedPID = pid;
        return;
    }
    if (m_watchedPID)
        m_watcher->stop();
    m_watchedPID = pid;
    if (!pid)
        return;
    NativeActivityWatchOptions options;
    options.interval = watchCoalescing;
    QPointer<CalculatorSession> self(this);
    m_watcher->start(*pid, options, [self] {
        // On the watch's queue: the read itself happens on the main thread.
        QMetaObject::invokeMethod(
            self, [self] {
                if (self)
                    self->refresh();
            },
            Qt::QueuedConnection);
    });
}

} // namespace morvick
