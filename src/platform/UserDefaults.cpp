/*
 * Keeps preferences in memory, one UserDefaults object per domain, and saves them through a store
 * that writes either to memory or to property list files. An edit changes the dictionary at once,
 * marks its key dirty and schedules a delayed synchronize(). That call first takes in what others
 * wrote to the file, lays the dirty keys on top, and only then saves the whole dictionary. The
 * file store tells its own writes from foreign ones by a digest, and it keeps a copy aside before
 * content it cannot use is replaced. Where that is impossible, the file is not written over.
 */
#include "platform/UserDefaults.h"

#include "foundation/AtomicFile.h"
#include "foundation/Logging.h"
#include "foundation/Scheduler.h"

#include <QCoreApplication>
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
#include <sys/stat.h>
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

// Looks in three places, the first hit winning: the stored values, the registered defaults, then
// the fallback domain, which goes through the same steps itself. A key found nowhere gives a none
// value.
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
    // A none value cannot be stored, so setting it means removing the key, which lets a registered
    // default show again.
    if (newValue.isNone()) {
        remove(key);
        return;
    }
    // Refused before m_values changes: a save writes the whole dictionary, so one value no file
    // can hold would keep the others from being saved too.
    if (!newValue.isStorable()) {
        qCWarning(lcDefaults) << "Refused a value for" << key << "in" << m_name << "that no file can hold";
        emit m_store.saveFailed(m_name,
            Error { QString::fromLatin1(propertyListErrorDomain), PropertyListUnsupportedValue,
                QCoreApplication::translate("UserDefaults", "The setting “%1” has a value that cannot be saved.")
                    .arg(key) });
        return;
    }
    // Compares with the stored value, not with value(key). Setting 5 over a registered default of
    // 5 therefore still stores it, and it stays 5 if the default changes later.
    if (auto it = m_values.constFind(key); it != m_values.cend() && *it == newValue)
        return;
    // What readers saw until now, defaults included. In the example of 5 over a default of 5 the
    // key is stored and written, yet no signal goes out, as nobody reads a different value.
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
    // Only a stored value can be removed; a registered default or a fallback value stays visible.
    if (!m_values.contains(key))
        return;
    const PlistValue before = value(key);
    m_values.remove(key);
    // The key is marked although it is gone: dirty but absent from m_values is how synchronize()
    // recognises a removal.
    m_dirtyKeys.insert(key);
    scheduleWrite();
    if (before != value(key)) {
        emit valueChanged(key);
        emit m_store.valueChanged(m_name, key);
    }
}

// Registered values are never saved, since saveDomain() is given m_values only. A later
// registration replaces an earlier one for the same key, and no signal tells of it.
void UserDefaults::registerDefaults(const PlistDictionary& defaults)
{
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        m_registered.insert(it.key(), it.value());
}

// Gathers edits into one save. The first edit starts the delay and later ones do not extend it:
// with a delay of 0.25, edits at 0, 0.1 and 0.2 are all saved at 0.25.
void UserDefaults::scheduleWrite()
{
    if (m_writeScheduled)
        return;
    m_writeScheduled = true;
    QPointer<UserDefaults> guard(this);
    m_store.m_scheduler.after(this, m_store.m_coalescingDelay, [guard] {
        if (!guard)
            return;
        // Cleared before synchronizing, so that an edit made by a slot during the call can
        // schedule a write of its own.
        guard->m_writeScheduled = false;
        (void)guard->synchronize(); // a failure is reported there
    });
}

// For a file that must be written again although no key was edited. The flag stays set until a
// save succeeds.
void UserDefaults::requestRewrite()
{
    m_rewriteAll = true;
    scheduleWrite();
}

void UserDefaults::reportSave(const Status& status)
{
    if (status) {
        m_saveFailing = false;
        return;
    }
    qCWarning(lcDefaults) << "Saving the defaults domain" << m_name << "failed:" << status.error().message;
    // Each failure is logged, but only the first in a row is signalled. Failure, failure, success,
    // failure gives two signals, for the first and the last.
    if (!std::exchange(m_saveFailing, true))
        emit m_store.saveFailed(m_name, status.error());
}

