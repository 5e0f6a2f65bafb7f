/*
 * Keeps one process-wide choice of wording and works out from it which of two texts to show and
 * which modifier keys make an Option gesture. Nothing is cached, so a change counts from the next
 * call.
 */
#include "foundation/DesktopWords.h"

#include <QCoreApplication>
#include <atomic>

namespace morvick {

namespace {
std::atomic<DesktopWords> currentWords{DesktopWords::simulated};
}

// Relaxed order is enough: the value stands alone and publishes no other data to the reading
// thread.
void setDesktopWords(DesktopWords words) { currentWords.store(words, std::memory_order_relaxed); }

DesktopWords desktopWords() { return currentWords.load(std::memory_order_relaxed); }

const char* forDesktop(const char* simulated, const char* thisDesktop)
{
    return desktopWords() == DesktopWords::thisDesktop ? thisDesktop : simulated;
}

QString desktopText(const char* context, const char* simulated, const char* thisDesktop, const char* disambiguation)
{
    const char* text = forDesktop(simulated, thisDesktop);
    return QCoreApplication::translate(context, text, disambiguation);
}

bool isOptionGesture(Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::AltModifier))
        return true;
    return desktopWords() == DesktopWords::thisDesktop && modifiers.testFlag(Qt::ShiftModifier);
}

} // namespace morvick
