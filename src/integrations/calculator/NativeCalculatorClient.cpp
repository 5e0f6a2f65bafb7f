/*
 * Reads the Calculator application's display and keypad through accessibility and enters keys or
 * whole expressions by pressing its buttons. Both entry points, read and perform, take the process
 * id on the calling thread and then queue the slow work on one serial worker. There, readTree
 * walks a window into a reading plus a table of buttons by key, and run, clear and press each take
 * fresh trees from it to find what to press. A command that went through is followed by a second
 * queued job, whose reading is what the caller gets. The gate and the caller's cancellation flag
 * are checked again before each press.
 */
#include "integrations/calculator/NativeCalculatorClient.h"

#include "foundation/Clock.h"
#include "foundation/SerialWorker.h"
#include "integrations/calculator/CalculatorExpression.h"
#include "platform/Workspace.h"
#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>
#include <QThread>

namespace morvick {
namespace {

// The lookup runs at each call, so a message follows the translators installed at that moment;
// QT_TRANSLATE_NOOP in the callers below only marks the literals for extraction.
QString clientText(const char* text) { return QCoreApplication::translate("CalculatorClient", text); }

QString pausedText() { return clientText(QT_TRANSLATE_NOOP("CalculatorClient", "Calculator is paused while the Mac is locked.")); }
QString untrustedText() { return clientText(QT_TRANSLATE_NOOP("CalculatorClient", "Allow Accessibility access to sync Calculator.")); }
QString unavailableText() { return clientText(QT_TRANSLATE_NOOP("CalculatorClient", "Calculator controls are unavailable.")); }
QString pressFailedText() { return clientText(QT_TRANSLATE_NOOP("CalculatorClient", "Calculator could not perform this action.")); }
QString closedText() { return clientText(QT_TRANSLATE_NOOP("CalculatorClient", "Calculator is no longer open.")); }
QString modeText() { return clientText(QT_TRANSLATE_NOOP("CalculatorClient", "This expression needs controls unavailable in Calculator's current mode.")); }
// Looked up in the "CalculatorSession" context, unlike the messages above, so its translation has
// to exist there.
QString clientCheckText() { return QCoreApplication::translate("CalculatorSession", "Check the expression"); }

const QString inputViewMarker = QStringLiteral("InputView;");
const QString valueMarker = QStringLiteral(";value:");
const QString allClear = QStringLiteral("AllClear");
// U+2212, not the ASCII hyphen. The button table uses it as the key for subtraction, so a hyphen
// has to be turned into it before a lookup.
const QString clientMinusSign = QStringLiteral("\u2212");

// ASCII digits and the point; keyPresses has already turned commas into points when it asks.
bool isDigitOrPoint(QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); }

} // namespace

// What one recursive walk carries from element to element: the tree being filled, the raw input
// once an identifier supplied it, the number of elements it may still visit, and the uptime in
// seconds at which it gives up.
struct NativeCalculatorClient::Walk {
    Tree tree;
    std::optional<QString> raw;
    int budget = readBudget;
    double deadline = 0;
};

// An empty `pause` is replaced by a real sleep of the calling thread, with seconds converted to
// microseconds: 0.035 becomes 35000. The references are kept, not copied, so their objects must
// outlive this client.
NativeCalculatorClient::NativeCalculatorClient(Accessibility& accessibility, const Workspace& workspace,
                                               const DesktopActivityGate& gate, const Clock& clock,
                                               std::function<void(double)> pause, QObject* parent)
    : QObject(parent)
    , m_accessibility(accessibility)
    , m_workspace(workspace)
    , m_gate(gate)
    , m_clock(clock)
    , m_pause(pause ? std::move(pause) : [](double seconds) { QThread::usleep(qRound64(seconds * 1e6)); })
    , m_worker(std::make_unique<SerialWorker>(QStringLiteral("Morvick.calculator")))
{
}

// Defined here because the header only forward-declares SerialWorker, and destroying the
// unique_ptr needs the complete type.
NativeCalculatorClient::~NativeCalculatorClient() = default;

