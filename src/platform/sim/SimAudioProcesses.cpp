/*
 * Keeps a table of audio process objects, each with a pid, a bundle identifier and flags for input
 * and output. Changes to the list or its availability emit processListChanged, and flag changes
 * emit runningChanged, after the state is updated. Queries for an unknown object give an empty
 * result.
 */
#include "platform/sim/SimAudioProcesses.h"

namespace morvick {

QList<quint32> SimAudioProcesses::processObjects() const
{
    // Being unavailable hides the list but keeps the entries, so they reappear when availability
    // returns.
    return m_available ? m_objects.keys() : QList<quint32>{};
}

std::optional<int> SimAudioProcesses::pid(quint32 object) const
{
    const auto found = m_objects.constFind(object);
    return found == m_objects.cend() ? std::nullopt : std::optional(found->pid);
}

std::optional<QString> SimAudioProcesses::bundleIdentifier(quint32 object) const
{
    const auto found = m_objects.constFind(object);
    // An empty identifier is reported like an unknown object: no value.
    if (found == m_objects.cend() || found->bundleIdentifier.isEmpty())
        return std::nullopt;
    return found->bundleIdentifier;
}

std::optional<bool> SimAudioProcesses::runsInput(quint32 object) const
{
    const auto found = m_objects.constFind(object);
    return found == m_objects.cend() ? std::nullopt : std::optional(found->input);
}

std::optional<bool> SimAudioProcesses::runsOutput(quint32 object) const
{
    const auto found = m_objects.constFind(object);
    return found == m_objects.cend() ? std::nullopt : std::optional(found->output);
}

void SimAudioProcesses::setAvailable(bool available)
{
    if (m_available == available)
        return;
    m_available = available;
    emit processListChanged();
}

quint32 SimAudioProcesses::add(int pid, const QString& bundleIdentifier)
{
    // Ids come from a rising counter and are not handed out again after a removal.
    const quint32 object = m_next++;
    m_objects.insert(object, Entry{pid, bundleIdentifier, false, false});
    emit processListChanged();
    return object;
}

void SimAudioProcesses::remove(quint32 object)
{
    if (m_objects.remove(object))
        emit processListChanged();
}

void SimAudioProcesses::setRunsInput(quint32 object, bool runs)
{
    auto found = m_objects.find(object);
    // An unknown object or an unchanged flag returns without a signal.
    if (found == m_objects.end() || found->input == runs)
        return;
    found->input = runs;
    emit runningChanged(object);
}

void SimAudioProcesses::setRunsOutput(quint32 object, bool runs)
{
    auto found = m_objects.find(object);
    if (found == m_objects.end() || found->output == runs)
        return;
    found->output = runs;
    emit runningChanged(object);
}

std::optional<quint32> SimAudioProcesses::objectOf(int pid) const
{
    // Keys ascend, so when a pid has several objects the earliest added is found.
    for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it)
        if (it->pid == pid)
            return it.key();
    return std::nullopt;
}

} // namespace morvick
