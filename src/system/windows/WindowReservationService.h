#pragma once

#include "system/windows/DockWindowReservation.h"
#include "foundation/Observable.h"

#include <QList>
#include <QSet>
#include <QString>

namespace morvick {

// Keeps other applications' windows out of the dock's strip. For now only its
// stop, which the store calls when it suspends and before quitting; the window
// watching comes with window management.
class WindowReservationService : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    void stop() { ++m_stopCount; }
    int stopCount() const { return m_stopCount; }

    // The dock's strips to keep windows out of (none: stop fitting), and the
    // bundle identifiers to leave alone. Kept for now; the fitting comes with
    // window management.
    void update(const QList<DockWindowReservation>& reservations, const QSet<QString>& exclusions)
    {
        m_reservations = reservations;
        m_exclusions = exclusions;
        ++m_updateCount;
    }
    const QList<DockWindowReservation>& reservations() const { return m_reservations; }
    const QSet<QString>& exclusions() const { return m_exclusions; }
    int updateCount() const { return m_updateCount; }

private:
    int m_stopCount = 0;
    QList<DockWindowReservation> m_reservations;
    QSet<QString> m_exclusions;
    int m_updateCount = 0;
};

} // namespace morvick
