#pragma once

#include "foundation/Observable.h"

#include <QSet>
#include <QString>

namespace morvick {

// Follows the windows and commands of terminal applications. For now it keeps
// which terminals it follows; the reader comes with the terminal widget.
class TerminalActivityService : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // Follows exactly these terminals; an empty set stops following.
    void track(const QSet<QString>& bundleIdentifiers) { set(m_ids, bundleIdentifiers); }
    void stop()
    {
        ++m_revision;
        set(m_ids, QSet<QString>());
    }
    const QSet<QString>& ids() const { return m_ids; }
    quint64 revision() const { return m_revision; }

private:
    QSet<QString> m_ids;
    quint64 m_revision = 0;
};

} // namespace morvick
