#pragma once

#include <QObject>
#include <QVariant>

namespace morvick {

// "Morvick.showSettingsSection": any part asks for the settings window at a
// page by posting the page's raw value; the application shell opens it.
class SettingsRequests final : public QObject {
    Q_OBJECT
public:
    static SettingsRequests& shared()
    {
        static SettingsRequests requests;
        return requests;
    }
    // `object` is normally a section's raw value; anything else opens the
    // page shown last.
    void post(const QVariant& object = {}) { emit showSettingsSection(object); }

signals:
    void showSettingsSection(const QVariant& object);
};

} // namespace morvick
