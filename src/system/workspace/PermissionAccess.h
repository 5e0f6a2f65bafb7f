#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace morvick {

// Where one integration's permission stands, as the permissions centre sees it.
class PermissionAccess {
public:
    enum Case : quint8 {
        allowed,      // consent given, access granted, hooks installed or nothing needed
        notRequested, // the user has not been asked yet
        denied,       // the user refused
        notRunning,   // its application must run before consent can be read or asked
        notInstalled, // its application is not on this machine
        needsSetup,   // the coding agent's local hooks are not installed
    };
    static constexpr int caseCount = 6;

    constexpr PermissionAccess(Case value) : m_case(value) {}

    static std::optional<PermissionAccess> fromRawValue(QStringView rawValue);
    static const std::array<PermissionAccess, caseCount>& allCases();

    constexpr Case value() const { return m_case; }
    QString rawValue() const;

    constexpr bool operator==(const PermissionAccess&) const = default;

private:
    Case m_case;
};

inline size_t qHash(PermissionAccess access, size_t seed = 0) noexcept
{
    return ::qHash(int(access.value()), seed);
}

} // namespace morvick
