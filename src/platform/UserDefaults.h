#pragma once

#include "foundation/Error.h"
#include "platform/PropertyList.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <map>
#include <memory>
#include <optional>

namespace morvick {

class Scheduler;
class UserDefaultsStore;

// One preferences domain: our own, the global one or another program's. Reads
// come from memory; writes land in memory at once and reach the disk shortly
// after (or at synchronize()). Typed getters answer nullopt when the key is
// missing or holds another kind of value, and never touch other keys.
class UserDefaults : public QObject {
    Q_OBJECT
public:
    ~UserDefaults() override;

    const QString& domainName() const { return m_name; }

    // Looks in this domain, then the registered defaults, then the fallback
    // domain (the standard defaults fall back to the global domain).
    PlistValue value(const QString& key) const;
    bool contains(const QString& key) const { return value(key).isValid(); }
    // This domain's own stored values only, without registration or fallback.
    PlistValue persistentValue(const QString& key) const { return m_values.value(key); }
    const PlistDictionary& persistentDomain() const { return m_values; }

    std::optional<bool> boolValue(const QString& key) const { return value(key).toBool(); }
    std::optional<qint64> integerValue(const QString& key) const { return value(key).toInteger(); }
    std::optional<double> realValue(const QString& key) const { return value(key).toReal(); }
    std::optional<double> numberValue(const QString& key) const { return value(key).toNumber(); }
    std::optional<QString> stringValue(const QString& key) const { return value(key).toString(); }
    std::optional<QByteArray> dataValue(const QString& key) const { return value(key).toData(); }
    std::optional<QDateTime> dateValue(const QString& key) const { return value(key).toDate(); }
    std::optional<QStringList> stringListValue(const QString& key) const { return value(key).toStringList(); }
    std::optional<PlistArray> arrayValue(const QString& key) const { return value(key).toArray(); }
    std::optional<PlistDictionary> dictionaryValue(const QString& key) const
    {
        return value(key).toDictionary();
    }

    // Setting none is the same as remove(). A value no file can hold (see
    // PlistValue::isStorable) is refused and reported through saveFailed(),
    // so one bad value never keeps the whole domain from being saved.
    void set(const QString& key, const PlistValue& value);
    void remove(const QString& key);
    // Values used when the domain holds none; never stored.
    void registerDefaults(const PlistDictionary& defaults);

    // Writes what is pending now and takes in changes another process made to
    // the file meanwhile (our own pending keys win).
    Status synchronize();
    bool hasPendingChanges() const { return !m_dirtyKeys.isEmpty() || m_rewriteAll; }
    // Why the domain cannot be written (its file could not be set aside), if so.
    const std::optional<Error>& writeBlocked() const { return m_writeBlocked; }

signals:
    // A key's effective value changed: by us, or found changed on disk.
    void valueChanged(const QString& key);

private:
    friend class UserDefaultsStore;
    UserDefaults(UserDefaultsStore& store, QString name);

    void replaceAll(const PlistDictionary& values); // after loading
    // The file must be written again from what is held here (its old form
    // was set aside).
    void requestRewrite();
    void scheduleWrite();
    void reportSave(const Status& status);
    void notifyDifferences(const PlistDictionary& before, const PlistDictionary& after);

    UserDefaultsStore& m_store;
    QString m_name;
    PlistDictionary m_values;
    PlistDictionary m_registered;
    UserDefaults* m_fallback = nullptr;
    QSet<QString> m_dirtyKeys;
    bool m_rewriteAll = false;
    bool m_writeScheduled = false;
    bool m_saveFailing = false;
    std::optional<Error> m_writeBlocked;
};

// Where preference domains live. The store owns its domains; references handed
// out stay valid for the store's lifetime.
class UserDefaultsStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* ownDomainName = "app.morvick.Morvick";
    static constexpr const char* globalDomainName = "NSGlobalDomain";

    ~UserDefaultsStore() override;

    UserDefaults& domain(const QString& name);
    // Our own domain, falling back to the global domain for lookups.
    UserDefaults& standard();
    UserDefaults& global() { return domain(QString::fromLatin1(globalDomainName)); }

    // Writes every domain with pending changes.
    Status synchronizeAll();

