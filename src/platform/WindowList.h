#pragma once

#include <QList>
#include <QRectF>
#include <QString>

namespace morvick {

// One entry of the window server's window list.
struct WindowInfo {
    quint32 number = 0;
    int ownerPid = 0;
    QString ownerName{};
    int layer = 0;        // 0 for ordinary document windows
    QRectF bounds{};        // window-server coordinates (top-left origin)
    bool onscreen = true;
    double alpha = 1.0;
    QString name{};         // the title; empty without screen-recording access
    bool operator==(const WindowInfo&) const = default;
};

class WindowList {
public:
    virtual ~WindowList() = default;
    // Every window, front to back; with `onscreenOnly` only the ones on screen.
    virtual QList<WindowInfo> windows(bool onscreenOnly) const = 0;
};

} // namespace morvick