Status UserDefaults::synchronize()
{
    // Reading comes before writing: a save replaces the whole file, so edits made there by someone
    // else would be lost if they were not taken in first.
    auto reloaded = m_store.reloadIfChanged(m_name);
    if (!reloaded) {
        // What is stored can neither be read nor set aside: never write over it.
        if (hasPendingChanges())
            reportSave(fail(reloaded.error()));
        return fail(reloaded.error());
    }
    if (reloaded->values) {
        // Someone else wrote the file: take their values, then lay our own
        // unsaved edits on top.
        PlistDictionary merged = *reloaded->values;
        // Say we hold unsaved edits a=5 and b removed, and the file now has a=1, b=2, c=3. The
        // result is a=5, c=3: our edits win for their own keys, the file wins for the rest.
        for (const QString& key : std::as_const(m_dirtyKeys)) {
            if (m_values.contains(key))
                merged.insert(key, m_values.value(key));
            else
                merged.remove(key);
        }
        // m_values is replaced before the signals go out, so a slot that reads a value gets the
        // merged one. Our own unsaved edits are on both sides of the comparison and are not
        // announced twice.
        const PlistDictionary before = m_values;
        m_values = merged;
        notifyDifferences(before, m_values);
    }
    // Set when the file was damaged or held values that had to be left out; it then needs writing
    // even if no key is dirty.
    if (reloaded->rewrite)
        m_rewriteAll = true;
    if (!hasPendingChanges())
        return {};
    // Set by domain() when the stored file could be neither read nor kept aside. Edits still work
    // in memory, but each attempt to save them ends here.
    if (m_writeBlocked) {
        reportSave(fail(*m_writeBlocked));
        return fail(*m_writeBlocked);
    }
    auto saved = m_store.saveDomain(m_name, m_values);
    reportSave(saved);
    if (!saved)
        return saved; // stays dirty: the next synchronize tries again
    // Reached only after a good save. Nothing emits a signal between that save and this line, so
    // no slot can add an edit that would be forgotten here.
    m_dirtyKeys.clear();
    m_rewriteAll = false;
    return {};
}

// Marks nothing dirty and emits nothing: domain() uses it for the first load, before anyone else
// has the object.
void UserDefaults::replaceAll(const PlistDictionary& values)
{
    m_values = values;
}

// Goes through the keys of both dictionaries, so added, changed and removed ones are all found,
// each once. Only stored values are compared: a removed key is announced even if a registered
// default gives the same value.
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

// The domains are owned by m_domains and are also QObject children of the store. The map goes
// first, and a deleted child leaves its parent's list, so none is deleted twice.
UserDefaultsStore::~UserDefaultsStore() = default;

// Loads a domain on first use and returns the same object from then on. The map holds pointers, so
// the reference stays good when more domains are added, for as long as the store lives.
UserDefaults& UserDefaultsStore::domain(const QString& name)
{
    auto it = m_domains.find(name);
    if (it != m_domains.end())
        return *it->second;
    std::unique_ptr<UserDefaults> defaults(new UserDefaults(*this, name));
    Loaded loaded = loadDomain(name);
    defaults->replaceAll(loaded.values);
    defaults->m_writeBlocked = std::move(loaded.writeBlocked);
    UserDefaults& result = *m_domains.emplace(name, std::move(defaults)).first->second;
    if (loaded.rewrite)
        result.requestRewrite();
    return result;
}

// The program's own domain with the global one behind it: a key is sought in the own stored
// values, the own registered defaults, and then in the global domain.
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
    // Domains without edits are included, because synchronize() also brings in what others wrote.
    // One failure does not stop the rest; the first one is returned.
    for (auto& [name, defaults] : m_domains) {
        if (auto status = defaults->synchronize(); !status && result)
            result = status;
    }
    return result;
}

// Unlike synchronizeAll() it passes over domains with nothing to save, so they are not read again
// on the way out.
void UserDefaultsStore::flushAll()
{
    for (auto& [name, defaults] : m_domains) {
        if (defaults->hasPendingChanges())
            (void)defaults->synchronize(); // a failure is logged there
    }
}

// ----------------------------------------------------- MemoryUserDefaultsStore

MemoryUserDefaultsStore::MemoryUserDefaultsStore(Scheduler& scheduler, QObject* parent)
    : UserDefaultsStore(scheduler, 0.25, parent)
{
}

