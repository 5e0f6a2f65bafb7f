#pragma once

#include "platform/ProcessTable.h"

#include <QByteArray>

namespace morvick {

// The process table under /proc (or another folder laid out the same way).
class LinuxProcessTable final : public ProcessTable {
public:
    explicit LinuxProcessTable(QString root = QStringLiteral("/proc"));
    std::optional<QList<ProcessRecord>> processes() const override;
    std::optional<ProcessRecord> process(int pid) const;

    // One "stat" line: the name sits between the first "(" and the last ")",
    // so a name holding spaces or parentheses reads whole. None when the
    // line is not one.
    static std::optional<ProcessRecord> parseStat(const QByteArray& line);
    // The kernel keeps at most this many bytes of a name.
    static constexpr int nameLimit = 15;

private:
    QString m_root;
};

} // namespace morvick
