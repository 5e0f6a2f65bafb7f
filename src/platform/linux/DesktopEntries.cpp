/*
 * Finds the installed applications' desktop entries, reads them through GLib and keeps them
 * indexed by id and path. rescan() lists the folders in order of precedence, passes each file to
 * read(), renews the watches and, if the result differs, replaces the entries and both indexes
 * before it emits changed(). Folder changes reach it through a timer, language changes through the
 * application's event filter. The static functions work without an index, but share a language and
 * a list of known folders behind one mutex.
 */
#include "platform/linux/DesktopEntries.h"

#include "platform/FileReadScope.h"
#include "platform/FolderWatch.h"
#include "platform/linux/GLibValues.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <mutex>


#include <algorithm>

namespace morvick {

namespace {

// Counted from the last change, as each one restarts the timer: changes at 0, 100 and 200 ms give
// one rescan at 350 ms.
constexpr int desktopEntryRescanDelayMs = 150;

// Guards both the language and the known folders; the two functions below hand out bare
// references, so their callers must hold it for as long as they use them.
std::mutex& desktopEntryLanguageMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The applications folders of every index, for ids of files read alone.
QStringList& desktopEntryKnownFolders()
{
    static QStringList folders;
    return folders;
}

QString& desktopEntryLanguage()
{
    static QString language;
    return language;
}

// With a language such as pt_BR, GLib tries pt_BR, then pt, then the untranslated value; null
// makes it go by the process locale.
QString keyFileString(GKeyFile* file, const char* key, const QByteArray& language)
{
    GCharPointer value(g_key_file_get_locale_string(file, G_KEY_FILE_DESKTOP_GROUP, key,
                                                    language.isEmpty() ? nullptr : language.constData(), nullptr));
    return fromUtf8(value.get());
}

QStringList keyFileList(GKeyFile* file, const char* key, const QByteArray& language)
{
    gsize count = 0;
    GStrvPointer values(g_key_file_get_locale_string_list(file, G_KEY_FILE_DESKTOP_GROUP, key,
                                                          language.isEmpty() ? nullptr : language.constData(),
                                                          &count, nullptr));
    QStringList list;
    // The array is null when the key is missing, and empty items are dropped.
    for (gsize i = 0; values && i < count; ++i)
        if (values.get()[i] && *values.get()[i])
            list.append(fromUtf8(values.get()[i]));
    return list;
}

// The program a command names, found in PATH and resolved, or empty.
QString resolvedProgram(const QString& program)
{
    if (program.isEmpty())
        return {};
    GCharPointer found(g_find_program_in_path(QFile::encodeName(program).constData()));
    if (!found)
        return {};
    // Symbolic links are followed, so two names of one program give the same path; the canonical
    // path is empty if the file has vanished since, and the found path serves instead.
    const QString canonical = QFileInfo(QFile::decodeName(found.get())).canonicalFilePath();
    return canonical.isEmpty() ? QFile::decodeName(found.get()) : canonical;
}

} // namespace

// The order is the precedence rescan() relies on. With XDG_DATA_DIRS set to
// "/usr/share:/usr/share/:share", only /usr/share/applications follows the home folder: the second
// cleans to the same path and the third is relative.
QStringList DesktopEntries::defaultApplicationFolders()
{
    QStringList folders;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        home = QDir::homePath() + QStringLiteral("/.local/share");
    folders.append(QDir::cleanPath(home + QStringLiteral("/applications")));
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share/:/usr/share/");
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (!QDir::isAbsolutePath(dir))
            continue; // relative entries are invalid and would depend on the working folder
        const QString folder = QDir::cleanPath(dir + QStringLiteral("/applications"));
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

bool DesktopEntries::isGnomeLike(const QString& currentDesktop)
{
    static const QStringList gnomeLike{QStringLiteral("GNOME"), QStringLiteral("GNOME-Classic"),
                                       QStringLiteral("GNOME-Flashback"), QStringLiteral("Unity"),
                                       QStringLiteral("Budgie"), QStringLiteral("Pantheon")};
    const QStringList names = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // One whole name has to match, in any case: "ubuntu:GNOME" passes by its second name.
    return std::any_of(names.cbegin(), names.cend(),
                       [](const QString& name) { return gnomeLike.contains(name, Qt::CaseInsensitive); });
}

bool DesktopEntries::isEntryPath(const QString& path)
{
    return path.endsWith(QLatin1String(entrySuffix)) && path.size() > qsizetype(qstrlen(entrySuffix));
}

// For example, /usr/share/applications/kde/konsole.desktop in /usr/share/applications becomes
// "kde-konsole".
QString DesktopEntries::idFor(const QString& folder, const QString& file)
{
    QString relative = QDir(folder).relativeFilePath(file);
    if (relative.endsWith(QLatin1String(entrySuffix)))
        relative.chop(qsizetype(qstrlen(entrySuffix)));
    return relative.replace(QLatin1Char('/'), QLatin1Char('-'));
}

// The slash added in the comparison keeps /usr/share/applications-old from passing as
// /usr/share/applications. A file outside the folders loses only its last suffix, so
// org.gnome.TextEditor.desktop gives "org.gnome.TextEditor".
QString DesktopEntries::idOfPath(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    QStringList folders;
    {
        std::lock_guard lock(desktopEntryLanguageMutex());
        folders = desktopEntryKnownFolders();
    }
    folders += defaultApplicationFolders();
    for (const QString& folder : std::as_const(folders))
        if (clean.startsWith(folder + QLatin1Char('/')))
            return idFor(folder, clean);
    return QFileInfo(clean).completeBaseName();
}

void DesktopEntries::setInterfaceLanguage(const QString& language)
{
    std::lock_guard lock(desktopEntryLanguageMutex());
    desktopEntryLanguage() = language;
}

QString DesktopEntries::interfaceLanguage()
{
    {
        std::lock_guard lock(desktopEntryLanguageMutex());
        if (!desktopEntryLanguage().isEmpty())
            return desktopEntryLanguage();
    }
    // The interface language sets the default locale.
    const QString name = QLocale().name();
    // Empty here leaves the choice to GLib, since the key file helpers pass null for it.
    return name == QLatin1String("C") ? QString() : name;
}

namespace {

// The entries read in one file-read scope, by path and id: a rebuild asks for
// one entry's name, identifier and icon separately.
struct DesktopEntriesRead {
    QHash<std::pair<QString, QString>, std::optional<DesktopEntry>> byPath;
};

} // namespace

std::optional<DesktopEntry> DesktopEntries::read(const QString& path, const QString& id)
{
    // Only a regular file of a sane size: never wait on a FIFO a stray entry names.
    if (!isEntryPath(path))
        return std::nullopt;
    FileReadScope* scope = FileReadScope::current();
    if (!scope)
        return readFile(path, id);
    // Failures are kept as well, so a bad file is tried once per scope. The id is part of the key
    // because it ends up in the entry.
    auto& read = scope->kept<DesktopEntriesRead>().byPath;
    const std::pair key(path, id);
    if (auto it = read.constFind(key); it != read.cend())
        return *it;
    return *read.insert(key, readFile(path, id));
}

std::optional<DesktopEntry> DesktopEntries::readFile(const QString& path, const QString& id)
{
    KeyFilePointer file(g_key_file_new());
    // Without KEEP_TRANSLATIONS GLib drops the translations of other locales than the process's,
    // and the lookups by interface language would miss.
    if (!loadKeyFile(file.get(), path, G_KEY_FILE_KEEP_TRANSLATIONS))
        return std::nullopt;
    // GIO answers none for what is no application or whose TryExec or Exec
    // program is missing.
    ObjectPointer<GDesktopAppInfo> info(g_desktop_app_info_new_from_keyfile(file.get()));
    if (!info || g_desktop_app_info_get_is_hidden(info.get()))
        return std::nullopt;
    const QByteArray language = interfaceLanguage().toUtf8();
    DesktopEntry entry;
    entry.id = id.isEmpty() ? idOfPath(path) : id;
    entry.path = path;
    entry.name = keyFileString(file.get(), G_KEY_FILE_DESKTOP_KEY_NAME, language);
    if (entry.name.isEmpty())
        entry.name = entry.id;
    entry.genericName = keyFileString(file.get(), G_KEY_FILE_DESKTOP_KEY_GENERIC_NAME, language);
    entry.keywords = keyFileList(file.get(), "Keywords", language);
    GCharPointer icon(g_key_file_get_string(file.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_ICON, nullptr));
    entry.icon = fromUtf8(icon.get()).trimmed();
    GCharPointer tryExec(
        g_key_file_get_string(file.get(), G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC, nullptr));
    const char* program = g_app_info_get_executable(G_APP_INFO(info.get()));
    entry.executable = resolvedProgram(program ? QFile::decodeName(program) : QString());
    // Exec decides; TryExec is looked at only when Exec's program isn't found.
    if (entry.executable.isEmpty() && tryExec)
        entry.executable = resolvedProgram(QFile::decodeName(tryExec.get()));
    entry.startupWMClass = fromUtf8(g_desktop_app_info_get_startup_wm_class(info.get()));
    entry.startupNotify = g_desktop_app_info_get_boolean(info.get(), G_KEY_FILE_DESKTOP_KEY_STARTUP_NOTIFY);
    // An entry that is not shown is still returned, as programFor() can fall back on one.
    entry.shown = g_app_info_should_show(G_APP_INFO(info.get()));
    if (const char* categories = g_desktop_app_info_get_categories(info.get()))
        entry.categories = QString::fromUtf8(categories).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return entry;
}

// The first scan runs before the constructor returns, so its changed() comes before a caller can
// connect: callers read all() first. The folders stay known to idOfPath() after this index is
// gone.
DesktopEntries::DesktopEntries(QStringList folders, QObject* parent)
    : QObject(parent), m_folders(std::move(folders)), m_watch(std::make_unique<FolderWatch>())
{
    {
        std::lock_guard lock(desktopEntryLanguageMutex());
        for (const QString& folder : std::as_const(m_folders))
            if (!desktopEntryKnownFolders().contains(QDir::cleanPath(folder)))
                desktopEntryKnownFolders().append(QDir::cleanPath(folder));
    }
    m_rescanTimer.setSingleShot(true);
    m_rescanTimer.setInterval(desktopEntryRescanDelayMs);
    connect(&m_rescanTimer, &QTimer::timeout, this, &DesktopEntries::rescan);
    // A burst of changes (a package installing many entries) is read once.
    connect(m_watch.get(), &FolderWatch::folderChanged, this, [this] { m_rescanTimer.start(); });
    // Qt runs an event filter only in the thread of the object it watches, so the index has to be
    // made in the application's thread.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
    rescan();
}

// The event is only observed; the base class's answer lets it pass on.
bool DesktopEntries::eventFilter(QObject* watched, QEvent* event)
{
    // After the switch has run to its end: the default locale, which the
    // names follow, is set only after the new table is installed.
    if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance())
        QMetaObject::invokeMethod(this, &DesktopEntries::rescan, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

DesktopEntries::~DesktopEntries() = default;

// Gives a copy, since the maps hold positions in m_entries that the next rescan may change.
std::optional<DesktopEntry> DesktopEntries::entry(const QString& id) const
{
    const auto it = m_byId.constFind(id);
    return it == m_byId.cend() ? std::nullopt : std::optional(m_entries.at(*it));
}

std::optional<DesktopEntry> DesktopEntries::entryAtPath(const QString& path) const
{
    const auto it = m_byPath.constFind(QDir::cleanPath(path));
    return it == m_byPath.cend() ? std::nullopt : std::optional(m_entries.at(*it));
}

void DesktopEntries::rescan()
{
    QList<DesktopEntry> entries;
    QSet<QString> seen;
    for (const QString& folder : std::as_const(m_folders)) {
        QStringList files;
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        files.sort(); // the listing order of a folder is no order
        for (const QString& file : std::as_const(files)) {
            // Two files of one folder can share an id: a-b.desktop and a/b.desktop both give
            // "a-b". The first sorts earlier, as "-" comes before "/", and wins every time.
            const QString id = idFor(folder, file);
            // The first file of an id wins, even one that is Hidden: that
            // is how a user's own entry takes a system one away.
            if (seen.contains(id))
                continue;
            seen.insert(id);
            if (auto entry = read(QDir::cleanPath(file), id))
                entries.append(std::move(*entry));
        }
    }
    // Before the comparison, because a new subfolder without entries changes nothing in the list
    // but has to be watched.
    watchFolders();
    if (entries == m_entries)
        return;
    m_entries = std::move(entries);
    m_byId.clear();
    m_byPath.clear();
    // Paths were cleaned before reading, so entryAtPath() finds them by its own cleaned path.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        m_byId.insert(m_entries.at(i).id, i);
        m_byPath.insert(m_entries.at(i).path, i);
    }
    emit changed();
}

void DesktopEntries::watchFolders()
{
    QStringList wanted;
    for (const QString& folder : std::as_const(m_folders)) {
        if (!QFileInfo(folder).isDir()) {
            // Made later (a first user entry): its parent tells.
            const QString parent = QFileInfo(folder).path();
            if (QFileInfo(parent).isDir())
                wanted.append(parent);
            continue;
        }
        wanted.append(folder);
        QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            wanted.append(it.next());
    }
    // Only the difference is applied, so folders that stay wanted keep their watch. When a missing
    // folder appears, its parent's change brings a rescan here, which watches the folder in its
    // place.
    const QStringList watched = m_watch->folders();
    for (const QString& folder : watched)
        if (!wanted.contains(folder))
            m_watch->unwatch(folder);
    for (const QString& folder : std::as_const(wanted))
        if (!watched.contains(folder))
            m_watch->watch(folder);
}

} // namespace morvick