MemoryUserDefaultsStore::~MemoryUserDefaultsStore()
{
    // Has to happen in this class's destructor: saving calls the virtual saveDomain(), which can
    // no longer reach this class once the base destructor runs.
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

// Where the n-th damaged copy of `path` goes; no earlier copy is ever replaced.
QString asideName(const QString& path, int attempt)
{
    // For "A.plist" the names are "A.plist.damaged", "A.plist.damaged.2", "A.plist.damaged.3" and
    // so on.
    return attempt == 1 ? path + QStringLiteral(".damaged") : path + QStringLiteral(".damaged.%1").arg(attempt);
}
constexpr int maximumAsideCopies = 100;

Error tooManyCopies(const QString& path)
{
    return Error { QString::fromLatin1(filesDomain), EEXIST,
        QCoreApplication::translate("UserDefaults", "Too many damaged copies of “%1” are kept already.")
            .arg(QFileInfo(path).fileName()) };
}

// Moves a damaged file aside (the file itself, or the link when it is one).
Result<QString> setAside(const QString& path)
{
    const QByteArray from = QFile::encodeName(path);
    for (int attempt = 1; attempt <= maximumAsideCopies; ++attempt) {
        const QString target = asideName(path, attempt);
        const QByteArray to = QFile::encodeName(target);
        // RENAME_NOREPLACE makes the check and the move one step. Testing for the name first would
        // leave a gap in which another process could create it and then lose it.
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
        // Saved at once, since building the message may change errno. It is the error of link() if
        // that was tried, else of the rename.
        const int err = errno;
        return fail(QString::fromLatin1(filesDomain), err,
            QCoreApplication::translate("UserDefaults", "The damaged file “%1” could not be set aside. %2")
                .arg(QFileInfo(path).fileName(), QString::fromLocal8Bit(strerror(err))));
    }
    return fail(tooManyCopies(path));
}

// Keeps a copy of a file's content aside while the file stays in place.
Result<QString> copyAside(const QString& path, const QByteArray& bytes)
{
    AtomicWriteOptions options;
    options.noReplace = true;
    for (int attempt = 1; attempt <= maximumAsideCopies; ++attempt) {
        const QString target = asideName(path, attempt);
        auto written = writeFileAtomically(target, bytes, options);
        if (written)
            return target;
        // Only a taken name is worth another attempt; any other error is returned as it is.
        if (written.error().code != int(FileError::AlreadyExists))
            return fail(written.error());
    }
    return fail(tooManyCopies(path));
}

// A SHA-256 digest has 32 bytes even for empty input, so an empty digest is free to mean that no
// file content is known.
QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// What a stored file gave.
struct FileContent {
    enum Kind {
        Missing,
        Sound, // `values` holds every key, and each one can be saved again
        Unstorable, // sound, but some values could not be saved again; left out of `values`
        Damaged, // must be set aside
        Unreadable, // cannot be read, so it must not be overwritten either
        Known, // the bytes this store last read or wrote: not parsed again
    } kind = Missing;
    // Filled for Sound and Unstorable only.
    PlistDictionary values;
    // The format found by parsing, or the caller's fallback when nothing was parsed.
    PlistFormat format = PlistFormat::Binary;
    QByteArray bytes;
    Error error;
    // The keys removed from `values` when the kind is Unstorable.
    QStringList leftOut;
};

// `knownDigest`: the digest of the bytes last read or written as sound;
// the same bytes are not parsed again.
// Preferences hold secrets (the hook endpoint's token): their files are
// readable and writable by their owner only, an older looser one included.
void restrictDefaultsFileToOwner(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    // lstat looks at a link itself, so a link is left as it is. A regular file with mode 0644
    // becomes 0600; one that has 0600 already is not touched.
    if (::lstat(name.constData(), &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0777) != 0600)
        ::chmod(name.constData(), 0600);
}

FileContent readDomainFile(const QString& path, PlistFormat fallbackFormat, const QByteArray& knownDigest = {})
{
    FileContent content;
    content.format = fallbackFormat;
    auto bytes = readRegularFile(path, FileUserDefaultsStore::maximumFileBytes);
    if (!bytes) {
        content.error = bytes.error();
        switch (FileError(bytes.error().code)) {
        case FileError::NotFound:
            content.kind = FileContent::Missing;
            break;
        // Nothing that can serve as preferences, but renaming it needs no reading, so it can be
        // set aside like a file that does not parse.
        case FileError::NotRegularFile:
        case FileError::TooLarge:
            content.kind = FileContent::Damaged;
            break;
        // Other errors, such as a denied permission, say nothing about the content, which may be
        // perfectly good.
        default:
            content.kind = FileContent::Unreadable;
            break;
        }
        return content;
    }
    content.bytes = *bytes;
    // An empty digest means nothing is known yet, so the first load always parses.
    if (!knownDigest.isEmpty() && digestOf(content.bytes) == knownDigest) {
        content.kind = FileContent::Known;
        return content;
    }
    auto parsed = parsePropertyList(content.bytes, &content.format);
    // A list that parses but has, say, an array at the top holds no keys and counts as damaged
    // too.
    if (!parsed || parsed->type() != PlistValue::Type::Dictionary) {
        content.kind = FileContent::Damaged;
        content.error = parsed ? Error { QString::fromLatin1(propertyListErrorDomain), PropertyListDamaged,
                                      QStringLiteral("The file holds no dictionary.") }
                               : parsed.error();
        return content;
    }
    content.kind = FileContent::Sound;
    content.values = parsed->dictionaryItems();
    if (parsed->isStorable())
        return content;
    for (auto it = content.values.begin(); it != content.values.end();) {
        // Wrapping one entry in a dictionary of its own tests the key along with the value. From
        // a, b, c with only b unstorable, a and c stay and b goes to `leftOut`; erase() returns
        // the next entry, so none is skipped.
        if (!PlistValue(PlistDictionary { { it.key(), it.value() } }).isStorable()) {
            content.leftOut.append(it.key());
            it = content.values.erase(it);
        } else {
            ++it;
        }
    }
    if (!content.leftOut.isEmpty())
        content.kind = FileContent::Unstorable;
    return content;
}

} // namespace

