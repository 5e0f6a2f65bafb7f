#pragma once

#include "foundation/Observable.h"
#include "platform/UserDefaults.h"

namespace morvick {

// The JW Library tile's service. For now only whether it is enabled; the
// readers, audio monitor and daily text come with the JW Library issue.
class JWLibraryService : public Observable {
    Q_OBJECT
public:
    explicit JWLibraryService(UserDefaults& defaults, QObject* parent = nullptr)
        : Observable(parent), m_defaults(defaults)
    {
    }

    void setEnabled(bool on) { set(m_enabled, on); }
    void stop() { set(m_enabled, false); }
    bool isEnabled() const { return m_enabled; }

private:
    UserDefaults& m_defaults;
    bool m_enabled = false;
};

} // namespace morvick
