#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace morvick {

// The pages of the settings window. Raw values are the case names; other
// parts ask for a page by its raw value.
enum class SettingsSection { general, appearance, behavior, notices, applications, widgets, clipboard, integrations, about };

const QList<SettingsSection>& allSettingsSections();
QString rawValue(SettingsSection section);
// Exact and case-sensitive: any other text is no section.
std::optional<SettingsSection> settingsSectionFromRawValue(const QString& raw);
// In the current interface language.
QString title(SettingsSection section);
QString subtitle(SettingsSection section);

} // namespace morvick
