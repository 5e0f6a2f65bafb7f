#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace morvick {

// One process as the process table reports it.
struct ProcessRecord {
    int pid = 0;
    int parent = 0;
    int group = 0;           // its process group
    int foregroundGroup = 0; // the foreground group of its controlling terminal; 0 or less without one
    QString executable{};    // the process's name, or its executable's path when the name was cut
    bool operator==(const ProcessRecord&) const = default;
};

// The system's process table. Read from any thread.
class ProcessTable {
public:
    virtual ~ProcessTable() = default;
    // Every process in the table's order; none when the table cannot be read
    // (an empty list is a valid answer).
    virtual std::optional<QList<ProcessRecord>> processes() const = 0;
};

} // namespace morvick