// Built once on first use and constant afterwards. Each row pairs a key, as the session and
// keyPresses spell it, with the button identifiers accepted for it; walk compares them for exact
// equality.
const QList<QPair<QString, QStringList>>& NativeCalculatorClient::buttonIdentifiers()
{
    static const QList<QPair<QString, QStringList>> table = [] {
        QList<QPair<QString, QStringList>> rows;
        const char* digits[] = {"Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
        for (int digit = 0; digit < 10; ++digit)
            rows.append({QString::number(digit), {QString::fromLatin1(digits[digit])}});
        rows.append({QStringLiteral("+"), {QStringLiteral("Add")}});
        rows.append({clientMinusSign, {QStringLiteral("Subtract")}});
        rows.append({QStringLiteral("\u00D7"), {QStringLiteral("Multiply")}});
        rows.append({QStringLiteral("\u00F7"), {QStringLiteral("Divide")}});
        rows.append({QStringLiteral("%"), {QStringLiteral("Percent")}});
        rows.append({QStringLiteral("."), {QStringLiteral("Decimal")}});
        rows.append({QStringLiteral("="), {QStringLiteral("Equals")}});
        rows.append({QStringLiteral("\u232B"), {QStringLiteral("Delete")}});
        // Two different buttons share this key. walk prefers the all-clear one, and clear looks at
        // the identifier to learn which of them it has.
        rows.append({QStringLiteral("AC"), {allClear, QStringLiteral("Clear")}});
        rows.append({QStringLiteral("\u00B1"), {QStringLiteral("Negate")}});
        rows.append({QStringLiteral("("), {QStringLiteral("LeftParenthesis"), QStringLiteral("OpenParenthesis"),
                                           QStringLiteral("(")}});
        rows.append({QStringLiteral(")"), {QStringLiteral("RightParenthesis"), QStringLiteral("CloseParenthesis"),
                                           QStringLiteral(")")}});
        return rows;
    }();
    return table;
}

// Grouping has to go before the decimal sign is replaced. Where the point groups and the comma is
// decimal, "1.234,5" becomes "1234,5" and then "1234.5"; in the other order both signs would be
// points and both would be removed.
QString NativeCalculatorClient::canonicalize(const QString& raw, const QLocale& locale)
{
    QString text = raw;
    const QString grouping = locale.groupSeparator();
    if (!grouping.isEmpty())
        text.remove(grouping);
    const QString decimal = locale.decimalPoint();
    if (!decimal.isEmpty() && decimal != u".")
        text.replace(decimal, QStringLiteral("."));
    text.replace(clientMinusSign, QStringLiteral("-"));
    return text;
}

// Turns typed text into keypad keys in one pass from left to right. The keypad negates what has
// already been entered, so a leading minus is remembered and sent as "±" after its operand: "-5+3"
// gives 5, ±, +, 3, and "2*-(3+4)" gives 2, ×, (, 3, +, 4, ), ±. Empty, overlong or unreadable
// text fails before any key is produced.
Result<QStringList> NativeCalculatorClient::keyPresses(const QString& input)
{
    const auto check = [] { return fail(makeError(clientCheckText())); };
    if (input.isEmpty() || CalculatorExpression::characterCount(input) > CalculatorExpression::maximumLength)
        return check();
    QString text = input;
    // A comma is taken as a decimal point here, not as grouping: "1,5" is entered as 1.5.
    text.replace(u',', u'.').replace(u'*', QChar(0x00D7)).replace(u'/', QChar(0x00F7));
    static const QString allowed = QStringLiteral("0123456789.+-\u2212\u00D7\u00F7%() ");
    for (QChar c : text)
        if (!allowed.contains(c))
            return check();
    // Used purely as a syntax check; the value is dropped, since the application does the
    // calculating.
    if (!CalculatorExpression::evaluateLenient(text))
        return check();
    // Removed after the check, so that the evaluator judges the text with its spaces still in
    // place.
    text.remove(u' ');

    QStringList keys;
    // True while an odd number of minus signs waits for its operand; "--5" toggles it twice and
    // sends a plain 5.
    bool negationPending = false;
    // Tells a sign from an operator: true at the start, after "(" and after an operator, when a
    // plus or minus belongs to the coming operand.
    bool operandExpected = true;
    // One entry per open bracket, holding whether a minus stood before it, so that nested brackets
    // each get their own "±" when they close.
    QList<bool> negations;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (isDigitOrPoint(c)) {
            while (i < text.size() && isDigitOrPoint(text.at(i)))
                keys.append(QString(text.at(i++)));
            if (negationPending) {
                keys.append(QStringLiteral("\u00B1"));
                negationPending = false;
            }
            operandExpected = false;
            continue;
        }
        ++i;
        if (c == u'(') {
            negations.append(negationPending);
            negationPending = false;
            keys.append(QStringLiteral("("));
            operandExpected = true;
        } else if (c == u')') {
            keys.append(QStringLiteral(")"));
            if (!negations.isEmpty() && negations.takeLast())
                keys.append(QStringLiteral("\u00B1"));
            operandExpected = false;
        } else if (c == u'%') {
            // Leaves operandExpected as it is: after "50%" the next minus is still a subtraction.
            keys.append(QStringLiteral("%"));
        } else {
            const bool minus = c == u'-' || c == QChar(0x2212);
            if (operandExpected && minus) {
                negationPending = !negationPending;
            } else if (operandExpected && c == u'+') {
                // a leading plus changes nothing
            } else if (operandExpected) {
                keys.append(QString(c)); // "×" or "÷" where an operand was due: sent as typed
            } else {
                keys.append(minus ? clientMinusSign : QString(c));
                operandExpected = true;
            }
        }
    }
    return keys;
}

