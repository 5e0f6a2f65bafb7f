#pragma once

#include "platform/StatusItem.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <memory>

class QSystemTrayIcon;

namespace morvick {

class X11Desktop;
class X11SystemTray;

// The status item as a system-tray icon (StatusNotifierItem or XEmbed, as Qt
// finds the desktop's tray). The icon exists whether or not a tray is there
// yet: started at login before the panel, it appears when a tray host does.
// The popover is a frameless window of our own near the icon that closes when
// another window takes the focus.
class LinuxStatusItem final : public StatusItem {
    Q_OBJECT
public:
    // With `x11`, the tray's arrival is heard from the X server and a template
    // image takes the tray's own colour; without, the tray is looked for now
    // and then until one is there.
    explicit LinuxStatusItem(X11Desktop* x11 = nullptr, QObject* parent = nullptr);
    ~LinuxStatusItem() override;

    bool isAvailable() const override;
    void setVisible(bool visible) override;
    bool isVisible() const override;
    void setImage(const QImage& image, bool isTemplate) override;
    void setToolTip(const QString& text) override;
    void setAccessibilityLabel(const QString& text) override;
    void setPopoverContent(QWidget* content) override;
    void setPopoverContentSize(const QSize& size) override;
    bool showPopover(bool animated) override;
    void closePopover(bool animated) override;
    bool isPopoverShown() const override;
    void remove() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // How often a tray is looked for while none is there and no X server tells.
    static constexpr int trayPollMilliseconds = 5000;

private:
    void makeTrayIcon();
    void showIcon();
    void applyImage();
    void applyLabel();
    static QWidget* trayIconWindow();
    void trayChanged();

    QPointer<QSystemTrayIcon> m_tray;
    QPointer<QWidget> m_popover;
    std::unique_ptr<X11SystemTray> m_systemTray;
    QTimer m_trayPoll;
    bool m_wasAvailable = false;
    QImage m_image;
    bool m_template = false;
    QString m_label;
    QString m_toolTip;
    bool m_visible = true;
    bool m_removed = false;
    QElapsedTimer m_closedByDeactivation;
};

} // namespace morvick