    // Delay between a write and its save, so a burst of writes costs one file write.
    double coalescingDelay() const { return m_coalescingDelay; }

signals:
    void valueChanged(const QString& domain, const QString& key);
    // A domain could not be saved, or a value was refused. Said once per run
    // of failures: the next success clears it.
    void saveFailed(const QString& domain, const morvick::Error& error);

protected:
    UserDefaultsStore(Scheduler& scheduler, double coalescingDelay, QObject* parent);

    struct Loaded {
        PlistDictionary values;
        // Set when the domain must not be written (its unreadable file stays as it is).
        std::optional<Error> writeBlocked;
        // The stored form was set aside (values no file can hold were left
        // out): write the domain again soon.
        bool rewrite = false;
    };
    struct Reloaded {
        // The stored values, when another process changed them.
        std::optional<PlistDictionary> values;
        // What was stored is set aside as damaged: write everything held again.
        bool rewrite = false;
    };
    virtual Loaded loadDomain(const QString& name) = 0;
    virtual Status saveDomain(const QString& name, const PlistDictionary& values) = 0;
    // What changed in the stored domain since our last load or save. Fails
    // when the stored form can neither be read nor set aside, so it must not
    // be overwritten.
    virtual Result<Reloaded> reloadIfChanged(const QString& name) = 0;

    // Subclasses flush in their own destructor, while their backend still exists.
    void flushAll();

private:
    friend class UserDefaults;
    Scheduler& m_scheduler;
    double m_coalescingDelay;
    std::map<QString, std::unique_ptr<UserDefaults>> m_domains;
};

// Domains kept in memory only: for tests and for facilities that need no disk.
class MemoryUserDefaultsStore final : public UserDefaultsStore {
    Q_OBJECT
public:
    explicit MemoryUserDefaultsStore(Scheduler& scheduler, QObject* parent = nullptr);
    ~MemoryUserDefaultsStore() override;

    // What was last saved for a domain, as the disk would hold it.
    PlistDictionary saved(const QString& name) const { return m_saved.value(name); }
    int saveCount() const { return m_saveCount; }

protected:
    Loaded loadDomain(const QString& name) override;
    Status saveDomain(const QString& name, const PlistDictionary& values) override;
    Result<Reloaded> reloadIfChanged(const QString&) override { return Reloaded {}; }

private:
    QMap<QString, PlistDictionary> m_saved;
    int m_saveCount = 0;
};

// One property-list file per domain: `<folder>/<domain>.plist`, XML or binary
// on reading. A file that cannot be parsed, or that is no regular file or
// larger than the size limit, is set aside as `<domain>.plist.damaged` (a
// numbered name when that exists already, so no earlier copy is replaced) and
// the domain starts empty; so is a file damaged by someone else while we run,
// before our next save. Values no file can hold (NaN, dates out of range) are
// left out after a copy of the file is set aside the same way. Temporary files
// of saves that were killed mid-way are removed when the store is created.
// The files are readable and writable by their owner only (they hold the hook
// endpoint's token): a looser file is tightened when it is read.
class FileUserDefaultsStore final : public UserDefaultsStore {
    Q_OBJECT
public:
    FileUserDefaultsStore(QString folder, Scheduler& scheduler, QObject* parent = nullptr,
        PlistFormat newFileFormat = PlistFormat::Binary);
    ~FileUserDefaultsStore() override;

    const QString& folder() const { return m_folder; }
    // Empty when the name cannot be a file name (such domains live in memory only).
    QString pathForDomain(const QString& name) const;
    static bool isValidDomainName(const QString& name);
    // Nothing that size is a preferences file.
    static constexpr qint64 maximumFileBytes = 64 * 1024 * 1024;

protected:
    Loaded loadDomain(const QString& name) override;
    Status saveDomain(const QString& name, const PlistDictionary& values) override;
    Result<Reloaded> reloadIfChanged(const QString& name) override;

private:
    // What the file held when we last read or wrote it. Compared by content:
    // time stamps are too coarse to see two writes in quick succession.
    struct FileState {
        PlistFormat format = PlistFormat::Binary;
        QByteArray digest; // empty: there was no file
    };
    void remember(const QString& name, PlistFormat format, const QByteArray& bytes);

    QString m_folder;
    PlistFormat m_newFileFormat;
    QHash<QString, FileState> m_files;
};

} // namespace morvick
