/*
 * Finds the source folder, and waits on a condition while the event loop runs.
 */
#include "support/TestSupport.h"

#include "foundation/SerialWorker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace morvick::test {

QString sourceDir()
{
    const QString named = qEnvironmentVariable("MORVICK_SOURCE_DIR");
    return named.isEmpty() ? QStringLiteral(MORVICK_SOURCE_DIR) : named;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // timeout of 0.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace morvick::test
