/*
 * Describes the dock's widget kinds and decides which of them an application is offered. One
 * constant table, indexed by the enumeration, supplies stored names, titles and fixed widths.
 * Lookups for an application go by identifier through the rows added at run time, then the two
 * built-in identifier tables, and last by display name; the first matching row decides alone. The
 * result is then cut down to the offered kinds, if such a limit is set. Added rows and the limit
 * are shared state behind one mutex, which the public functions take before they search or change
 * it.
 */
#include "model/DockWidgetKind.h"

#include <mutex>

#include "model/DockItemConfiguration.h"

#include <QCoreApplication>
#include <algorithm>

namespace morvick {

namespace {

// One row of the table below. The raw name is what dockWidgetKindFromRawValue matches, so changing
// one makes values stored under the old name unreadable.
struct KindInfo {
    DockWidgetKind kind;
    const char* raw;
    const char* title;
    double width; // 0: by content
};

using K = DockWidgetKind;

// QT_TRANSLATE_NOOP only marks a title for the translation tools and leaves the English text in
// place; title() translates it later, and must use the same "DockWidgetKind" context to find it.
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

// info() uses the enumerator's value as an index without searching, so a row out of place would
// give a kind another kind's name and width. This check turns such a slip into a build error.
static_assert([] {
    for (size_t i = 0; i < kinds.size(); ++i)
        if (static_cast<size_t>(kinds[i].kind) != i)
            return false;
    return true;
}(), "the table follows the enumeration's order");

// Does no range check: the kind must be a declared enumerator, not an integer cast from outside
// the enumeration.
const KindInfo& info(DockWidgetKind kind) { return kinds[static_cast<size_t>(kind)]; }

// These shared lists are copied into the catalogue rows when a catalogue is first called, so that
// first call must come after this unit's own globals are initialised. The order inside a list is
// the order in which the kinds are returned.
const QList<DockWidgetKind> clockKinds = {K::clock, K::analogClock, K::clockSeconds, K::stopwatch, K::timer};
const QList<DockWidgetKind> calendarKinds = {K::calendar, K::calendarWeek};
const QList<DockWidgetKind> spotifyKinds = {K::music, K::musicCompact};
const QList<DockWidgetKind> musicKinds = {K::music, K::musicCompact, K::volume, K::volumeCompact};

// Any one of the keys leads to all of the kinds. Keys are identifiers in two of the catalogues and
// lower-case names in the third.
struct CatalogueRow {
    QStringList keys;
    QList<DockWidgetKind> kinds;
};

const QList<CatalogueRow>& bundleCatalogue()
{
    // Built on the first call and kept, so references and pointers to it stay valid. Identifiers
    // are compared with case, which is why "com.openai.chatgpt" and "com.openai.ChatGPT" both
    // stand here.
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

// The applications of a Linux desktop that do each job, by desktop-file id
// (the entry's file name without ".desktop", for distribution packages and
// Flatpaks alike). Each integration lists its applications here.
const QList<CatalogueRow>& desktopEntryCatalogue()
{
    // Searched only after the bundle table has found nothing. Spelling variants such as "thunar"
    // and "Thunar" need their own keys, because the comparison is exact.
    static const QList<CatalogueRow> rows = {
        // Evolution is mail, calendar and tasks in one.
        {{"org.gnome.Evolution", "evolution"}, {K::email, K::calendar, K::calendarWeek, K::reminder}},
        {{"org.gnome.Calendar", "gnome-calendar", "org.kde.korganizer", "korganizer", "org.kde.kalendar",
          "org.kde.merkuro.calendar"},
         calendarKinds},
        {{"org.gnome.Todo", "gnome-todo", "io.github.alainm23.planify", "io.github.mrvladus.Errands"},
         {K::reminder}},
        {{"org.gnome.Settings", "gnome-control-center", "systemsettings", "org.kde.systemsettings",
          "kdesystemsettings", "xfce-settings-manager", "org.xfce.settings.manager", "cinnamon-settings",
          "mate-control-center", "lxqt-config", "budgie-control-center"},
         {K::systemSettings}},
        {{"pavucontrol", "org.pulseaudio.pavucontrol", "pavucontrol-qt", "com.saivert.pwvucontrol"},
         {K::volume, K::volumeCompact}},
        // Music players offer the player first, then the output it plays to.
        {{"spotify", "com.spotify.Client", "spotify-client"}, spotifyKinds},
        {{"org.gnome.Rhythmbox3", "rhythmbox", "org.gnome.Music", "gnome-music", "org.kde.elisa", "elisa", "vlc",
          "org.videolan.VLC", "org.clementine_player.Clementine", "org.strawberrymusicplayer.strawberry",
          "audacious", "io.github.quodlibet.QuodLibet", "quodlibet", "org.gnome.Lollypop", "lollypop",
          "com.github.neithern.g4music", "org.kde.amarok", "amarok", "deadbeef"},
         musicKinds},
        // The coding agent runs in a terminal here, so a terminal offers it
        // after its own activity.
        {{"org.gnome.Terminal", "gnome-terminal", "org.gnome.Console", "org.gnome.Ptyxis", "kgx",
          "org.kde.konsole", "konsole", "xterm", "uxterm", "debian-xterm", "debian-uxterm", "kitty", "Alacritty",
          "com.mitchellh.ghostty", "xfce4-terminal", "org.xfce.terminal", "foot", "footclient",
          "org.codeberg.dnkl.foot", "org.wezfurlong.wezterm", "wezterm", "terminator", "tilix",
          "com.gexperts.Tilix", "lxterminal", "qterminal", "mate-terminal", "rxvt-unicode", "urxvt",
          "io.elementary.terminal", "guake", "org.kde.yakuake", "yakuake", "sakura", "terminology"},
         {K::terminal, K::claudeCode}},
        {{"code", "code-oss", "codium", "code-insiders", "com.visualstudio.code", "com.visualstudio.code-oss",
          "com.vscodium.codium", "cursor", "windsurf", "antigravity"},
         {K::projects}},
        {{"firefox", "firefox-esr", "org.mozilla.firefox", "chromium", "chromium-browser", "org.chromium.Chromium",
          "google-chrome", "google-chrome-beta", "google-chrome-unstable", "com.google.Chrome", "brave-browser",
          "com.brave.Browser", "microsoft-edge", "microsoft-edge-beta", "microsoft-edge-dev", "com.microsoft.Edge",
          "vivaldi-stable", "com.vivaldi.Vivaldi", "opera", "com.opera.Opera", "librewolf",
          "io.gitlab.librewolf-community", "org.gnome.Epiphany", "epiphany", "org.kde.falkon", "falkon"},
         {K::browser}},
        {{"thunderbird", "org.mozilla.Thunderbird", "net.thunderbird.Thunderbird", "org.gnome.Geary", "geary",
          "org.kde.kmail2", "kmail", "claws-mail", "sylpheed", "mailspring"},
         {K::email}},
        {{"Zoom", "zoom", "us.zoom.Zoom", "teams-for-linux", "com.github.IsmaelMartinez.teams_for_linux"},
         {K::meeting}},
        {{"org.gnome.Nautilus", "nautilus", "org.kde.dolphin", "dolphin", "thunar", "Thunar", "org.xfce.Thunar",
          "nemo", "pcmanfm", "pcmanfm-qt", "caja", "io.elementary.files"},
         {K::finder}},
        {{"org.gnome.clocks", "gnome-clocks", "org.kde.kclock", "kclock"}, clockKinds},
        {{"org.gnome.Calculator", "gnome-calculator", "org.kde.kcalc", "kcalc", "galculator", "xcalc",
          "qalculate-gtk", "io.github.Qalculate", "mate-calc", "org.kde.kalk"},
         {K::calculator}},
        {{"org.gnome.Notes", "bijiben", "org.gnome.gitlab.cheywood.Iotas", "org.gnome.Gnote", "gnote", "tomboy",
          "org.kde.knotes", "knotes", "xpad", "org.kde.marknote"},
         {K::note}},
    };
    return rows;
}

// English names, plus the Portuguese, Spanish and French names of the
// system's own applications.
const QList<CatalogueRow>& nameCatalogue()
{
    // Keys must be lower case, since catalogueKinds lowers the display name before it compares:
    // "Google Chrome" arrives as "google chrome" and finds the browser row. A key with a capital
    // letter would never match.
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

// The first row holding the whole key wins, and later rows with the same key are not merged in.
// Returning none for "no row" keeps that apart from a row whose list of kinds is empty, which ends
// the search.
std::optional<QList<DockWidgetKind>> lookUp(const QList<CatalogueRow>& rows, const QString& key)
{
    for (const CatalogueRow& row : rows)
        if (row.keys.contains(key, Qt::CaseSensitive))
            return row.kinds;
    return std::nullopt;
}

} // namespace

// Filled from the table, so a kind added there appears here too, in enumeration order.
const std::array<DockWidgetKind, dockWidgetKindCount> allDockWidgetKinds = [] {
    std::array<DockWidgetKind, dockWidgetKindCount> all{};
    for (size_t i = 0; i < kinds.size(); ++i)
        all[i] = kinds[i].kind;
    return all;
}();

QString rawValue(DockWidgetKind kind) { return QLatin1String(info(kind).raw); }

// Matches the exact spelling: "chatGPT" is found, "chatgpt" gives none.
std::optional<DockWidgetKind> dockWidgetKindFromRawValue(const QString& raw)
{
    for (const KindInfo& entry : kinds)
        if (raw == QLatin1String(entry.raw))
            return entry.kind;
    return std::nullopt;
}

// Translated on each call and not cached, so a translator installed later takes effect the next
// time a title is asked for.
QString title(DockWidgetKind kind) { return QCoreApplication::translate("DockWidgetKind", info(kind).title); }

double widthUnits(DockWidgetKind kind, const DockItemConfiguration& configuration)
{
    switch (kind) {
    case K::finder:
        // An unset folder list takes the width of three folders, 3 + 1.3 = 4.3. A list that is set
        // but empty is different: it counts as one folder.
        if (!configuration.finderFolders)
            return 4.3;
        // The count is held to 1…6 before the fixed 1.3 is added: an empty list gives 2.3, four
        // folders give 5.3, and eight give 7.3, the same as six.
        return std::clamp<qsizetype>(configuration.finderFolders->size(), 1, 6) + 1.3;
    case K::systemSettings:
        // Between one and three actions count: none or one gives 2.17, two give 2.97, and three or
        // more give 3.77.
        return 1.37 + 0.8 * std::clamp<qsizetype>(configuration.settingsActions.size(), 1, 3);
    // The two kinds whose table width is 0 have their own cases above. Another row with width 0
    // would need a case as well, or it would be laid out with no width.
    default:
        return info(kind).width;
    }
}

// Retired kinds keep their table rows, so their stored names still decode and still have titles
// and widths. The built-in catalogues offer none of them, but supportedWidgetKinds does not call
// this test, so an added row could.
bool isRetired(DockWidgetKind kind)
{
    return kind == K::assistant || kind == K::reading || kind == K::finderCompact || kind == K::noteCompact;
}

namespace {

// The mutex guards both other fields. It is not recursive, so code that holds it must not call a
// public function that locks it again.
struct WidgetCatalogueState {
    std::mutex mutex;
    // None and an empty list are opposites: none sets no limit, while an empty list lets no kind
    // through.
    std::optional<QList<DockWidgetKind>> offered; // none: every kind
    QList<CatalogueRow> added;
};

// A function-local static is built on first use, and that is thread-safe, so the state is ready
// even for a call made while other globals are still being initialised.
WidgetCatalogueState& widgetCatalogueState()
{
    static WidgetCatalogueState state;
    return state;
}

// Takes no lock itself. Callers pass the shared added rows by reference and must hold the mutex
// until this returns.
std::optional<QList<DockWidgetKind>> catalogueKinds(const std::optional<QString>& bundleIdentifier,
                                                    const QString& displayName, const QList<CatalogueRow>& added)
{
    if (bundleIdentifier && !bundleIdentifier->isEmpty()) {
        // Added rows come first, so they replace the built-in answer for the same identifier and
        // do not extend it. The loop goes over pointers to avoid copying whole catalogues.
        for (const QList<CatalogueRow>* rows : {&added, &bundleCatalogue(), &desktopEntryCatalogue()})
            if (auto found = lookUp(*rows, *bundleIdentifier))
                return found;
    }
    // Reached also when an identifier was given but no table knows it: an unknown id with the name
    // "Spotify" still gets the Spotify kinds.
    return lookUp(nameCatalogue(), displayName.toLower());
}

} // namespace

QList<DockWidgetKind> supportedWidgetKinds(const std::optional<QString>& bundleIdentifier, const QString& displayName)
{
    WidgetCatalogueState& state = widgetCatalogueState();
    std::lock_guard lock(state.mutex);
    // An unknown application ends up with an empty list, so callers cannot tell it from one whose
    // kinds were all filtered out; isCatalogued makes that distinction for identifiers.
    QList<DockWidgetKind> found
        = catalogueKinds(bundleIdentifier, displayName, state.added).value_or(QList<DockWidgetKind>{});
    // Filtering keeps the row's order, not the limit's: a music player under the limit {volume,
    // music} still yields music, then volume.
    if (state.offered)
        found.removeIf([&](DockWidgetKind kind) { return !state.offered->contains(kind); });
    return found;
}

// Replaces the earlier limit as a whole and affects lookups from the next call on; lists already
// returned are copies and stay as they were.
void setOfferedWidgetKinds(std::optional<QList<DockWidgetKind>> kinds)
{
    std::lock_guard lock(widgetCatalogueState().mutex);
    widgetCatalogueState().offered = std::move(kinds);
}

bool isCatalogued(const QString& bundleIdentifier)
{
    WidgetCatalogueState& state = widgetCatalogueState();
    std::lock_guard lock(state.mutex);
    // The empty display name matches no row in the name table, so the identifier alone decides.
    // The offered limit is not applied: an application can be catalogued while
    // supportedWidgetKinds returns nothing for it.
    return !bundleIdentifier.isEmpty() && catalogueKinds(bundleIdentifier, QString(), state.added).has_value();
}

// Rows are appended and searched from the front, so when two calls name the same identifier, the
// earlier one keeps deciding its kinds.
void addWidgetKinds(const QStringList& bundleIdentifiers, const QList<DockWidgetKind>& kinds)
{
    std::lock_guard lock(widgetCatalogueState().mutex);
    widgetCatalogueState().added.append(CatalogueRow{bundleIdentifiers, kinds});
}

} // namespace morvick
