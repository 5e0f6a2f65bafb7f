/*
 * Turns device names, addresses and battery reports into matching keys, symbol names and percent
 * texts. The two folding functions underlie the matching: collectBluetoothReportBatteries files
 * readings in the caller's hash under keys built from the folded forms, and registryBattery
 * compares the same forms directly. The report walk is recursive and asks
 * bluetoothReportBatteryPercent at an object, which filters raw values through
 * acceptedReportPercent.
 */
#include "system/audio_display/DeviceNames.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace morvick {

QString foldedDeviceName(const QString& name)
{
    // Decomposition splits an accented letter into its base letter and a separate mark, so the
    // loop can drop the mark alone: "José's AirPods" ends as "josesairpods". A name without
    // letters or digits ends empty, and registryBattery then ignores it.
    const QString decomposed = name.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.isMark())
            continue; // accents
        if (c.isLetterOrNumber())
            folded.append(c);
    }
    return folded.toCaseFolded();
}

QString normalizedDeviceAddress(const QString& address)
{
    QString normal;
    // "AA-BB-0C" and "aa:bb:0c" both give "aabb0c". The length is not checked.
    for (const QChar c : address.toLower()) {
        if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))
            normal.append(c);
    }
    return normal;
}

QString deviceAddressKey(const QString& address) { return QStringLiteral("address:") + normalizedDeviceAddress(address); }
QString deviceNameKey(const QString& name) { return QStringLiteral("name:") + foldedDeviceName(name); }

QString deviceSymbolName(const QString& name, bool audio, bool keyboard, bool pointer)
{
    // The first hit wins, so "airpods max" must stand before "airpods", which it contains. Phone
    // and tablet names come before the flags: an iPhone with audio set still gets "iphone". The
    // audio flag decides once no name has matched.
    const QString n = name.toLower();
    auto has = [&n](const char* part) { return n.contains(QLatin1StringView(part)); };
    if (has("airpods max"))
        return QStringLiteral("airpodsmax");
    if (has("airpods pro"))
        return QStringLiteral("airpodspro");
    if (has("airpods"))
        return QStringLiteral("airpods");
    if (has("iphone"))
        return QStringLiteral("iphone");
    if (has("ipad"))
        return QStringLiteral("ipad");
    if (has("controller") || has("gamepad"))
        return QStringLiteral("gamecontroller.fill");
    if (has("homepod"))
        return QStringLiteral("homepod.fill");
    if (keyboard || has("keyboard") || has("teclado"))
        return QStringLiteral("keyboard");
    if (has("trackpad"))
        return QStringLiteral("hand.point.up.left");
    if (pointer || has("mouse"))
        return QStringLiteral("computermouse");
    if (has("tv") || has("hdmi") || has("display"))
        return QStringLiteral("tv");
    if (has("macbook") || has("built-in") || has("internos"))
        return QStringLiteral("laptopcomputer");
    if (audio)
        return QStringLiteral("headphones");
    return QStringLiteral("dot.radiowaves.left.and.right");
}

QString batteryGaugeSymbol(int p)
{
    // The steps change midway between quarters: 12 gives the empty gauge, 13 to 37 the 25 one, 88
    // the full one. Values outside 0…100 fall into the end steps.
    if (p < 13)
        return QStringLiteral("battery.0percent");
    if (p <= 37)
        return QStringLiteral("battery.25percent");
    if (p <= 62)
        return QStringLiteral("battery.50percent");
    if (p <= 87)
        return QStringLiteral("battery.75percent");
    return QStringLiteral("battery.100percent");
}

QString levelPercentText(double level)
{
    return QString::number(static_cast<long long>(std::round(level * 100))) + QLatin1Char('%');
}

