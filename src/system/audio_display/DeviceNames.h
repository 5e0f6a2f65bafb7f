#pragma once

#include "platform/PowerSources.h"

#include <QHash>
#include <QJsonValue>
#include <QString>
#include <QJsonObject>
#include <QLocale>
#include <optional>

namespace morvick {

// The two forms devices are matched under everywhere: the name folded case-
// and accent-insensitively keeping letters and digits, and the address
// lower-cased keeping hexadecimal digits (so dash, colon and bare forms of
// one address meet).
QString foldedDeviceName(const QString& name);
QString normalizedDeviceAddress(const QString& address);

// Keys of battery readings: "address:" or "name:" and the forms above.
QString deviceAddressKey(const QString& address);
QString deviceNameKey(const QString& name);

// The symbol drawn for a device, from its name and what else is known of it.
QString deviceSymbolName(const QString& name, bool audio, bool keyboard, bool pointer);

// The battery gauge symbol of a percent.
QString batteryGaugeSymbol(int percent);

// A level 0…1 as a whole percent, halves away from zero ("42%").
QString levelPercentText(double level);
// A whole percent as the locale writes it: "42%", "42 %" in French, "%42"
// in Turkish, with the locale's digits.
QString localePercentText(int percent, const QLocale& locale = QLocale());

// One device's battery out of the Bluetooth report: its main level, else
// the lower of its left and right levels. Anything malformed gives none.
std::optional<int> bluetoothReportBatteryPercent(const QJsonObject& device);

// Records every connected device's battery of the report under its address
// key and its name key.
void collectBluetoothReportBatteries(const QJsonValue& value, const std::optional<QString>& name,
                                     QHash<QString, int>& batteries);

// The battery the device registry holds for a device: the first registry
// device whose address matches `address` (when that is not empty) or else
// whose name folds to the same as `name` (when that is not empty), and that
// carries a level 0…100, rounded halves away from zero. A match without a
// usable level does not end the search.
std::optional<int> registryBattery(const QList<RegistryDevice>& devices, const QString& address, const QString& name);

} // namespace morvick