// Takes the first instance when several are running; nullopt means the application is closed.
std::optional<int> NativeCalculatorClient::runningCalculatorPID() const
{
    const auto running = m_workspace.runningApplications(QString::fromLatin1(bundleIdentifier));
    if (running.isEmpty())
        return std::nullopt;
    return running.first().pid;
}

// A missing pid gives a reading that is not running and has no error, which is the normal closed
// state. A suspended gate or missing accessibility trust returns early with an error and no
// buttons, so callers that look for a button find none.
NativeCalculatorClient::Tree NativeCalculatorClient::readTree(std::optional<int> pid) const
{
    Tree tree;
    CalculatorReading& reading = tree.reading;
    if (m_gate.suspended()) {
        reading.error = pausedText();
        return tree;
    }
    if (!pid)
        return tree;
    reading.running = true;
    reading.pid = pid;
    if (!m_accessibility.isProcessTrusted(false)) {
        reading.error = untrustedText();
        return tree;
    }

    const AXElement application = m_accessibility.applicationElement(*pid);
    (void)m_accessibility.setMessagingTimeout(application, readTimeout);
    // The walk fills its own tree, which replaces `tree` below; copying the reading in first keeps
    // the running flag and pid.
    Walk state;
    state.deadline = m_clock.uptimeSeconds() + readDeadline;
    state.tree.reading = reading;

    const QList<AXElement> windows = m_accessibility.elements(application, QString::fromLatin1(ax::windows));
    std::optional<AXElement> window;
    // The window identified as "main" wins over its order in the list; without one the first
    // window is used, and without any window the reading ends as unavailable.
    for (const AXElement& candidate : windows) {
        if (m_accessibility.text(candidate, QString::fromLatin1(ax::identifier)) == u"main") {
            window = candidate;
            break;
        }
    }
    if (!window && !windows.isEmpty())
        window = windows.first();
    if (window)
        walk(*window, 0, false, state);

    tree = std::move(state.tree);
    CalculatorReading& result = tree.reading;
    // The shown text can lack the sign that the raw input has. The display is then rebuilt from
    // the raw input: raw "-5" with display "5" becomes "−5".
    if (state.raw && state.raw->startsWith(u'-') && !result.display.startsWith(u'-')
        && !result.display.startsWith(clientMinusSign))
        result.display = clientMinusSign + state.raw->mid(1);
    // The reading carries the key names alone; the elements stay in the tree, for use on the
    // worker.
    for (auto button = tree.buttons.cbegin(); button != tree.buttons.cend(); ++button)
        result.keys.insert(button.key());
    if (result.expression.isEmpty())
        result.expression = result.canonicalExpression;
    if (result.display.isEmpty())
        result.display = result.canonicalExpression;
    // "=" is required because every expression ends with it. A walk cut short by its budget or
    // deadline before reaching that button is therefore reported as unavailable too, even if a
    // display was found.
    if (result.display.isEmpty() || tree.buttons.isEmpty() || !tree.buttons.contains(QStringLiteral("=")))
        result.error = unavailableText();
    return tree;
}

