#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>

namespace morvick {

// Battery levels of Bluetooth accessories out of the system's Bluetooth
// report (a program printing JSON), keyed "address:…" and "name:…". Callers
// on any thread share one run in flight and a result fresh for a second; a
// run that overstays its time limit is ended and gives no batteries, so it
// never holds later readers up.
class BluetoothBatteryReader {
public:
    struct Command {
        QString program = QStringLiteral("/usr/sbin/system_profiler");
        QStringList arguments{QStringLiteral("SPBluetoothDataType"), QStringLiteral("-json"),
                              QStringLiteral("-detailLevel"), QStringLiteral("basic")};
        int timeLimitMs = 10000;
    };
    // `now` is monotonic seconds.
    BluetoothBatteryReader();
    explicit BluetoothBatteryReader(Command command, std::function<double()> now = {});

    static BluetoothBatteryReader& shared();
    // Where the system has no such report: never runs anything, gives no batteries.
    static BluetoothBatteryReader& none();

    // Blocks while the report runs: call it off the main thread.
    QHash<QString, int> percentages();
    int runCount() const;

    // Runs the command and walks its report; empty on any failure.
    static QHash<QString, int> readReport(const Command& command);

private:
    Command m_command;
    std::function<double()> m_now;
    mutable std::mutex m_mutex;
    std::shared_ptr<struct BluetoothReportRun> m_running;
    QHash<QString, int> m_cached;
    double m_readAt = -1e300;
    int m_runs = 0;
};

} // namespace morvick
