/*
 * Turns C++ strings and numbers into text for AppleScript source, leaving the quoting itself to
 * the script host.
 */
#include "system/workspace/AppleScriptLiteral.h"

#include "platform/ScriptHost.h"

#include <cmath>

namespace morvick {

// One quoting rule for every script: the script host's.
QString appleScriptStringLiteral(const QString& text) { return ScriptHost::stringLiteral(text); }

QString appleScriptEscaped(const QString& text)
{
    const QString literal = ScriptHost::stringLiteral(text);
    // Drops one quote at each end: a"b becomes the six-character "a\"b", and the middle four stay.
    return literal.mid(1, literal.size() - 2);
}

QString appleScriptNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // The bound keeps the cast inside qint64; 3.0 gives "3", not "3.0".
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

QString appleScriptNumber(qint64 value) { return QString::number(value); }

} // namespace morvick
