/*
 * Formats startup-notification messages as text and broadcasts them to the root window as X client
 * messages. begin() makes an id, sends "new" and returns the id; the caller must keep it and pass
 * it to end(), which sends "remove" for the same launch. Both build their text with message() and
 * hand it to send(), which cuts it with pieces() and posts one event per piece. Open launches are
 * not recorded here: the serial is the only state that changes.
 */
#include "platform/linux/X11StartupNotification.h"

#include "platform/linux/X11Desktop.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <cstring>
#include <unistd.h>

namespace morvick {

namespace {

// A format-8 client message holds exactly 20 data bytes. send() copies this many from each piece,
// so pieces() must not make a shorter one.
constexpr int startupPieceBytes = 20;

// A value as the message format reads it: quoted, with quotes and
// backslashes escaped, when it holds a space or either of those.
QByteArray startupValue(const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    // An empty value is quoted too and comes out as two quote marks. A value such as a "b" becomes
    // "a \"b\"".
    if (!bytes.isEmpty() && !bytes.contains(' ') && !bytes.contains('"') && !bytes.contains('\\'))
        return bytes;
    QByteArray quoted = "\"";
    for (const char c : bytes) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// Only characters that need no quoting, so an id reads back the same.
QString plainStartupWord(const QString& text)
{
    QString out;
    // The ASCII test is needed because isLetterOrNumber() also accepts letters of other scripts.
    // Other characters are dropped, not replaced: "/opt/my_app" becomes "optmyapp".
    for (const QChar c : text)
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')))
            out.append(c);
    // Names that look alike after the cut still give different ids, as makeId() adds the process
    // id and the serial.
    return out.left(40);
}

} // namespace

X11StartupNotification::X11StartupNotification(X11Desktop& desktop) : m_desktop(desktop) {}

QString X11StartupNotification::makeId(const QString& name, quint64 serial)
{
    return QStringLiteral("morvick-%1-%2-%3-%4")
        .arg(::getpid())
        .arg(plainStartupWord(QSysInfo::machineHostName()), plainStartupWord(name))
        .arg(serial);
}

QByteArray X11StartupNotification::message(const char* kind, const QList<std::pair<const char*, QString>>& fields)
{
    QByteArray text = QByteArray(kind) + ':';
    // Fields without a value are left out whole, key included, so begin() can pass an icon or
    // class that is not set.
    for (const auto& [key, value] : fields)
        if (!value.isEmpty())
            text += ' ' + QByteArray(key) + '=' + startupValue(value);
    return text;
}

QList<QByteArray> X11StartupNotification::pieces(const QByteArray& message)
{
    // The terminating NUL travels too; the last piece is padded with NULs.
    QByteArray whole = message;
    // The NUL counts towards the pieces: 19 bytes of text fill one piece, while 20 bytes need a
    // second one holding only NULs.
    whole.append('\0');
    QList<QByteArray> out;
    for (qsizetype at = 0; at < whole.size(); at += startupPieceBytes) {
        QByteArray piece = whole.mid(at, startupPieceBytes);
        piece.append(QByteArray(startupPieceBytes - piece.size(), '\0'));
        out.append(piece);
    }
    return out;
}

QString X11StartupNotification::begin(const Launch& launch)
{
    const QString id = makeId(launch.binary.isEmpty() ? launch.name : launch.binary, ++m_serial);
    send(message("new", {{"ID", id},
                         {"NAME", launch.name},
                         {"SCREEN", QString::number(launch.screen)},
                         {"BIN", launch.binary},
                         {"ICON", launch.icon},
                         {"WMCLASS", launch.wmClass}}));
    return id;
}

void X11StartupNotification::end(const QString& id)
{
    // Without an id the message would be a bare "remove:", since message() drops empty fields.
    if (!id.isEmpty())
        send(message("remove", {{"ID", id}}));
}

void X11StartupNotification::send(const QByteArray& text)
{
    // The pieces of one message name one window of the sender's, made for it.
    xcb_connection_t* connection = m_desktop.connection();
    // The window is never mapped; its id in each event lets a receiver join the pieces of one
    // message and keep them apart from another sender's.
    const xcb_window_t source = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, source, m_desktop.root(), -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const QList<QByteArray> parts = pieces(text);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = source;
        event.type = m_desktop.atom(i == 0 ? "_NET_STARTUP_INFO_BEGIN" : "_NET_STARTUP_INFO");
        std::memcpy(event.data.data8, parts.at(i).constData(), startupPieceBytes);
        // With this mask the event reaches the clients that listen for property changes on the
        // root window.
        xcb_send_event(connection, 0, m_desktop.root(), XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    // The server takes requests in order, so every piece has gone out before the window is
    // destroyed.
    xcb_destroy_window(connection, source);
    m_desktop.flush();
}

} // namespace morvick
