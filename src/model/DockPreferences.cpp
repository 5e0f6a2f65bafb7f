/*
 * Converts the dock preferences to and from JSON and answers which notices and displays are to be
 * shown. Decoding uses one reader for the whole record: strict fields note a type failure there
 * and carry on with a fallback, lenient fields just take their default, and the reader is asked
 * for failures once at the end. Encoding writes sets in sorted order and refuses numbers that are
 * not finite. The queries at the end combine stored choices with built-in defaults and never
 * change the record.
 */
#include "model/DockPreferences.h"

#include "foundation/Decoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>
#include <utility>

namespace morvick {

namespace {

// These tables tie each enum value to its stored text and serve both reading and writing. Changing
// a text here makes values saved under the former text unknown, so they fall back to a default.
constexpr std::pair<const char*, DockPosition> positionTable[] = {
    {"left", DockPosition::left}, {"bottom", DockPosition::bottom},
    {"right", DockPosition::right}, {"top", DockPosition::top}};
constexpr std::pair<const char*, DockSurfaceStyle> surfaceTable[] = {
    {"system", DockSurfaceStyle::system}, {"standard", DockSurfaceStyle::standard},
    {"tonal", DockSurfaceStyle::tonal}, {"contrast", DockSurfaceStyle::contrast}};
constexpr std::pair<const char*, WindowOverlap> overlapTable[] = {
    {"reserve", WindowOverlap::reserve}, {"hide", WindowOverlap::hide}, {"ignore", WindowOverlap::ignore}};
constexpr std::pair<const char*, MusicProgressStyle> musicTable[] = {
    {"artwork", MusicProgressStyle::artwork}, {"accent", MusicProgressStyle::accent},
    {"white", MusicProgressStyle::white}, {"none", MusicProgressStyle::none}};

// These two replace a stored text that has the right type but no accepted value. A missing field
// takes the default of the struct instead.
const QString defaultColorMode = QStringLiteral("morvick");
const QString defaultCustomColor = QStringLiteral("C99D32");

bool isAbsent(const JsonReader& in, const QString& key)
{
    // An explicit null counts as missing, so it gives the default rather than a type failure.
    return !in.has(key) || in.object().value(key).isNull();
}

// Strict optional fields: missing or null takes the default, any other type
// fails the whole record (the reader keeps the failure).
bool strictBool(const JsonReader& in, const QString& key, bool fallback)
{
    // The fallback after a failed read only lets decoding go on. The record is still rejected,
    // because `fromJson` asks the reader for its failure before returning.
    return isAbsent(in, key) ? fallback : in.requiredBoolean(key).value_or(fallback);
}
double strictReal(const JsonReader& in, const QString& key, double fallback, double low, double high)
{
    // Out-of-range numbers are pulled to the nearest limit, not rejected: with limits 32 and 96, a
    // stored 200 becomes 96 and 10 becomes 32. The fallback for a missing field is returned
    // without clamping, so it must lie within the limits already.
    return isAbsent(in, key) ? fallback : std::clamp(in.requiredReal(key).value_or(fallback), low, high);
}
QString strictString(const JsonReader& in, const QString& key, const QString& fallback)
{
    return isAbsent(in, key) ? fallback : in.requiredString(key).value_or(fallback);
}

// An array whose every element is a string; one bad element spoils it.
std::optional<QStringList> stringArray(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList strings;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString())
            return std::nullopt;
        strings.append(element.toString());
    }
    return strings;
}

QSet<QString> stringSet(const QJsonValue& value)
{
    // An unreadable array gives an empty set, and repeated strings collapse into one.
    const QStringList strings = stringArray(value).value_or(QStringList{});
    return QSet<QString>(strings.begin(), strings.end());
}

QJsonArray sortedArray(const QSet<QString>& set)
{
    // A QSet has no fixed iteration order. Sorting makes equal sets produce the same JSON text
    // each time.
    QStringList list(set.begin(), set.end());
    list.sort();
    return QJsonArray::fromStringList(list);
}

bool isHexColor(const QString& text)
{
    // Exactly six hexadecimal digits in either case, with no leading "#": "c99d32" passes, while
    // "#C99D32" fails because it has seven characters. The case is kept as stored.
    return text.size() == 6 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
           });
}

