/*
 * Counts put-backs per window in a sliding time span and turns the third into a timed pause that
 * allowsFitting() consults.
 */
#include "system/windows/WindowFitGuard.h"

namespace morvick {

void WindowFitGuard::touch(const QString& key)
{
    order.removeAll(key);
    order.append(key);
    while (order.size() > windowLimit) {
        const QString oldest = order.takeFirst();
        undos.remove(oldest);
        pausedUntil.remove(oldest);
    }
}

void WindowFitGuard::recordPutBack(const QString& key, double now)
{
    touch(key);
    QList<double> recent;
    for (const double at : undos.value(key)) {
        // Put-backs at 0, 4 and 9 pause until 69; at 0, 4 and 10 the first has expired. Later
        // stamps, after a clock change, are dropped.
        if (at > now - window && at <= now)
            recent.append(at);
    }
    recent.append(now);
    if (recent.size() < undoLimit) {
        undos.insert(key, recent);
        return;
    }
    pausedUntil.insert(key, now + pause);
    undos.insert(key, {});
}

bool WindowFitGuard::allowsFitting(const QString& key, double now) const
{
    const auto it = pausedUntil.constFind(key);
    return it == pausedUntil.constEnd() || !(now < *it);
}

} // namespace morvick
