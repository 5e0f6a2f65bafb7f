/*
 * Simulates a calculator as a tree of accessibility elements. A launch builds the window and
 * keypad; a press edits the entered text under the lock, and publishing then writes the new state
 * back into the elements. Arithmetic runs only when Equals is pressed, over the whole entered
 * line, through a small recursive parser. Input, display, process id and element handles are
 * shared behind one non-recursive lock, so a method lets go of it before calling another that
 * takes it. A process id of zero means there is no window to write to.
 */
#include "platform/sim/apps/SimCalculatorApp.h"

#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimDesktop.h"

#include <QLocale>

namespace morvick {
namespace {

const QString simCalculatorMinus = QStringLiteral("\u2212");

// The application's own arithmetic: left to right with the usual precedence,
// enough for what its keypad enters.
struct SimCalculatorArithmetic {
    QString text;
    // The cursor that expression, term and factor share. A failed parse leaves it where it
    // stopped, so an instance serves one parse.
    qsizetype at = 0;

    // Works from the left, so 10-4-3 gives 6, then 3. Operands are whole terms, so 2+3*4 takes 3*4
    // first and gives 14. It stops at a character it has no rule for, such as a closing
    // parenthesis, and leaves that to its caller.
    std::optional<double> expression()
    {
        auto value = term();
        while (value && at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
            const QChar op = text[at++];
            const auto next = term();
            if (!next)
                return std::nullopt;
            value = op == u'+' ? *value + *next : *value - *next;
        }
        return value;
    }
    std::optional<double> term()
    {
        auto value = factor();
        while (value && at < text.size() && (text[at] == u'*' || text[at] == u'/')) {
            const QChar op = text[at++];
            // A zero divisor fails just as a missing operand does, so 7/0 ends as "Error" on the
            // display and not as infinity.
            const auto next = factor();
            if (!next || (op == u'/' && *next == 0))
                return std::nullopt;
            value = op == u'*' ? *value * *next : *value / *next;
        }
        return value;
    }
    std::optional<double> factor()
    {
        // The sign recurses into factor, so 2*-3 and --5 both parse. It applies after the percent:
        // -5% is 0.05 negated.
        if (at < text.size() && text[at] == u'-') {
            ++at;
            const auto value = factor();
            return value ? std::optional(-*value) : std::nullopt;
        }
        std::optional<double> value;
        if (at < text.size() && text[at] == u'(') {
            ++at;
            value = expression();
            if (!value || at >= text.size() || text[at] != u')')
                return std::nullopt;
            ++at;
        } else {
            const qsizetype start = at;
            while (at < text.size() && (text[at].isDigit() || text[at] == u'.'))
                ++at;
            bool ok = false;
            value = text.mid(start, at - start).toDouble(&ok);
            if (!ok)
                return std::nullopt;
        }
        // Percent divides only the number or group before it, never a share of the left operand:
        // 200+10% is 200.1. One sign is taken; a second stays unread and simCalculatorCompute
        // refuses the line.
        if (at < text.size() && text[at] == u'%') {
            ++at;
            *value /= 100;
        }
        return value;
    }
};

std::optional<double> simCalculatorCompute(QString input)
{
    // The entered line holds the typographic signs of the key faces, while the parser knows only
    // the ASCII ones.
    input.replace(simCalculatorMinus, QStringLiteral("-")).replace(QChar(0x00D7), u'*').replace(QChar(0x00F7), u'/');
    SimCalculatorArithmetic arithmetic{input};
    const auto value = arithmetic.expression();
    // Unread text means the line was not one expression: 2(3) parses the 2, stops at the
    // parenthesis and gives no value.
    if (!value || arithmetic.at != input.size())
        return std::nullopt;
    return value;
}

// Twelve significant digits hide binary rounding, so 0.1+0.2 is written 0.3. A leading minus takes
// the form of the Subtract key's face.
QString simCalculatorWritten(double value)
{
    QString text = QString::number(value, 'g', 12);
    if (text.startsWith(u'-'))
        text = simCalculatorMinus + text.mid(1);
    return text;
}

// Button identifiers with their faces, in the order build() adds them. pressButton() also looks up
// here what a key types. The clear key is absent because its identifier changes, and the
// parentheses because only scientific mode has them.
const QList<QPair<QString, QString>>& simCalculatorFaces()
{
    static const QList<QPair<QString, QString>> faces = {
        {QStringLiteral("Zero"), QStringLiteral("0")},     {QStringLiteral("One"), QStringLiteral("1")},
        {QStringLiteral("Two"), QStringLiteral("2")},      {QStringLiteral("Three"), QStringLiteral("3")},
        {QStringLiteral("Four"), QStringLiteral("4")},     {QStringLiteral("Five"), QStringLiteral("5")},
        {QStringLiteral("Six"), QStringLiteral("6")},      {QStringLiteral("Seven"), QStringLiteral("7")},
        {QStringLiteral("Eight"), QStringLiteral("8")},    {QStringLiteral("Nine"), QStringLiteral("9")},
        {QStringLiteral("Decimal"), QStringLiteral(".")},  {QStringLiteral("Add"), QStringLiteral("+")},
        {QStringLiteral("Subtract"), simCalculatorMinus},           {QStringLiteral("Multiply"), QStringLiteral("\u00D7")},
        {QStringLiteral("Divide"), QStringLiteral("\u00F7")}, {QStringLiteral("Percent"), QStringLiteral("%")},
        {QStringLiteral("Negate"), QStringLiteral("\u00B1")}, {QStringLiteral("Delete"), QStringLiteral("\u232B")},
        {QStringLiteral("Equals"), QStringLiteral("=")},
    };
    return faces;
}

} // namespace

SimCalculatorApp::SimCalculatorApp(SimDesktop& desktop, SimAccessibilityWorld& accessibility)
    : m_desktop(desktop)
    , m_accessibility(accessibility)
{
}

void SimCalculatorApp::install()
{
    // The desktop is the connections' context, so they last as long as it does, and this object
    // must outlive its signals.
    QObject::connect(&m_desktop, &SimDesktop::applicationLaunched, &m_desktop,
                     [this](const RunningApplicationInfo& info) {
                         if (info.bundleIdentifier == QLatin1String(bundleIdentifier))
                             build(info.pid);
                     });
    QObject::connect(&m_desktop, &SimDesktop::applicationTerminated, &m_desktop,
                     [this](const RunningApplicationInfo& info) {
                         QMutexLocker locker(&m_lock);
                         if (info.pid != m_pid)
                             return;
                         // Zeroed under the lock before the elements go, so that a late publish()
                         // returns early and does not write to them.
                         m_pid = 0;
                         locker.unlock();
                         m_accessibility.removeApplication(info.pid);
                     });
    // An application already running sends no further launch signal, so its window is built here.
    if (const auto* running = m_desktop.applicationByBundleId(QString::fromLatin1(bundleIdentifier)))
        build(running->info.pid);
}

void SimCalculatorApp::setScientific(bool scientific)
{
    QMutexLocker locker(&m_lock);
    m_scientific = scientific;
    // The pid is copied because build() takes the lock itself. When the application is not
    // running, the mode simply waits for the next build.
    const int pid = m_pid;
    locker.unlock();
    if (pid)
        build(pid);
}

QString SimCalculatorApp::display() const
{
    QMutexLocker locker(&m_lock);
    return m_display;
}

QString SimCalculatorApp::input() const
{
    QMutexLocker locker(&m_lock);
    return m_input;
}

QStringList SimCalculatorApp::pressed() const
{
    QMutexLocker locker(&m_lock);
    return m_pressed;
}

void SimCalculatorApp::build(int pid)
{
    // Also called for a window that exists, when the mode changes, so the old tree goes first.
    // Input and display are kept and publish() puts them into the new elements.
    m_accessibility.removeApplication(pid);
    QMutexLocker locker(&m_lock);
    m_pid = pid;
    const AXElement application = m_accessibility.addApplication(pid, QStringLiteral("Calculator"));
    const AXElement window = m_accessibility.add(application, QStringLiteral("AXWindow"), QStringLiteral("Calculator"));
    m_accessibility.set(window, QString::fromLatin1(ax::identifier), QStringLiteral("main"));
    m_accessibility.set(application, QString::fromLatin1(ax::windows), QList<AXElement>{window});
    m_inputView = m_accessibility.add(window, QStringLiteral("AXGroup"));
    m_expressionText = m_accessibility.add(m_inputView, QStringLiteral("AXStaticText"));
    m_displayText = m_accessibility.add(m_inputView, QStringLiteral("AXStaticText"));
    const AXElement keypad = m_accessibility.add(window, QStringLiteral("AXGroup"));
    const auto addButton = [&](const QString& identifier, const QString& face) {
        const AXElement button = m_accessibility.add(keypad, QStringLiteral("AXButton"), face);
        m_accessibility.set(button, QString::fromLatin1(ax::identifier), identifier);
        // The identifier is read at the moment of the press, not captured, because publish()
        // switches the clear button between "AllClear" and "Clear".
        m_accessibility.setAction(button, QStringLiteral("AXPress"), [this, button] {
            pressButton(m_accessibility.value(button, QString::fromLatin1(ax::identifier))
                            .value_or(AXValue())
                            .text()
                            .value_or(QString()));
        });
        return button;
    };
    m_clearButton = addButton(QStringLiteral("AllClear"), QStringLiteral("AC"));
    if (m_scientific) {
        addButton(QStringLiteral("LeftParenthesis"), QStringLiteral("("));
        addButton(QStringLiteral("RightParenthesis"), QStringLiteral(")"));
    }
    for (const auto& [identifier, face] : simCalculatorFaces())
        addButton(identifier, face);
    locker.unlock();
    publish();
}

void SimCalculatorApp::pressButton(const QString& identifier)
{
    {
        QMutexLocker locker(&m_lock);
        m_pressed.append(identifier);
        if (identifier == u"AllClear") {
            m_input.clear();
            m_display = QStringLiteral("0");
            m_entryOnly = false;
        } else if (identifier == u"Clear") {
            // Only the number being entered goes; the key then clears all.
            while (!m_input.isEmpty() && (m_input.back().isDigit() || m_input.back() == u'.'))
                m_input.chop(1);
            m_display = QStringLiteral("0");
            m_entryOnly = false;
        } else if (identifier == u"Equals") {
            // A result becomes the new input, so the next operator continues from it. After a
            // failure the input is emptied, so "Error" never becomes part of an expression.
            const auto value = simCalculatorCompute(m_input);
            m_display = value ? simCalculatorWritten(*value) : QStringLiteral("Error");
            m_input = value ? m_display : QString();
            m_entryOnly = false;
        } else if (identifier == u"Delete") {
            m_input.chop(1);
        } else if (identifier == u"Negate") {
            // Finds where the trailing number starts. In 8−5 that is the 5, and the key makes it
            // 8−-5; a second press takes the sign out again. After an operator there is no number
            // and nothing changes.
            qsizetype start = m_input.size();
            while (start > 0 && (m_input[start - 1].isDigit() || m_input[start - 1] == u'.'))
                --start;
            // Only the ASCII hyphen counts as a sign. The Subtract key enters the typographic
            // minus, which keeps an operator from being removed as if it were a sign.
            const bool negative = start > 0 && m_input[start - 1] == u'-';
            if (negative)
                m_input.remove(start - 1, 1);
            else if (start < m_input.size())
                m_input.insert(start, u'-');
            else if (m_input.endsWith(u')')) {
                // A group is negated as a whole.
                m_input = QStringLiteral("-(") + m_input + u')';
            }
        } else if (identifier == u"LeftParenthesis") {
            m_input += u'(';
        } else if (identifier == u"RightParenthesis") {
            m_input += u')';
        } else {
            for (const auto& [button, face] : simCalculatorFaces())
                if (button == identifier)
                    m_input += face;
            // Ending in a digit or point means a number is being entered: the display then follows
            // the line and the clear key drops that number only. After an operator the display
            // keeps its last text, so 12+ still shows 12.
            m_entryOnly = identifier.size() && !m_input.isEmpty() && (m_input.back().isDigit() || m_input.back() == u'.');
            if (m_entryOnly)
                m_display = m_input;
        }
    }
    publish();
}

void SimCalculatorApp::publish()
{
    QMutexLocker locker(&m_lock);
    if (!m_pid)
        return;
    // The identifier carries the line with ASCII minus signs, so 8−5 reads "InputView;value:8-5",
    // while the expression text keeps the typographic form.
    const QString raw = QString(m_input).replace(simCalculatorMinus, QStringLiteral("-"));
    m_accessibility.set(m_inputView, QString::fromLatin1(ax::identifier),
                        QStringLiteral("InputView;value:") + raw);
    m_accessibility.set(m_expressionText, QString::fromLatin1(ax::value), m_input);
    m_accessibility.set(m_displayText, QString::fromLatin1(ax::value),
                        m_display.isEmpty() ? QStringLiteral("0") : m_display);
    // Only the identifier changes; the button's face stays "AC". pressButton() gets this
    // identifier on the next press.
    m_accessibility.set(m_clearButton, QString::fromLatin1(ax::identifier),
                        m_entryOnly ? QStringLiteral("Clear") : QStringLiteral("AllClear"));
}

} // namespace morvick
