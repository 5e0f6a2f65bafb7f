/*
 * Lists, runs and pins shortcuts by starting a command-line tool as a child process. Both
 * refresh() and startRun() go through start(), which collects the child's output under a time
 * limit and passes an Output to their callback from the event handlers, so the caller does not
 * wait for the child. A run's state and its process are kept under the same key, in m_runs and
 * m_processes; finish() records the outcome and removes it again after a delay. A successful
 * listing also renames the pins, and setPinned() saves them for the next construction to load.
 */
#include "integrations/utilities/ShortcutsAppService.h"

#include "foundation/Clock.h"
#include "foundation/Scheduler.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QUuid>

namespace morvick {

// How one child ended. Callers test launchError first, then timedOut, and only then crashed or
// status, because a child killed at its time limit is also reported as crashed.
struct ShortcutsAppService::Output {
    bool launched = false;
    bool timedOut = false;
    bool crashed = false; // ended by a signal, which is what stop() does
    int status = 0;
    QString out;
    QString err;
    QString launchError;
};

namespace {

QString shortcutRunText(const char* text) { return QCoreApplication::translate("ShortcutsAppService", text); }

// All or nothing: data that is not an array, or one entry without a string id and name, gives
// nullopt, and the constructor then leaves the pins as they were initialised.
std::optional<QList<AppShortcut>> decodePinned(const QByteArray& data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isArray())
        return std::nullopt;
    QList<AppShortcut> list;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        if (!object.value(QLatin1String("id")).isString() || !object.value(QLatin1String("name")).isString())
            return std::nullopt;
        list.append({object.value(QLatin1String("id")).toString(), object.value(QLatin1String("name")).toString()});
    }
    return list;
}

// Reads what a child wrote, keeping at most `limit` bytes of it.
void drain(QProcess& process, QProcess::ProcessChannel channel, QByteArray& into, qint64 limit)
{
    process.setReadChannel(channel);
    // Everything available is read even past the limit, so the excess does not pile up in the
    // process's buffer. With a limit of 10 and 8 bytes kept, a chunk of 5 adds only its first 2.
    const QByteArray chunk = process.readAll();
    if (into.size() < limit)
        into.append(chunk.left(limit - into.size()));
}

} // namespace

ShortcutsAppService::ShortcutsAppService(UserDefaults& defaults, QString toolPath, Scheduler& scheduler,
                                         QObject* parent)
    : Observable(parent)
    , m_defaults(defaults)
    , m_toolPath(std::move(toolPath))
    , m_scheduler(scheduler)
{
    if (const auto data = m_defaults.dataValue(QString::fromLatin1(pinnedKey)))
        if (const auto pinned = decodePinned(*data))
            m_pinned = pinned->mid(0, maximumPinned);
}

ShortcutsAppService::~ShortcutsAppService()
{
    // Runs go on by themselves; only their results are dropped.
    for (const QPointer<QProcess>& process : std::as_const(m_processes))
        if (process) {
            // The callbacks that use the service are cut off first. Without a parent the process
            // outlives the service, whereas destroying a running QProcess as a child would kill
            // it. Its timer belongs to the process, so the time limit still holds. A listing is
            // not in m_processes and so is destroyed with the service.
            process->disconnect(this);
            process->setParent(nullptr);
            QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        }
}

QStringList ShortcutsAppService::shortcutNames() const
{
    QStringList names;
    for (const AppShortcut& shortcut : m_shortcuts)
        names.append(shortcut.name);
    return names;
}

