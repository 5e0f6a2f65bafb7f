#include "platform/UserDefaults.h"

#include "foundation/AtomicFile.h"
#include "foundation/Logging.h"
#include "foundation/Scheduler.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace morvick {

// ---------------------------------------------------------------- UserDefaults

UserDefaults::UserDefaults(UserDefaultsStore& store, QString name)
    : QObject(&store)
    , m_store(store)
    , m_name(std::move(name))
{
}

UserDefaults::~UserDefaults() = default;

PlistValue UserDefaults::value(const QString& key) const
{
    if (auto it = m_values.constFind(key); it != m_values.cend())
        return *it;
    if (auto it = m_registered.constFind(key); it != m_registered.cend())
        return *it;
    return m_fallback ? m_fallback->value(key) : PlistValue();
}

void UserDefaults::set(const QString& key, const PlistValue& newValue)
{
    if (newValue.isNone()) {
        remove(key);
        return;
    }
    if (auto it = m_values.constFind(key); it != m_values.cend() && *it == newValue)
        return;
    const PlistValue before = value(key);
    m_values.insert(key, newValue);
    m_dirtyKeys.insert(key);
    scheduleWrite();
    if (before != newValue) {
        emit valueChanged(key);
        emit m_store.valueChanged(m_name, key);
    }
}

void UserDefaults::remove(const QString& key)
{
    if (!m_values.contains(key))
        return;
    const PlistValue before = value(key);
    m_values.remove(key);
    m_dirtyKeys.insert(key);
    scheduleWrite();
    if (before != value(key)) {
        emit valueChanged(key);
        emit m_store.valueChanged(m_name, key);
    }
}

void UserDefaults::registerDefaults(const PlistDictionary& defaults)
{
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        m_registered.insert(it.key(), it.value());
}

void UserDefaults::scheduleWrite()
{
    if (m_writeScheduled)
        return;
    m_writeScheduled = true;
    QPointer<UserDefaults> guard(this);
    m_store.m_scheduler.after(this, m_store.m_coalescingDelay, [guard] {
        if (!guard)
            return;
        guard->m_writeScheduled = false;
        if (auto status = guard->synchronize(); !status)
            qCWarning(lcDefaults) << "Saving the defaults domain" << guard->m_name
                                  << "failed:" << status.error().message;
    });
}

Status UserDefaults::synchronize()
{
    if (auto external = m_store.reloadIfChanged(m_name)) {
        // Someone else wrote the file: take their values, then lay our own
        // unsaved edits on top.
        PlistDictionary merged = *external;
        for (const QString& key : std::as_const(m_dirtyKeys)) {
            if (m_values.contains(key))
                merged.insert(key, m_values.value(key));
            else
                merged.remove(key);
        }
        const PlistDictionary before = m_values;
        m_values = merged;
        notifyDifferences(before, m_values);
        if (m_dirtyKeys.isEmpty())
            return {};
    }
    if (m_dirtyKeys.isEmpty())
        return {};
    if (m_writeBlocked)
        return fail(*m_writeBlocked);
    auto saved = m_store.saveDomain(m_name, m_values);
    if (!saved)
        return saved; // stays dirty: the next synchronize tries again
    m_dirtyKeys.clear();
    return {};
}

void UserDefaults::replaceAll(const PlistDictionary& values)
{
    m_values = values;
}

void UserDefaults::notifyDifferences(const PlistDictionary& before, const PlistDictionary& after)
{
    QSet<QString> keys;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        keys.insert(it.key());
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        keys.insert(it.key());
    for (const QString& key : std::as_const(keys)) {
        if (before.value(key) != after.value(key)) {
            emit valueChanged(key);
            emit m_store.valueChanged(m_name, key);
        }
    }
}

// ----------------------------------------------------------- UserDefaultsStore

