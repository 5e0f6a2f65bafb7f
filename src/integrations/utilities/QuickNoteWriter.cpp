/*
 * Stores a quick note either through the automation service or in a JSON file, a choice the
 * constructor settles once from the file path. For the file, write() hands the work to a serial
 * worker, which calls append(); that reads all entries, adds one and replaces the file. Failures
 * travel back as a Status, with codes 1 and 2 for reading and 3 for writing.
 */
#include "integrations/utilities/QuickNoteWriter.h"

#include "foundation/AtomicFile.h"
#include "foundation/SerialWorker.h"
#include "system/workspace/AutomationService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <mutex>

namespace morvick {

namespace QuickNotesFile {

namespace {

// One lock serves every path, so appends to different files wait for each other too.
std::mutex& appendLock()
{
    static std::mutex lock;
    return lock;
}

std::unexpected<Error> notesFileFailure(int code)
{
    return fail(QString::fromLatin1(errorDomain), code,
        QCoreApplication::translate("QuickNote", "Morvick's notes file could not be read, so the note was not added."));
}

} // namespace

Result<QList<Entry>> read(const QString& path)
{
    if (!QFileInfo::exists(path))
        return QList<Entry>{};
    const auto bytes = readRegularFile(path, maximumBytes);
    if (!bytes)
        return notesFileFailure(1);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()
        || !document.object().value(QLatin1String("notes")).isArray())
        return notesFileFailure(2);
    QList<Entry> entries;
    for (const QJsonValue& value : document.object().value(QLatin1String("notes")).toArray()) {
        const QJsonObject note = value.toObject();
        // One entry without text refuses the whole file. Skipping it instead would let append()
        // write the list back without it and lose it for good.
        if (!note.value(QLatin1String("text")).isString())
            return notesFileFailure(2);
        entries.append({QDateTime::fromString(note.value(QLatin1String("created")).toString(), Qt::ISODateWithMs),
            note.value(QLatin1String("text")).toString()});
    }
    return entries;
}

Status append(const QString& path, const QString& text, const QDateTime& created)
{
    // The lock spans reading and writing. With two appends reading the same list, the later write
    // would otherwise drop the other's note.
    const std::lock_guard guard(appendLock());
    auto entries = read(path);
    if (!entries)
        return fail(entries.error());
    entries->append({created, text});
    QJsonArray notes;
    for (const Entry& entry : *entries)
        notes.append(QJsonObject{{QStringLiteral("created"), entry.created.toUTC().toString(Qt::ISODateWithMs)},
            {QStringLiteral("text"), entry.text}});
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray bytes = QJsonDocument(QJsonObject{{QStringLiteral("notes"), notes}}).toJson(QJsonDocument::Indented);
    if (auto written = writeFileAtomically(path, bytes); !written)
        return fail(QString::fromLatin1(errorDomain), 3,
            QCoreApplication::translate("QuickNote", "The note could not be saved in Morvick's notes file."));
    return {};
}

} // namespace QuickNotesFile

QuickNoteWriter::QuickNoteWriter(const Dependencies& dependencies)
    : m_notesFile(dependencies.notesFile)
{
    // Exactly one of the two backends is created, and write() picks its route by whether
    // m_automation is set.
    if (keepsOwnNotes())
        m_worker = std::make_unique<SerialWorker>(QStringLiteral("Morvick.quick-notes"));
    else
        m_automation = std::make_unique<AutomationService>(dependencies.scriptHost, dependencies.consent, dependencies.gate);
}

QuickNoteWriter::~QuickNoteWriter() = default;

void QuickNoteWriter::write(QObject* context, const QString& text, std::function<void(Status)> done)
{
    if (m_automation) {
        m_automation->perform<Status>(
            context, [text](AutomationService& automation) { return automation.createNote(text); }, std::move(done));
        return;
    }
    // The task copies the path and the text, so it touches no member of the writer from the
    // worker's thread. The creation time is taken when the task runs, not when write() is called.
    m_worker->run<Status>(
        context,
        [path = m_notesFile, text]() -> Status {
            if (text.trimmed().isEmpty())
                return {};
            return QuickNotesFile::append(path, text, QDateTime::currentDateTimeUtc());
        },
        std::move(done));
}

} // namespace morvick
