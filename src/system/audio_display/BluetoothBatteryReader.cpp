/*
 * Runs an external report program and turns its JSON into battery levels, with one mutex guarding
 * the cache, the run counter and the run in flight. A caller of percentages() either joins the
 * current run, takes the cached result, or becomes the one that runs readReport() and wakes the
 * others.
 */
#include "system/audio_display/BluetoothBatteryReader.h"

#include "system/audio_display/DeviceNames.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>
#include <QProcess>
#include <condition_variable>

namespace morvick {

// One report run that several callers wait for.
struct BluetoothReportRun {
    // Waiters use this with the reader's own mutex, which also guards the two fields below.
    std::condition_variable done;
    bool finished = false;
    QHash<QString, int> result;
};

BluetoothBatteryReader::BluetoothBatteryReader() : BluetoothBatteryReader(Command()) {}

BluetoothBatteryReader::BluetoothBatteryReader(Command command, std::function<double()> now)
    : m_command(std::move(command)), m_now(std::move(now))
{
    if (!m_now) {
        m_now = [] {
            static QElapsedTimer clock = [] {
                QElapsedTimer started;
                started.start();
                return started;
            }();
            return clock.nsecsElapsed() / 1e9;
        };
    }
}

BluetoothBatteryReader& BluetoothBatteryReader::shared()
{
    static BluetoothBatteryReader reader;
    return reader;
}

BluetoothBatteryReader& BluetoothBatteryReader::none()
{
    // The empty program name makes readReport() return before it creates a process.
    static BluetoothBatteryReader reader(Command{QString(), {}, 0});
    return reader;
}

int BluetoothBatteryReader::runCount() const
{
    std::lock_guard lock(m_mutex);
    return m_runs;
}

QHash<QString, int> BluetoothBatteryReader::percentages()
{
    std::unique_lock lock(m_mutex);
    // The local shared pointer keeps the run alive for this waiter after the running thread has
    // reset m_running.
    if (std::shared_ptr<BluetoothReportRun> running = m_running) {
        running->done.wait(lock, [&] { return running->finished; });
        return running->result;
    }
    // m_readAt starts at -1e300, so the first call never takes the empty cache. An empty result
    // from a failed run is cached for the second as well.
    if (m_now() - m_readAt < 1.0)
        return m_cached;
    auto run = std::make_shared<BluetoothReportRun>();
    m_running = run;
    ++m_runs;
    // The command is copied and the lock released for the slow part, so other callers can find
    // m_running and wait on it.
    const Command command = m_command;
    lock.unlock();
    QHash<QString, int> result = readReport(command);
    lock.lock();
    m_cached = result;
    // Freshness counts from the end of the run: one that lasts from 5 s to 8 s serves callers
    // until just before 9 s.
    m_readAt = m_now();
    m_running.reset();
    run->result = result;
    run->finished = true;
    run->done.notify_all();
    return result;
}

QHash<QString, int> BluetoothBatteryReader::readReport(const Command& command)
{
    if (command.program.isEmpty())
        return {};
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(command.program, command.arguments, QIODevice::ReadOnly);
    // The limit applies to starting and to finishing separately, so a call can block for longer
    // than one limit.
    if (!process.waitForStarted(command.timeLimitMs))
        return {};
    if (!process.waitForFinished(command.timeLimitMs)) {
        // Overstayed: end it and report nothing rather than keep readers waiting.
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    const QJsonDocument report = QJsonDocument::fromJson(process.readAllStandardOutput());
    if (report.isNull())
        return {};
    QHash<QString, int> batteries;
    collectBluetoothReportBatteries(report.isObject() ? QJsonValue(report.object()) : QJsonValue(report.array()),
                                    std::nullopt, batteries);
    return batteries;
}

} // namespace morvick