UserDefaultsStore::UserDefaultsStore(Scheduler& scheduler, double coalescingDelay, QObject* parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_coalescingDelay(coalescingDelay)
{
}

UserDefaultsStore::~UserDefaultsStore() = default;

UserDefaults& UserDefaultsStore::domain(const QString& name)
{
    auto it = m_domains.find(name);
    if (it != m_domains.end())
        return *it->second;
    std::unique_ptr<UserDefaults> defaults(new UserDefaults(*this, name));
    Loaded loaded = loadDomain(name);
    defaults->replaceAll(loaded.values);
    defaults->m_writeBlocked = std::move(loaded.writeBlocked);
    return *m_domains.emplace(name, std::move(defaults)).first->second;
}

UserDefaults& UserDefaultsStore::standard()
{
    UserDefaults& own = domain(QString::fromLatin1(ownDomainName));
    if (!own.m_fallback)
        own.m_fallback = &global();
    return own;
}

Status UserDefaultsStore::synchronizeAll()
{
    Status result;
    for (auto& [name, defaults] : m_domains) {
        if (auto status = defaults->synchronize(); !status && result)
            result = status;
    }
    return result;
}

void UserDefaultsStore::flushAll()
{
    for (auto& [name, defaults] : m_domains) {
        if (!defaults->hasPendingChanges())
            continue;
        if (auto status = defaults->synchronize(); !status)
            qCWarning(lcDefaults) << "Saving the defaults domain" << name
                                  << "at exit failed:" << status.error().message;
    }
}

// ----------------------------------------------------- MemoryUserDefaultsStore

MemoryUserDefaultsStore::MemoryUserDefaultsStore(Scheduler& scheduler, QObject* parent)
    : UserDefaultsStore(scheduler, 0.25, parent)
{
}

MemoryUserDefaultsStore::~MemoryUserDefaultsStore()
{
    flushAll();
}

UserDefaultsStore::Loaded MemoryUserDefaultsStore::loadDomain(const QString& name)
{
    return { m_saved.value(name), std::nullopt };
}

Status MemoryUserDefaultsStore::saveDomain(const QString& name, const PlistDictionary& values)
{
    m_saved.insert(name, values);
    ++m_saveCount;
    return {};
}

// ------------------------------------------------------- FileUserDefaultsStore

namespace {

constexpr const char* filesDomain = "Morvick.Files";

// Moves a damaged file aside without ever replacing an earlier damaged copy.
Result<QString> setAside(const QString& path)
{
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString target = attempt == 1 ? path + QStringLiteral(".damaged")
                                            : path + QStringLiteral(".damaged.%1").arg(attempt);
        const QByteArray from = QFile::encodeName(path);
        const QByteArray to = QFile::encodeName(target);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST)
            continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // No exclusive rename on this file system: a hard link is exclusive too.
            if (::link(from.constData(), to.constData()) == 0) {
                ::unlink(from.constData());
                return target;
            }
            if (errno == EEXIST)
                continue;
        }
        return fail(QString::fromLatin1(filesDomain), errno,
            QStringLiteral("The damaged file \"%1\" could not be set aside: %2")
                .arg(path, QString::fromLocal8Bit(strerror(errno))));
    }
    return fail(QString::fromLatin1(filesDomain), EEXIST,
        QStringLiteral("Too many damaged copies of \"%1\" are kept already.").arg(path));
}

QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Nothing that size is a preferences file; refusing it keeps a runaway file
// from filling memory.
constexpr qint64 maximumFileBytes = 64 * 1024 * 1024;

Result<QByteArray> readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QString::fromLatin1(propertyListErrorDomain), PropertyListUnreadable,
            QStringLiteral("The file \"%1\" could not be read: %2").arg(path, file.errorString()));
    if (file.size() > maximumFileBytes)
        return fail(QString::fromLatin1(propertyListErrorDomain), PropertyListTooLarge,
            QStringLiteral("The file \"%1\" is too large.").arg(path));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(QString::fromLatin1(propertyListErrorDomain), PropertyListUnreadable,
            QStringLiteral("The file \"%1\" could not be read: %2").arg(path, file.errorString()));
    if (bytes.size() > maximumFileBytes)
        return fail(QString::fromLatin1(propertyListErrorDomain), PropertyListTooLarge,
            QStringLiteral("The file \"%1\" is too large.").arg(path));
    return bytes;
}

} // namespace

