#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

#include <xcb/xcb.h>

namespace morvick {

class X11Desktop;

// The freedesktop startup-notification messages of a launch: "new:" when a
// program is started with DESKTOP_STARTUP_ID, "remove:" when its window is
// there or the launch is given up, so that the window manager shows the
// launch and gives the new window the focus. Main thread.
class X11StartupNotification {
public:
    struct Launch {
        QString name;
        QString icon;
        QString binary;
        QString wmClass;
        int screen = 0;
    };

    explicit X11StartupNotification(X11Desktop& desktop);

    // Announces a launch; its id, for the launched program's environment.
    QString begin(const Launch& launch);
    // Ends the launch of `id`.
    void end(const QString& id);

    // "new: ID=… NAME=…" with each value quoted where it needs to be.
    static QByteArray message(const char* kind, const QList<std::pair<const char*, QString>>& fields);
    // The 20-byte pieces a message travels in, the last one ending in NUL.
    static QList<QByteArray> pieces(const QByteArray& message);
    // A new id of this program: unique for the session.
    static QString makeId(const QString& name, quint64 serial);

private:
    void send(const QByteArray& message);

    X11Desktop& m_desktop;
    quint64 m_serial = 0;
};

} // namespace morvick
