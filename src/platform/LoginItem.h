#pragma once

#include "foundation/Error.h"

#include <QObject>
#include <optional>

namespace morvick {

// Starting Morvick when the user logs in.
class LoginItem : public QObject {
    Q_OBJECT
public:
    enum class Status { NotRegistered, Enabled, RequiresApproval, NotFound };
    Q_ENUM(Status)
    static constexpr const char* errorDomain = "Morvick.LoginItem";

    using QObject::QObject;
    ~LoginItem() override = default;

    virtual Status status() const = 0;
    virtual morvick::Status registerItem() = 0;
    virtual morvick::Status unregisterItem() = 0;

signals:
    void statusChanged();
};

// In memory, for tests and the simulated desktop: can be told to fail or to
// need the user's approval.
class SimLoginItem final : public LoginItem {
    Q_OBJECT
public:
    using LoginItem::LoginItem;

    Status status() const override { return m_status; }
    morvick::Status registerItem() override
    {
        if (m_failure)
            return fail(*m_failure);
        setStatus(m_requiresApproval ? Status::RequiresApproval : Status::Enabled);
        return {};
    }
    morvick::Status unregisterItem() override
    {
        if (m_failure)
            return fail(*m_failure);
        setStatus(Status::NotRegistered);
        return {};
    }

    // Every register and unregister fails with this error until cleared.
    void setFailure(std::optional<Error> error) { m_failure = std::move(error); }
    void setRequiresApproval(bool required) { m_requiresApproval = required; }
    // The user approved or removed the item outside the program.
    void setStatus(Status status)
    {
        if (status == m_status)
            return;
        m_status = status;
        emit statusChanged();
    }

private:
    Status m_status = Status::NotRegistered;
    std::optional<Error> m_failure;
    bool m_requiresApproval = false;
};

} // namespace morvick
