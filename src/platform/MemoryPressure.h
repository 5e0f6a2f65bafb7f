#pragma once

#include <QObject>

namespace morvick {

// Tells when the machine runs short of memory, and hands freed memory back.
class MemoryPressure : public QObject {
    Q_OBJECT
public:
    enum class Level { Normal, Warning, Critical };
    Q_ENUM(Level)

    using QObject::QObject;
    ~MemoryPressure() override = default;

    virtual Level level() const = 0;
    // Gives memory the allocator holds but no longer uses back to the system.
    virtual void returnFreedMemory() = 0;

signals:
    // Only for Warning and Critical, once per rise into that level.
    void pressureRaised(morvick::MemoryPressure::Level level);
};

// In memory: tests raise pressure by hand and count the returns.
class SimMemoryPressure final : public MemoryPressure {
    Q_OBJECT
public:
    using MemoryPressure::MemoryPressure;

    Level level() const override { return m_level; }
    void returnFreedMemory() override { ++m_returnCount; }

    void raise(Level level)
    {
        const Level before = m_level;
        m_level = level;
        if (level != Level::Normal && int(level) > int(before))
            emit pressureRaised(level);
    }
    int returnCount() const { return m_returnCount; }

private:
    Level m_level = Level::Normal;
    int m_returnCount = 0;
};

} // namespace morvick
