/*
 * Answers which applications are installed and which ones a first start should pin, naming each by
 * the path of its desktop entry. Pins come from GNOME's favourites where the desktop is
 * GNOME-like; if that gives nothing, one application per common kind is picked from the default
 * handlers, the running applications and the installed entries. Ids are the common currency
 * between these steps: handlers, favourites and running windows all yield ids, which are looked up
 * in the shared DesktopEntries and turned into paths last.
 */
#include "platform/linux/LinuxApplicationBundles.h"

#include "platform/linux/DesktopEntries.h"
#include "platform/linux/GLibValues.h"

namespace morvick {

// `entries` is kept by reference and must outlive this object; `running` may be empty, which means
// nothing is known to run.
LinuxApplicationBundles::LinuxApplicationBundles(DesktopEntries& entries, RunningIds running)
    : ApplicationBundles(entries.folders()), m_entries(entries), m_running(std::move(running))
{
}

QStringList LinuxApplicationBundles::installedApplications() const
{
    QStringList paths;
    for (const DesktopEntry& entry : m_entries.all())
        if (entry.shown)
            paths.append(entry.path);
    return paths;
}

std::optional<QString> LinuxApplicationBundles::applicationForBundleIdentifier(const QString& bundleIdentifier) const
{
    // Hidden from menus or not, an installed entry is where its application lives.
    if (auto entry = m_entries.entry(bundleIdentifier))
        return entry->path;
    return std::nullopt;
}

std::optional<QStringList> LinuxApplicationBundles::desktopFavouriteIds(GSettingsSchemaSource* schemas,
                                                                       GSettingsBackend* backend)
{
    static constexpr const char* schemaId = "org.gnome.shell";
    GSettingsSchemaSource* source = schemas ? schemas : g_settings_schema_source_get_default();
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, schemaId, TRUE) : nullptr;
    // GSettings ends the program when asked for a schema or key that is not installed, so both are
    // looked up first and their absence becomes "no list".
    if (!schema)
        return std::nullopt;
    if (!g_settings_schema_has_key(schema, "favorite-apps")) {
        g_settings_schema_unref(schema);
        return std::nullopt;
    }
    // A null backend selects the default one. The settings object holds its own reference to the
    // schema, so ours can go right after.
    ObjectPointer<GSettings> settings(g_settings_new_full(schema, backend, nullptr));
    g_settings_schema_unref(schema);
    GStrvPointer values(g_settings_get_strv(settings.get(), "favorite-apps"));
    QStringList ids;
    for (gchar** value = values.get(); value && *value; ++value) {
        QString id = QString::fromUtf8(*value);
        // The list names entry files, while lookups go by the id without the suffix; a value that
        // is nothing but the suffix ends up empty and is dropped.
        if (id.endsWith(QLatin1String(DesktopEntries::entrySuffix)))
            id.chop(qsizetype(qstrlen(DesktopEntries::entrySuffix)));
        if (!id.isEmpty())
            ids.append(id);
    }
    return ids;
}

namespace {

// Only reads from `handler`, which stays the caller's; no handler gives an empty id.
QString linuxBundlesHandlerId(GAppInfo* handler)
{
    QString id = handler ? fromUtf8(g_app_info_get_id(handler)) : QString();
    if (id.endsWith(QLatin1String(DesktopEntries::entrySuffix)))
        id.chop(qsizetype(qstrlen(DesktopEntries::entrySuffix)));
    return id;
}

} // namespace

// Returns a reference to `chosen` or into `running`, so both must outlive the use of the result.
// The whole list is searched for `chosen` itself first: otherwise a related entry listed earlier
// could displace an application that is running under its own id.
const DesktopEntry& LinuxApplicationBundles::preferRunning(const DesktopEntry& chosen,
                                                           const QList<DesktopEntry>& running)
{
    for (const DesktopEntry& entry : running) {
        if (entry.id == chosen.id)
            return chosen;
    }
    for (const DesktopEntry& entry : running) {
        // The tests for emptiness matter: two entries that both lack an executable or a window
        // class would otherwise count as the same program.
        const bool sameProgram = !chosen.executable.isEmpty() && entry.executable == chosen.executable;
        const bool sameClass = !chosen.startupWMClass.isEmpty()
                               && entry.startupWMClass.compare(chosen.startupWMClass, Qt::CaseInsensitive) == 0;
        if (sameProgram || sameClass)
            return entry;
    }
    return chosen;
}

