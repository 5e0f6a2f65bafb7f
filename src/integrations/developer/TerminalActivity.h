#pragma once

#include "platform/ProcessTable.h"
#include "platform/WindowList.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace morvick {

class DesktopActivityGate;

// What one terminal application is doing: its windows and the commands
// running in its shells (for the application as a whole, not per window).
struct TerminalActivity {
    bool running = false;
    QStringList windowTitles; // at most 5, each at most 160 characters
    QStringList commands;     // each name once, in process-table order
    qint64 windowCount = 0;
    bool readable = true;     // false only when the process table was unreadable
    bool operator==(const TerminalActivity&) const = default;

    static constexpr int maximumTitles = 5;
    static constexpr int maximumTitleLength = 160;

    static TerminalActivity notRunning() { return {}; }
    static TerminalActivity unreadable() { return {true, {}, {}, 0, false}; }

    // The tile's first line and the tile's second line (also the card's caption).
    QString headline() const;
    QString summary() const;
};

namespace TerminalProcesses {

// Names of a shell waiting at its prompt.
const QStringList& idleShellNames();
// The commands in the foreground of their terminals anywhere below `root`
// (down to 32 generations), by name, each once, idle shells left out.
QStringList foregroundCommands(int root, const QList<ProcessRecord>& processes);

} // namespace TerminalProcesses

// One read of a set of running terminals from the process table and the
// window list. Holds nothing between reads; runs on any thread.
namespace TerminalActivityReader {

// Window counts and titles come from the window list: its ordinary
// (layer 0) windows of the process, minimised ones included.
TerminalActivity activity(int pid, const QList<ProcessRecord>& processes, const QList<WindowInfo>& windows);
// Application id → pid in, application id → activity out. Empty when the
// desktop is suspended or nothing was asked; every application reads as
// unreadable when the process table cannot be read.
QHash<QString, TerminalActivity> read(const QHash<QString, int>& applications, const ProcessTable& table,
                                      const QList<WindowInfo>& windows, const DesktopActivityGate& gate);

} // namespace TerminalActivityReader

} // namespace morvick