QMap<QString, DockPosition> displayPositionsFrom(const QJsonValue& value)
{
    QMap<QString, DockPosition> positions;
    if (!value.isObject())
        return positions;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto position = it.value().isString() ? dockPositionFromRawValue(it.value().toString()) : std::nullopt;
        // One unknown position discards the whole map, including the entries already read, so the
        // result is complete or empty.
        if (!position)
            return {};
        positions.insert(it.key(), *position);
    }
    return positions;
}

QMap<QString, bool> noticeChoicesFrom(const QJsonValue& value)
{
    QMap<QString, bool> choices;
    if (!value.isObject())
        return choices;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // The type is tested before the key, so a value that is not a Boolean empties the map even
        // under an unknown key. An unknown key with a Boolean is merely skipped: volume false plus
        // an unknown name true leaves volume alone.
        if (!it.value().isBool())
            return {};
        if (dockNoticeKindFromRawValue(it.key()))
            choices.insert(it.key(), it.value().toBool());
    }
    return choices;
}

int oneOf(qint64 value, std::initializer_list<int> allowed, int fallback)
{
    // Only an exact match counts; there is no rounding to the nearest. With 0, 15, 30 and 60
    // allowed and 60 as fallback, a stored 45 gives 60. The comparison is made in 64 bits, so a
    // huge number cannot wrap into an allowed one before the cast.
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end() ? int(value) : fallback;
}

} // namespace

QString rawValue(DockPosition position) { return rawFromChoice(position, positionTable); }
std::optional<DockPosition> dockPositionFromRawValue(const QString& raw)
{
    return choiceFromRaw<DockPosition>(raw, positionTable);
}

QString rawValue(DockSurfaceStyle style) { return rawFromChoice(style, surfaceTable); }
Result<DockSurfaceStyle> dockSurfaceStyleFromRawValue(const QString& raw)
{
    // A second accepted spelling of the system style. It is not in the table, so it is read but
    // never written, and the next save stores "system".
    if (raw == QLatin1String("liquidGlass"))
        return DockSurfaceStyle::system;
    if (auto style = choiceFromRaw<DockSurfaceStyle>(raw, surfaceTable))
        return *style;
    // Unlike the other enum readers here this one reports an unknown text, leaving the caller to
    // choose the replacement; `fromJson` takes the default style.
    return fail(decodingError(DecodingError::InvalidValue, QStringLiteral("Unknown Dock style ") + raw));
}

QString rawValue(WindowOverlap overlap) { return rawFromChoice(overlap, overlapTable); }
std::optional<WindowOverlap> windowOverlapFromRawValue(const QString& raw)
{
    return choiceFromRaw<WindowOverlap>(raw, overlapTable);
}

QString rawValue(MusicProgressStyle style) { return rawFromChoice(style, musicTable); }
MusicProgressStyle musicProgressStyleFromRawValue(const QString& raw)
{
    return choiceFromRaw<MusicProgressStyle>(raw, musicTable).value_or(MusicProgressStyle::artwork);
}

