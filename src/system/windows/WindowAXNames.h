/*
 * Shares accessibility attribute and notification names as inline constants, so the files that
 * include them use the same QString objects; the strings go to the accessibility calls verbatim
 * and are compared exactly, case included.
 */
#pragma once

#include <QString>

namespace morvick::windowax {

// Accessibility names only window management uses.
inline const QString moved = QStringLiteral("AXMoved");
inline const QString resized = QStringLiteral("AXResized");
inline const QString miniaturized = QStringLiteral("AXWindowMiniaturized");
inline const QString deminiaturized = QStringLiteral("AXWindowDeminiaturized");
inline const QString fullScreen = QStringLiteral("AXFullScreen");
inline const QString focusedWindow = QStringLiteral("AXFocusedWindow");
inline const QString mainWindow = QStringLiteral("AXMainWindow");
inline const QString mainWindowChanged = QStringLiteral("AXMainWindowChanged");

} // namespace morvick::windowax
