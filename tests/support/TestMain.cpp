#include "foundation/SerialWorker.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                   : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Tests drive time and threads themselves; workers run inline unless a test
    // asks for a real thread.
    morvick::SerialWorker::setDefaultMode(morvick::SerialWorker::Mode::Synchronous);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
