/*
 * Simulates key posting: postKeyEvent() first asks the shared faults whether to fail, then records
 * the event and passes it to the receiver. keyCode() answers from a character table that
 * setLayout() can replace. One mutex guards the table, the record and the receiver, while the two
 * built-in tables are constants built on first use.
 */
#include "platform/sim/SimKeyEvents.h"

#include "platform/sim/SimFaults.h"

#include <QMutexLocker>

namespace morvick {

SimKeyEvents::SimKeyEvents(SimFaults& faults) : m_faults(faults), m_layout(usLayout()) {}

QHash<QString, quint16> SimKeyEvents::usLayout()
{
    static const QHash<QString, quint16> layout = [] {
        QHash<QString, quint16> keys;
        const std::pair<const char*, quint16> table[] = {
            {"a", 0},   {"s", 1},   {"d", 2},   {"f", 3},    {"h", 4},    {"g", 5},   {"z", 6},
            {"x", 7},   {"c", 8},   {"v", 9},   {"b", 11},   {"q", 12},   {"w", 13},  {"e", 14},
            {"r", 15},  {"y", 16},  {"t", 17},  {"1", 18},   {"2", 19},   {"3", 20},  {"4", 21},
            {"6", 22},  {"5", 23},  {"=", 24},  {"9", 25},   {"7", 26},   {"-", 27},  {"8", 28},
            {"0", 29},  {"]", 30},  {"o", 31},  {"u", 32},   {"[", 33},   {"i", 34},  {"p", 35},
            {"\r", 36}, {"l", 37},  {"j", 38},  {"'", 39},   {"k", 40},   {";", 41},  {"\\", 42},
            {",", 43},  {"/", 44},  {"n", 45},  {"m", 46},   {".", 47},   {"\t", 48}, {" ", 49},
            {"`", 50},  {"\b", 51}, {"\x1b", 53},
        };
        for (const auto& [character, code] : table)
            keys.insert(QString::fromLatin1(character), code);
        return keys;
    }();
    return layout;
}

QHash<QString, quint16> SimKeyEvents::frenchLayout()
{
    // AZERTY: what each key types without a modifier, by the key's US place.
    // The key right of P is a dead circumflex and types nothing by itself;
    // the digits need Shift.
    static const QHash<QString, quint16> layout = [] {
        QHash<QString, quint16> keys;
        // Codes name places on the keyboard, not letters: "a" is 12 here, where the US table has
        // "q".
        const std::pair<const char*, quint16> table[] = {
            {"q", 0},         {"s", 1},   {"d", 2},   {"f", 3},    {"h", 4},          {"g", 5},   {"w", 6},
            {"x", 7},         {"c", 8},   {"v", 9},   {"<", 10},   {"b", 11},         {"a", 12},  {"z", 13},
            {"e", 14},        {"r", 15},  {"y", 16},  {"t", 17},   {"&", 18},         {"\u00e9", 19}, {"\"", 20},
            {"'", 21},        {"-", 22},  {"(", 23},  {"=", 24},   {"\u00e7", 25},    {"\u00e8", 26}, {")", 27},
            {"_", 28},        {"\u00e0", 29}, {"$", 30}, {"o", 31}, {"u", 32},        {"i", 34},  {"p", 35},
            {"\r", 36},       {"l", 37},  {"j", 38},  {"\u00f9", 39}, {"k", 40},       {"m", 41},  {"*", 42},
            {";", 43},        {"!", 44},  {"n", 45},  {",", 46},   {":", 47},         {"\t", 48}, {" ", 49},
            {"\u00b2", 50},   {"\b", 51}, {"\x1b", 53},
        };
        // Accented entries such as é take two bytes in UTF-8; read as Latin-1 they would become
        // two-character keys that a lookup of the single character misses.
        for (const auto& [character, code] : table)
            keys.insert(QString::fromUtf8(character), code);
        return keys;
    }();
    return layout;
}

void SimKeyEvents::setLayout(QHash<QString, quint16> layout)
{
    QMutexLocker lock(&m_mutex);
    // Keys must already be lower-case, because keyCode() lowers its argument: an entry for "A"
    // would not be found.
    m_layout = std::move(layout);
}

Status SimKeyEvents::postKeyEvent(int pid, quint16 keyCode, bool keyDown, KeyModifiers modifiers)
{
    // A Late fault lets the event through without delay, though take() has still counted a use;
    // the other kinds return an error at once.
    if (auto fault = m_faults.take(QStringLiteral("keyEvents.post")); fault && fault->kind != SimFault::Kind::Late) {
        // The fault's own error is used only if it names a domain; otherwise the general one below
        // answers.
        if (!fault->error.domain.isEmpty())
            return fail(fault->error);
        return fail(QString::fromLatin1(errorDomain), 1, QStringLiteral("The key event could not be posted."));
    }
    // The receiver is copied under the lock and called after its release. QMutex is not recursive
    // by default, so a receiver that posted another key or read postedEvents() would otherwise
    // deadlock.
    std::function<void(const PostedEvent&)> receiver;
    {
        QMutexLocker lock(&m_mutex);
        m_posted.append({pid, keyCode, keyDown, modifiers});
        receiver = m_receiver;
    }
    if (receiver)
        receiver({pid, keyCode, keyDown, modifiers});
    return {};
}

void SimKeyEvents::setReceiver(std::function<void(const PostedEvent&)> receiver)
{
    QMutexLocker lock(&m_mutex);
    m_receiver = std::move(receiver);
}

std::optional<quint16> SimKeyEvents::keyCode(const QString& character) const
{
    // Case is ignored, so "A" finds 0 in the US table just as "a" does. Since 0 is a real code, a
    // missing character gives nullopt instead.
    const QString key = character.toLower();
    QMutexLocker lock(&m_mutex);
    auto it = m_layout.constFind(key);
    if (key.isEmpty() || it == m_layout.constEnd())
        return std::nullopt;
    return *it;
}

QList<SimKeyEvents::PostedEvent> SimKeyEvents::postedEvents() const
{
    QMutexLocker lock(&m_mutex);
    return m_posted;
}

void SimKeyEvents::clearPostedEvents()
{
    QMutexLocker lock(&m_mutex);
    m_posted.clear();
}

} // namespace morvick
