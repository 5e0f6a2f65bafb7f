#pragma once

#include "foundation/Geometry.h"

#include <QHash>
#include <QObject>
#include <QRect>
#include <QString>

namespace morvick {

// A window of another program that the window manager minimised, however
// that was asked for (its own button, a key, a task bar).
struct MinimizedWindowNotice {
    int pid = 0;             // its owner as the workspace lists it
    quint32 window = 0;      // the window number
    Rect frame;              // where it stood, window-server coordinates
    bool operator==(const MinimizedWindowNotice&) const = default;
};

// What the window manager is told about minimising and what it tells back:
// each application's windows learn the rectangle of its dock tile (window
// managers play their own minimise effect into it), and every window it
// minimises is reported. Main thread.
class WindowMinimizeHints : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Replaces the rectangles (Qt's global coordinates) by application
    // (bundle identifier); windows of any other application keep none.
    virtual void setTileRects(const QHash<QString, QRect>& rects) = 0;

signals:
    void windowMinimized(const morvick::MinimizedWindowNotice& notice);
};

// The simulated desktop's: remembers the rectangles, and tests report
// minimised windows.
class SimWindowMinimizeHints final : public WindowMinimizeHints {
    Q_OBJECT
public:
    using WindowMinimizeHints::WindowMinimizeHints;
    void setTileRects(const QHash<QString, QRect>& rects) override { m_rects = rects; }
    const QHash<QString, QRect>& tileRects() const { return m_rects; }
    void report(const MinimizedWindowNotice& notice) { emit windowMinimized(notice); }

private:
    QHash<QString, QRect> m_rects;
};

} // namespace morvick
