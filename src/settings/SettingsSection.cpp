#include "settings/SettingsSection.h"

#include <QCoreApplication>
#include <array>

namespace morvick {

namespace {

struct SectionText {
    SettingsSection section;
    const char* raw;
    const char* title;
    const char* subtitle;
};

constexpr std::array<SectionText, 9> sectionTexts = {{
    {SettingsSection::general, "general", QT_TRANSLATE_NOOP("SettingsSection", "General"),
     QT_TRANSLATE_NOOP("SettingsSection", "Language, startup and importing your Dock.")},
    {SettingsSection::appearance, "appearance", QT_TRANSLATE_NOOP("SettingsSection", "Appearance"),
     QT_TRANSLATE_NOOP("SettingsSection", "Size, magnification, style and screen position.")},
    {SettingsSection::behavior, "behavior", QT_TRANSLATE_NOOP("SettingsSection", "Behavior"),
     QT_TRANSLATE_NOOP("SettingsSection", "Hiding, the desktop's dock, windows and animations.")},
    {SettingsSection::notices, "notices", QT_TRANSLATE_NOOP("SettingsSection", "Notices"),
     QT_TRANSLATE_NOOP("SettingsSection", "Volume, brightness, keyboard and battery above the Dock.")},
    {SettingsSection::applications, "applications", QT_TRANSLATE_NOOP("SettingsSection", "Applications"),
     QT_TRANSLATE_NOOP("SettingsSection", "Pinned apps, app folders, folders and files.")},
    {SettingsSection::widgets, "widgets", QT_TRANSLATE_NOOP("SettingsSection", "Widgets"),
     QT_TRANSLATE_NOOP("SettingsSection", "Which apps become live controls, and how their cards open.")},
    {SettingsSection::clipboard, "clipboard", QT_TRANSLATE_NOOP("SettingsSection", "Clipboard History"),
     QT_TRANSLATE_NOOP("SettingsSection", "Capture, privacy and pasting.")},
    {SettingsSection::integrations, "integrations", QT_TRANSLATE_NOOP("SettingsSection", "Integrations"),
     QT_TRANSLATE_NOOP("SettingsSection", "Calendar, players and desktop permissions.")},
    {SettingsSection::about, "about", QT_TRANSLATE_NOOP("SettingsSection", "About Morvick"),
     QT_TRANSLATE_NOOP("SettingsSection", "A familiar Dock. A little more yours.")},
}};

const SectionText& text(SettingsSection section) { return sectionTexts.at(size_t(section)); }

} // namespace

const QList<SettingsSection>& allSettingsSections()
{
    static const QList<SettingsSection> sections = [] {
        QList<SettingsSection> list;
        for (const SectionText& entry : sectionTexts)
            list << entry.section;
        return list;
    }();
    return sections;
}

QString rawValue(SettingsSection section) { return QString::fromLatin1(text(section).raw); }

std::optional<SettingsSection> settingsSectionFromRawValue(const QString& raw)
{
    for (const SectionText& entry : sectionTexts) {
        if (raw == QLatin1String(entry.raw))
            return entry.section;
    }
    return std::nullopt;
}

QString title(SettingsSection section)
{
    return QCoreApplication::translate("SettingsSection", text(section).title);
}

QString subtitle(SettingsSection section)
{
    return QCoreApplication::translate("SettingsSection", text(section).subtitle);
}

} // namespace morvick