// Visits an element before its children, in their order, which decides what counts as expression
// and as display. Reaching the depth, budget or deadline limit ends the branch quietly and keeps
// what was gathered so far. Descendants of the input view inherit `insideInput`, since their own
// identifiers need not name it.
void NativeCalculatorClient::walk(const AXElement& element, int depth, bool insideInput, Walk& state) const
{
    if (depth > deepestLevel || state.budget <= 0 || m_clock.uptimeSeconds() >= state.deadline)
        return;
    --state.budget;
    const QString role = m_accessibility.text(element, QString::fromLatin1(ax::role)).value_or(QString());
    const QString identifier = m_accessibility.text(element, QString::fromLatin1(ax::identifier)).value_or(QString());
    const bool inside = insideInput || identifier.contains(inputViewMarker);
    CalculatorReading& reading = state.tree.reading;

    // The raw input is part of the identifier itself: everything after ";value:". From
    // "InputView;value:-5" the raw text is "-5".
    if (identifier.contains(inputViewMarker)) {
        const qsizetype value = identifier.indexOf(valueMarker);
        if (value >= 0) {
            state.raw = identifier.mid(value + valueMarker.size());
            reading.canonicalExpression = canonicalize(*state.raw);
        }
    }
    if (inside
        && (role == u"AXStaticText" || role == u"AXTextField" || role == u"AXTextArea")) {
        const QString text = m_accessibility.text(element, QString::fromLatin1(ax::value)).value_or(QString());
        // The first non-empty text becomes the expression and the last one the display: "12+3"
        // followed by "15" gives those two, while a single text serves as both.
        if (!text.isEmpty()) {
            if (reading.expression.isEmpty())
                reading.expression = text;
            reading.display = text;
        }
    }
    if (role == u"AXButton") {
        for (const auto& [key, identifiers] : buttonIdentifiers()) {
            if (!identifiers.contains(identifier))
                continue;
            // The first button found for a key stays, except that all-clear replaces a plain clear
            // met earlier; a plain clear met later does not replace all-clear.
            if (!state.tree.buttons.contains(key) || identifier == allClear)
                state.tree.buttons.insert(key, element);
        }
    }
    for (const AXElement& child : m_accessibility.elements(element, QString::fromLatin1(ax::children)))
        walk(child, depth + 1, inside, state);
}

// A null cancellation means the caller has no way to cancel, and the gate alone decides.
bool NativeCalculatorClient::cancelled(const CalculatorCancellation& cancellation) const
{
    return (cancellation && cancellation->load()) || m_gate.suspended();
}

// The last check before the application is touched, so a cancellation that arrives during the tree
// read still prevents the press.
Status NativeCalculatorClient::pressElement(const AXElement& element, const CalculatorCancellation& cancellation) const
{
    if (cancelled(cancellation))
        return fail(Error::cancelled());
    (void)m_accessibility.setMessagingTimeout(element, pressTimeout);
    if (!m_accessibility.performAction(element, QStringLiteral("AXPress")))
        return fail(makeError(pressFailedText()));
    return {};
}

Status NativeCalculatorClient::press(const QString& key, int pid, const CalculatorCancellation& cancellation) const
{
    // Checked before reading, because a suspended gate would otherwise surface below as
    // unavailable controls instead of a cancellation.
    if (m_gate.suspended())
        return fail(Error::cancelled());
    // Elements are never reused between presses: the window may have changed.
    const Tree tree = readTree(pid);
    const auto button = tree.buttons.constFind(key);
    if (tree.reading.error || button == tree.buttons.constEnd())
        return fail(makeError(unavailableText()));
    if (auto pressed = pressElement(*button, cancellation); !pressed)
        return pressed;
    // Gives the application time to take the key before the next tree is read.
    m_pause(pauseAfterPress);
    return {};
}