QList<AppShortcut> ShortcutsAppService::parseListing(const QString& output)
{
    static const QRegularExpression lineBreaks(QStringLiteral("\r\n|[\n\r\v\f\u0085\u2028\u2029]"));
    QList<AppShortcut> result;
    QSet<QString> seen;
    for (const QString& line : output.split(lineBreaks, Qt::SkipEmptyParts)) {
        if (!line.endsWith(u')'))
            continue;
        // The last " (" is taken because a name may hold parentheses itself: "Tea (hot) (<id>)"
        // gives the name "Tea (hot)".
        const qsizetype open = line.lastIndexOf(QLatin1String(" ("));
        if (open < 0)
            continue;
        // The 3 leaves out the two opening characters and the closing parenthesis. For "Tea
        // (<id>)" with a 36-character id, open is 3 and the size 42, so mid(5, 36) is the id
        // alone.
        const QString id = line.mid(open + 2, line.size() - open - 3);
        // The length check turns away the braced form, which QUuid would also accept.
        if (id.size() != 36 || QUuid::fromString(id).isNull())
            continue;
        const QString name = line.left(open).trimmed();
        // The first line of an id wins; different shortcuts may share a name.
        if (name.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        result.append({id, name});
        if (result.size() == maximumListed)
            break;
    }
    return result;
}

QString ShortcutsAppService::failureMessage(const QString& errorOutput)
{
    QString text = errorOutput.trimmed();
    if (text.startsWith(QLatin1String("Error: ")))
        text.remove(0, 7);
    if (!text.isEmpty())
        return text.left(240);
    return shortcutRunText(QT_TRANSLATE_NOOP("ShortcutsAppService", "The shortcut did not finish."));
}

// Starts the tool and calls done once it has ended or failed to start. A key that is not empty
// enters the process in m_processes, where stop() and the destructor find it; an empty one leaves
// it untracked.
void ShortcutsAppService::start(const QStringList& arguments, int timeLimitMs, const QString& key,
                                std::function<void(const Output&)> done)
{
    auto* process = new QProcess(this);
    process->setProgram(m_toolPath);
    process->setArguments(arguments);
    // A child that asks for input gets end of file at once instead of waiting until the time
    // limit.
    process->setStandardInputFile(QProcess::nullDevice());
    auto out = std::make_shared<QByteArray>();
    auto err = std::make_shared<QByteArray>();
    auto output = std::make_shared<Output>();
    auto timer = new QTimer(process);
    timer->setSingleShot(true);
    connect(process, &QProcess::readyReadStandardOutput, process,
            [process, out] { drain(*process, QProcess::StandardOutput, *out, outputLimit); });
    connect(process, &QProcess::readyReadStandardError, process,
            [process, err] { drain(*process, QProcess::StandardError, *err, errorLimit); });
    connect(timer, &QTimer::timeout, process, [process, output] {
        // Set before the kill, so that the finished() that follows is already marked as a timeout.
        output->timedOut = true;
        process->kill();
    });
    const auto complete = [this, process, out, err, output, key, done] {
        // Picks up what arrived after the last readyRead signal.
        drain(*process, QProcess::StandardOutput, *out, outputLimit);
        drain(*process, QProcess::StandardError, *err, errorLimit);
        // Decoded only when complete, since a chunk can end in the middle of a multi-byte
        // character.
        output->out = QString::fromUtf8(*out);
        output->err = QString::fromUtf8(*err);
        // Removed before done runs, so a new process that done might start under this key keeps
        // its entry.
        if (!key.isEmpty())
            m_processes.remove(key);
        // Deletion is deferred because this runs inside one of the process's own signals.
        process->deleteLater();
        done(*output);
    };
    connect(process, &QProcess::finished, this, [process, output, complete](int status, QProcess::ExitStatus exit) {
        output->launched = true;
        output->status = status;
        output->crashed = exit == QProcess::CrashExit;
        complete();
    });
    connect(process, &QProcess::errorOccurred, this, [process, output, complete](QProcess::ProcessError error) {
        // A failed start emits no finished(), while a crash or a kill does. Completing only the
        // failed start here keeps done to one call.
        if (error != QProcess::FailedToStart)
            return; // the end is told by finished()
        output->launchError = process->errorString();
        complete();
    });
    // Entered before the start, because a start can fail within start() itself and complete() must
    // then find the key to remove.
    if (!key.isEmpty())
        m_processes.insert(key, process);
    timer->start(timeLimitMs);
    process->start();
}

void ShortcutsAppService::refresh(bool force)
{
    if (m_loading)
        return;
    const double now = m_scheduler.clock().continuousSeconds();
    // A recent listing is reused unless the last attempt failed, so an error is retried on the
    // next call even without force.
    if (!force && m_listedAt && now - *m_listedAt < listingFreshness && !m_loadError)
        return;
    set(m_loading, true);
    start({QStringLiteral("list"), QStringLiteral("--show-identifiers")}, m_listingLimitMs, QString(),
          [this](const Output& output) {
              std::optional<QString> failure;
              QList<AppShortcut> listed;
              if (!output.launchError.isEmpty()) {
                  failure = output.launchError;
              } else if (output.timedOut) {
                  failure = shortcutRunText(QT_TRANSLATE_NOOP("ShortcutsAppService", "Shortcuts did not answer in time."));
              } else {
                  listed = parseListing(output.out);
                  // A failing exit status counts only when no shortcut could be read; a partly
                  // useful listing is kept. On failure the earlier m_shortcuts and m_listedAt stay
                  // in place.
                  if (output.status != 0 && listed.isEmpty())
                      failure = failureMessage(output.err);
              }
              if (failure) {
                  set(m_loadError, failure);
              } else {
                  set(m_shortcuts, listed);
                  set(m_loadError, std::nullopt);
                  m_listedAt = m_scheduler.clock().continuousSeconds();
                  QHash<QString, QString> names;
                  for (const AppShortcut& shortcut : std::as_const(listed))
                      if (!names.contains(shortcut.id))
                          names.insert(shortcut.id, shortcut.name);
                  QList<AppShortcut> pins = m_pinned;
                  // Pins follow a renamed shortcut by its id. A pin missing from the listing keeps
                  // its stored name and is not dropped.
                  for (AppShortcut& pin : pins)
                      pin.name = names.value(pin.id, pin.name);
                  if (pins != m_pinned)
                      setPinned(pins);
              }
              set(m_loading, false);
          });
}

void ShortcutsAppService::run(const AppShortcut& shortcut) { startRun(shortcut.id, shortcut.id); }

// When the name is listed the tool gets the id, of the first match if several share the name;
// otherwise it gets the name itself.
void ShortcutsAppService::runNamed(const QString& name)
{
    // Tracked under the name, as the timer's focus shortcut always is.
    for (const AppShortcut& shortcut : std::as_const(m_shortcuts))
        if (shortcut.name == name)
            return startRun(name, shortcut.id);
    startRun(name, name);
}

void ShortcutsAppService::startRun(const QString& key, const QString& argument)
{
    if (m_runs.contains(key) && m_runs.value(key).kind == RunState::Kind::running)
        return; // one run a shortcut at a time
    // Withdraws the pending removal of an earlier outcome, whose timer would otherwise take this
    // run's state away.
    m_clearing.remove(key);
    m_runs.insert(key, RunState{});
    notifyChanged();
    if (argument.startsWith(u'-')) {
        // The tool would read it as one of its options.
        finish(key, {RunState::Kind::failed, shortcutRunText(QT_TRANSLATE_NOOP("ShortcutsAppService", "The shortcut did not finish."))});
        return;
    }
    start({QStringLiteral("run"), argument}, m_runLimitMs, key, [this, key](const Output& output) {
        RunState state;
        if (!output.launchError.isEmpty())
            state = {RunState::Kind::failed, output.launchError};
        else if (output.timedOut)
            state = {RunState::Kind::failed, shortcutRunText(QT_TRANSLATE_NOOP("ShortcutsAppService", "The shortcut did not finish in time."))};
        else if (output.crashed)
            state = {RunState::Kind::failed, shortcutRunText(QT_TRANSLATE_NOOP("ShortcutsAppService", "Stopped."))};
        else if (output.status == 0)
            state = {RunState::Kind::succeeded, {}};
        else
            state = {RunState::Kind::failed, failureMessage(output.err)};
        finish(key, state);
    });
}

// Publishes the outcome, then schedules its removal after a time that depends on success or
// failure.
void ShortcutsAppService::finish(const QString& key, RunState state)
{
    m_processes.remove(key);
    m_runs.insert(key, state);
    notifyChanged();
    const quint64 serial = ++m_clearSerial;
    m_clearing.insert(key, serial);
    const double shownFor = state.kind == RunState::Kind::succeeded ? succeededShownFor : failedShownFor;
    m_scheduler.after(this, shownFor, [this, key, state, serial] {
        // Only the newest timer may clear. If a run ends with serial 1 and a rerun ends with
        // serial 2 before the first timer fires, that timer finds 2 and leaves the newer outcome
        // on show. The state is compared too, so a run in progress is never removed.
        if (m_clearing.value(key) != serial || m_runs.value(key) != state)
            return;
        m_clearing.remove(key);
        m_runs.remove(key);
        notifyChanged();
    });
}

void ShortcutsAppService::stop(const AppShortcut& shortcut)
{
    // This only asks the child to end. The run stays listed as running until finished() arrives,
    // and reads "Stopped." if the signal ended it. Without a process under the id nothing happens.
    if (QProcess* process = m_processes.value(shortcut.id))
        process->terminate();
}

bool ShortcutsAppService::isPinned(const QString& id) const
{
    return std::any_of(m_pinned.cbegin(), m_pinned.cend(), [&id](const AppShortcut& pin) { return pin.id == id; });
}

void ShortcutsAppService::togglePin(const AppShortcut& shortcut)
{
    QList<AppShortcut> pins = m_pinned;
    // Removal is tested before the limit, so a pin can be taken off a full list; adding to a full
    // list changes nothing.
    if (isPinned(shortcut.id))
        pins.removeIf([&shortcut](const AppShortcut& pin) { return pin.id == shortcut.id; });
    else if (pins.size() >= maximumPinned)
        return;
    else
        pins.append(shortcut);
    setPinned(pins);
}

void ShortcutsAppService::setPinned(QList<AppShortcut> pinned)
{
    // Pins beyond the limit are cut from the end, then saved in the form decodePinned() reads: an
    // array of objects with string "id" and "name".
    pinned = pinned.mid(0, maximumPinned);
    set(m_pinned, pinned);
    QJsonArray array;
    for (const AppShortcut& pin : std::as_const(m_pinned))
        array.append(QJsonObject{{QStringLiteral("id"), pin.id}, {QStringLiteral("name"), pin.name}});
    m_defaults.set(QString::fromLatin1(pinnedKey), QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace morvick
