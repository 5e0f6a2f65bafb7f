#include "support/TestSupport.h"

#include "foundation/SerialWorker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace morvick::test {

QString sourceDir()
{
    return qEnvironmentVariable("MORVICK_SOURCE_DIR");
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

RealThreads::RealThreads()
{
    SerialWorker::setDefaultMode(SerialWorker::Mode::Threaded);
}

RealThreads::~RealThreads()
{
    SerialWorker::setDefaultMode(SerialWorker::Mode::Synchronous);
}

} // namespace morvick::test
