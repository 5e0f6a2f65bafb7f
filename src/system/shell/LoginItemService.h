#pragma once

#include "foundation/Observable.h"
#include "platform/LoginItem.h"

#include <QString>
#include <optional>

namespace morvick {

// Starting Morvick at login, as a switch the settings and onboarding windows
// bind to: the last status read and the last failure's message. Main thread.
class LoginItemService final : public Observable {
    Q_OBJECT
public:
    // Reads the status at once.
    explicit LoginItemService(LoginItem& item, QObject* parent = nullptr);

    LoginItem::Status status() const { return m_status; }
    const std::optional<QString>& error() const { return m_error; }

    // Registers or unregisters only when the stored status calls for it, keeps
    // a failure's message, and always reads the status again.
    void setEnabled(bool enabled);
    // Reads the status again (the user may have changed it outside).
    void refreshStatus();

private:
    LoginItem& m_item;
    LoginItem::Status m_status;
    std::optional<QString> m_error;
};

} // namespace morvick
