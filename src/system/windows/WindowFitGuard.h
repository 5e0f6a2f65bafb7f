#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace morvick {

// Remembers, per window, how often its application put it back right after
// a fit, and pauses fitting a window that keeps undoing it: three put-backs
// within 10 seconds pause it for a minute. Times are wall-clock seconds.
// Keeps at most 64 windows, the least recently touched going first.
struct WindowFitGuard {
    static constexpr int windowLimit = 64;
    static constexpr double window = 10;
    static constexpr double pause = 60;
    static constexpr int undoLimit = 3;

    QHash<QString, QList<double>> undos;
    QHash<QString, double> pausedUntil;
    QList<QString> order;

    void recordPutBack(const QString& key, double now);
    bool allowsFitting(const QString& key, double now) const;

private:
    void touch(const QString& key);
};

} // namespace morvick
