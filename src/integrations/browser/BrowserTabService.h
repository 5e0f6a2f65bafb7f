#pragma once

#include "foundation/Observable.h"

#include <QSet>
#include <QString>

namespace morvick {

// Lists and controls browser tabs. For now it keeps which browsers are wanted;
// reading their tabs comes with the browser widget.
class BrowserTabService : public Observable {
    Q_OBJECT
public:
    using Observable::Observable;

    // Reads exactly these browsers; an equal set leaves them alone.
    void setWantedBrowsers(const QSet<QString>& bundleIdentifiers) { set(m_wanted, bundleIdentifiers); }
    const QSet<QString>& wantedBrowsers() const { return m_wanted; }
    void stop()
    {
        ++m_generation;
        set(m_wanted, QSet<QString>());
    }

private:
    QSet<QString> m_wanted;
    quint64 m_generation = 0;
};

} // namespace morvick
