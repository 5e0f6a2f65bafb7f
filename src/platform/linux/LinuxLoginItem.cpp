#include "platform/linux/LinuxLoginItem.h"

#include "foundation/AtomicFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

namespace morvick {

namespace {

// Far larger than the entry written here.
constexpr qint64 entryLimit = 64 * 1024;

auto loginError(int code, const QString& message)
{
    return fail(QString::fromLatin1(LoginItem::errorDomain), code, message);
}

// The Exec key has its own quoting: the path goes between double quotes with
// the shell-like characters escaped, then the whole value is escaped once more
// as a desktop-entry string, and '%' is doubled so it is no field code.
QString execValue(const QString& executable)
{
    QString quoted;
    for (QChar c : executable) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('%'), QLatin1String("%%"));
    return quoted;
}

} // namespace

LinuxLoginItem::LinuxLoginItem(QString configHome, QString executable, QObject* parent)
    : LoginItem(parent)
    , m_configHome(std::move(configHome))
    , m_executable(std::move(executable))
{
}

QString LinuxLoginItem::entryPath() const
{
    return QDir(m_configHome).filePath(QStringLiteral("autostart/morvick.desktop"));
}

Result<QByteArray> LinuxLoginItem::desktopEntry(const QString& executable)
{
    if (!QDir::isAbsolutePath(executable))
        return loginError(1, QCoreApplication::translate("LinuxLoginItem", "The program’s location is not an absolute path."));
    for (QChar c : executable) {
        // A line break would start a new key in the entry.
        if (c.category() == QChar::Other_Control)
            return loginError(
                1, QCoreApplication::translate("LinuxLoginItem", "The program’s location cannot be used to start it at login."));
    }
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Morvick\n"
                                        "Exec=%1\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(execValue(executable));
    return text.toUtf8();
}

LoginItem::Status LinuxLoginItem::status() const
{
    if (m_executable.isEmpty() || !QFileInfo(m_executable).isExecutable())
        return Status::NotFound;
    // Only a regular file, read without waiting: a FIFO in its place is no entry.
    const Result<QByteArray> bytes = readRegularFile(entryPath(), entryLimit);
    if (!bytes)
        return Status::NotRegistered;
    // The user may have switched the entry off in the session settings.
    const QList<QByteArray> lines = bytes->split('\n');
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return Status::NotRegistered;
    }
    return Status::Enabled;
}

morvick::Status LinuxLoginItem::registerItem()
{
    if (m_executable.isEmpty() || !QFileInfo(m_executable).isExecutable())
        return loginError(2, QCoreApplication::translate("LinuxLoginItem", "Morvick could not be found to start it at login."));
    auto entry = desktopEntry(m_executable);
    if (!entry)
        return fail(entry.error());
    const QString path = entryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return loginError(3, QCoreApplication::translate("LinuxLoginItem", "The autostart folder could not be created."));
    const Status before = status();
    AtomicWriteOptions options;
    options.newFileMode = 0644;
    if (auto written = writeFileAtomically(path, *entry, options); !written)
        return written;
    if (before != Status::Enabled)
        emit statusChanged();
    return {};
}

morvick::Status LinuxLoginItem::unregisterItem()
{
    const QString path = entryPath();
    const Status before = status();
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        return loginError(3, QCoreApplication::translate("LinuxLoginItem", "The autostart entry could not be removed."));
    if (before == Status::Enabled)
        emit statusChanged();
    return {};
}

} // namespace morvick
