/*
 * Watches how long tasks wait for memory and reports when that gets worse. The constructor sets up
 * a repeating poll, which reads the pressure file, turns its text into a level and compares that
 * with the level held in m_level. Only a rise is signalled; a fall is just remembered.
 */
#include "platform/linux/LinuxMemoryPressure.h"

#include "foundation/Scheduler.h"

#include <QFile>
#include <QPointer>
#include <malloc.h>

namespace morvick {

namespace {

// Share of the last ten seconds (in percent) in which tasks waited for memory.
std::optional<double> average10(const QByteArray& line)
{
    // A line such as "some avg10=12.50 avg60=3.00" yields 12.5; a missing or malformed number
    // yields nothing.
    for (const QByteArray& field : line.split(' ')) {
        if (field.startsWith("avg10=")) {
            bool ok = false;
            const double value = field.mid(6).toDouble(&ok);
            return ok ? std::optional<double>(value) : std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

LinuxMemoryPressure::LinuxMemoryPressure(Scheduler& scheduler, QObject* parent, QString path, double interval)
    : MemoryPressure(parent)
    , m_path(std::move(path))
{
    // Checked only once: a file that appears later is not polled.
    if (!QFile::exists(m_path))
        return;
    QPointer<LinuxMemoryPressure> guard(this);
    scheduler.every(
        this, interval,
        [guard] {
            if (guard)
                guard->poll();
        },
        interval / 5);
}

void LinuxMemoryPressure::returnFreedMemory()
{
    ::malloc_trim(0);
}

std::optional<MemoryPressure::Level> LinuxMemoryPressure::levelFromText(const QByteArray& text)
{
    std::optional<double> some, full;
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith("some "))
            some = average10(line);
        else if (line.startsWith("full "))
            full = average10(line);
    }
    // The "some" line is required, while a missing "full" line counts as 0 below.
    if (!some)
        return std::nullopt;
    // "full" means every task was stalled: far worse than "some" at the same share.
    if (full.value_or(0) >= 10.0 || *some >= 40.0)
        return Level::Critical;
    // For example, some 12 with full 1 is a warning, but some 12 with full 11 is already critical.
    if (full.value_or(0) >= 2.0 || *some >= 10.0)
        return Level::Warning;
    return Level::Normal;
}

void LinuxMemoryPressure::poll()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const auto level = levelFromText(file.read(4096));
    // Unreadable text keeps the last level.
    if (!level)
        return;
    const Level before = m_level;
    m_level = *level;
    // Critical falling to Warning stays silent, but a later return to Critical is signalled again.
    // The comparison needs Level's values to grow with severity.
    if (m_level != Level::Normal && int(m_level) > int(before))
        emit pressureRaised(m_level);
}

} // namespace morvick
