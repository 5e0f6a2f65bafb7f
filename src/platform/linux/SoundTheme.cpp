/*
 * Turns a system sound's name into theme event names and those into a sound file on disk. The
 * usual path is eventsFor for the names, desktopThemeName for the theme and dataDirectories for
 * the folders, all three handed to find. It expands the theme into its chain of inherited themes
 * and tests candidate paths until one is a file. Nothing found is kept between calls, so a changed
 * theme or a newly installed sound counts from the next call.
 */
#include "platform/linux/SoundTheme.h"

#include "platform/linux/GLibValues.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>

namespace morvick::SoundTheme {

namespace {

// The themes a theme inherits, from its index.theme, in order.
QStringList inheritedThemes(const QString& theme, const QStringList& dataDirectories)
{
    // The first data folder holding an index.theme for this theme decides alone; later folders are
    // not merged in, even when it names no parents.
    for (const QString& directory : dataDirectories) {
        const QString index = directory + QStringLiteral("/sounds/") + theme + QStringLiteral("/index.theme");
        if (!QFileInfo::exists(index))
            continue;
        QSettings settings(index, QSettings::IniFormat);
        const QVariant inherits = settings.value(QStringLiteral("Sound Theme/Inherits"));
        // QSettings gives a value with commas as a string list and one without as a plain string,
        // so both forms are taken.
        QStringList themes = inherits.typeId() == QMetaType::QStringList ? inherits.toStringList()
                                                                         : inherits.toString().split(QLatin1Char(','));
        for (QString& name : themes)
            name = name.trimmed();
        // An empty value splits into one empty name, which goes here.
        themes.removeAll(QString());
        return themes;
    }
    return {};
}

// A theme's own name and every theme it inherits, breadth first, each once,
// ending with the fallback theme.
QStringList themeChain(const QString& theme, const QStringList& dataDirectories)
{
    QStringList chain;
    // Parents join the back of the queue, which gives breadth first: if a inherits b and c, and b
    // inherits d, the chain is a, b, c, d. The limit of 16 bounds the index files read.
    QStringList queue{theme.isEmpty() ? QString::fromLatin1(fallbackTheme) : theme};
    // A theme name is one folder name: anything that could leave the sounds folder is skipped.
    while (!queue.isEmpty() && chain.size() < 16) {
        const QString name = queue.takeFirst();
        // Skipping names already in the chain also ends loops, such as two themes that inherit
        // each other.
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == u"." || name == u".." || chain.contains(name))
            continue;
        chain.append(name);
        queue.append(inheritedThemes(name, dataDirectories));
    }
    if (!chain.contains(QLatin1String(fallbackTheme)))
        chain.append(QString::fromLatin1(fallbackTheme));
    return chain;
}

} // namespace

QStringList dataDirectories(const QProcessEnvironment& environment)
{
    QStringList directories;
    QString dataHome = environment.value(QStringLiteral("XDG_DATA_HOME"));
    // An unset variable reads as empty, which is not absolute, so unset, empty and relative values
    // all take the default.
    if (!QDir::isAbsolutePath(dataHome))
        dataHome = environment.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share");
    directories.append(dataHome);
    QStringList shared = environment.value(QStringLiteral("XDG_DATA_DIRS")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // The defaults stand in only when the variable names nothing; a list of relative paths alone
    // is dropped below and leaves just the data home.
    if (shared.isEmpty())
        shared = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    for (const QString& directory : shared)
        if (QDir::isAbsolutePath(directory) && !directories.contains(directory))
            directories.append(directory);
    return directories;
}

QString find(const QStringList& names, const QString& theme, const QStringList& dataDirectories)
{
    static const QStringList extensions{QStringLiteral(".oga"), QStringLiteral(".ogg"), QStringLiteral(".wav")};
    const QStringList chain = themeChain(theme, dataDirectories);
    // A copy of each name, as it is cut shorter below. Every form of one name is tried before the
    // next name: "alarm-clock-elapsed" and "complete" give alarm-clock-elapsed, alarm-clock,
    // alarm, then complete.
    for (QString name : names) {
        if (name.contains(QLatin1Char('/')))
            continue;
        // The name, then each shorter form of it.
        for (;;) {
            // For one form of the name, a nearer theme beats an earlier folder, and the folder
            // beats the extension.
            for (const QString& themeName : chain)
                for (const QString& directory : dataDirectories)
                    for (const QString& extension : extensions) {
                        const QString path = directory + QStringLiteral("/sounds/") + themeName
                            + QStringLiteral("/stereo/") + name + extension;
                        if (QFileInfo(path).isFile())
                            return path;
                    }
            const qsizetype dash = name.lastIndexOf(QLatin1Char('-'));
            // No dash gives -1 and a leading dash 0; cutting there would leave an empty name.
            if (dash <= 0)
                break;
            name.truncate(dash);
        }
    }
    return {};
}

QString desktopThemeName()
{
    static constexpr const char* schemaId = "org.gnome.desktop.sound";
    static constexpr const char* key = "theme-name";
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    // Looking the schema up first: GSettings aborts on one that is missing.
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, schemaId, TRUE) : nullptr;
    if (!schema)
        return QString::fromLatin1(fallbackTheme);
    // Asked before the schema is let go: g_settings_get_string aborts on a key the schema lacks,
    // just as on a missing schema.
    const bool hasKey = g_settings_schema_has_key(schema, key);
    ObjectPointer<GSettings> settings(g_settings_new_full(schema, nullptr, nullptr));
    g_settings_schema_unref(schema);
    if (!hasKey || !settings)
        return QString::fromLatin1(fallbackTheme);
    GCharPointer name(g_settings_get_string(settings.get(), key));
    const QString theme = name ? QString::fromUtf8(name.get()) : QString();
    return theme.isEmpty() ? QString::fromLatin1(fallbackTheme) : theme;
}

QStringList eventsFor(const QString& systemSoundName)
{
    // The other system's short sounds by what they are used for here.
    static const QHash<QString, QStringList> events{
        {QStringLiteral("Glass"), {QStringLiteral("alarm-clock-elapsed"), QStringLiteral("complete")}},
        {QStringLiteral("Hero"), {QStringLiteral("complete")}},
        {QStringLiteral("Basso"), {QStringLiteral("dialog-error")}},
        {QStringLiteral("Funk"), {QStringLiteral("dialog-warning")}},
        {QStringLiteral("Sosumi"), {QStringLiteral("dialog-warning")}},
        {QStringLiteral("Ping"), {QStringLiteral("message")}},
        {QStringLiteral("Pop"), {QStringLiteral("message")}},
        {QStringLiteral("Tink"), {QStringLiteral("message")}},
        {QStringLiteral("Submarine"), {QStringLiteral("message-new-instant")}},
        {QStringLiteral("volume"), {QStringLiteral("audio-volume-change")}},
    };
    // A copy of the table's list, so the append leaves the table alone. An unknown name gives an
    // empty list and so just "bell"; "Glass" gives alarm-clock-elapsed, complete, bell.
    QStringList found = events.value(systemSoundName);
    found.append(QStringLiteral("bell"));
    return found;
}

} // namespace morvick::SoundTheme
