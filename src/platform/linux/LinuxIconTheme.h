#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

class QFileSystemWatcher;

namespace morvick {

class X11Desktop;

// The icon theme the user picked on the running desktop, made Qt's and
// followed while Morvick runs: GNOME's interface setting on GNOME-like
// desktops, elsewhere the XSETTINGS manager's Net/IconThemeName, else the
// GTK 3 settings file, else a complete theme that is installed (hicolor
// holds almost no symbols), else hicolor. A change of theme is told to the
// application as a theme change, so icons drawn from the theme are drawn
// again. Main thread.
class LinuxIconTheme final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* fallbackTheme = "hicolor";
    // The largest XSETTINGS value read, in bytes.
    static constexpr quint32 xsettingsLimit = 256 * 1024;

    // `x11` (may be null) gives the XSETTINGS manager; it outlives this.
    explicit LinuxIconTheme(X11Desktop* x11, QObject* parent = nullptr);
    ~LinuxIconTheme() override;

    QString current() const { return m_current; }

    // The string setting `name` of an XSETTINGS value; none when it has none
    // or the value is malformed.
    static std::optional<QString> xsettingsString(const QByteArray& settings, const QByteArray& name);
    // gtk-icon-theme-name of a GTK settings file; empty without one.
    static QString gtkSettingsTheme(const QString& path);
    // $XDG_CONFIG_HOME/gtk-3.0/settings.ini
    static QString gtkSettingsPath();
    // The theme named by what the desktop offers, in order; hicolor last.
    static QString choose(bool gnomeLike, const QString& gnomeTheme, const QString& xsettingsTheme,
                          const QString& gtkTheme);
    // The first widely shipped complete theme installed under one of
    // `searchPaths` (folders holding themes); empty when there is none.
    static QString installedCompleteTheme(const QStringList& searchPaths);

signals:
    void changed(const QString& theme);

private:
    void update();
    QString read() const;
    QString readGnome() const;
    QString readXSettings() const;
    void findXSettingsOwner();
    void watchGtkSettings();
    static void gnomeSettingChanged(void* settings, const char* key, void* self);

    X11Desktop* m_x11;
    bool m_gnomeLike = false;
    void* m_gnomeSettings = nullptr; // GSettings
    unsigned long m_gnomeHandler = 0;
    xcb_atom_t m_xsettingsSelection = XCB_ATOM_NONE;
    xcb_window_t m_xsettingsOwner = XCB_WINDOW_NONE;
    std::unique_ptr<QFileSystemWatcher> m_gtkWatch;
    QString m_current;
};

} // namespace morvick
