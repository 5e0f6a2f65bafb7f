#pragma once

#include "platform/StatusItem.h"

#include <QElapsedTimer>
#include <QPointer>

class QSystemTrayIcon;

namespace morvick {

// The status item as a system-tray icon (StatusNotifierItem or XEmbed, as Qt
// finds the desktop's tray). The popover is a frameless window of our own near
// the icon that closes when another window takes the focus.
class LinuxStatusItem final : public StatusItem {
    Q_OBJECT
public:
    explicit LinuxStatusItem(QObject* parent = nullptr);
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

private:
    QPointer<QSystemTrayIcon> m_tray;
    QPointer<QWidget> m_popover;
    bool m_visible = true;
    bool m_removed = false;
    QElapsedTimer m_closedByDeactivation;
};

} // namespace morvick
