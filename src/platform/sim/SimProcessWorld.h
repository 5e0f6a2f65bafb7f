#pragma once

#include "platform/ProcessTable.h"

#include <mutex>

namespace morvick {

// The simulated desktop's process table: the processes its applications run
// (shells and commands below a terminal), set by the world or a test and
// read from any thread.
class SimProcessWorld {
public:
    void setProcesses(QList<ProcessRecord> processes);
    void addProcess(ProcessRecord process);
    void removeProcess(int pid);
    // An unreadable table answers none.
    void setReadable(bool readable);
    std::optional<QList<ProcessRecord>> processes() const;

private:
    mutable std::mutex m_lock;
    QList<ProcessRecord> m_processes;
    bool m_readable = true;
};

// The process table facility over the simulated desktop's processes.
class SimProcessTable final : public ProcessTable {
public:
    explicit SimProcessTable(const SimProcessWorld& world) : m_world(world) {}
    std::optional<QList<ProcessRecord>> processes() const override { return m_world.processes(); }

private:
    const SimProcessWorld& m_world;
};

} // namespace morvick
