/*
 * Holds the fixed texts of the settings pages and answers the settings search. One table, indexed
 * by the enum's value, gives a page its raw value, title, subtitle and symbol; a second, indexed
 * the same way, gives its search words. Titles, subtitles and words are stored as source texts and
 * translated at each call, so the results follow the current language. matches tries the title and
 * then the words through settingsSearchFinds, which compares with an ICU collator cached per
 * thread.
 */
#include "settings/SettingsSection.h"
#include "foundation/DesktopWords.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <array>
#include <memory>
#include <unicode/ucol.h>
#include <unicode/usearch.h>

namespace morvick {

namespace {

// The pointers refer to string literals and stay valid for the whole run. Title and subtitle are
// only marked for translation here; raw and symbol are used as they stand.
struct SectionText {
    SettingsSection section;
    const char* raw;
    const char* title;
    const char* subtitle;
    const char* symbol; // an icon-theme name
};

// The rows must keep the order of the enum, because text() uses the enum's value as the index:
// about has the value 8 and takes the ninth row. A new page needs a row here and a list in
// searchTermsOf, with both array sizes raised.
constexpr std::array<SectionText, 9> sectionTexts = {{
    {SettingsSection::general, "general", QT_TRANSLATE_NOOP("SettingsSection", "General"),
     QT_TRANSLATE_NOOP("SettingsSection", "Language, startup and importing your Dock."), "preferences-system"},
    {SettingsSection::appearance, "appearance", QT_TRANSLATE_NOOP("SettingsSection", "Appearance"),
     QT_TRANSLATE_NOOP("SettingsSection", "Size, magnification, style and screen position."), "preferences-desktop-theme"},
    {SettingsSection::behavior, "behavior", QT_TRANSLATE_NOOP("SettingsSection", "Behavior"),
     QT_TRANSLATE_NOOP("SettingsSection", "Hiding, the desktop's dock, windows and animations."), "input-mouse"},
    {SettingsSection::notices, "notices", QT_TRANSLATE_NOOP("SettingsSection", "Notices"),
     QT_TRANSLATE_NOOP("SettingsSection", "Volume, brightness, keyboard and battery above the Dock."), "preferences-system-notifications"},
    {SettingsSection::applications, "applications", QT_TRANSLATE_NOOP("SettingsSection", "Applications"),
     QT_TRANSLATE_NOOP("SettingsSection", "Pinned apps, app folders, folders and files."), "view-app-grid"},
    {SettingsSection::widgets, "widgets", QT_TRANSLATE_NOOP("SettingsSection", "Widgets"),
     QT_TRANSLATE_NOOP("SettingsSection", "Which apps become live controls, and how their cards open."), "view-grid"},
    {SettingsSection::clipboard, "clipboard", QT_TRANSLATE_NOOP("SettingsSection", "Clipboard History"),
     QT_TRANSLATE_NOOP("SettingsSection", "Capture, privacy and pasting."), "edit-paste"},
    {SettingsSection::integrations, "integrations", QT_TRANSLATE_NOOP("SettingsSection", "Integrations"),
     QT_TRANSLATE_NOOP("SettingsSection", "Calendar, players and desktop permissions."), "preferences-other"},
    {SettingsSection::about, "about", QT_TRANSLATE_NOOP("SettingsSection", "About Morvick"),
     QT_TRANSLATE_NOOP("SettingsSection", "A familiar Dock. A little more yours."), "help-about"},
}};

// at() throws for a value outside the table instead of reading past its end.
const SectionText& text(SettingsSection section) { return sectionTexts.at(size_t(section)); }

} // namespace

const QList<SettingsSection>& allSettingsSections()
{
    // Filled on the first call from the table, so the pages come in table order and the returned
    // reference stays valid afterwards.
    static const QList<SettingsSection> sections = [] {
        QList<SettingsSection> list;
        for (const SectionText& entry : sectionTexts)
            list << entry.section;
        return list;
    }();
    return sections;
}

QString rawValue(SettingsSection section) { return QString::fromLatin1(text(section).raw); }

QString symbolName(SettingsSection section) { return QString::fromLatin1(text(section).symbol); }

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
    // The context must be the one given to QT_TRANSLATE_NOOP in the table; under another context
    // the lookup finds nothing and the source text is shown.
    return QCoreApplication::translate("SettingsSection", text(section).title);
}

