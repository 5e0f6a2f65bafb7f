/*
 * Turns one snapshot of the process table and the window list into a short account of each
 * terminal application. read checks the gate, fetches the table once and calls activity for each
 * pid, which gathers commands from the process tree and titles from the windows. headline and
 * summary then choose the text from those fields, with the first matching case winning.
 */
#include "integrations/developer/TerminalActivity.h"

#include "integrations/claude_code/ClaudeCodeActivity.h"
#include "system/session/DesktopActivityGate.h"

#include <QCoreApplication>
#include <QSet>

namespace morvick {

namespace {

QString terminalText(const char* source) { return QCoreApplication::translate("TerminalActivity", source); }

// Bounds the passes over the process table, and with them the depth searched below the root.
constexpr int maximumGenerations = 32;

} // namespace

QString TerminalActivity::headline() const
{
    if (!commands.isEmpty())
        return commands.first();
    if (!windowTitles.isEmpty())
        return windowTitles.first();
    if (running && windowCount > 0)
        return terminalText(QT_TRANSLATE_NOOP("TerminalActivity", "Shell ready"));
    if (running)
        return terminalText(QT_TRANSLATE_NOOP("TerminalActivity", "No open windows"));
    return terminalText(QT_TRANSLATE_NOOP("TerminalActivity", "Terminal closed"));
}

QString TerminalActivity::summary() const
{
    if (!running)
        return terminalText(QT_TRANSLATE_NOOP("TerminalActivity", "Open the terminal to start a session."));
    // Must come before the window count is looked at: an unreadable activity has a count of zero
    // and would otherwise read as having no open windows.
    if (!readable)
        return terminalText(QT_TRANSLATE_NOOP("TerminalActivity", "Activity unavailable"));
    if (!commands.isEmpty())
        return commands.mid(0, 3).join(QStringLiteral(" \u00b7 "));
    if (windowCount > 0)
        return terminalText(QT_TRANSLATE_NOOP("TerminalActivity", "No command running"));
    return terminalText(QT_TRANSLATE_NOOP("TerminalActivity", "No open windows"));
}

const QStringList& TerminalProcesses::idleShellNames()
{
    static const QStringList names = {QStringLiteral("login"), QStringLiteral("zsh"), QStringLiteral("bash"),
                                      QStringLiteral("fish"), QStringLiteral("sh"), QStringLiteral("dash"),
                                      QStringLiteral("csh"), QStringLiteral("tcsh"), QStringLiteral("nu")};
    return names;
}

QStringList TerminalProcesses::foregroundCommands(int root, const QList<ProcessRecord>& processes)
{
    QSet<int> family{root};
    // One generation a pass, whatever order the table lists them in.
    for (int pass = 0; pass < maximumGenerations; ++pass) {
        // Collected apart from `family`, so children found in this pass bring in their own
        // children only in the next. With root 100 and records 102 (parent 101) and 101 (parent
        // 100), the first pass adds 101, the second 102, and the third finds nothing and stops.
        QSet<int> next;
        for (const ProcessRecord& process : processes)
            if (family.contains(process.parent) && !family.contains(process.pid))
                next.insert(process.pid);
        if (next.isEmpty())
            break;
        family.unite(next);
    }
    QStringList names;
    for (const ProcessRecord& process : processes) {
        // A process counts only when its group is the one in the foreground of its terminal. With
        // foreground group 210, a background job in group 205 is left out, as is a process whose
        // foreground group is zero or negative.
        if (process.pid == root || !family.contains(process.pid) || process.foregroundGroup <= 0
            || process.group != process.foregroundGroup)
            continue;
        // "/usr/bin/vim" becomes "vim"; a path ending in a slash gives an empty name, which is
        // dropped below.
        QString name = process.executable.section(QLatin1Char('/'), -1);
        // A login shell's name begins with a hyphen.
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        while (name.endsWith(QLatin1Char('-')))
            name.chop(1);
        // Tested after trimming, so "-zsh" is recognised as an idle shell and one command running
        // in two tabs is listed once.
        if (name.isEmpty() || idleShellNames().contains(name) || names.contains(name))
            continue;
        names.append(name);
    }
    return names;
}

TerminalActivity TerminalActivityReader::activity(int pid, const QList<ProcessRecord>& processes,
                                                  const QList<WindowInfo>& windows)
{
    TerminalActivity activity;
    activity.running = true;
    activity.commands = TerminalProcesses::foregroundCommands(pid, processes);
    for (const WindowInfo& window : windows) {
        if (window.ownerPid != pid || window.layer != 0)
            continue;
        ++activity.windowCount;
        // Titles come only from the first five matching windows, unnamed ones included. If the
        // first two of seven have no name, windows three to five give three titles, while the
        // count still reaches seven.
        if (activity.windowTitles.size() < TerminalActivity::maximumTitles && !window.name.isEmpty()
            && activity.windowCount <= TerminalActivity::maximumTitles)
            activity.windowTitles.append(cutToCharacters(window.name, TerminalActivity::maximumTitleLength));
    }
    return activity;
}

QHash<QString, TerminalActivity> TerminalActivityReader::read(const QHash<QString, int>& applications,
                                                              const ProcessTable& table,
                                                              const QList<WindowInfo>& windows,
                                                              const DesktopActivityGate& gate)
{
    QHash<QString, TerminalActivity> result;
    if (gate.suspended() || applications.isEmpty())
        return result;
    const std::optional<QList<ProcessRecord>> processes = table.processes();
    // No value means the read failed; an empty table is a valid result and gives readable
    // activities without commands.
    if (!processes) {
        for (auto it = applications.cbegin(); it != applications.cend(); ++it)
            result.insert(it.key(), TerminalActivity::unreadable());
        return result;
    }
    // Asked again because the desktop may have been suspended while the table was being read; the
    // snapshot is then dropped.
    if (gate.suspended())
        return {};
    for (auto it = applications.cbegin(); it != applications.cend(); ++it)
        result.insert(it.key(), activity(it.value(), *processes, windows));
    return result;
}

} // namespace morvick
