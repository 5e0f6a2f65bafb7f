/*
 * Turns the per-process text files under the root folder into records. processes() collects the
 * numeric folder names and passes each through process(), which parses the stat line and then
 * tries to restore a shortened name. Nothing is cached, and the list is no snapshot: processes may
 * start or end while it is being read.
 */
#include "platform/linux/LinuxProcessTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace morvick {

namespace {

// A stat line is short; anything longer is not one.
constexpr qint64 statLimit = 4096;
constexpr qint64 commandLineLimit = 4096;

// An unreadable file gives empty bytes, which parseStat() rejects, so a process that has ended
// needs no separate check.
QByteArray readBounded(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(limit);
}

std::optional<int> toInt(const QByteArray& field)
{
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

LinuxProcessTable::LinuxProcessTable(QString root)
    : m_root(std::move(root))
{
}

// For "42 (a (b) c) S 1 42 42 0 42" the name is "a (b) c" and the fields after it are S, 1, 42,
// 42, 0, 42: parent 1, group 42, foreground group 42. Simplifying drops the space after the ")",
// so the state is field 0.
std::optional<ProcessRecord> LinuxProcessTable::parseStat(const QByteArray& line)
{
    const qsizetype open = line.indexOf('(');
    const qsizetype close = line.lastIndexOf(')');
    if (open < 1 || close < open)
        return std::nullopt;
    const auto pid = toInt(line.left(open).trimmed());
    // After the name: state, ppid, pgrp, session, tty_nr, tpgid, …
    const QList<QByteArray> fields = line.mid(close + 1).simplified().split(' ');
    if (!pid || *pid < 1 || fields.size() < 6)
        return std::nullopt;
    const auto parent = toInt(fields[1]);
    const auto group = toInt(fields[2]);
    const auto foreground = toInt(fields[5]);
    if (!parent || !group || !foreground)
        return std::nullopt;
    return ProcessRecord{*pid, *parent, *group, *foreground,
                         QString::fromUtf8(line.mid(open + 1, close - open - 1))};
}

std::optional<ProcessRecord> LinuxProcessTable::process(int pid) const
{
    if (pid < 1)
        return std::nullopt;
    const QString folder = m_root + QLatin1Char('/') + QString::number(pid);
    auto record = parseStat(readBounded(folder + QStringLiteral("/stat"), statLimit));
    // The pid in the line must match the folder it was read from.
    if (!record || record->pid != pid)
        return std::nullopt;
    // A name as long as the kernel keeps may have been cut: the executable's
    // own path, else the first word of its command line, names it whole.
    if (record->executable.toUtf8().size() >= nameLimit) {
        // Empty when the link cannot be read, as with another user's process. When it can, the
        // record holds a full path instead of a bare name.
        const QString target = QFileInfo(folder + QStringLiteral("/exe")).symLinkTarget();
        if (!target.isEmpty()) {
            record->executable = target;
        } else {
            // The arguments are separated by NUL bytes. The first is used only if it is longer
            // than the kernel's name; otherwise that name stays.
            const QByteArray argv0 = readBounded(folder + QStringLiteral("/cmdline"), commandLineLimit).split('\0').value(0);
            if (!argv0.isEmpty() && argv0.size() > record->executable.toUtf8().size())
                record->executable = QString::fromUtf8(argv0);
        }
    }
    return record;
}

// None means the folder itself could not be listed, which differs from an empty list.
std::optional<QList<ProcessRecord>> LinuxProcessTable::processes() const
{
    QDir root(m_root);
    if (!root.exists() || !root.isReadable())
        return std::nullopt;
    QList<int> pids;
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int pid = name.toInt(&ok);
        // Drops entries that are not processes, such as "self" or "sys".
        if (ok && pid > 0)
            pids.append(pid);
    }
    // Numeric order puts 9 before 10, which sorting by name would not.
    std::sort(pids.begin(), pids.end());
    QList<ProcessRecord> records;
    records.reserve(pids.size());
    // A process that ended since the listing is left out.
    for (const int pid : std::as_const(pids))
        if (auto record = process(pid))
            records.append(std::move(*record));
    return records;
}

} // namespace morvick
