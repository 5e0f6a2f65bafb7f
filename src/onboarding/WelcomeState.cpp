/*
 * Turns raw integers into onboarding steps by two routes: the converter refuses one that is out of
 * range, while the constructor pulls it to the nearest step.
 */
#include "onboarding/WelcomeState.h"

#include "platform/UserDefaults.h"

#include <algorithm>

namespace morvick {

std::optional<WelcomeStep> welcomeStepFromRawValue(qint64 raw)
{
    if (raw < 0 || raw >= welcomeStepCount)
        return std::nullopt;
    return WelcomeStep(raw);
}

WelcomeState::WelcomeState(UserDefaults& defaults, QObject* parent) : Observable(parent), m_defaults(defaults)
{
    const qint64 stored = m_defaults.integerValue(QString::fromLatin1(stepKey)).value_or(0);
    // Clamped while still 64 bits wide, so the narrowing can't wrap: 9 gives 4, -3 gives 0.
    m_step = int(std::clamp<qint64>(stored, 0, welcomeStepCount - 1));
}

void WelcomeState::setStep(int step)
{
    // Stored first, so whoever set() notifies already finds the new value in the defaults.
    m_defaults.set(QString::fromLatin1(stepKey), PlistValue(qint64(step)));
    set(m_step, step);
}

bool WelcomeState::isCompleted() const
{
    return m_defaults.boolValue(QString::fromLatin1(completedKey)).value_or(false);
}

} // namespace morvick
