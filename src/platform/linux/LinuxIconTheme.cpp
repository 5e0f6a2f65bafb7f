/*
 * Works out which icon theme the desktop uses and hands it to QIcon, at the start and again when
 * it changes. Three sources are followed: GNOME's GSettings key, the XSETTINGS property on the X11
 * settings manager's window, and GTK 3's settings.ini. A change in one of them leads to update(),
 * which reads them afresh through read() and choose() and acts when the name differs from
 * m_current. The constructor sets up the watches before its first update().
 */
#include "platform/linux/LinuxIconTheme.h"

#include "platform/linux/DesktopEntries.h"
#include "platform/linux/GLibValues.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/XcbReply.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QIcon>
#include <QFile>
#include <QStandardPaths>
#include <QtEndian>
#include <cstdlib>

namespace morvick {

namespace {

constexpr const char* gnomeInterfaceSchema = "org.gnome.desktop.interface";
constexpr const char* gnomeIconThemeKey = "icon-theme";

// The screen the session's display names ("host:0.1" is screen 1).
int iconThemeScreenNumber()
{
    // The dot is looked for after the last colon, so dots in a host name do not count: "my.host:0"
    // has no screen part and gives 0, as does an unset DISPLAY.
    const QString display = qEnvironmentVariable("DISPLAY");
    const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
    const qsizetype dot = display.indexOf(QLatin1Char('.'), colon + 1);
    return colon >= 0 && dot > colon ? display.mid(dot + 1).toInt() : 0;
}

} // namespace

LinuxIconTheme::LinuxIconTheme(X11Desktop* x11, QObject* parent)
    : QObject(parent)
    , m_x11(x11)
    , m_gnomeLike(DesktopEntries::isGnomeLike(qEnvironmentVariable("XDG_CURRENT_DESKTOP")))
{
    if (m_gnomeLike) {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        // g_settings_new() aborts the program when the schema is not installed, and so does
        // reading an unknown key, so both are looked up first. The default source is borrowed and
        // may be null; the schema is a reference of our own, released below.
        GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, gnomeInterfaceSchema, TRUE) : nullptr;
        if (schema && g_settings_schema_has_key(schema, gnomeIconThemeKey)) {
            GSettings* settings = g_settings_new(gnomeInterfaceSchema);
            m_gnomeSettings = settings;
            // GSettings reports a key's changes once the key has been read with a handler
            // connected; the update() at the end of the constructor does that read.
            m_gnomeHandler = g_signal_connect(settings, "changed::icon-theme", G_CALLBACK(&LinuxIconTheme::gnomeSettingChanged), this);
        }
        if (schema)
            g_settings_schema_unref(schema);
    }
    if (m_x11) {
        m_xsettingsSelection = m_x11->atom(QStringLiteral("_XSETTINGS_S%1").arg(iconThemeScreenNumber()).toLatin1().constData());
        // A new manager announces itself to the root window's structure listeners.
        xcb_connection_t* connection = m_x11->connection();
        ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, m_x11->root()), nullptr));
        // Setting the event mask replaces this client's former one on the root window, so the bits
        // already selected are read and kept.
        const quint32 mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, m_x11->root(), XCB_CW_EVENT_MASK, &mask);
        connect(m_x11, &X11Desktop::eventReceived, this, [this](const xcb_generic_event_t* event) {
            // The top bit marks events another client sent with SendEvent, as MANAGER messages
            // are: 161 becomes 33, XCB_CLIENT_MESSAGE.
            switch (event->response_type & ~0x80) {
            case XCB_CLIENT_MESSAGE: {
                const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
                // The second data word names the selection that was taken; managers of other
                // selections announce themselves with the same message type.
                if (message->window == m_x11->root() && message->type == m_x11->atom("MANAGER")
                    && message->format == 32 && message->data.data32[1] == m_xsettingsSelection) {
                    findXSettingsOwner();
                    update();
                }
                break;
            }
            case XCB_PROPERTY_NOTIFY: {
                const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (property->window == m_xsettingsOwner && m_xsettingsOwner != XCB_WINDOW_NONE
                    && property->atom == m_x11->atom("_XSETTINGS_SETTINGS"))
                    update();
                break;
            }
            case XCB_DESTROY_NOTIFY: {
                const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
                if (destroyed->window == m_xsettingsOwner && m_xsettingsOwner != XCB_WINDOW_NONE) {
                    // Cleared first, so that findXSettingsOwner() does not try to stop listening
                    // to a window that is gone. Without a new owner, update() falls to the next
                    // source.
                    m_xsettingsOwner = XCB_WINDOW_NONE;
                    findXSettingsOwner();
                    update();
                }
                break;
            }
            default:
                break;
            }
        });
        findXSettingsOwner();
    }
    watchGtkSettings();
    update();
}

