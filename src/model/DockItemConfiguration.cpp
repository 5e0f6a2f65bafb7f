/*
 * Reads and writes the widget settings of dock items as JSON. Decoding goes from the whole map to
 * one configuration at a time, and the helpers turn unreadable fields into absent values or
 * defaults. Only a few errors travel back up, and the first of them ends the decoding of the whole
 * map. Encoding leaves out unset optional fields, which then read back as unset.
 */
#include "model/DockItemConfiguration.h"
#include "model/DockItemURL.h"

#include "foundation/Decoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace morvick {

namespace {

// Stored values of the two compact kinds that were folded into their full kinds.
std::optional<DockWidgetKind> widgetKindFrom(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString raw = value.toString();
    // The compact names are only read: `toJson` writes the raw value of the full kind, so they
    // vanish at the next save.
    if (raw == QLatin1String("noteCompact"))
        return DockWidgetKind::note;
    if (raw == QLatin1String("finderCompact"))
        return DockWidgetKind::finder;
    return dockWidgetKindFromRawValue(raw);
}

// One unknown action spoils the whole list.
std::optional<QList<SystemSettingsAction>> actionsFrom(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QList<SystemSettingsAction> actions;
    for (const QJsonValue& element : value.toArray()) {
        // An element that is not a string is treated like an unknown name.
        const auto action = element.isString() ? systemSettingsActionFromRawValue(element.toString()) : std::nullopt;
        if (!action)
            return std::nullopt;
        actions.append(*action);
    }
    return actions;
}

} // namespace

QList<SystemSettingsAction> DockItemConfiguration::normalizedSettingsActions(const QList<SystemSettingsAction>& actions)
{
    QList<SystemSettingsAction> kept;
    for (SystemSettingsAction action : actions) {
        const bool offered = action == SystemSettingsAction::wifi || action == SystemSettingsAction::bluetooth
            || action == SystemSettingsAction::sound;
        // The first occurrence sets the order: sound, wifi, sound becomes sound, wifi.
        if (offered && !kept.contains(action))
            kept.append(action);
    }
    if (kept.isEmpty())
        return defaultSettingsActions();
    // Three offered actions, each kept once, already fit; the cut matters only if more actions are
    // offered.
    return kept.mid(0, 3);
}

Result<DockItemConfiguration> DockItemConfiguration::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return fail(decodingError(DecodingError::WrongType, QStringLiteral("An item configuration is not an object.")));
    const JsonReader in(json.toObject(), QStringLiteral("item configuration"));
    const QJsonObject& o = in.object();

    DockItemConfiguration c;
    c.widget = widgetKindFrom(o.value(QStringLiteral("widget")));
    c.preferredWidget = widgetKindFrom(o.value(QStringLiteral("preferredWidget")));
    c.note = in.string(QStringLiteral("note"));
    const QJsonValue keepActive = o.value(QStringLiteral("keepActiveWhenClosed"));
    // Missing and null both leave the flag unset, which stays distinct from a stored false. Any
    // other value must be a Boolean, or the configuration fails.
    if (!keepActive.isUndefined() && !keepActive.isNull()) {
        auto flag = in.requiredBoolean(QStringLiteral("keepActiveWhenClosed"));
        if (!flag)
            return fail(flag.error());
        c.keepActiveWhenClosed = *flag;
    }
    // The defaults come in by two routes: here for an unreadable list, and inside the normalising
    // for a readable list that holds no offered action.
    c.settingsActions = normalizedSettingsActions(
        actionsFrom(o.value(QStringLiteral("settingsActions"))).value_or(defaultSettingsActions()));
    c.finderFolders = urlListFromJson(o.value(QStringLiteral("finderFolders")));
    // An empty list is folded into "unset", so after decoding a present list has at least one
    // folder. An empty list set in memory therefore comes back unset after a save and a load.
    if (c.finderFolders && c.finderFolders->isEmpty())
        c.finderFolders.reset();
    return c;
}

QJsonObject DockItemConfiguration::toJson() const
{
    QJsonArray actions;
    for (SystemSettingsAction action : settingsActions)
        actions.append(rawValue(action));
    QJsonObject o{{QStringLiteral("note"), note}, {QStringLiteral("settingsActions"), actions}};
    if (widget)
        o.insert(QStringLiteral("widget"), rawValue(*widget));
    if (preferredWidget)
        o.insert(QStringLiteral("preferredWidget"), rawValue(*preferredWidget));
    if (keepActiveWhenClosed)
        o.insert(QStringLiteral("keepActiveWhenClosed"), *keepActiveWhenClosed);
    if (finderFolders) {
        QJsonArray folders;
        for (const QUrl& url : *finderFolders)
            folders.append(url.toString(QUrl::FullyEncoded));
        o.insert(QStringLiteral("finderFolders"), folders);
    }
    return o;
}

Result<DockItemConfigurations> decodeItemConfigurations(const QByteArray& utf8Json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(utf8Json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(decodingError(DecodingError::InvalidValue, parseError.errorString()));
    if (!document.isObject())
        return fail(decodingError(DecodingError::WrongType, QStringLiteral("The item configurations are not an object.")));
    DockItemConfigurations configurations;
    // Kept in a local so that both iterators belong to one object that outlives the loop.
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // The key is taken as it stands; only the value is checked.
        auto configuration = DockItemConfiguration::fromJson(it.value());
        if (!configuration)
            return fail(configuration.error());
        configurations.insert(it.key(), *configuration);
    }
    return configurations;
}

QByteArray encodeItemConfigurations(const DockItemConfigurations& configurations)
{
    QJsonObject object;
    // Map keys are unique, so no entry overwrites another in the object.
    for (auto it = configurations.begin(); it != configurations.end(); ++it)
        object.insert(it.key(), it.value().toJson());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace morvick
