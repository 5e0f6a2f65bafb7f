#pragma once

#include "platform/Sounds.h"

#include <QSet>
#include <QStringList>

namespace morvick {

// Records the sounds played; knows the usual system sound names.
class SimSounds final : public Sounds {
public:
    SimSounds();
    bool play(const QString& name) override;

    void setAvailable(const QStringList& names);
    const QStringList& played() const { return m_played; }

private:
    QSet<QString> m_available;
    QStringList m_played;
};

} // namespace morvick