LinuxIconTheme::~LinuxIconTheme()
{
    // The handler holds a bare pointer to this object, so it is disconnected before the settings
    // reference is dropped.
    if (m_gnomeSettings) {
        g_signal_handler_disconnect(m_gnomeSettings, m_gnomeHandler);
        g_object_unref(m_gnomeSettings);
    }
    if (m_x11 && m_xsettingsOwner != XCB_WINDOW_NONE)
        m_x11->listenTo(m_xsettingsOwner, XCB_EVENT_MASK_NO_EVENT, this);
}

std::optional<QString> LinuxIconTheme::xsettingsString(const QByteArray& settings, const QByteArray& name)
{
    // byte order, 3 unused, serial, count; then each setting: type, unused,
    // name length, name padded to 4, last-change serial, its value.
    if (settings.size() < 12 || quint32(settings.size()) > xsettingsLimit)
        return std::nullopt;
    const bool bigEndian = settings.at(0) == 1;
    if (settings.at(0) != 0 && !bigEndian)
        return std::nullopt;
    const auto* data = reinterpret_cast<const uchar*>(settings.constData());
    // Positions are 64-bit, so adding a 32-bit length taken from the data cannot wrap round and
    // slip past the comparisons with size.
    const quint64 size = quint64(settings.size());
    auto card16 = [&](quint64 at) { return bigEndian ? qFromBigEndian<quint16>(data + at) : qFromLittleEndian<quint16>(data + at); };
    auto card32 = [&](quint64 at) { return bigEndian ? qFromBigEndian<quint32>(data + at) : qFromLittleEndian<quint32>(data + at); };
    auto padded = [](quint64 length) { return (length + 3) & ~quint64(3); };
    const quint32 count = card32(8);
    quint64 at = 12;
    for (quint32 i = 0; i < count; ++i) {
        if (at + 4 > size)
            return std::nullopt;
        const quint8 type = data[at];
        const quint64 nameLength = card16(at + 2);
        const quint64 nameAt = at + 4;
        // For Net/IconThemeName, 17 bytes long, as the first setting: the name starts at 16 and
        // takes 20 with padding, and after the serial the value starts at 40. Its length is then
        // at 40 and its text at 44; seven bytes of text put the next setting at 52.
        at = nameAt + padded(nameLength) + 4; // past the serial
        if (at > size)
            return std::nullopt;
        const QByteArray settingName(settings.constData() + nameAt, qsizetype(nameLength));
        switch (type) {
        case 0: // integer
            at += 4;
            break;
        case 1: { // string
            if (at + 4 > size)
                return std::nullopt;
            const quint64 length = card32(at);
            // Checked without the padding, so a wanted string at the very end is found even when
            // its padding is cut off.
            if (at + 4 + length > size)
                return std::nullopt;
            if (settingName == name)
                return QString::fromUtf8(settings.constData() + at + 4, qsizetype(length));
            at += 4 + padded(length);
            break;
        }
        case 2: // colour
            at += 8;
            break;
        default:
            // An unknown type has an unknown size, so nothing after it can be located.
            return std::nullopt;
        }
        if (at > size)
            return std::nullopt;
    }
    return std::nullopt;
}

QString LinuxIconTheme::gtkSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/gtk-3.0/settings.ini");
}

QString LinuxIconTheme::gtkSettingsTheme(const QString& path)
{
    KeyFilePointer file(g_key_file_new());
    if (!loadKeyFile(file.get(), path, G_KEY_FILE_NONE))
        return {};
    GCharPointer theme(g_key_file_get_string(file.get(), "Settings", "gtk-icon-theme-name", nullptr));
    return fromUtf8(theme.get()).trimmed();
}

// Takes the first usable name in the order GNOME, XSETTINGS, GTK file; an unusable one falls to
// the next instead of ending the search. On GNOME with an empty key, "../x" from XSETTINGS and
// "Papirus" in the file, the result is Papirus.
QString LinuxIconTheme::choose(bool gnomeLike, const QString& gnomeTheme, const QString& xsettingsTheme,
                               const QString& gtkTheme)
{
    // A theme name is a folder's name: nothing that climbs elsewhere.
    auto usable = [](const QString& name) {
        return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.startsWith(QLatin1Char('.'));
    };
    if (gnomeLike && usable(gnomeTheme))
        return gnomeTheme;
    if (usable(xsettingsTheme))
        return xsettingsTheme;
    if (usable(gtkTheme))
        return gtkTheme;
    return QString::fromLatin1(fallbackTheme);
}

QString LinuxIconTheme::readGnome() const
{
    if (!m_gnomeSettings)
        return {};
    GCharPointer theme(g_settings_get_string(static_cast<GSettings*>(m_gnomeSettings), gnomeIconThemeKey));
    return fromUtf8(theme.get());
}