namespace {

// Takes a JSON number or a text such as " 85 %", trimmed to "85" first; other JSON types give
// none.
std::optional<int> acceptedReportPercent(const QJsonValue& value)
{
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        QString text = value.toString();
        auto trimmable = [](QChar c) { return c == u'%' || c == u' ' || c == u'\n' || c == u'\t'; };
        qsizetype begin = 0;
        qsizetype end = text.size();
        while (begin < end && trimmable(text[begin]))
            ++begin;
        while (end > begin && trimmable(text[end - 1]))
            --end;
        text = text.mid(begin, end - begin);
        if (text.isEmpty() || text[0].isSpace())
            return std::nullopt;
        bool ok = false;
        number = QLocale::c().toDouble(text, &ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // The range is tested before rounding, so 100.4 is refused rather than rounded to 100. NaN
    // needs its own test, since both comparisons are false for it.
    if (!std::isfinite(number) || number < 0 || number > 100)
        return std::nullopt;
    return static_cast<int>(std::round(number));
}

} // namespace

std::optional<int> bluetoothReportBatteryPercent(const QJsonObject& device)
{
    for (const char* key : {"device_batteryLevelMain", "device_batteryLevel", "device_batteryLevelCombined"}) {
        if (const std::optional<int> percent = acceptedReportPercent(device.value(QLatin1StringView(key))))
            return percent;
    }
    const std::optional<int> left = acceptedReportPercent(device.value(QLatin1StringView("device_batteryLevelLeft")));
    const std::optional<int> right = acceptedReportPercent(device.value(QLatin1StringView("device_batteryLevelRight")));
    // Left 80 and right 35 give 35; with one side readable, that side stands for the pair.
    if (left && right)
        return std::min(*left, *right);
    return left ? left : right;
}

void collectBluetoothReportBatteries(const QJsonValue& value, const std::optional<QString>& name,
                                     QHash<QString, int>& batteries)
{
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (const QJsonValue& element : array) {
            // One element that is not an object discards the whole array before anything of it is
            // recorded.
            if (!element.isObject())
                return;
        }
        for (const QJsonValue& element : array)
            collectBluetoothReportBatteries(element, std::nullopt, batteries);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    // A member "Keys" holding a main level of "80%" and the address "AA-BB" is stored as 80 under
    // "address:aabb" and "name:keys". A later reading under the same key replaces it.
    if (const std::optional<int> percent = bluetoothReportBatteryPercent(object)) {
        const QJsonValue address = object.value(QLatin1StringView("device_address"));
        if (address.isString())
            batteries.insert(deviceAddressKey(address.toString()), *percent);
        if (name)
            batteries.insert(deviceNameKey(*name), *percent);
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Skips the whole subtree, so devices listed there leave no reading.
        if (it.key() == QLatin1StringView("device_not_connected"))
            continue;
        if (it.value().isObject() || it.value().isArray())
            collectBluetoothReportBatteries(it.value(), it.key(), batteries);
    }
}

QString localePercentText(int percent, const QLocale& locale)
{
    const QString number = locale.toString(percent);
    const QString sign = locale.percent();
    // The language alone decides the layout; the locale's territory plays no part.
    switch (locale.language()) {
    // The sign leads.
    case QLocale::Turkish: return sign + number;
    case QLocale::Basque: return sign + QChar(0x00A0) + number;
    // A narrow no-break space before the sign.
    case QLocale::French: return number + QChar(0x202F) + sign;
    // A no-break space before the sign.
    case QLocale::German:
    case QLocale::Spanish:
    case QLocale::Swedish:
    case QLocale::NorwegianBokmal:
    case QLocale::NorwegianNynorsk:
    case QLocale::Danish:
    case QLocale::Finnish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Bulgarian:
    case QLocale::Lithuanian:
    case QLocale::Latvian:
    case QLocale::Estonian:
    case QLocale::Greek:
        return number + QChar(0x00A0) + sign;
    default: return number + sign;
    }
}

std::optional<int> registryBattery(const QList<RegistryDevice>& devices, const QString& address, const QString& name)
{
    const QString wantedAddress = normalizedDeviceAddress(address);
    const QString wantedName = foldedDeviceName(name);
    for (const RegistryDevice& device : devices) {
        // Both tests run on an entry before the next is looked at, so an earlier name match wins
        // over a later address match.
        const bool matches = (!wantedAddress.isEmpty() && normalizedDeviceAddress(device.address) == wantedAddress)
            || (!wantedName.isEmpty() && foldedDeviceName(device.name) == wantedName);
        if (!matches || !device.percent || !std::isfinite(*device.percent) || *device.percent < 0
            || *device.percent > 100)
            continue;
        return int(std::lround(*device.percent));
    }
    return std::nullopt;
}

} // namespace morvick
