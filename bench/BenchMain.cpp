#include "foundation/SerialWorker.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// One main for every benchmark: an application object for the Qt parts (an
// offscreen one unless told otherwise, so views paint without a display), and
// workers that run inline so a measurement never waits on a thread.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    morvick::SerialWorker::setDefaultMode(morvick::SerialWorker::Mode::Synchronous);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
