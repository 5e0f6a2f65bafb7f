#include "app/ui/ShellTestHooks.h"


#include <QApplication>
#include <QWidget>
#include <QFile>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace morvick {

namespace {

// Milliseconds since the kernel started this process.
double millisecondsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which sits in parentheses.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double startTicks = fields.at(19).toDouble();
    timespec boot {};
    ::clock_gettime(CLOCK_BOOTTIME, &boot);
    const double now = double(boot.tv_sec) * 1000.0 + double(boot.tv_nsec) / 1e6;
    return now - startTicks * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

class FirstFrameWatch final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The dock panels are the translucent frameless windows of a start.
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const QWidget* window = static_cast<QWidget*>(watched)->window();
        if (window->windowFlags().testFlag(Qt::FramelessWindowHint)
            && window->testAttribute(Qt::WA_TranslucentBackground)) {
            std::fprintf(stderr, "morvick: first dock frame shown %.0f ms after process start\n",
                         millisecondsSinceProcessStart());
            std::fflush(stderr);
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void ShellTestHooks::reportFirstDockFrame() { qApp->installEventFilter(new FirstFrameWatch); }

void ShellTestHooks::reportStep(const QString& step)
{
    std::fprintf(stderr, "morvick: %.0f ms %s\n", millisecondsSinceProcessStart(), qPrintable(step));
}

} // namespace morvick
