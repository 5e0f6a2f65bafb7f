#pragma once

#include <Qt>
#include <QString>

namespace morvick {

// Which desktop the texts speak of. The simulated desktop keeps the words of
// the system it imitates ("This Mac", "Finder", Option-click); this machine's
// desktop has a computer, a file manager and Settings, and window managers
// keep Alt+click for moving windows.
enum class DesktopWords { simulated, thisDesktop };

// Set once at start, before any window shows; the simulated words until then.
void setDesktopWords(DesktopWords words);
DesktopWords desktopWords();

// Of two untranslated texts (both marked for translation where they are
// written), the one for the desktop shown.
const char* forDesktop(const char* simulated, const char* thisDesktop);
// The same, translated in `context`.
QString desktopText(const char* context, const char* simulated, const char* thisDesktop,
                    const char* disambiguation = nullptr);

// Whether a click with `modifiers` is an Option gesture (a tile's widget
// switch, and the like): Alt on the simulated desktop; on this one Alt or
// Shift, since the window manager may take Alt+click for itself.
bool isOptionGesture(Qt::KeyboardModifiers modifiers);

} // namespace morvick
