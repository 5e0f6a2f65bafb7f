#pragma once

#include <QDBusVariant>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace morvick {

// A property value as D-Bus delivers it, out of any variant wrapping it.
inline QVariant dbusUnwrapped(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// The property `name` of a property map, when it has exactly the type T.
template<typename T>
std::optional<T> dbusProperty(const QVariantMap& properties, const char* name)
{
    const QVariant value = dbusUnwrapped(properties.value(QString::fromLatin1(name)));
    if (value.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return value.value<T>();
}

} // namespace morvick
