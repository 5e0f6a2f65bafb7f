#include "model/DockWidgetKind.h"

#include <mutex>

#include "model/DockItemConfiguration.h"

#include <QCoreApplication>
#include <algorithm>

namespace morvick {

namespace {

struct KindInfo {
    DockWidgetKind kind;
    const char* raw;
    const char* title;
    double width; // 0: by content
};

using K = DockWidgetKind;

constexpr std::array<KindInfo, dockWidgetKindCount> kinds = {{
    {K::clock, "clock", QT_TRANSLATE_NOOP("DockWidgetKind", "Clock Widget"), 3},
    {K::calendar, "calendar", QT_TRANSLATE_NOOP("DockWidgetKind", "Calendar Widget"), 2.8},
    {K::note, "note", QT_TRANSLATE_NOOP("DockWidgetKind", "Quick Note Widget"), 3.3},
    {K::music, "music", QT_TRANSLATE_NOOP("DockWidgetKind", "Music Widget"), 3.8},
    {K::volume, "volume", QT_TRANSLATE_NOOP("DockWidgetKind", "Volume Widget"), 3.3},
    {K::assistant, "assistant", QT_TRANSLATE_NOOP("DockWidgetKind", "Assistant Widget"), 3.3},
    {K::calculator, "calculator", QT_TRANSLATE_NOOP("DockWidgetKind", "Calculator Widget"), 3.3},
    {K::email, "email", QT_TRANSLATE_NOOP("DockWidgetKind", "Email Widget"), 3.3},
    {K::reading, "reading", QT_TRANSLATE_NOOP("DockWidgetKind", "Reading Widget"), 3.3},
    {K::browser, "browser", QT_TRANSLATE_NOOP("DockWidgetKind", "Browser Tabs Widget"), 3.3},
    {K::finder, "finder", QT_TRANSLATE_NOOP("DockWidgetKind", "Folders Widget"), 0},
    {K::reminder, "reminder", QT_TRANSLATE_NOOP("DockWidgetKind", "Reminder Widget"), 3.3},
    {K::chatGPT, "chatGPT", QT_TRANSLATE_NOOP("DockWidgetKind", "ChatGPT Widget"), 3.3},
    {K::xcode, "xcode", QT_TRANSLATE_NOOP("DockWidgetKind", "Xcode Widget"), 3.8},
    {K::claudeCode, "claudeCode", QT_TRANSLATE_NOOP("DockWidgetKind", "Claude Code Widget"), 3.3},
    {K::jwLibrary, "jwLibrary", QT_TRANSLATE_NOOP("DockWidgetKind", "JW Library Widget"), 3.8},
    {K::systemSettings, "systemSettings", QT_TRANSLATE_NOOP("DockWidgetKind", "Quick Settings Widget"), 0},
    {K::terminal, "terminal", QT_TRANSLATE_NOOP("DockWidgetKind", "Terminal Activity Widget"), 3.3},
    {K::shortcuts, "shortcuts", QT_TRANSLATE_NOOP("DockWidgetKind", "Shortcuts Widget"), 3.8},
    {K::projects, "projects", QT_TRANSLATE_NOOP("DockWidgetKind", "Recent Projects Widget"), 3.8},
    {K::meeting, "meeting", QT_TRANSLATE_NOOP("DockWidgetKind", "Meeting Widget"), 4.4},
    {K::analogClock, "analogClock", QT_TRANSLATE_NOOP("DockWidgetKind", "Analog Clock"), 2.3},
    {K::clockSeconds, "clockSeconds", QT_TRANSLATE_NOOP("DockWidgetKind", "Clock with Seconds"), 3.3},
    {K::stopwatch, "stopwatch", QT_TRANSLATE_NOOP("DockWidgetKind", "Stopwatch"), 4.4},
    {K::calendarWeek, "calendarWeek", QT_TRANSLATE_NOOP("DockWidgetKind", "Week Calendar"), 3.3},
    {K::musicCompact, "musicCompact", QT_TRANSLATE_NOOP("DockWidgetKind", "Compact Player"), 2.8},
    {K::volumeCompact, "volumeCompact", QT_TRANSLATE_NOOP("DockWidgetKind", "Compact Volume"), 2.2},
    {K::finderCompact, "finderCompact", QT_TRANSLATE_NOOP("DockWidgetKind", "Compact Folders"), 3.8},
    {K::noteCompact, "noteCompact", QT_TRANSLATE_NOOP("DockWidgetKind", "Compact Note"), 2.5},
    {K::timer, "timer", QT_TRANSLATE_NOOP("DockWidgetKind", "Timer"), 3},
}};

static_assert([] {
    for (size_t i = 0; i < kinds.size(); ++i)
        if (static_cast<size_t>(kinds[i].kind) != i)
            return false;
    return true;
}(), "the table follows the enumeration's order");

const KindInfo& info(DockWidgetKind kind) { return kinds[static_cast<size_t>(kind)]; }

const QList<DockWidgetKind> clockKinds = {K::clock, K::analogClock, K::clockSeconds, K::stopwatch, K::timer};
const QList<DockWidgetKind> calendarKinds = {K::calendar, K::calendarWeek};
const QList<DockWidgetKind> spotifyKinds = {K::music, K::musicCompact};
const QList<DockWidgetKind> musicKinds = {K::music, K::musicCompact, K::volume, K::volumeCompact};

struct CatalogueRow {
    QStringList keys;
    QList<DockWidgetKind> kinds;
};

const QList<CatalogueRow>& bundleCatalogue()
{
    static const QList<CatalogueRow> rows = {
        {{"com.openai.chat", "com.openai.chatgpt", "com.openai.ChatGPT", "com.openai.codex"}, {K::chatGPT}},
        {{"org.jw.jwlibrary"}, {K::jwLibrary}},
        {{"com.anthropic.claudefordesktop"}, {K::claudeCode}},
        {{"com.apple.Terminal", "com.googlecode.iterm2", "com.mitchellh.ghostty"}, {K::terminal}},
        {{"com.apple.dt.Xcode"}, {K::xcode}},
        {{"com.apple.Safari", "com.google.Chrome", "com.google.Chrome.beta", "com.google.Chrome.dev",
          "com.google.Chrome.canary", "org.chromium.Chromium", "com.brave.Browser", "com.brave.Browser.beta",
          "com.brave.Browser.nightly", "com.microsoft.edgemac", "com.microsoft.edgemac.Beta",
          "com.microsoft.edgemac.Dev", "com.microsoft.edgemac.Canary", "com.vivaldi.Vivaldi",
          "com.operasoftware.Opera", "com.operasoftware.OperaGX", "company.thebrowser.Browser"},
         {K::browser}},
        {{"com.apple.clock"}, clockKinds},
        {{"com.apple.iCal"}, calendarKinds},
        {{"com.apple.mail", "com.microsoft.Outlook"}, {K::email}},
        {{"com.apple.Notes"}, {K::note}},
        {{"com.spotify.client"}, spotifyKinds},
        {{"com.apple.Music"}, musicKinds},
        {{"com.apple.systempreferences"}, {K::systemSettings}},
        {{"com.apple.calculator"}, {K::calculator}},
        {{"com.apple.finder"}, {K::finder}},
        {{"com.apple.reminders"}, {K::reminder}},
        {{"com.apple.shortcuts"}, {K::shortcuts}},
        {{"com.microsoft.VSCode", "com.microsoft.VSCodeInsiders", "com.todesktop.230313mzl4w4u92",
          "com.exafunction.windsurf", "com.vscodium", "com.google.antigravity"},
         {K::projects}},
        {{"us.zoom.xos", "com.microsoft.teams2", "com.microsoft.teams"}, {K::meeting}},
    };
    return rows;
}

// English names, plus the Portuguese, Spanish and French names of the
// system's own applications.
const QList<CatalogueRow>& nameCatalogue()
{
    static const QList<CatalogueRow> rows = {
        {{"jw library"}, {K::jwLibrary}},
        {{"claude", "claude code"}, {K::claudeCode}},
        {{"chatgpt"}, {K::chatGPT}},
        {{"xcode"}, {K::xcode}},
        {{"chrome", "google chrome", "safari", "chromium", "brave browser", "microsoft edge", "vivaldi", "opera",
          "opera gx", "arc"},
         {K::browser}},
        {{"clock", QString::fromUtf8("relógio"), "reloj", "horloge"}, clockKinds},
        {{"calendar", QString::fromUtf8("calendário")}, calendarKinds},
        {{"mail", "email", "outlook"}, {K::email}},
        {{"notes", "notas"}, {K::note}},
        {{"spotify"}, spotifyKinds},
        {{"music", QString::fromUtf8("música")}, musicKinds},
        {{"calculator", "calculadora", "calculette"}, {K::calculator}},
        {{"finder"}, {K::finder}},
        {{"reminders", "lembretes", "rappels", "recordatorios"}, {K::reminder}},
        {{"shortcuts", "atalhos", "atajos", "raccourcis"}, {K::shortcuts}},
        {{"visual studio code", "cursor", "windsurf", "vscodium", "antigravity"}, {K::projects}},
        {{"zoom.us", "zoom", "microsoft teams"}, {K::meeting}},
    };
    return rows;
}

std::optional<QList<DockWidgetKind>> lookUp(const QList<CatalogueRow>& rows, const QString& key)
{
    for (const CatalogueRow& row : rows)
        if (row.keys.contains(key, Qt::CaseSensitive))
            return row.kinds;
    return std::nullopt;
}

} // namespace

const std::array<DockWidgetKind, dockWidgetKindCount> allDockWidgetKinds = [] {
    std::array<DockWidgetKind, dockWidgetKindCount> all{};
    for (size_t i = 0; i < kinds.size(); ++i)
        all[i] = kinds[i].kind;
    return all;
}();

QString rawValue(DockWidgetKind kind) { return QLatin1String(info(kind).raw); }

std::optional<DockWidgetKind> dockWidgetKindFromRawValue(const QString& raw)
{
    for (const KindInfo& entry : kinds)
        if (raw == QLatin1String(entry.raw))
            return entry.kind;
    return std::nullopt;
}

QString title(DockWidgetKind kind) { return QCoreApplication::translate("DockWidgetKind", info(kind).title); }

double widthUnits(DockWidgetKind kind, const DockItemConfiguration& configuration)
{
    switch (kind) {
    case K::finder:
        if (!configuration.finderFolders)
            return 4.3;
        return std::clamp<qsizetype>(configuration.finderFolders->size(), 1, 6) + 1.3;
    case K::systemSettings:
        return 1.37 + 0.8 * std::clamp<qsizetype>(configuration.settingsActions.size(), 1, 3);
    default:
        return info(kind).width;
    }
}

bool isRetired(DockWidgetKind kind)
{
    return kind == K::assistant || kind == K::reading || kind == K::finderCompact || kind == K::noteCompact;
}

namespace {

struct WidgetCatalogueState {
    std::mutex mutex;
    WidgetCatalogue catalogue = WidgetCatalogue::builtIn;
    QList<CatalogueRow> added;
};

WidgetCatalogueState& widgetCatalogueState()
{
    static WidgetCatalogueState state;
    return state;
}

} // namespace

void setWidgetCatalogue(WidgetCatalogue catalogue)
{
    std::lock_guard lock(widgetCatalogueState().mutex);
    widgetCatalogueState().catalogue = catalogue;
}

void addWidgetKinds(const QStringList& bundleIdentifiers, const QList<DockWidgetKind>& kinds)
{
    std::lock_guard lock(widgetCatalogueState().mutex);
    widgetCatalogueState().added.append(CatalogueRow{bundleIdentifiers, kinds});
}

QList<DockWidgetKind> supportedWidgetKinds(const std::optional<QString>& bundleIdentifier, const QString& displayName)
{
    {
        WidgetCatalogueState& state = widgetCatalogueState();
        std::lock_guard lock(state.mutex);
        if (bundleIdentifier && !bundleIdentifier->isEmpty())
            if (auto found = lookUp(state.added, *bundleIdentifier))
                return *found;
        if (state.catalogue == WidgetCatalogue::additionsOnly)
            return {};
    }
    if (bundleIdentifier && !bundleIdentifier->isEmpty())
        if (auto found = lookUp(bundleCatalogue(), *bundleIdentifier))
            return *found;
    if (auto found = lookUp(nameCatalogue(), displayName.toLower()))
        return *found;
    return {};
}

} // namespace morvick
