#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace morvick {

// The other applications Morvick talks to, each with the access it needs
// before it answers. A fixed catalogue: the declaration order is the order the
// settings page and onboarding list them in.
class IntegrationPermission {
public:
    enum Case : quint8 {
        mail,
        chatGPT,
        claude,
        calendar,
        spotify,
        music,
        safari,
        chrome,
        brave,
        edge,
        vivaldi,
        opera,
        arc,
        xcode,
        terminal,
        iTerm,
        ghostty,
        calculator,
        finder,
        notes,
        reminders,
        jwLibrary,
        systemDock,
    };
    static constexpr int caseCount = 23;

    constexpr IntegrationPermission(Case value) : m_case(value) {}

    // Exact, case-sensitive match of a case name; anything else is none.
    static std::optional<IntegrationPermission> fromRawValue(QStringView rawValue);
    static const std::array<IntegrationPermission, caseCount>& allCases();

    constexpr Case value() const { return m_case; }
    QString rawValue() const;
    QString id() const { return rawValue(); }

    QString bundleIdentifier() const;
    // Shown as is, never translated.
    QString title() const;
    bool usesAutomation() const;
    bool usesAccessibility() const;
    // What Morvick does with it and the access it needs, in the interface language.
    QString purpose() const;
    QString accessKind() const;

    constexpr bool operator==(const IntegrationPermission&) const = default;

private:
    Case m_case;
};

inline size_t qHash(IntegrationPermission permission, size_t seed = 0) noexcept
{
    return ::qHash(int(permission.value()), seed);
}

} // namespace morvick
