#pragma once

#include <QList>
#include <QString>
#include <QStringList>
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
// The icon-theme name of the page's symbol.
QString symbolName(SettingsSection section);
// The words a page is found by, in the current interface language.
QStringList searchTerms(SettingsSection section);
// Whether the shown `text` contains `query` under the interface language's
// rules, case and accents aside ("icone" finds "Ícone"; in Spanish "ano" does
// not find "Año"). The empty query is in every text.
bool settingsSearchFinds(const QString& text, const QString& query);
// Whether the settings search `query` finds the page: empty finds every page,
// otherwise its shown title or one of its shown words contains the query
// (settingsSearchFinds).
bool matches(SettingsSection section, const QString& query);

} // namespace morvick