FileUserDefaultsStore::FileUserDefaultsStore(
    QString folder, Scheduler& scheduler, QObject* parent, PlistFormat newFileFormat)
    : UserDefaultsStore(scheduler, 0.25, parent)
    , m_folder(std::move(folder))
    , m_newFileFormat(newFileFormat)
{
    // Done on construction, before this store has begun any save of its own.
    if (const int removed = removeStaleTemporaryFiles(m_folder); removed > 0)
        qCInfo(lcDefaults) << "Removed" << removed << "temporary files of interrupted saves in" << m_folder;
}

FileUserDefaultsStore::~FileUserDefaultsStore()
{
    // Here for the same reason as in the memory store: the base destructor could no longer call
    // this class's saveDomain().
    flushAll();
}

bool FileUserDefaultsStore::isValidDomainName(const QString& name)
{
    // Domain names become file names: no separators, no hidden or relative names.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]{0,199}$"));
    // At most 200 characters, one byte each. Even with ".plist" and the longest ending of a kept
    // copy, ".damaged.100", that makes 218, below the usual limit of 255 bytes for a file name.
    return pattern.match(name).hasMatch();
}

// An empty path marks a domain that lives in memory only; loading, saving and reloading each test
// for it first.
QString FileUserDefaultsStore::pathForDomain(const QString& name) const
{
    if (!isValidDomainName(name))
        return {};
    return QDir(m_folder).filePath(name + QStringLiteral(".plist"));
}

// Called after a load or a save, so that the next reload recognises these bytes and does not take
// our own write for someone else's.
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
    // Entered before reading, so that a missing or set-aside file leaves an empty digest and the
    // format for new files behind.
    m_files.insert(name, FileState { m_newFileFormat, {} });

    FileContent content = readDomainFile(path, m_newFileFormat);
    switch (content.kind) {
    case FileContent::Missing:
    case FileContent::Known: // never: nothing is known before the first load
        return {};
    case FileContent::Unreadable:
        // We cannot even read it, so we must not overwrite it either.
        qCWarning(lcDefaults) << "The defaults file" << path << "cannot be read:" << content.error.message;
        // The error becomes the domain's m_writeBlocked.
        return { {}, content.error };
    case FileContent::Sound:
        restrictDefaultsFileToOwner(path);
        remember(name, content.format, content.bytes);
        return { content.values, std::nullopt };
    case FileContent::Unstorable: {
        // The sound keys stay; the file as it was is kept aside before the
        // next save writes it without the others.
        auto copy = copyAside(path, content.bytes);
        if (!copy) {
            qCWarning(lcDefaults) << "The defaults file" << path << "holds values that cannot be saved again"
                                  << "and no copy could be kept:" << copy.error().message;
            // The usable values are still served, but saving is blocked, because it would destroy
            // the only copy of the others.
            return { content.values, copy.error() };
        }
        qCWarning(lcDefaults) << "The defaults file" << path << "holds values that cannot be saved again:"
                              << content.leftOut << "- they were left out; the file was kept as" << *copy;
        // Remembers the bytes as they are on disk, unusable values included. The rewrite requested
        // by `true` below then finds the file Known and does not put a second copy aside.
        remember(name, content.format, content.bytes);
        return { content.values, std::nullopt, true };
    }
    case FileContent::Damaged:
        break;
    }

    auto aside = setAside(path);
    if (!aside) {
        qCWarning(lcDefaults) << "The damaged defaults file" << path
                              << "could not be set aside:" << aside.error().message;
        return { {}, aside.error() };
    }
    qCWarning(lcDefaults) << "The defaults file" << path << "was damaged (" << content.error.message
                          << "); it was kept as" << *aside << "and the domain starts empty";
    return {};
}