Result<DockPreferences> DockPreferences::fromJson(const QJsonValue& json)
{
    if (!json.isObject())
        return fail(decodingError(DecodingError::WrongType, QStringLiteral("The dock preferences are not an object.")));
    const JsonReader in(json.toObject(), QStringLiteral("dock preferences"));
    const QJsonObject& object = in.object();
    // `defaults` stays untouched as the source of fallbacks while `p` is filled. `p` starts with
    // the same values, so a lenient field skipped by its type test keeps its default.
    const DockPreferences defaults;
    DockPreferences p;

    // Strict: a wrong type here fails the whole record.
    p.showMenuBarIcon = strictBool(in, QStringLiteral("showMenuBarIcon"), defaults.showMenuBarIcon);
    p.dockColorMode = strictString(in, QStringLiteral("dockColorMode"), defaults.dockColorMode);
    // The type is strict but the value is not: a number here fails the record, while an unknown
    // word only becomes "morvick".
    if (p.dockColorMode != QLatin1String("morvick") && p.dockColorMode != QLatin1String("system")
        && p.dockColorMode != QLatin1String("custom"))
        p.dockColorMode = defaultColorMode;
    p.dockCustomColor = strictString(in, QStringLiteral("dockCustomColor"), defaults.dockCustomColor);
    // As with the colour mode, malformed text is replaced and does not fail the record.
    if (!isHexColor(p.dockCustomColor))
        p.dockCustomColor = defaultCustomColor;
    p.iconSize = strictReal(in, QStringLiteral("iconSize"), defaults.iconSize, 32, 96);
    p.magnification = strictBool(in, QStringLiteral("magnification"), defaults.magnification);
    p.magnificationScale = strictReal(in, QStringLiteral("magnificationScale"), defaults.magnificationScale, 1.1, 2.5);
    p.showRunningApps = strictBool(in, QStringLiteral("showRunningApps"), defaults.showRunningApps);
    p.showRecentApps = strictBool(in, QStringLiteral("showRecentApps"), defaults.showRecentApps);
    p.showIndicators = strictBool(in, QStringLiteral("showIndicators"), defaults.showIndicators);
    p.animationsEnabled = strictBool(in, QStringLiteral("animationsEnabled"), defaults.animationsEnabled);
    p.animateOpeningApps = strictBool(in, QStringLiteral("animateOpeningApps"), defaults.animateOpeningApps);
    p.autoHide = strictBool(in, QStringLiteral("autoHide"), defaults.autoHide);
    p.hideSystemDock = strictBool(in, QStringLiteral("hideSystemDock"), defaults.hideSystemDock);
    p.restoreSystemDockOnExit =
        strictBool(in, QStringLiteral("restoreSystemDockOnExit"), defaults.restoreSystemDockOnExit);
    p.bottomInset = strictReal(in, QStringLiteral("bottomInset"), defaults.bottomInset, 8, 48);
    p.showStatusHUD = strictBool(in, QStringLiteral("showStatusHUD"), defaults.showStatusHUD);
    p.externalDisplayVolume = strictBool(in, QStringLiteral("externalDisplayVolume"), defaults.externalDisplayVolume);
    p.externalDisplayBrightness =
        strictBool(in, QStringLiteral("externalDisplayBrightness"), defaults.externalDisplayBrightness);
    p.windowPreviews = strictBool(in, QStringLiteral("windowPreviews"), defaults.windowPreviews);
    p.hideAllDayEvents = strictBool(in, QStringLiteral("hideAllDayEvents"), defaults.hideAllDayEvents);
    p.openCardsOnHover = strictBool(in, QStringLiteral("openCardsOnHover"), defaults.openCardsOnHover);
    p.timerSound = strictBool(in, QStringLiteral("timerSound"), defaults.timerSound);

    // Lenient: anything unreadable takes the default.
    if (const QJsonValue style = object.value(QStringLiteral("dockSurfaceStyle")); style.isString())
        p.dockSurfaceStyle = dockSurfaceStyleFromRawValue(style.toString()).value_or(defaults.dockSurfaceStyle);
    p.position = in.choice(QStringLiteral("position"), defaults.position, positionTable);
    // Unreadable positions give an empty map, so no display keeps a position of its own.
    p.displayPositions = displayPositionsFrom(object.value(QStringLiteral("displayPositions")));
    p.windowFitExclusions = stringArray(object.value(QStringLiteral("windowFitExclusions"))).value_or(QStringList{});
    if (const QJsonValue style = object.value(QStringLiteral("musicProgressStyle")); style.isString())
        p.musicProgressStyle = musicProgressStyleFromRawValue(style.toString());
    p.hiddenCalendarIDs = stringSet(object.value(QStringLiteral("hiddenCalendarIDs")));
    p.hiddenDisplays = stringSet(object.value(QStringLiteral("hiddenDisplays")));
    p.noticeChoices = noticeChoicesFrom(object.value(QStringLiteral("noticeChoices")));
    p.calendarCountdownMinutes =
        oneOf(in.integer(QStringLiteral("calendarCountdownMinutes"), 60), {0, 15, 30, 60}, 60);
    // A threshold between the choices is not rounded: 25 gives 20, and so does 35.
    p.lowBatteryThreshold = oneOf(in.integer(QStringLiteral("lowBatteryThreshold"), 20), {10, 20, 30}, 20);
    // The narrowing to int relies on the reader holding each value within the two bounds passed to
    // it.
    p.pomodoroFocusMinutes = int(in.integer(QStringLiteral("pomodoroFocusMinutes"), 25, 1, 180));
    p.pomodoroShortBreakMinutes = int(in.integer(QStringLiteral("pomodoroShortBreakMinutes"), 5, 1, 60));
    p.pomodoroLongBreakMinutes = int(in.integer(QStringLiteral("pomodoroLongBreakMinutes"), 15, 1, 90));
    if (const QJsonValue name = object.value(QStringLiteral("focusShortcutName")); name.isString())
        p.focusShortcutName = name.toString();

    // The older builds stored only whether to reserve the dock's strip.
    const auto overlap = object.value(QStringLiteral("windowOverlap")).isString()
        ? windowOverlapFromRawValue(object.value(QStringLiteral("windowOverlap")).toString())
        : std::nullopt;
    // A known overlap value wins, and the older Boolean is then not read at all, so even a wrong
    // type there does no harm. Otherwise true or missing means reserve and false means ignore;
    // hide can come only from the newer field.
    if (overlap)
        p.windowOverlap = *overlap;
    else
        p.windowOverlap = strictBool(in, QStringLiteral("reserveDockSpace"), true) ? WindowOverlap::reserve
                                                                                 : WindowOverlap::ignore;

    // Must stay after the last strict read, which is the reserve flag just above. A strict field
    // read below this check could fail unnoticed, and the record would be returned with a fallback
    // in its place.
    if (!in.ok())
        return fail(in.error());
    return p;
}

