#pragma once

#include "foundation/Error.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace morvick {

class AutomationConsent;
class AutomationService;
class DesktopActivityGate;
class ScriptHost;
class SerialWorker;

// Morvick's own notes: one JSON file, {"notes": [{"created": ISO date, "text": …}]},
// oldest first. Kept where no notes application takes notes from other programs.
namespace QuickNotesFile {

inline constexpr const char* errorDomain = "Morvick.Notes";
// A file larger than this is refused rather than read whole.
inline constexpr qint64 maximumBytes = 64 * 1024 * 1024;

struct Entry {
    QDateTime created;
    QString text;
    bool operator==(const Entry&) const = default;
};

// The notes in the file; none when it does not exist yet. A file that is not
// a notes file is an error, never read as empty.
Result<QList<Entry>> read(const QString& path);
// Adds one note at the end and writes the whole file atomically. A file that
// cannot be read is left as it is and the note is refused. Safe from any
// thread: appends to one file take turns.
Status append(const QString& path, const QString& text, const QDateTime& created);

} // namespace QuickNotesFile

// Makes a new note from a quick note's text: in the Notes application by
// script, or, when a notes file is named, in Morvick's own notes file. The
// work runs on the writer's own worker, one note at a time; the outcome comes
// back on the context's thread while the context lives.
class QuickNoteWriter {
public:
    struct Dependencies {
        ScriptHost& scriptHost;
        AutomationConsent& consent;
        const DesktopActivityGate& gate;
        // Morvick's own notes file; empty: notes go to the Notes application.
        QString notesFile;
    };

    explicit QuickNoteWriter(const Dependencies& dependencies);
    ~QuickNoteWriter();
    QuickNoteWriter(const QuickNoteWriter&) = delete;
    QuickNoteWriter& operator=(const QuickNoteWriter&) = delete;

    // Whether notes stay in Morvick's own file rather than going to an application.
    bool keepsOwnNotes() const { return !m_notesFile.isEmpty(); }
    const QString& notesFile() const { return m_notesFile; }

    // A text that is blank after trimming makes no note and succeeds.
    void write(QObject* context, const QString& text, std::function<void(Status)> done);

private:
    QString m_notesFile;
    std::unique_ptr<AutomationService> m_automation; // the Notes application
    std::unique_ptr<SerialWorker> m_worker;          // the own notes file
};

} // namespace morvick