Status FileUserDefaultsStore::saveDomain(const QString& name, const PlistDictionary& values)
{
    const QString path = pathForDomain(name);
    // Reports success although nothing is written, so a memory-only domain does not stay dirty or
    // raise errors.
    if (path.isEmpty())
        return {};
    // A file found in another format than the one for new files keeps its own.
    const PlistFormat format = m_files.value(name, FileState { m_newFileFormat, {} }).format;
    auto bytes = serializePropertyList(PlistValue(values), format);
    if (!bytes)
        return fail(bytes.error());
    if (!QDir().mkpath(m_folder))
        return fail(QString::fromLatin1(filesDomain), ENOENT,
            QCoreApplication::translate("UserDefaults", "The folder “%1” could not be created.").arg(m_folder));
    AtomicWriteOptions options;
    // The new file gets mode 0600 whatever the replaced one had.
    options.keepPermissions = false;
    options.newFileMode = 0600;
    if (auto written = writeFileAtomically(path, *bytes, options); !written)
        return written;
    // Only after the write succeeded: a digest of bytes that never reached the disk would make the
    // old file look like a foreign edit.
    remember(name, format, *bytes);
    return {};
}

// Three answers besides failure: no values and no rewrite means nothing changed; values are to be
// merged by synchronize(); `rewrite` asks for a save even without edits.
Result<UserDefaultsStore::Reloaded> FileUserDefaultsStore::reloadIfChanged(const QString& name)
{
    const QString path = pathForDomain(name);
    if (path.isEmpty())
        return Reloaded {};
    FileState& state = m_files[name];
    FileContent content = readDomainFile(path, state.format, state.digest);
    switch (content.kind) {
    case FileContent::Known:
        return Reloaded {};
    case FileContent::Missing:
        // No file now and none known before is no change. With a known digest someone removed it,
        // and clearing the digest makes that count only once.
        if (state.digest.isEmpty())
            return Reloaded {};
        state.digest.clear();
        // An empty dictionary, unlike none, is merged: the stored values go and only unsaved edits
        // remain.
        return Reloaded { PlistDictionary(), false }; // removed by someone else
    case FileContent::Unreadable:
        return fail(content.error);
    case FileContent::Sound:
    case FileContent::Unstorable:
    case FileContent::Damaged:
        break;
    }

    if (content.kind == FileContent::Damaged) {
        // Damaged by someone else since we last looked: keep it aside, then
        // write what we hold.
        auto aside = setAside(path);
        if (!aside)
            return fail(aside.error());
        qCWarning(lcDefaults) << "The defaults file" << path << "was damaged while running (" << content.error.message
                              << "); it was kept as" << *aside;
        // The file was moved away by us. With the old digest kept, its absence would look like a
        // removal by someone else and empty the domain.
        state.digest.clear();
        return Reloaded { std::nullopt, true };
    }
    if (content.kind == FileContent::Unstorable) {
        auto copy = copyAside(path, content.bytes);
        // The digest stays as it was, so the next synchronize() meets the same file and tries the
        // copy again.
        if (!copy)
            return fail(copy.error());
        qCWarning(lcDefaults) << "The defaults file" << path << "now holds values that cannot be saved again:"
                              << content.leftOut << "- they were left out; the file was kept as" << *copy;
    }
    remember(name, content.format, content.bytes);
    return Reloaded { content.values, content.kind == FileContent::Unstorable };
}

} // namespace morvick
