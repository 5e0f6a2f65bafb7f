/*
 * Gives the accessibility types their names and hashes, and the typed readers that sit on top of a
 * backend's copyAttributeValue. Each reader makes one such call and then asks the returned value
 * for a single shape, so an error and a value of another shape look alike to the caller.
 */
#include "platform/Accessibility.h"

#include <QHashFunctions>

namespace morvick {

QString toString(AXError error)
{
    switch (error) {
    case AXError::success: return QStringLiteral("success");
    case AXError::failure: return QStringLiteral("failure");
    case AXError::illegalArgument: return QStringLiteral("illegalArgument");
    case AXError::invalidElement: return QStringLiteral("invalidElement");
    case AXError::invalidObserver: return QStringLiteral("invalidObserver");
    case AXError::cannotComplete: return QStringLiteral("cannotComplete");
    case AXError::attributeUnsupported: return QStringLiteral("attributeUnsupported");
    case AXError::actionUnsupported: return QStringLiteral("actionUnsupported");
    case AXError::notificationUnsupported: return QStringLiteral("notificationUnsupported");
    case AXError::notImplemented: return QStringLiteral("notImplemented");
    case AXError::notificationAlreadyRegistered: return QStringLiteral("notificationAlreadyRegistered");
    case AXError::notificationNotRegistered: return QStringLiteral("notificationNotRegistered");
    case AXError::apiDisabled: return QStringLiteral("apiDisabled");
    case AXError::noValue: return QStringLiteral("noValue");
    }
    // Reached by a code outside the enumerators, such as one cast from an integer: -1 becomes
    // "-1".
    return QString::number(int(error));
}

size_t qHash(const AXElement& element, size_t seed) noexcept
{
    // Hashes the same three fields that equality compares, so equal elements land in the same
    // bucket of a QHash or QSet.
    return qHashMulti(seed, int(element.kind()), element.pid(), element.id());
}

AXObserver::~AXObserver() = default;

Accessibility::~Accessibility() = default;

std::optional<QString> Accessibility::text(const AXElement& element, const QString& attribute)
{
    auto value = copyAttributeValue(element, attribute);
    return value ? value->text() : std::nullopt;
}

std::optional<bool> Accessibility::flag(const AXElement& element, const QString& attribute)
{
    // Nothing is coerced: an attribute stored as the number 1 is held as a double and gives none
    // here, not true.
    auto value = copyAttributeValue(element, attribute);
    return value ? value->flag() : std::nullopt;
}

std::optional<AXElement> Accessibility::element(const AXElement& element, const QString& attribute)
{
    auto value = copyAttributeValue(element, attribute);
    return value ? value->element() : std::nullopt;
}

QList<AXElement> Accessibility::elements(const AXElement& element, const QString& attribute)
{
    auto value = copyAttributeValue(element, attribute);
    if (!value)
        return {};
    // An empty list can therefore mean no children or a failed call; copyAttributeValue tells them
    // apart.
    return value->elements().value_or(QList<AXElement>());
}

} // namespace morvick