FileUserDefaultsStore::FileUserDefaultsStore(
    QString folder, Scheduler& scheduler, QObject* parent, PlistFormat newFileFormat)
    : UserDefaultsStore(scheduler, 0.25, parent)
    , m_folder(std::move(folder))
    , m_newFileFormat(newFileFormat)
{
}

FileUserDefaultsStore::~FileUserDefaultsStore()
{
    flushAll();
}

bool FileUserDefaultsStore::isValidDomainName(const QString& name)
{
    // Domain names become file names: no separators, no hidden or relative names.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,199}$"));
    return pattern.match(name).hasMatch();
}

QString FileUserDefaultsStore::pathForDomain(const QString& name) const
{
    if (!isValidDomainName(name))
        return {};
    return QDir(m_folder).filePath(name + QStringLiteral(".plist"));
}

void FileUserDefaultsStore::remember(const QString& name, PlistFormat format, const QByteArray& bytes)
{
    m_files.insert(name, FileState { format, digestOf(bytes) });
}

UserDefaultsStore::Loaded FileUserDefaultsStore::loadDomain(const QString& name)
{
    const QString path = pathForDomain(name);
    if (path.isEmpty()) {
        qCWarning(lcDefaults) << "The defaults domain" << name
                              << "is not a usable file name; kept in memory only";
        return {};
    }
    m_files.insert(name, FileState { m_newFileFormat, {} });
    if (!QFileInfo::exists(path))
        return {};

    auto bytes = readAll(path);
    if (!bytes) {
        // We cannot even read it, so we must not overwrite it either.
        qCWarning(lcDefaults) << "The defaults file" << path << "cannot be read:" << bytes.error().message;
        return { {}, bytes.error() };
    }
    PlistFormat format = m_newFileFormat;
    auto parsed = parsePropertyList(*bytes, &format);
    if (parsed && parsed->type() == PlistValue::Type::Dictionary) {
        remember(name, format, *bytes);
        return { parsed->dictionaryItems(), std::nullopt };
    }

    auto aside = setAside(path);
    if (!aside) {
        qCWarning(lcDefaults) << "The damaged defaults file" << path
                              << "could not be set aside:" << aside.error().message;
        return { {}, aside.error() };
    }
    qCWarning(lcDefaults) << "The defaults file" << path << "was damaged; it was kept as" << *aside
                          << "and the domain starts empty";
    return {};
}

Status FileUserDefaultsStore::saveDomain(const QString& name, const PlistDictionary& values)
{
    const QString path = pathForDomain(name);
    if (path.isEmpty())
        return {};
    const PlistFormat format = m_files.value(name, FileState { m_newFileFormat, {} }).format;
    auto bytes = serializePropertyList(PlistValue(values), format);
    if (!bytes)
        return fail(bytes.error());
    if (!QDir().mkpath(m_folder))
        return fail(QString::fromLatin1(filesDomain), ENOENT,
            QStringLiteral("The folder \"%1\" could not be created.").arg(m_folder));
    if (auto written = writeFileAtomically(path, *bytes); !written)
        return written;
    remember(name, format, *bytes);
    return {};
}

std::optional<PlistDictionary> FileUserDefaultsStore::reloadIfChanged(const QString& name)
{
    const QString path = pathForDomain(name);
    if (path.isEmpty())
        return std::nullopt;
    FileState& state = m_files[name];
    if (!QFileInfo::exists(path)) {
        if (state.digest.isEmpty())
            return std::nullopt;
        state.digest.clear();
        return PlistDictionary(); // removed by someone else
    }
    auto bytes = readAll(path);
    if (!bytes || digestOf(*bytes) == state.digest)
        return std::nullopt;
    PlistFormat format = state.format;
    auto parsed = parsePropertyList(*bytes, &format);
    if (!parsed || parsed->type() != PlistValue::Type::Dictionary) {
        // Keep what we hold; our next save puts a sound file back.
        qCWarning(lcDefaults) << "The defaults file" << path << "changed on disk but cannot be read";
        return std::nullopt;
    }
    remember(name, format, *bytes);
    return parsed->dictionaryItems();
}

} // namespace morvick
