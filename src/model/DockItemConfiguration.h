#pragma once

#include "foundation/Error.h"
#include "model/DockWidgetKind.h"
#include "model/SystemSettingsAction.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <optional>

class QByteArray;
class QJsonObject;
class QJsonValue;

namespace morvick {

// Per-item widget choice and the settings some widgets need, kept by the
// item's identifier.
struct DockItemConfiguration {
    std::optional<DockWidgetKind> widget;          // absent: the plain icon
    QString note;
    std::optional<DockWidgetKind> preferredWidget; // survives switching the widget off
    std::optional<bool> keepActiveWhenClosed;
    QList<SystemSettingsAction> settingsActions = defaultSettingsActions();
    std::optional<QList<QUrl>> finderFolders;

    bool operator==(const DockItemConfiguration&) const = default;

    static QList<SystemSettingsAction> defaultSettingsActions()
    {
        return {SystemSettingsAction::wifi, SystemSettingsAction::bluetooth, SystemSettingsAction::sound};
    }
    // Only wifi, bluetooth and sound, each once, at most three; nothing left
    // means the three defaults.
    static QList<SystemSettingsAction> normalizedSettingsActions(const QList<SystemSettingsAction>& actions);

    // Tolerant field by field; only a non-Boolean "keepActiveWhenClosed" (or a
    // value that is no object) fails.
    static Result<DockItemConfiguration> fromJson(const QJsonValue& json);
    QJsonObject toJson() const;
};

// Item identifier → configuration, stored whole as one JSON object.
using DockItemConfigurations = QMap<QString, DockItemConfiguration>;

// One failing configuration fails the whole map.
Result<DockItemConfigurations> decodeItemConfigurations(const QByteArray& utf8Json);
QByteArray encodeItemConfigurations(const DockItemConfigurations& configurations);

} // namespace morvick
