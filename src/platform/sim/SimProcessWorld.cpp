/*
 * Guards a list of processes and a readable flag with one mutex, so threads never see a half-made
 * change; each reader gets its own copy of the list.
 */
#include "platform/sim/SimProcessWorld.h"

namespace morvick {

void SimProcessWorld::setProcesses(QList<ProcessRecord> processes)
{
    std::lock_guard guard(m_lock);
    m_processes = std::move(processes);
}

void SimProcessWorld::addProcess(ProcessRecord process)
{
    std::lock_guard guard(m_lock);
    // Dropping the old record first means adding a pid again replaces it and moves it last.
    m_processes.removeIf([&process](const ProcessRecord& p) { return p.pid == process.pid; });
    m_processes.append(std::move(process));
}

void SimProcessWorld::removeProcess(int pid)
{
    std::lock_guard guard(m_lock);
    m_processes.removeIf([pid](const ProcessRecord& p) { return p.pid == pid; });
}

void SimProcessWorld::setReadable(bool readable)
{
    std::lock_guard guard(m_lock);
    m_readable = readable;
}

std::optional<QList<ProcessRecord>> SimProcessWorld::processes() const
{
    std::lock_guard guard(m_lock);
    if (!m_readable)
        return std::nullopt;
    return m_processes;
}

} // namespace morvick