QString LinuxIconTheme::readXSettings() const
{
    if (!m_x11 || m_xsettingsOwner == XCB_WINDOW_NONE)
        return {};
    xcb_connection_t* connection = m_x11->connection();
    const xcb_atom_t property = m_x11->atom("_XSETTINGS_SETTINGS");
    xcb_generic_error_t* error = nullptr;
    // The length is asked for in 32-bit units, hence the division by four. The owner may vanish
    // before the request arrives; the error then comes back here and has to be freed.
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, m_xsettingsOwner, property, property, 0, xsettingsLimit / 4), &error));
    std::free(error);
    // Bytes left over mean the property is larger than the limit, and a cut-off copy is not
    // parsed.
    if (!reply || reply->format != 8 || reply->bytes_after > 0)
        return {};
    const QByteArray value(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
    return xsettingsString(value, "Net/IconThemeName").value_or(QString());
}

// Moves the listening from the old owner to the present one, if there is one. It does not reread
// the theme: its callers follow it with update().
void LinuxIconTheme::findXSettingsOwner()
{
    xcb_connection_t* connection = m_x11->connection();
    ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, m_xsettingsSelection), nullptr));
    const xcb_window_t window = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    if (window == m_xsettingsOwner)
        return;
    if (m_xsettingsOwner != XCB_WINDOW_NONE)
        m_x11->listenTo(m_xsettingsOwner, XCB_EVENT_MASK_NO_EVENT, this);
    m_xsettingsOwner = window;
    if (window != XCB_WINDOW_NONE)
        m_x11->listenTo(window, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY, this);
    m_x11->flush();
}

void LinuxIconTheme::watchGtkSettings()
{
    // The file, its folder for a file made or replaced later, and the
    // folder above while that one is missing.
    const QString path = gtkSettingsPath();
    const QString folder = QFileInfo(path).absolutePath();
    const QString configFolder = QFileInfo(folder).absolutePath();
    m_gtkWatch = std::make_unique<QFileSystemWatcher>();
    // Runs again on each event, because QFileSystemWatcher drops a file that was removed or
    // replaced. A program that saves by renaming a new file over the old one ends the file's
    // watch; the folder's event adds it again.
    auto watchWhatExists = [this, path, folder, configFolder] {
        for (const QString& candidate : {configFolder, folder, path})
            if (QFileInfo::exists(candidate) && !m_gtkWatch->files().contains(candidate)
                && !m_gtkWatch->directories().contains(candidate))
                m_gtkWatch->addPath(candidate);
    };
    watchWhatExists();
    auto follow = [this, watchWhatExists] {
        watchWhatExists();
        update();
    };
    connect(m_gtkWatch.get(), &QFileSystemWatcher::fileChanged, this, follow);
    connect(m_gtkWatch.get(), &QFileSystemWatcher::directoryChanged, this, follow);
}

// Static, as GLib calls it through a plain C pointer; the last argument is the object given when
// connecting.
void LinuxIconTheme::gnomeSettingChanged(void*, const char*, void* self)
{
    static_cast<LinuxIconTheme*>(self)->update();
}

QString LinuxIconTheme::installedCompleteTheme(const QStringList& searchPaths)
{
    static const char* const complete[] = {"Adwaita", "breeze", "Papirus", "elementary", "gnome", "Tango"};
    // Names outside, folders inside: the order of the list outranks that of the search paths. With
    // Tango in the first folder and breeze in the second, breeze is returned.
    for (const char* name : complete)
        for (const QString& folder : searchPaths)
            if (QFileInfo(folder + QLatin1Char('/') + QLatin1String(name) + QLatin1String("/index.theme")).isFile())
                return QLatin1String(name);
    return {};
}

QString LinuxIconTheme::read() const
{
    const QString gnome = m_gnomeLike ? readGnome() : QString();
    const QString chosen = choose(m_gnomeLike, gnome, readXSettings(), gtkSettingsTheme(gtkSettingsPath()));
    // A bare window manager names no theme: hicolor alone would leave every
    // symbol blank.
    if (chosen == QLatin1String(fallbackTheme))
        if (const QString complete = installedCompleteTheme(QIcon::themeSearchPaths()); !complete.isEmpty())
            return complete;
    return chosen;
}

void LinuxIconTheme::update()
{
    const QString theme = read();
    // A watch can fire without a new theme name, for instance when another setting in the same
    // file is written; that costs a read and nothing more.
    if (theme == m_current)
        return;
    // An empty m_current marks the constructor's call. The fallback theme is set just then, and
    // neither event nor signal follows, since nothing can have connected to this object yet.
    const bool first = m_current.isEmpty();
    // Stored before the event and the signal below, so an update() started from either of them
    // finds no difference and returns.
    m_current = theme;
    if (first)
        // Symbols a chosen theme lacks come from a complete one.
        if (const QString complete = installedCompleteTheme(QIcon::themeSearchPaths()); !complete.isEmpty())
            QIcon::setFallbackThemeName(complete);
    QIcon::setThemeName(theme);
    if (first)
        return;
    // Icons drawn from the old theme are drawn again.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        // sendEvent() delivers before it returns, which is why the event can live on the stack.
        QEvent change(QEvent::ThemeChange);
        QCoreApplication::sendEvent(application, &change);
    }
    emit changed(theme);
}

} // namespace morvick
