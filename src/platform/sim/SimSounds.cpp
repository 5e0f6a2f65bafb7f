/*
 * Makes no sound: a name in the available set is recorded and answered with true, another is
 * refused and leaves no record.
 */
#include "platform/sim/SimSounds.h"

namespace morvick {

SimSounds::SimSounds()
{
    setAvailable({QStringLiteral("Basso"), QStringLiteral("Blow"), QStringLiteral("Bottle"), QStringLiteral("Frog"),
                  QStringLiteral("Funk"), QStringLiteral("Glass"), QStringLiteral("Hero"), QStringLiteral("Morse"),
                  QStringLiteral("Ping"), QStringLiteral("Pop"), QStringLiteral("Purr"), QStringLiteral("Sosumi"),
                  QStringLiteral("Submarine"), QStringLiteral("Tink")});
}

bool SimSounds::play(const QString& name)
{
    if (!m_available.contains(name))
        return false;
    m_played.append(name);
    return true;
}

// Replaces the whole set, the constructor's names included; play() then matches names exactly,
// case included.
void SimSounds::setAvailable(const QStringList& names) { m_available = QSet<QString>(names.begin(), names.end()); }

} // namespace morvick
