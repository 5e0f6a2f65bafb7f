#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <optional>

#include <xcb/xcb.h>

namespace morvick {

class X11Desktop;

// The system tray of an X11 desktop (the freedesktop tray protocol): whether a
// tray host holds the screen's tray selection, when one arrives or goes away,
// and the colour it wants symbolic icons in. Main thread.
class X11SystemTray final : public QObject {
    Q_OBJECT
public:
    explicit X11SystemTray(X11Desktop& desktop, QObject* parent = nullptr);
    ~X11SystemTray() override;

    bool hasHost();
    // Our icon's own window, once Qt has made it; iconPlaced() tells when the
    // tray has taken it in.
    void followIcon(xcb_window_t window) { m_icon = window; }
    // The colour for a template (mask) icon in this tray; none when the tray
    // tells nothing about its looks.
    std::optional<QColor> iconColor();

    // A tray's _NET_SYSTEM_TRAY_COLORS (normal, error, warning, success; 16-bit
    // red, green, blue each) wins; else black or white, whichever stands out
    // against the tray's background.
    static std::optional<QColor> iconColorFor(const std::optional<QList<quint32>>& trayColors,
                                              const std::optional<QColor>& background);

signals:
    // A tray host took the selection, or the one there went away.
    void hostChanged();
    // The tray changed the colours it asks symbolic icons to wear.
    void colorsChanged();
    // The tray showed our icon in its panel: its background can be seen now.
    void iconPlaced();

private:
    xcb_window_t owner();
    void watchOwner();
    std::optional<QColor> pixel(xcb_window_t window);
    void handle(const xcb_generic_event_t* event);

    X11Desktop& m_desktop;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_atom_t m_manager = XCB_ATOM_NONE;
    xcb_atom_t m_colors = XCB_ATOM_NONE;
    xcb_window_t m_owner = 0;
    xcb_window_t m_icon = 0;
};

} // namespace morvick
