#include "foundation/SerialWorker.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

// One main for every benchmark: an application object for the Qt parts, and
// workers that run inline so a measurement never waits on a thread.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    morvick::SerialWorker::setDefaultMode(morvick::SerialWorker::Mode::Synchronous);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
