#pragma once

#include <QString>

namespace morvick {

// Text placed inside an AppleScript, as a string literal: backslashes doubled
// first, then double quotes, line feeds and carriage returns escaped, the whole
// in double quotes. Every outside value goes through this, so no value can end
// the literal early and change what the script does.
QString appleScriptStringLiteral(const QString& text);

// The same escaping without the surrounding quotes.
QString appleScriptEscaped(const QString& text);

// A number as AppleScript reads it: plain decimal, never a locale's separators,
// never NaN or infinity (those become 0).
QString appleScriptNumber(double value);
QString appleScriptNumber(qint64 value);

} // namespace morvick