namespace {

// The desktop's settings applications, by desktop-file id: no category names them alone.
const QStringList& settingsApplicationIds()
{
    static const QStringList ids = {
        QStringLiteral("org.gnome.Settings"), QStringLiteral("gnome-control-center"),
        QStringLiteral("org.kde.systemsettings"), QStringLiteral("systemsettings"),
        QStringLiteral("kdesystemsettings"), QStringLiteral("xfce-settings-manager"),
        QStringLiteral("org.xfce.settings.manager"), QStringLiteral("cinnamon-settings"),
        QStringLiteral("mate-control-center"), QStringLiteral("lxqt-config"),
        QStringLiteral("budgie-control-center")};
    return ids;
}

QString programName(const DesktopEntry& entry)
{
    // Without a slash lastIndexOf gives -1, so the text is taken from 0, whole: "/usr/bin/xterm"
    // and "xterm" both give "xterm".
    return entry.executable.mid(entry.executable.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

QString LinuxApplicationBundles::firstOfKind(const std::function<bool(const DesktopEntry&)>& ofKind,
                                             const QList<DesktopEntry>& running) const
{
    // A running entry wins in the order of `running`, before any installed one is considered.
    for (const DesktopEntry& entry : running)
        if (ofKind(entry))
            return entry.id;
    // The first shown entry of the kind holds its place unless a later one has the same non-empty
    // icon and a shorter program name: "xterm" (5) replaces "uxterm" (6), while a tie keeps the
    // earlier. An empty program name is passed over, since its length 0 would beat every real one.
    const DesktopEntry* first = nullptr;
    for (const DesktopEntry& entry : m_entries.all()) {
        if (!entry.shown || !ofKind(entry))
            continue;
        // Entries of one program share its icon ("XTerm" and "UXTerm"): the
        // plain program rather than a wrapper of it, whose name is longer.
        if (!first)
            first = &entry;
        else if (!first->icon.isEmpty() && entry.icon == first->icon && !programName(entry).isEmpty()
                 && programName(entry).size() < programName(*first).size())
            first = &entry;
    }
    return first ? first->id : QString();
}

QStringList LinuxApplicationBundles::commonApplications() const
{
    QList<DesktopEntry> running;
    // Calling an empty std::function throws, hence the test. Ids that are not installed or not
    // shown are dropped here, so the steps below need not check running entries again.
    for (const QString& id : m_running ? m_running() : QStringList())
        if (const auto entry = m_entries.entry(id); entry && entry->shown)
            running.append(*entry);
    const auto inCategory = [](const char* category) {
        // The inner lambda owns its copy of the category, since it is used after the outer one has
        // returned.
        return [category = QString::fromLatin1(category)](const DesktopEntry& entry) {
            return entry.categories.contains(category);
        };
    };
    // The default handler where the desktop names one, else the first of its kind.
    const auto handlerOr = [&](GAppInfo* handler, const char* category) {
        // GIO hands over a reference to the handler, released when this lambda returns; null is
        // fine and leads to the fallback.
        ObjectPointer<GAppInfo> owned(handler);
        const QString id = linuxBundlesHandlerId(owned.get());
        const auto entry = id.isEmpty() ? std::nullopt : m_entries.entry(id);
        // A handler that is not installed or is hidden from menus gives way to the first of its
        // kind.
        return entry && entry->shown ? id : firstOfKind(inCategory(category), running);
    };
    QStringList ids;
    // The order of these appends is the order of the pins. A kind without an application adds an
    // empty id, skipped below.
    ids.append(handlerOr(g_app_info_get_default_for_uri_scheme("https"), "WebBrowser"));
    ids.append(handlerOr(g_app_info_get_default_for_type("inode/directory", FALSE), "FileManager"));
    // Terminals have no default handler: one that runs, else the first one installed.
    ids.append(firstOfKind(inCategory("TerminalEmulator"), running));
    ids.append(handlerOr(g_app_info_get_default_for_type("text/plain", FALSE), "TextEditor"));
    ids.append(firstOfKind([](const DesktopEntry& entry) { return settingsApplicationIds().contains(entry.id); },
                           running));
    QStringList paths;
    for (const QString& id : std::as_const(ids)) {
        const auto entry = id.isEmpty() ? std::nullopt : m_entries.entry(id);
        if (!entry || !entry->shown)
            continue;
        // Even a default handler yields to a running entry of the same program, so that its window
        // and its pin share one tile.
        const QString& path = preferRunning(*entry, running).path;
        // One application may serve several kinds, or two entries may resolve to the same running
        // one; it is pinned once, at its first place.
        if (!paths.contains(path))
            paths.append(path);
    }
    return paths;
}

QStringList LinuxApplicationBundles::firstStartPins(const std::optional<QStringList>& favouriteIds) const
{
    QStringList paths;
    // Favourites keep the user's order. Unlike the common applications they are taken even when
    // hidden from menus, and duplicates and uninstalled ids are skipped.
    for (const QString& id : favouriteIds.value_or(QStringList()))
        if (const auto entry = m_entries.entry(id); entry && !paths.contains(entry->path))
            paths.append(entry->path);
    // Favourites that are all gone leave no empty dock.
    return paths.isEmpty() ? commonApplications() : paths;
}

std::optional<QStringList> LinuxApplicationBundles::desktopFavourites() const
{
    // Another desktop's list, left in the user's settings, is not this one's.
    const bool gnomeLike = DesktopEntries::isGnomeLike(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    // With no list to go by, firstStartPins() falls back to the common applications, so the result
    // holds a list in either case, though it may be empty.
    return firstStartPins(gnomeLike ? desktopFavouriteIds() : std::nullopt);
}

} // namespace morvick
