#pragma once

#include "platform/MemoryPressure.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace morvick {

class Scheduler;

// Memory pressure from the kernel's pressure-stall information, polled on the
// scheduler. Without the file (old kernels, some containers) it never fires.
class LinuxMemoryPressure final : public MemoryPressure {
    Q_OBJECT
public:
    LinuxMemoryPressure(Scheduler& scheduler, QObject* parent = nullptr,
        QString path = QStringLiteral("/proc/pressure/memory"), double interval = 5.0);

    Level level() const override { return m_level; }
    // malloc_trim(0): the allocator returns its free pages.
    void returnFreedMemory() override;

    // Reads the file once and reports a rise; the timer calls this.
    void poll();
    // The level for the file's text; nullopt when it cannot be read.
    static std::optional<Level> levelFromText(const QByteArray& text);

private:
    QString m_path;
    Level m_level = Level::Normal;
};

} // namespace morvick