Result<DockPreferences> DockPreferences::fromJsonData(const QByteArray& utf8Json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(utf8Json, &parseError);
    // Text that is not JSON ends here. JSON of another shape goes on to `fromJson`, which rejects
    // it as a wrong type, so callers see two distinct errors.
    if (parseError.error != QJsonParseError::NoError)
        return fail(decodingError(DecodingError::InvalidValue, parseError.errorString()));
    // A document holding a bare scalar is no object either.
    return fromJson(document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()));
}

// Writes the record under the keys that `fromJson` reads, without checking the values. The older
// reserve flag is not written, so after one save the overlap value alone decides.
QJsonObject DockPreferences::toJson() const
{
    QJsonObject displays;
    for (auto it = displayPositions.begin(); it != displayPositions.end(); ++it)
        displays.insert(it.key(), rawValue(it.value()));
    QJsonObject notices;
    for (auto it = noticeChoices.begin(); it != noticeChoices.end(); ++it)
        notices.insert(it.key(), it.value());

    // An entry here needs a matching read under the same key in `fromJson`. A key missing on
    // either side raises no error; the setting just returns to its default after a restart.
    QJsonObject o{
        {QStringLiteral("showMenuBarIcon"), showMenuBarIcon},
        {QStringLiteral("dockSurfaceStyle"), rawValue(dockSurfaceStyle)},
        {QStringLiteral("dockColorMode"), dockColorMode},
        {QStringLiteral("dockCustomColor"), dockCustomColor},
        {QStringLiteral("iconSize"), iconSize},
        {QStringLiteral("magnification"), magnification},
        {QStringLiteral("magnificationScale"), magnificationScale},
        {QStringLiteral("showRunningApps"), showRunningApps},
        {QStringLiteral("showRecentApps"), showRecentApps},
        {QStringLiteral("showIndicators"), showIndicators},
        {QStringLiteral("animationsEnabled"), animationsEnabled},
        {QStringLiteral("animateOpeningApps"), animateOpeningApps},
        {QStringLiteral("autoHide"), autoHide},
        {QStringLiteral("hideSystemDock"), hideSystemDock},
        {QStringLiteral("windowOverlap"), rawValue(windowOverlap)},
        {QStringLiteral("windowFitExclusions"), QJsonArray::fromStringList(windowFitExclusions)},
        {QStringLiteral("restoreSystemDockOnExit"), restoreSystemDockOnExit},
        {QStringLiteral("position"), rawValue(position)},
        {QStringLiteral("displayPositions"), displays},
        {QStringLiteral("bottomInset"), bottomInset},
        {QStringLiteral("showStatusHUD"), showStatusHUD},
        {QStringLiteral("externalDisplayVolume"), externalDisplayVolume},
        {QStringLiteral("externalDisplayBrightness"), externalDisplayBrightness},
        {QStringLiteral("noticeChoices"), notices},
        {QStringLiteral("lowBatteryThreshold"), lowBatteryThreshold},
        {QStringLiteral("windowPreviews"), windowPreviews},
        {QStringLiteral("musicProgressStyle"), rawValue(musicProgressStyle)},
        {QStringLiteral("hiddenCalendarIDs"), sortedArray(hiddenCalendarIDs)},
        {QStringLiteral("hideAllDayEvents"), hideAllDayEvents},
        {QStringLiteral("calendarCountdownMinutes"), calendarCountdownMinutes},
        {QStringLiteral("hiddenDisplays"), sortedArray(hiddenDisplays)},
        {QStringLiteral("openCardsOnHover"), openCardsOnHover},
        {QStringLiteral("pomodoroFocusMinutes"), pomodoroFocusMinutes},
        {QStringLiteral("pomodoroShortBreakMinutes"), pomodoroShortBreakMinutes},
        {QStringLiteral("pomodoroLongBreakMinutes"), pomodoroLongBreakMinutes},
        {QStringLiteral("timerSound"), timerSound},
    };
    // Left out when unset, so it reads back as unset and not as an empty name.
    if (focusShortcutName)
        o.insert(QStringLiteral("focusShortcutName"), *focusShortcutName);
    return o;
}

