#include "system/workspace/AppleScriptLiteral.h"

#include <cmath>

namespace morvick {

QString appleScriptEscaped(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '"':
            escaped += QLatin1String("\\\"");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QString appleScriptStringLiteral(const QString& text)
{
    return QLatin1Char('"') + appleScriptEscaped(text) + QLatin1Char('"');
}

QString appleScriptNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

QString appleScriptNumber(qint64 value) { return QString::number(value); }

} // namespace morvick