// Succeeds once an all-clear button was pressed. If the keypad shows the plain clear, the first
// pass presses it, the second reads the tree again, finds all-clear and presses that; three passes
// without it count as failure.
Status NativeCalculatorClient::clear(int pid, const CalculatorCancellation& cancellation) const
{
    // A button that clears only the entry turns into all-clear once pressed.
    for (int pass = 0; pass < 3; ++pass) {
        const Tree tree = readTree(pid);
        const auto button = tree.buttons.constFind(QStringLiteral("AC"));
        if (button == tree.buttons.constEnd())
            return fail(makeError(unavailableText()));
        // Read before the press, since pressing may change the button's identifier.
        const bool isAllClear = m_accessibility.text(*button, QString::fromLatin1(ax::identifier)) == allClear;
        if (auto pressed = pressElement(*button, cancellation); !pressed)
            return pressed;
        if (isAllClear)
            return {};
        m_pause(pauseBetweenClears);
    }
    return fail(makeError(unavailableText()));
}

// Carries out one command on the worker, blocking it through the presses and pauses. A failure or
// cancellation midway leaves the keys already pressed in the application; nothing is undone.
Status NativeCalculatorClient::run(const CalculatorCommand& command, int pid,
                                   const CalculatorCancellation& cancellation) const
{
    if (cancelled(cancellation))
        return fail(Error::cancelled());
    const Tree tree = readTree(pid);
    if (!tree.reading.running || !tree.reading.pid)
        return fail(makeError(closedText()));
    if (tree.reading.error)
        return fail(makeError(*tree.reading.error));

    if (command.kind == CalculatorCommand::Kind::key) {
        // "AC" goes through clear, as one press may remove just the current entry.
        if (auto done = command.text == u"AC" ? clear(pid, cancellation) : press(command.text, pid, cancellation);
            !done)
            return done;
    } else {
        const auto keys = keyPresses(command.text);
        if (!keys)
            return fail(keys.error());
        // All keys, "=" included, are looked up before the first press, so an expression the
        // current keypad cannot enter fails with the application's input still intact.
        for (const QString& key : *keys + QStringList{QStringLiteral("=")})
            if (!tree.reading.keys.contains(key))
                return fail(makeError(modeText()));
        // Without this the new keys would be appended to whatever the application already holds.
        if (auto cleared = clear(pid, cancellation); !cleared)
            return cleared;
        for (const QString& key : *keys) {
            // Stops before press spends another tree read; pressElement checks again after that
            // read.
            if (cancellation && cancellation->load())
                return fail(Error::cancelled());
            if (auto pressed = press(key, pid, cancellation); !pressed)
                return pressed;
        }
        if (auto pressed = press(QStringLiteral("="), pid, cancellation); !pressed)
            return pressed;
    }
    // Lets the display settle before the reading that perform queues next.
    m_pause(pauseAfterCommand);
    return {};
}

// The pid is looked up here rather than in the job, because the workspace is to be asked on the
// main thread. With no pid the job still runs and delivers a closed reading.
void NativeCalculatorClient::read(QObject* owner, std::function<void(CalculatorReading)> done)
{
    const std::optional<int> pid = runningCalculatorPID();
    m_worker->run<CalculatorReading>(owner, [this, pid] { return readTree(pid).reading; }, std::move(done));
}

// When already cancelled or without a running application, `done` is called before this returns,
// so callers must be ready for that. A delivered reading counts as success even when it carries an
// error of its own.
void NativeCalculatorClient::perform(QObject* owner, CalculatorCommand command, CalculatorCancellation cancellation,
                                     std::function<void(Result<CalculatorReading>)> done)
{
    if (cancelled(cancellation)) {
        done(fail(Error::cancelled()));
        return;
    }
    const std::optional<int> pid = runningCalculatorPID();
    if (!pid) {
        done(fail(makeError(closedText())));
        return;
    }
    // Shared because the reading's callback needs `done` after the first callback has ended; each
    // path calls it once.
    auto finish = std::make_shared<std::function<void(Result<CalculatorReading>)>>(std::move(done));
    m_worker->run<Status>(
        owner, [this, command, pid, cancellation] { return run(command, *pid, cancellation); },
        [this, owner, pid, finish](Status status) {
            if (!status) {
                (*finish)(fail(status.error()));
                return;
            }
            // The application must still be the one the keys went to.
            if (runningCalculatorPID() != pid) {
                (*finish)(fail(makeError(closedText())));
                return;
            }
            // Queued as a separate job, so work already waiting on the worker runs before this
            // reading.
            m_worker->run<CalculatorReading>(owner, [this, pid] { return readTree(pid).reading; },
                                             [finish](CalculatorReading reading) { (*finish)(std::move(reading)); });
        });
}

} // namespace morvick