Result<QByteArray> DockPreferences::toJsonData() const
{
    // Qt writes NaN and infinity as null, which would read back as a missing field and silently
    // restore the default. These are the three fields stored as real numbers; a new one belongs in
    // this test too.
    if (!std::isfinite(iconSize) || !std::isfinite(magnificationScale) || !std::isfinite(bottomInset))
        return fail(decodingError(DecodingError::InvalidValue,
                                  QStringLiteral("The dock preferences hold a number JSON cannot store.")));
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

bool DockPreferences::showsNotice(DockNoticeKind kind) const
{
    // A stored choice, on or off, wins over the built-in default. Without one, every kind is on
    // except caps lock and input source. The status HUD switch is not consulted here;
    // `enabledNotices` does that.
    const auto stored = noticeChoices.constFind(rawValue(kind));
    if (stored != noticeChoices.constEnd())
        return stored.value();
    return kind != DockNoticeKind::capsLock && kind != DockNoticeKind::inputSource;
}

void DockPreferences::setShowsNotice(DockNoticeKind kind, bool shown)
{
    // An explicit choice is kept even when it equals the default.
    noticeChoices.insert(rawValue(kind), shown);
}

QList<DockNoticeKind> DockPreferences::enabledNotices() const
{
    QList<DockNoticeKind> kinds;
    // The master switch hides all kinds but leaves the individual choices stored, so they apply
    // again once it is back on.
    if (!showStatusHUD)
        return kinds;
    // Walking the fixed array, not the stored map, gives the declared order and includes kinds the
    // user never touched.
    for (DockNoticeKind kind : allDockNoticeKinds)
        if (showsNotice(kind))
            kinds.append(kind);
    return kinds;
}

// Filters the given display keys by the hidden set and keeps their order. With A and B hidden, the
// keys A, B, C give C alone. Hidden keys that are not among the given ones have no effect.
QStringList DockPreferences::visibleDisplays(const QStringList& displayKeys) const
{
    QStringList visible;
    for (const QString& key : displayKeys)
        if (!hiddenDisplays.contains(key))
            visible.append(key);
    // Hiding every display would leave the dock nowhere to appear, so the first key given is shown
    // despite being hidden: A and B, both hidden, give A.
    if (visible.isEmpty() && displayKeys.size() >= 2)
        return {displayKeys.first()};
    // Only zero or one key can reach this point with nothing visible. A single display is shown
    // even when hidden, and an empty list stays empty.
    if (visible.isEmpty())
        return displayKeys;
    return visible;
}

} // namespace morvick
