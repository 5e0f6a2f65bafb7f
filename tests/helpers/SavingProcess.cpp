// Saves a preferences domain over and over, saying before and after each save
// on standard output, so a test can kill it at any moment of a save.
//
//     morvick_saving_process <folder>
//
// Each save stores "state" = n and "payload" = a block whose bytes all encode
// n, so a reader can tell a whole state from a mixed one.

#include "foundation/Scheduler.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <cstdio>

using namespace morvick;

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    ManualScheduler scheduler;
    FileUserDefaultsStore store(QString::fromLocal8Bit(argv[1]), scheduler);
    UserDefaults& defaults = store.standard();
    qint64 state = defaults.integerValue(QStringLiteral("state")).value_or(0);
    for (;;) {
        ++state;
        std::printf("saving %lld\n", static_cast<long long>(state));
        std::fflush(stdout);
        defaults.set(QStringLiteral("state"), state);
        defaults.set(QStringLiteral("payload"), QByteArray(64 * 1024, char('a' + state % 26)));
        if (!defaults.synchronize())
            return 1;
        std::printf("saved %lld\n", static_cast<long long>(state));
        std::fflush(stdout);
    }
}