QString subtitle(SettingsSection section)
{
    // This desktop has no other dock to import or hide, and no system-wide permissions.
    const char* own = text(section).subtitle;
    // The choice is made between source texts, both marked for translation, and the chosen one is
    // translated once at the end. Translating earlier would hand translate() a text it has no
    // entry for.
    switch (section) {
    case SettingsSection::general:
        own = forDesktop(own, QT_TRANSLATE_NOOP("SettingsSection", "Language, startup and your desktop’s favourites."));
        break;
    case SettingsSection::behavior:
        own = forDesktop(own, QT_TRANSLATE_NOOP("SettingsSection", "Hiding, windows and animations."));
        break;
    case SettingsSection::integrations:
        own = forDesktop(own, QT_TRANSLATE_NOOP("SettingsSection", "Calendar, players and your desktop’s services."));
        break;
    default: break;
    }
    return QCoreApplication::translate("SettingsSection", own);
}

} // namespace morvick

namespace morvick {

namespace {

// QT_TRANSLATE_NOOP3 expands to a braced pair of text and comment, which fills these two fields in
// this order.
struct SearchTerm {
    const char* source;
    const char* comment;
};

// The comment keeps a search word apart from the same text used elsewhere in this context, so the
// two can be translated differently.
#define SEARCH(text) QT_TRANSLATE_NOOP3("SettingsSection", text, "Settings search")

// What each page offers, as a user would type it; constant, held once.
const QList<SearchTerm>& searchTermsOf(SettingsSection section)
{
    // Same order as the enum, since the section's value is the index. A word may stand under
    // several pages: "Spotify" finds both widgets and integrations.
    static const std::array<QList<SearchTerm>, 9> terms = {{
        {SEARCH("Language"), SEARCH("Start Morvick at login"), SEARCH("Import Desktop Dock"),
         SEARCH("Show Morvick in the tray"), SEARCH("Tray")},
        {SEARCH("Icon size"), SEARCH("Magnification"), SEARCH("Position on screen"), SEARCH("Dock style"),
         SEARCH("Dock color"), SEARCH("Custom color"), SEARCH("Displays"), SEARCH("Screen inset")},
        {SEARCH("Animations"), SEARCH("Window Management"), SEARCH("Desktop dock"), SEARCH("System Dock"),
         SEARCH("Automatically hide and show the Dock"), SEARCH("When a window reaches the Dock"),
         SEARCH("Reserve space"), SEARCH("Apps Morvick never resizes"), SEARCH("Show window previews")},
        {SEARCH("Status"), SEARCH("Sound"), SEARCH("Volume"), SEARCH("Devices"), SEARCH("Display brightness"),
         SEARCH("Caps Lock"), SEARCH("Input source"), SEARCH("Low battery"),
         SEARCH("Control the volume of external displays"), SEARCH("Control the brightness of external displays")},
        {SEARCH("Folders and files"), SEARCH("Pinned applications"), SEARCH("App folders"),
         SEARCH("Show running applications"), SEARCH("Show recent apps"), SEARCH("Add applications…")},
        {SEARCH("Live Widgets"), SEARCH("Widget Type"), SEARCH("Open cards on hover"), SEARCH("Music widgets"),
         SEARCH("Playback progress"), SEARCH("Spotify"), SEARCH("Dominant Cover Color"), SEARCH("Dock Accent Color"),
         SEARCH("Clock Widget"), SEARCH("Music Widget"), SEARCH("Wi-Fi"), SEARCH("Bluetooth"),
         SEARCH("Quick settings"), SEARCH("Terminal activity"), SEARCH("Show calendars"),
         SEARCH("Hide all-day events"), SEARCH("Choose folders")},
        {SEARCH("Pause capture"), SEARCH("Paste in other apps"), SEARCH("Privacy & storage"),
         SEARCH("Clear unpinned history")},
        {SEARCH("Calendar"), SEARCH("Spotify"), SEARCH("ChatGPT"), SEARCH("Claude Code"), SEARCH("Accessibility"),
         SEARCH("Connect Player"), SEARCH("Screen Recording"), SEARCH("Calculator"), SEARCH("Terminal"),
         SEARCH("Mail")},
        {SEARCH("Software Updates"), SEARCH("Automatically check for updates")},
    }};
    return terms.at(size_t(section));
}

#undef SEARCH

} // namespace

QStringList searchTerms(SettingsSection section)
{
    QStringList terms;
    for (const SearchTerm& term : searchTermsOf(section))
        terms << QCoreApplication::translate("SettingsSection", term.source, term.comment);
    return terms;
}

namespace {

// Lets unique_ptr release ICU's C handle; it is not called for a null pointer.
struct SearchCollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// The interface language's collator at primary strength: case and accents
// never count, but letters the language holds apart (Spanish ñ and n) do.
// Opening one is costly, so it is kept until the language changes.
UCollator* searchCollator()
{
    // One collator per thread, so no lock is needed and a language change is noticed by each
    // thread at its own next search.
    thread_local QString openedFor;
    thread_local std::unique_ptr<UCollator, SearchCollatorCloser> collator;
    const QString locale = QLocale().name();
    // If the cached one was opened for en_US and the default locale is now es_ES, the names differ
    // and it is reopened. A failed open leaves the pointer null, so the next call tries again.
    if (!collator || openedFor != locale) {
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(ucol_open(locale.toLatin1().constData(), &status));
        // ICU's warnings are not failures: a locale without rules of its own still gets a usable
        // fallback collator.
        if (U_FAILURE(status))
            collator.reset();
        else
            ucol_setStrength(collator.get(), UCOL_PRIMARY);
        openedFor = locale;
    }
    // Still owned by the thread's cache: callers must not close it, nor keep it past a later call,
    // which may replace it.
    return collator.get();
}

} // namespace

bool settingsSearchFinds(const QString& text, const QString& query)
{
    // Both empty cases are settled here because ICU reports an error for a pattern or text of
    // length zero. The query is tested first, so an empty query is found even in an empty text.
    if (query.isEmpty())
        return true;
    if (text.isEmpty())
        return false;
    UCollator* collator = searchCollator();
    // The plain comparison still ignores case but not accents, so here "icone" would miss "Ícone".
    if (!collator)
        return text.contains(query, Qt::CaseInsensitive);
    UErrorCode status = U_ZERO_ERROR;
    // QString holds UTF-16, as ICU expects, so both buffers are lent without a copy and must live
    // until usearch_close. The null argument is the break iterator: without one a match may start
    // or end inside a word, so "ico" finds "Icon size".
    UStringSearch* search = usearch_openFromCollator(reinterpret_cast<const UChar*>(query.utf16()), int32_t(query.size()),
                                                     reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()),
                                                     collator, nullptr, &status);
    if (U_FAILURE(status))
        return text.contains(query, Qt::CaseInsensitive);
    // An error during the search counts as not found. Closing the search leaves the borrowed
    // collator open for the next call.
    const bool found = usearch_first(search, &status) != USEARCH_DONE && U_SUCCESS(status);
    usearch_close(search);
    return found;
}

bool matches(SettingsSection section, const QString& query)
{
    // Taken as typed: a lone space is a query, and only the shown texts count.
    if (query.isEmpty())
        return true;
    if (settingsSearchFinds(title(section), query))
        return true;
    const QStringList terms = searchTerms(section);
    // Stops at the first word that contains the query. In English, "volume" misses the title
    // "Notices" but finds that page by its word "Volume". The subtitle is not searched.
    return std::ranges::any_of(terms, [&](const QString& term) { return settingsSearchFinds(term, query); });
}

} // namespace morvick
